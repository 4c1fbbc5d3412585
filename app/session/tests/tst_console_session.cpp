// The console session without a screen, against fake consoles on loopback:
// what a send leaves open belongs to the console it went to; take back goes
// there, asked first, and only while something is left to take back; a
// second console waits until the first is taken back; Take presets checks
// what was typed before anything connects.
#include "link/tests/fake_console.h"
#include "run/offset_run.h"
#include "run/tests/stick.h"
#include "session/console_session.h"
#include "take/tests/onpc.h"
#include "test_support.h"
#include "tests/event_wait.h"
#include "tests/macro_texts.h"
#include "words/run_texts.h"
#include "words/session_texts.h"

#include <QtTest>

namespace {

using Offsets = FakeConsole::Offsets;

// Three offsets: fixture 101's tilt -1 and pan 2.5, fixture 102's pan 0.5.
// Console X holds offsets on fixture 101 from the last venue; console Y is
// another console on the same network.
struct Desk {
    stick::Stick stick;
    FakeConsole x;
    FakeConsole y;
    ConsoleSession session;
    QStringList log;
    // Each question's box title and text.
    QList<std::pair<QString, QString>> asked;
    bool answer = true;
    int ended = 0;

    Desk()
    {
        stick.put_exports(
            stick::preset_export({{"101", "PAN", "10"}, {"101", "TILT", "20"}, {"102", "PAN", "-30"}}),
            stick::preset_export({{"101", "PAN", "12.5"}, {"101", "TILT", "19"}, {"102", "PAN", "-29.5"}}));
        session.offer(run_offsets(stick.show()));
        QDir::setCurrent(stick.show()); // the run went into the macro folder
        x.offsets["Fixture 101.1"] = {1.5, -2.25};
        y.offsets["Fixture 101.1"] = {-4, 7};
        QObject::connect(&session, &ConsoleSession::reported, &session,
                         [this](const SessionEvent& event) { log << session_texts::line(event); });
        QObject::connect(&session, &ConsoleSession::ended, &session, [this] { ++ended; });
        session.ask = [this](const SessionQuestion& question) {
            asked.append({session_texts::question_title(question), session_texts::question_text(question)});
            return answer;
        };
    }
    static QString host(const FakeConsole& console) { return "127.0.0.1:" + QString::number(console.port()); }
    static ConsoleSession::Typed at(const FakeConsole& console, const QString& user = "administrator")
    {
        return {host(console), user, "admin"};
    }
    // Starts and waits for the end; false when nothing started or no end came.
    bool send(const FakeConsole& console)
    {
        const int before = ended;
        return session.send(at(console)) && event_wait::until([&] { return ended > before; });
    }
    bool take_back(const ConsoleSession::Typed& typed)
    {
        const int before = ended;
        return session.take_back(typed) && event_wait::until([&] { return ended > before; });
    }
    QString restore_file() const { return stick.macros() + "/Brantel_restore.xml"; }
};

const QStringList x_reads = {"List Fixture 101.1", "List Fixture 102.1"};
const QStringList x_restore = {"Assign Fixture 101 /tiltoffset=-2.25", "Assign Fixture 101 /panoffset=1.5",
                               "Assign Fixture 102 /panoffset=0"};

} // namespace

class TestConsoleSession : public QObject {
    Q_OBJECT

private slots:
    void take_back_goes_to_the_console_of_the_send();
    void take_back_asked_first();
    void sends_add_up_and_the_way_back_goes_to_the_start();
    void another_console_waits_for_the_take_back();
    void take_back_ends_early_data();
    void take_back_ends_early();
    void send_waits_data();
    void send_waits();
    void take_presets_hands_the_run_back();
    void take_two_ranges();
    void take_refused_before_anything_connects_data();
    void take_refused_before_anything_connects();
    void damaged_way_back_left_as_it_is();
    void way_back_folder_made_when_needed();
};

