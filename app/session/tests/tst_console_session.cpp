// The console session without a screen, against fake consoles on loopback:
// what a send leaves open belongs to the console it went to; take back goes
// there, asked first, and only while something is left to take back; a
// second console waits until the first is taken back. What it reports and
// asks is asserted as values; the words are tested in words/tests.
#include "link/tests/fake_console.h"
#include "run/offset_run.h"
#include "run/tests/stick.h"
#include "session/console_session.h"
#include "test_support.h"
#include "tests/event_as.h"
#include "tests/event_wait.h"
#include "tests/macro_texts.h"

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
    QVector<SessionEvent> log;
    QVector<SessionQuestion> asked;
    // What the session's question gets as its reply. A test sets it to false to play a user who
    // says No.
    bool answer = true;
    // Counts the ended signals. send() and take_back() compare it with an earlier count, so one
    // Desk can go through several sessions.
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
                         [this](const SessionEvent& event) { log << event; });
        QObject::connect(&session, &ConsoleSession::ended, &session, [this] { ++ended; });
        session.ask = [this](const SessionQuestion& question) {
            asked << question;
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
    // The last event, as a `T`; null where it is another.
    template <typename T>
    const T* last() const
    {
        return log.isEmpty() ? nullptr : event_as<T>(log.last());
    }
    template <typename T>
    const T* last_asked() const
    {
        return asked.isEmpty() ? nullptr : std::get_if<T>(&asked.last());
    }
};

// How a send or take back ended: the link's ending, the console, the tally.
struct Ended {
    ConsoleLink::Ending::Kind kind = ConsoleLink::Ending::Kind::Done;
    QString host;
    int set = 0;
    int of = 0;
    SendTally::SetTo set_to = SendTally::SetTo::Sums;
    bool taking_back = false;
};

// Whether `event` is the end of a session as `expected` says.
bool ended_as(const send_event::Ended* event, const Ended& expected)
{
    return event && event->ending.kind == expected.kind && event->host == expected.host
           && event->tally.set == expected.set && event->tally.of == expected.of
           && event->tally.set_to == expected.set_to && event->taking_back == expected.taking_back;
}

// The lines that read the two fixtures, as the check after a take back sends them.
const QStringList x_reads = {"List Fixture 101.1", "List Fixture 102.1"};
// One Assign per offset, holding the value X had before the first send and not the negated offset.
// Fixture 102 had none, so it goes back to 0. The order matters to take_back_ends_early, which
// drops the connection by position in this list.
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
    void send_asked_again_after_a_change();
    void damaged_way_back_left_as_it_is();
    void way_back_folder_made_when_needed();
};

// The user sends to X, then types Y's address and another user, and takes
// back: X is set back, as the user that sent, and Y hears nothing.
void TestConsoleSession::take_back_goes_to_the_console_of_the_send()
{
    Desk desk;
    QVERIFY(desk.send(desk.x));
    const QString x = Desk::host(desk.x);
    QVERIFY(ended_as(desk.last<send_event::Ended>(), {ConsoleLink::Ending::Kind::Done, x, 3, 3}));
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{4.0, -3.25}));

    QVERIFY(desk.take_back(Desk::at(desk.y, "guest")));
    const auto* asked = desk.last_asked<session_question::TakeBack>();
    QVERIFY(asked);
    QCOMPARE(asked->offsets, 3);
    QCOMPARE(asked->host, x);
    QVERIFY(ended_as(desk.last<send_event::Ended>(),
                     {ConsoleLink::Ending::Kind::Done, x, 3, 3, SendTally::SetTo::WhatTheConsoleShowed, true}));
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
    const auto* nothing = desk.last<session_event::NothingTakenBack>();
    QVERIFY(nothing);
    QCOMPARE(nothing->host, Desk::host(desk.x));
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
    const QString x = Desk::host(desk.x);
    const auto* send = desk.last_asked<session_question::Send>();
    QVERIFY(send);
    QCOMPARE(send->lines, 3);
    QCOMPARE(send->host, x);
    QCOMPARE(send->added_on, x);
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{6.5, -4.25}));
    QCOMPARE(desk.x.offsets.value("Fixture 102.1"), (Offsets{1.0, 0}));
    QCOMPARE(macro_texts(desk.restore_file()), x_restore);
    const std::optional<SessionQuestion> close = desk.session.close_question();
    QVERIFY(close);
    const auto* open = std::get_if<session_question::CloseOpen>(&*close);
    QVERIFY(open);
    QCOMPARE(open->host, x);
    QCOMPARE(open->restore_folder, QDir::toNativeSeparators(desk.stick.macros()));

    QVERIFY(desk.take_back(Desk::at(desk.x)));
    QVERIFY(desk.last_asked<session_question::TakeBack>());
    QCOMPARE(desk.last_asked<session_question::TakeBack>()->offsets, 3);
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
    const auto* other = desk.last<session_event::OtherConsole>();
    QVERIFY(other);
    QCOMPARE(other->open_host, Desk::host(desk.x));
    QCOMPARE(other->other, Desk::host(desk.y));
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
    // How it ended (-1: refused before anything connected) and what it set
    // back, of 3.
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("open");
    const int drop = int(FakeConsole::Behaviour::DropAtLine);
    const int normal = int(FakeConsole::Behaviour::Normal);
    const int dropped = int(ConsoleLink::Ending::Kind::Dropped);
    QTest::newRow("dropped at the first Assign") << drop << 0 << "admin" << dropped << 0 << 3;
    QTest::newRow("dropped at the third Assign") << drop << 2 << "admin" << dropped << 2 << 1;
    QTest::newRow("dropped while checking") << drop << 3 << "admin" << dropped << 3 << 0;
    QTest::newRow("login refused") << normal << 0 << "wrong" << int(ConsoleLink::Ending::Kind::LoginRefused) << 0 << 3;
    QTest::newRow("password with a quote") << normal << 0 << "ad\"min" << -1 << 0 << 3;
}