// The user sends to X, then types Y's address and another user, and takes
// back: X is set back, as the user that sent, and Y hears nothing.
void TestConsoleSession::take_back_goes_to_the_console_of_the_send()
{
    Desk desk;
    QVERIFY(desk.send(desk.x));
    QCOMPARE(desk.log.last(), "Sent to " + Desk::host(desk.x) + ": 3 of 3 offsets set.");
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{4.0, -3.25}));

    QVERIFY(desk.take_back(Desk::at(desk.y, "guest")));
    QCOMPARE(desk.asked.last(),
             std::make_pair(QString("Take back"), "Take back 3 offsets on the console at " + Desk::host(desk.x)
                                                      + "? They are set back to what the console had before the "
                                                        "send."));
    QCOMPARE(desk.log.last(),
             "Taken back on " + Desk::host(desk.x) + ": 3 of 3 offsets set back to what the console had.");
    QVERIFY(desk.y.sessions.isEmpty());
    QCOMPARE(desk.x.sessions.last().first(), QString("Login \"administrator\" \"admin\""));
    WAIT_COMPARE(desk.x.sessions.last().mid(1), QStringList(x_restore) << x_reads << "Exit");
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{1.5, -2.25}));
    QCOMPARE(desk.y.offsets.value("Fixture 101.1"), (Offsets{-4, 7}));
}

// No leaves the offsets set and the take back still to do; once every
// offset is set back there is nothing left to take back.
void TestConsoleSession::take_back_asked_first()
{
    Desk desk;
    QVERIFY(desk.send(desk.x));
    const int sessions = int(desk.x.sessions.size());
    desk.answer = false;
    QVERIFY(!desk.session.take_back(Desk::at(desk.x)));
    QCOMPARE(desk.log.last(), "Nothing taken back: the offsets sent to " + Desk::host(desk.x) + " stay set.");
    QCOMPARE(desk.x.sessions.size(), sessions);
    QVERIFY(desk.session.can_take_back());

    desk.answer = true;
    QVERIFY(desk.take_back(Desk::at(desk.x)));
    QVERIFY(!desk.session.can_take_back());
    QVERIFY(!desk.session.close_question());
    const int questions = int(desk.asked.size());
    QVERIFY(!desk.session.take_back(Desk::at(desk.x)));
    QCOMPARE(desk.asked.size(), questions);
    QCOMPARE(desk.x.sessions.size(), sessions + 1);
}

// Two sends to the same console add up; the restore macro written before
// the second and the take back both go to what the console had before the
// first.
void TestConsoleSession::sends_add_up_and_the_way_back_goes_to_the_start()
{
    Desk desk;
    QVERIFY(desk.send(desk.x));
    QVERIFY(desk.send(desk.x));
    QCOMPARE(desk.asked.last().second,
             "Send 3 offsets to the console at " + Desk::host(desk.x)
                 + "? Every cue of these fixtures will move with them. The offsets already sent to "
                 + Desk::host(desk.x) + " are not taken back: a second send adds them once more.");
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{6.5, -4.25}));
    QCOMPARE(desk.x.offsets.value("Fixture 102.1"), (Offsets{1.0, 0}));
    QCOMPARE(macro_texts(desk.restore_file()), x_restore);
    QVERIFY(std::holds_alternative<session_question::CloseOpen>(*desk.session.close_question()));
    QCOMPARE(session_texts::question_text(*desk.session.close_question()),
             "The offsets sent to " + Desk::host(desk.x) + " are not taken back. Close anyway? Brantel_restore.xml in "
                 + QDir::toNativeSeparators(desk.stick.macros()) + " sets them back from the console.");

    QVERIFY(desk.take_back(Desk::at(desk.x)));
    QCOMPARE(desk.asked.last().second, "Take back 3 offsets on the console at " + Desk::host(desk.x)
                                           + "? They are set back to what the console had before the send.");
    WAIT_COMPARE(desk.x.sessions.last().mid(1), QStringList(x_restore) << x_reads << "Exit");
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{1.5, -2.25}));
    QCOMPARE(desk.x.offsets.value("Fixture 102.1"), (Offsets{0, 0}));
}

// While X's offsets are open, a send to Y is refused before anything
// connects; once they are taken back, Y can have its own.
void TestConsoleSession::another_console_waits_for_the_take_back()
{
    Desk desk;
    QVERIFY(desk.send(desk.x));
    const int questions = int(desk.asked.size());
    QVERIFY(!desk.session.send(Desk::at(desk.y)));
    QCOMPARE(desk.log.last(), "The offsets sent to " + Desk::host(desk.x)
                                  + " are not taken back: take them back before sending to " + Desk::host(desk.y)
                                  + ".");
    QCOMPARE(desk.asked.size(), questions);
    QVERIFY(desk.y.sessions.isEmpty());
    QVERIFY(!desk.session.running());

    QVERIFY(desk.take_back(Desk::at(desk.x)));
    QVERIFY(desk.send(desk.y));
    QCOMPARE(desk.y.offsets.value("Fixture 101.1"), (Offsets{-1.5, 6}));
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{1.5, -2.25}));
}

void TestConsoleSession::take_back_ends_early_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("open");
    const int drop = int(FakeConsole::Behaviour::DropAtLine);
    const int normal = int(FakeConsole::Behaviour::Normal);
    QTest::newRow("dropped at the first Assign")
        << drop << 0 << "admin"
        << "The connection to {host} ended: 0 of 3 offsets set back to what the console had." << 3;
    QTest::newRow("dropped at the third Assign")
        << drop << 2 << "admin"
        << "The connection to {host} ended: 2 of 3 offsets set back to what the console had." << 1;
    QTest::newRow("dropped while checking")
        << drop << 3 << "admin"
        << "The connection to {host} ended: 3 of 3 offsets set back to what the console had." << 0;
    QTest::newRow("login refused") << normal << 0 << "wrong"
                                   << "The console at {host} refused the login of administrator: Error #72: COMMAND "
                                      "NOT EXECUTED"
                                   << 3;
    QTest::newRow("password with a quote")
        << normal << 0 << "ad\"min"
        << "The password holds a \" or a control character, which the console's Login command cannot carry; nothing "
           "was sent."
        << 3;
}

// Wherever a take back ends, what it did not set back stays open, and a
// second take back finishes it.
void TestConsoleSession::take_back_ends_early()
{
    QFETCH(int, behaviour);
    QFETCH(int, at);
    QFETCH(QString, password);
    QFETCH(QString, ending);
    QFETCH(int, open);
    Desk desk;
    QVERIFY(desk.send(desk.x));
    desk.x.behaviour = FakeConsole::Behaviour(behaviour);
    desk.x.at = at;
    ConsoleSession::Typed typed = Desk::at(desk.x);
    typed.password = password;
    const int before = desk.ended;
    if (desk.session.take_back(typed))
        WAIT_VERIFY(desk.ended > before);
    QCOMPARE(desk.log.last(), ending.replace("{host}", Desk::host(desk.x)));
    QCOMPARE(desk.session.open_offsets(), open);
    QCOMPARE(desk.session.can_take_back(), open > 0);
    if (open == 0)
        return;
    desk.x.behaviour = FakeConsole::Behaviour::Normal;
    QVERIFY(desk.take_back(Desk::at(desk.x)));
    QVERIFY(!desk.session.can_take_back());
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{1.5, -2.25}));
    QCOMPARE(desk.x.offsets.value("Fixture 102.1"), (Offsets{0, 0}));
}

void TestConsoleSession::send_waits_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("wait");
    using Wait = ConsoleSession::SendWait;
    QTest::newRow("no run yet") << 0 << int(Wait::NoRun);
    QTest::newRow("the run did not complete") << 1 << int(Wait::RunNotCompleted);
    QTest::newRow("every offset 0") << 2 << int(Wait::NoOffsets);
    QTest::newRow("a session running") << 3 << int(Wait::Running);
    QTest::newRow("another console in Host") << 4 << int(Wait::OtherConsole);
    QTest::newRow("the console of the open send in Host") << 5 << int(Wait::Ready);
}