// Wherever a take back ends, what it did not set back stays open, and a
// second take back finishes it.
void TestConsoleSession::take_back_ends_early()
{
    QFETCH(int, behaviour);
    QFETCH(int, at);
    QFETCH(QString, password);
    QFETCH(int, ending);
    QFETCH(int, set);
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
    if (ending < 0) {
        const auto* refused = desk.last<session_event::CredentialRefused>();
        QVERIFY(refused);
        QCOMPARE(refused->credential, ConsoleLink::Credential::Password);
    } else {
        QVERIFY(ended_as(desk.last<send_event::Ended>(), {ConsoleLink::Ending::Kind(ending), Desk::host(desk.x), set, 3,
                                                          SendTally::SetTo::WhatTheConsoleShowed, true}));
    }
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
    // The scenario number picks the setup in send_waits; a new row needs its branch there.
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

// A question is acted on only in the state it asked about: a run that
// completes while Send is asked offers other offsets, so the send is asked
// again, with those, and sends those.
void TestConsoleSession::send_asked_again_after_a_change()
{
    Desk desk;
    stick::Stick other;
    QVERIFY(
        other.put_exports(stick::preset_export({{"105", "PAN", "1"}}), stick::preset_export({{"105", "PAN", "3"}})));
    const RunRecord changed = run_offsets(other.show());
    QCOMPARE(changed.end, RunEnd::Completed);
    desk.session.ask = [&](const SessionQuestion& question) {
        desk.asked << question;
        if (desk.asked.size() == 1)
            desk.session.offer(changed);
        return true;
    };
    const int before = desk.ended;
    QVERIFY(desk.session.send(Desk::at(desk.x)));
    WAIT_VERIFY(desk.ended > before);
    QCOMPARE(desk.asked.size(), 2);
    QCOMPARE(std::get<session_question::Send>(desk.asked.first()).lines, 3);
    QCOMPARE(std::get<session_question::Send>(desk.asked.last()).lines, 1);
    QCOMPARE(desk.x.offsets.value("Fixture 105.1"), (Offsets{2, 0}));
    QCOMPARE(desk.x.offsets.value("Fixture 101.1"), (Offsets{1.5, -2.25}));
}

// A way-back file that cannot be read is named in the log, nothing of it is
// taken up, and a send does not write over it: it may be a later version's.
void TestConsoleSession::damaged_way_back_left_as_it_is()
{
    QTemporaryDir settings;
    const QString path = settings.filePath("Brantel_way_back.json");
    const QByteArray later = R"({"brantel_way_back": 3, "host": "127.0.0.1", "offsets": []})";
    QVERIFY(stick::write_file(path, later));
    Desk desk;
    desk.session.keep_way_back_in(settings.path());
    QCOMPARE(desk.log.size(), 1);
    const auto* damaged = desk.last<session_event::WayBackDamaged>();
    QVERIFY(damaged);
    QCOMPARE(damaged->path, path);
    QCOMPARE(damaged->read.damage, WayBackRead::Damage::OtherVersion);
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

// The main function without a GUI: it makes a QCoreApplication, whose event loop the sockets and
// signals need, so the tests run without a display.
QTEST_GUILESS_MAIN(TestConsoleSession)
#include "tst_console_session.moc"