// Why Send cannot go, as its tooltip says.
void TestConsoleSession::send_waits()
{
    QFETCH(int, scenario);
    QFETCH(int, wait);
    Desk desk;
    QString host = Desk::host(desk.x);
    ConsoleSession fresh;
    ConsoleSession& session = scenario == 0 ? fresh : desk.session;
    if (scenario == 1) {
        QVERIFY(desk.stick.put_exports(stick::preset_export({{"1", "PAN", "1"}}), QByteArray("<MA>")));
        desk.session.offer(run_offsets(desk.stick.show()));
    }
    if (scenario == 2) {
        QVERIFY(desk.stick.put_exports(stick::preset_export({{"1", "PAN", "1"}}),
                                       stick::preset_export({{"1", "PAN", "1"}})));
        desk.session.offer(run_offsets(desk.stick.show()));
    }
    if (scenario == 3)
        QVERIFY(desk.session.send(Desk::at(desk.x)));
    if (scenario >= 4) {
        QVERIFY(desk.send(desk.x));
        host = scenario == 4 ? Desk::host(desk.y) : " " + Desk::host(desk.x) + " ";
    }
    QCOMPARE(int(session.send_wait(host)), wait);
    if (scenario == 3)
        WAIT_VERIFY(!desk.session.running());
}

void TestConsoleSession::take_presets_hands_the_run_back()
{
    stick::Stick stick;
    OnpcFolder onpc;
    FakeConsole console;
    console.presets = {{"2.1", stick::preset_export({{"1", "PAN", "1"}})},
                       {"2.7", stick::preset_export({{"1", "PAN", "2"}})}};
    console.export_folder = onpc.importexport();
    console.export_rest_after_ms = 300;
    ConsoleSession session;
    QStringList log;
    QStringList taken;
    QObject::connect(&session, &ConsoleSession::reported, &session,
                     [&](const SessionEvent& event) { log << session_texts::line(event); });
    QObject::connect(&session, &ConsoleSession::presets_taken, &session,
                     [&](const QString& folder) { taken << folder; });
    QVERIFY(session.take_presets(Desk::at(console), " 1 ", "2.7"));
    QVERIFY(session.running());
    WAIT_COMPARE(taken.size(), 1);
    QCOMPARE(taken.first(), QDir::toNativeSeparators(onpc.importexport()));
    QCOMPARE(log, QStringList{"Presets 2.1 and 2.7 taken from onPC into "
                              + QDir::toNativeSeparators(onpc.importexport()) + "."});
    QCOMPARE(console.commands(), QStringList({"Export Preset 2.1 \"wyg\" /overwrite /noconfirm",
                                              "Export Preset 2.7 \"corrected\" /overwrite /noconfirm", "Exit"}));
    QVERIFY(!session.running());
}

// Two ranges of the same length: each Export names its range in the
// console's words, each file holds its presets in order, and the run pairs
// them.
void TestConsoleSession::take_two_ranges()
{
    stick::Stick stick;
    OnpcFolder onpc;
    FakeConsole console;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray pan = QByteArray::number(10 * i);
        console.presets["2." + QString::number(i)] = stick::preset_export({{"1", "PAN", pan}});
        console.presets["2.1" + QString::number(i)] = stick::preset_export({{"1", "PAN", pan + ".5"}});
    }
    console.export_folder = onpc.importexport();
    ConsoleSession session;
    QStringList log;
    QStringList taken;
    QObject::connect(&session, &ConsoleSession::reported, &session,
                     [&](const SessionEvent& event) { log << session_texts::line(event); });
    QObject::connect(&session, &ConsoleSession::presets_taken, &session,
                     [&](const QString& folder) { taken << folder; });
    QVERIFY(session.take_presets(Desk::at(console), "1 Thru 3", " 2.11 THRU 2.13 "));
    WAIT_COMPARE(taken.size(), 1);
    QCOMPARE(console.commands(),
             QStringList({"Export Preset 2.1 Thru 2.3 \"wyg\" /overwrite /noconfirm",
                          "Export Preset 2.11 Thru 2.13 \"corrected\" /overwrite /noconfirm", "Exit"}));
    QCOMPARE(log, QStringList{"Presets 2.1 Thru 2.3 and 2.11 Thru 2.13 taken from onPC into "
                              + QDir::toNativeSeparators(onpc.importexport()) + "."});
    const RunOutcome outcome = run_texts::rendered(run_offsets(taken.first()));
    QCOMPARE(outcome.record.end, RunEnd::Completed);
    QCOMPARE(outcome.report.entries().mid(2, 5),
             QStringList({"Original:", "Preset 1 of 3: \"Stage\"", "Fix Id= 1 PAN= 10", "Preset 2 of 3: \"Stage\"",
                          "Fix Id= 1 PAN= 20"}));
    QVERIFY(outcome.report.entries().contains("Fix ID: 1 = 0.5"));
}

void TestConsoleSession::take_refused_before_anything_connects_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("onpc");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("not a preset")
        << " 2.1; Delete Preset 2.1 "
        << "2.2"
        << "{host}"
        << "admin" << true
        << "\"2.1; Delete Preset 2.1\" is no preset number: type 2.14, or 14 for preset 2.14, or a range such as "
           "2.1 Thru 2.3.";
    QTest::newRow("empty corrected")
        << "2.1"
        << ""
        << "{host}"
        << "admin" << true
        << "\"\" is no preset number: type 2.14, or 14 for preset 2.14, or a range such as "
           "2.1 Thru 2.3.";
    QTest::newRow("the same preset twice")
        << "14"
        << "2.014"
        << "{host}"
        << "admin" << true
        << "The reference and the corrected preset are both 2.14: store the corrected positions into a copy.";
    QTest::newRow("ranges of other lengths")
        << "2.1 Thru 2.3"
        << "2.11 thru 2.12"
        << "{host}"
        << "admin" << true
        << "The reference presets 2.1 Thru 2.3 are 3, the corrected presets 2.11 Thru 2.12 are 2: take as many of "
           "each, in the same order.";
    const QString no_range = " is no preset number: type 2.14, or 14 for preset 2.14, or a range such as 2.1 Thru 2.3.";
    QTest::newRow("a range across pools") << "2.1 Thru 3.3"
                                          << "2.11"
                                          << "{host}"
                                          << "admin" << true << "\"2.1 Thru 3.3\"" + no_range;
    QTest::newRow("a range backwards") << " 2.3 thru 1"
                                       << "2.11"
                                       << "{host}"
                                       << "admin" << true << "\"2.3 thru 1\" runs backwards: type 2.1 Thru 2.3.";
    QTest::newRow("a corrected range backwards")
        << "2.1 Thru 2.3"
        << "2.13 Thru 2.11"
        << "{host}"
        << "admin" << true << "\"2.13 Thru 2.11\" runs backwards: type 2.11 Thru 2.13.";
    // A corrected copy stored over a reference preset makes both exports
    // hold its corrected positions, even where the lengths differ too.
    QTest::newRow("ranges that overlap")
        << "2.1 Thru 2.2"
        << "2.2 Thru 2.3"
        << "{host}"
        << "admin" << true
        << "The reference presets 2.1 Thru 2.2 and the corrected presets 2.2 Thru 2.3 share preset 2.2: store the "
           "corrected positions into copies outside the reference presets.";
    QTest::newRow("a preset inside the other range")
        << "2.5 Thru 2.9"
        << "7"
        << "{host}"
        << "admin" << true
        << "The reference presets 2.5 Thru 2.9 and the corrected presets 2.7 share preset 2.7: store the corrected "
           "positions into copies outside the reference presets.";
    QTest::newRow("a command after the range") << "2.1 Thru 2.3; Delete Preset 2.1"
                                               << "2.11"
                                               << "{host}"
                                               << "admin" << true << "\"2.1 Thru 2.3; Delete Preset 2.1\"" + no_range;
    QTest::newRow("a console on the network")
        << "2.1"
        << "2.2"
        << "10.0.0.5"
        << "admin" << true
        << "Presets are taken from onPC on this computer only: set the host to 127.0.0.1, or export them to the "
           "stick on the console.";
    QTest::newRow("no host") << "2.1"
                             << "2.2"
                             << "a b"
                             << "admin" << true << "\"a b\" is no console host: type a name, name:port or [IPv6]:port.";
    QTest::newRow("quote in the password")
        << "2.1"
        << "2.2"
        << "{host}"
        << "ad\"min" << true
        << "The password holds a \" or a control character, which the console's Login command cannot carry; "
           "nothing was sent.";
#ifndef Q_OS_WIN
    QTest::newRow("no onPC") << "2.1"
                             << "2.2"
                             << "{host}"
                             << "admin" << false
                             << "No grandMA2 onPC folder at {onpc}: install onPC on this computer, "
                                "or export the presets to the stick.";
#endif
}

void TestConsoleSession::take_refused_before_anything_connects()
{
    QFETCH(QString, reference);
    QFETCH(QString, corrected);
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(bool, onpc);
    QFETCH(QString, refusal);
    OnpcFolder folder(onpc);
    FakeConsole console;
    ConsoleSession session;
    QStringList log;
    QObject::connect(&session, &ConsoleSession::reported, &session,
                     [&](const SessionEvent& event) { log << session_texts::line(event); });
    const ConsoleSession::Typed typed = {host.replace("{host}", "localhost:" + QString::number(console.port())),
                                         "administrator", password};
    QVERIFY(!session.take_presets(typed, reference, corrected));
    QCOMPARE(log, QStringList{refusal.replace("{onpc}", QDir::toNativeSeparators(folder.root()))});
    // Nothing started, so nothing can reach the console later either.
    QVERIFY(!session.running());
    QVERIFY(console.sessions.isEmpty());
}

// A way-back file that cannot be read is named in the log, nothing of it is
// taken up, and a send does not write over it: it may be a later version's.
void TestConsoleSession::damaged_way_back_left_as_it_is()
{
    QTemporaryDir settings;
    const QString path = settings.filePath("Brantel_way_back.json");
    const QByteArray later = R"({"brantel_way_back": 2, "host": "127.0.0.1", "offsets": []})";
    QVERIFY(stick::write_file(path, later));
    Desk desk;
    desk.session.keep_way_back_in(settings.path());
    QCOMPARE(desk.log,
             QStringList{"The way back in " + QDir::toNativeSeparators(path)
                         + " cannot be read: it was written by another version of the tool. It is left as it is, and "
                           "nothing of it is taken back; until it is removed, Brantel_restore.xml is a send's only "
                           "way back."});
    QVERIFY(!desk.session.can_take_back());
    QVERIFY(desk.send(desk.x));
    QVERIFY(desk.session.can_take_back());
    QCOMPARE(test_support::read_bytes(path), later);
}

// The settings' folder is made with the first way back to keep, and not at
// the start: a tool that never sends leaves nothing behind.
void TestConsoleSession::way_back_folder_made_when_needed()
{
    QTemporaryDir home;
    const QString settings = home.filePath("Telvanor");
    Desk desk;
    desk.session.keep_way_back_in(settings);
    QVERIFY(!QFileInfo::exists(settings));
    QVERIFY(desk.send(desk.x));
    QVERIFY(QFile::exists(settings + "/Brantel_way_back.json"));
}

QTEST_GUILESS_MAIN(TestConsoleSession)
#include "tst_console_session.moc"
