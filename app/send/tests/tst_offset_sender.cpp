// Offsets sent on top of what the console has, against a fake console that
// keeps each fixture's offsets, lists them in the console's table form and
// changes them on Assign: what the console holds at the end, the lines it
// heard, what it reported (as values: the words are tested in words/tests),
// the restore macro, and take back.
#include "link/tests/fake_console.h"
#include "run/brantel_version.h"
#include "send/offset_sender.h"
#include "send/way_back_file.h"
#include "test_support.h"
#include "tests/event_wait.h"
#include "tests/macro_texts.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Offsets = FakeConsole::Offsets;

MacroLine line(FixtureAddress::Kind kind, const char* id, const char* head, bool pan, double offset)
{
    const QString head_text = QString::fromLatin1(head);
    return {*FixtureAddress::parse(kind, QString::fromLatin1(id),
                                   head_text.isEmpty() ? std::nullopt : std::optional<QStringView>(head_text)),
            pan, offset};
}

// A run's macro lines, in the macro's order: tilt first, then pan. Channel
// 31's pan sum (-0.195) shows as -0.20 on the console.
const QVector<MacroLine> run_lines = {
    line(FixtureAddress::Kind::Fixture, "101", "", false, -1.0),
    line(FixtureAddress::Kind::Fixture, "103", "2", false, 0.25),
    line(FixtureAddress::Kind::Fixture, "101", "", true, 2.5),
    line(FixtureAddress::Kind::Channel, "31", "", true, -0.195),
};

const QStringList reads = {"List Fixture 101.1", "List Fixture 103.2", "List Channel 31.1"};

QString attribute(bool pan)
{
    return pan ? "pan" : "tilt";
}

// An event's kind and values, one line each, so that a test compares what
// the sender reported as a list; never the log's words.
struct Values {
    QString operator()(const send_event::NoMacroFolder&) const { return "NoMacroFolder"; }
    QString operator()(const send_event::NothingSentUnread&) const { return "NothingSentUnread"; }
    QString operator()(const send_event::OffsetRefused& e) const
    {
        return QString("OffsetRefused %1 %2 %3%4 / %5")
            .arg(e.fixture.console_name(), attribute(e.pan), e.value, e.taking_back ? " back" : "", e.console_words);
    }
    QString operator()(const send_event::OffsetsNotRead& e) const
    {
        return QString("OffsetsNotRead %1 %2 / %3")
            .arg(e.fixture.console_name())
            .arg(int(e.listed.outcome))
            .arg(e.listed.console_words);
    }
    QString operator()(const send_event::AlreadyHaveOffsets& e) const
    {
        return QString("AlreadyHaveOffsets %1 of %2").arg(e.with_offsets).arg(e.read);
    }
    QString operator()(const send_event::RestoreNotWritten& e) const
    {
        return QString("RestoreNotWritten %1 %2").arg(int(e.failure.kind)).arg(e.failure.path);
    }
    QString operator()(const send_event::ReadAsShown& e) const
    {
        return QString("ReadAsShown %1 of %2").arg(e.as_shown).arg(e.read);
    }
    QString operator()(const send_event::RestoreWritten& e) const { return "RestoreWritten " + e.folder; }
    QString operator()(const send_event::WayBackNotWritten& e) const { return "WayBackNotWritten " + e.path; }
    QString operator()(const send_event::ShownOtherwise& e) const
    {
        return QString("ShownOtherwise %1 %2 %3 / %4").arg(e.fixture.console_name(), attribute(e.pan), e.shown, e.sent);
    }
    QString operator()(const send_event::NothingSentWithoutRestore& e) const
    {
        return "NothingSentWithoutRestore " + e.host;
    }
    QString operator()(const send_event::Ended& e) const
    {
        static const char* const set_to[] = {"sums", "zero", "what the console showed"};
        return QString("Ended %1 %2: %3 of %4 %5%6%7")
            .arg(int(e.ending.kind))
            .arg(e.host)
            .arg(e.tally.set)
            .arg(e.tally.of)
            .arg(set_to[int(e.tally.set_to)])
            .arg(e.tally.unanswered > 0 ? QString(", %1 unanswered").arg(e.tally.unanswered) : QString())
            .arg(e.taking_back ? ", back" : "");
    }
};

// The ending's kinds as the tables write them.
QString done()
{
    return QString::number(int(ConsoleLink::Ending::Kind::Done));
}

// A send or a take back against the fake console, with everything it said.
struct Bench {
    FakeConsole console;
    OffsetSender sender;
    QTemporaryDir macros;
    QVector<SendEvent> events;
    QStringList log; // each event's values
    QVector<ListedOffsets> questions;
    bool answer = false;
    int ended = 0;
    // Every progress shown, and the last.
    QVector<ConsoleProgress> progresses;
    ConsoleProgress progress;

    Bench()
    {
        QObject::connect(&sender, &OffsetSender::reported, &sender, [this](const SendEvent& event) {
            events << event;
            log << std::visit(Values{}, event);
        });
        QObject::connect(&sender, &OffsetSender::ended, &sender, [this] { ++ended; });
        QObject::connect(&sender, &OffsetSender::progressed, &sender, [this](const ConsoleProgress& shown) {
            progresses << shown;
            progress = shown;
        });
        QObject::connect(&sender, &OffsetSender::replace_asked, &sender, [this](const ListedOffsets& unreadable) {
            questions << unreadable;
            sender.answer_replace(answer);
        });
        // Fixture 101 carries the last venue's offsets.
        console.offsets["Fixture 101.1"] = {10, -2.5};
    }
    // The phases the progress went through since `from`, each once, and
    // whether its bar only ever grew.
    QVector<ConsoleProgress::Phase> phases(qsizetype from = 0) const
    {
        QVector<ConsoleProgress::Phase> seen;
        for (qsizetype i = from; i < progresses.size(); ++i)
            if (seen.isEmpty() || seen.last() != progresses.at(i).phase)
                seen << progresses.at(i).phase;
        return seen;
    }
    bool bar_grew(qsizetype from = 0) const
    {
        for (qsizetype i = from + 1; i < progresses.size(); ++i)
            if (progresses.at(i).lines_answered < progresses.at(i - 1).lines_answered)
                return false;
        return true;
    }
    QString host() const { return "127.0.0.1:" + QString::number(console.port()); }
    OffsetSender::Console target() const { return {*parse_console_host(host()), host(), "administrator", "admin"}; }
    QString restore_file() const { return macros.path() + "/Brantel_restore.xml"; }
    // Sends and waits for the end; false when it never came.
    bool send(const QVector<MacroLine>& lines = run_lines)
    {
        const int before = ended;
        sender.send(target(), lines, QDir::toNativeSeparators(macros.path()));
        return event_wait::until([&] { return ended > before; });
    }
    bool take_back()
    {
        const int before = ended;
        sender.take_back("admin");
        return event_wait::until([&] { return ended > before; });
    }
    QString text(QString line) const
    {
        return line.replace("{host}", host())
            .replace("{folder}", QDir::toNativeSeparators(macros.path()))
            .replace("{done}", done());
    }
};

} // namespace

class TestOffsetSender : public QObject {
    Q_OBJECT

private slots:
    void adds_checks_and_takes_back_data();
    void adds_checks_and_takes_back();
    void fixtures_that_cannot_be_read();
    void console_shows_another_value();
    void each_offset_keeps_its_fate();
    void added_until_taken_back_whole();
    void no_offset_columns_data();
    void no_offset_columns();
    void nothing_sent_without_the_restore_macro();
    void way_back_kept_across_a_restart();
    void ends_early_in_every_phase_data();
    void ends_early_in_every_phase();
    void dropped_at_any_byte();
    void sums_on_what_the_tool_set();
    void killed_in_the_middle_of_a_send();
    void killed_for_real();
};

void TestOffsetSender::adds_checks_and_takes_back_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("piece");
    QTest::newRow("3.9.60's columns, whole replies") << 0 << 0;
    QTest::newRow("3.9.60's columns, replies in pieces") << 0 << 5;
    QTest::newRow("another version's columns") << 1 << 3;
}

void TestOffsetSender::adds_checks_and_takes_back()
{
    QFETCH(int, layout);
    QFETCH(int, piece);
    Bench bench;
    bench.console.layout = layout;
    bench.console.piece = piece;
    bench.console.offer_options = bench.console.garbage = piece > 0;
    QVERIFY(bench.send());
    // None of the offsets was set by the tool: all are read as the console
    // lists them.
    QCOMPARE(bench.log,
             QStringList({"AlreadyHaveOffsets 1 of 3", "ReadAsShown 3 of 3", bench.text("RestoreWritten {folder}"),
                          bench.text("Ended {done} {host}: 4 of 4 sums")}));
    const QStringList assigns = {"Assign Fixture 101 /tiltoffset=-3.5", "Assign Fixture 103.2 /tiltoffset=0.25",
                                 "Assign Fixture 101 /panoffset=12.5", "Assign Channel 31 /panoffset=-0.195"};
    WAIT_COMPARE(bench.console.commands(), QStringList(reads) << assigns << reads << "Exit");
    // Three fixtures read, four offsets set, three read back: the bar counts
    // the lines, the words what the user counts.
    using Phase = ConsoleProgress::Phase;
    QCOMPARE(bench.progresses.first(), (ConsoleProgress{Phase::Reading, 0, 3, 0, 10}));
    QCOMPARE(bench.phases(), (QVector<Phase>{Phase::Reading, Phase::Setting, Phase::ReadingBack}));
    QVERIFY(bench.progresses.contains(ConsoleProgress{Phase::Setting, 0, 4, 3, 10}));
    QVERIFY(bench.progresses.contains(ConsoleProgress{Phase::Setting, 2, 4, 5, 10}));
    QVERIFY(bench.bar_grew());
    QCOMPARE(bench.progress, (ConsoleProgress{Phase::ReadingBack, 3, 3, 10, 10}));
    const qsizetype sent = bench.progresses.size();
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{12.5, -3.5}));
    QCOMPARE(bench.console.offsets.value("Fixture 103.2"), (Offsets{0, 0.25}));
    QCOMPARE(bench.console.offsets.value("Channel 31.1"), (Offsets{-0.195, 0}));
    // One line for each line sent, in the same order, setting what was there.
    const QStringList restore = {"Assign Fixture 101 /tiltoffset=-2.5", "Assign Fixture 103.2 /tiltoffset=0",
                                 "Assign Fixture 101 /panoffset=10.0", "Assign Channel 31 /panoffset=0"};
    QCOMPARE(macro_texts(bench.restore_file()), restore);
    QVERIFY(test_support::read_bytes(bench.restore_file())
                .contains("name=\"RESTORE OFFSETS - BRANTEL " BRANTEL_VERSION "\""));

    QVERIFY(bench.sender.can_take_back());
    QVERIFY(bench.take_back());
    QCOMPARE(bench.log.mid(4), QStringList{bench.text("Ended {done} {host}: 4 of 4 what the console showed, back")});
    WAIT_COMPARE(bench.console.commands().mid(11), QStringList(restore) << reads << "Exit");
    QCOMPARE(bench.phases(sent), (QVector<Phase>{Phase::SettingBack, Phase::ReadingBack}));
    QVERIFY(bench.bar_grew(sent));
    QCOMPARE(bench.progress, (ConsoleProgress{Phase::ReadingBack, 3, 3, 7, 7}));
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{10, -2.5}));
    QCOMPARE(bench.console.offsets.value("Fixture 103.2"), (Offsets{0, 0}));
    QCOMPARE(bench.console.offsets.value("Channel 31.1"), (Offsets{0, 0}));
}

// A fixture the console lacks, and one whose row shows no number: nothing is
// sent for them, their offsets count as not set, the others go.
void TestOffsetSender::fixtures_that_cannot_be_read()
{
    Bench bench;
    bench.console.missing = {"Fixture 103.2"};
    bench.console.unreadable = {"Channel 31.1"};
    bench.console.offsets.clear();
    QVERIFY(bench.send());
    const int not_read = int(ListedOffsets::Outcome::NotRead);
    QCOMPARE(bench.log.size(), 5);
    QCOMPARE(bench.log.at(0),
             QString("OffsetsNotRead Fixture 103.2 %1 / WARNING, NO OBJECTS FOUND FOR LIST").arg(not_read));
    QVERIFY2(bench.log.at(1).startsWith(
                 QString("OffsetsNotRead Channel 31 %1 / SubFixture  -      31     Spot 31").arg(not_read)),
             qPrintable(bench.log.at(1)));
    QCOMPARE(bench.log.mid(2), QStringList({"ReadAsShown 1 of 1", bench.text("RestoreWritten {folder}"),
                                            bench.text("Ended {done} {host}: 2 of 4 sums")}));
    WAIT_COMPARE(bench.console.commands(), QStringList(reads) << "Assign Fixture 101 /tiltoffset=-1.0"
                                                              << "Assign Fixture 101 /panoffset=2.5"
                                                              << "List Fixture 101.1"
                                                              << "Exit");
    QCOMPARE(bench.progress, (ConsoleProgress{ConsoleProgress::Phase::ReadingBack, 1, 1, 6, 6}));
    QCOMPARE(macro_texts(bench.restore_file()),
             QStringList({"Assign Fixture 101 /tiltoffset=0", "Assign Fixture 101 /panoffset=0"}));
    // Take back names the offsets the send set, and no others.
    QVERIFY(bench.take_back());
    QCOMPARE(bench.log.last(), bench.text("Ended {done} {host}: 2 of 2 zero, back"));
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{0, 0}));
}

// A console that takes an Assign without an error yet shows another value:
// that offset does not count as set, and take back leaves it alone.
void TestOffsetSender::console_shows_another_value()
{
    Bench bench;
    bench.console.ignores_assign = {"Fixture 101.1"};
    QVERIFY(bench.send());
    QCOMPARE(bench.log.mid(3),
             QStringList({"ShownOtherwise Fixture 101 tilt -2.50 / -3.5", "ShownOtherwise Fixture 101 pan 10.00 / 12.5",
                          bench.text("Ended {done} {host}: 2 of 4 sums")}));
    QVERIFY(bench.take_back());
    QCOMPARE(bench.log.last(), bench.text("Ended {done} {host}: 2 of 2 zero, back"));
    WAIT_COMPARE(bench.console.commands().mid(11),
                 QStringList({"Assign Fixture 103.2 /tiltoffset=0", "Assign Channel 31 /panoffset=0",
                              "List Fixture 103.2", "List Channel 31.1", "Exit"}));
}

// What became of each offset is kept as a kind, with the console's own
// words where it had some: the log's lines are rendered from these.
void TestOffsetSender::each_offset_keeps_its_fate()
{
    const auto fates = [](const OffsetSender& sender) {
        QStringList shown;
        for (const OffsetSender::Offset& offset : sender.offsets()) {
            const QString words =
                offset.fate == OffsetSender::Fate::NotRead ? offset.why_not_read.console_words : offset.console_words;
            shown << QString("%1 %2: %3 %4")
                         .arg(offset.line.fixture.console_name(), offset.line.pan ? "pan" : "tilt")
                         .arg(int(offset.fate))
                         .arg(words)
                         .trimmed();
        }
        return shown;
    };
    const int taken = int(OffsetSender::Fate::Taken);
    const int not_read = int(OffsetSender::Fate::NotRead);
    const int refused = int(OffsetSender::Fate::Refused);
    const int shown_otherwise = int(OffsetSender::Fate::ShownOtherwise);
    Bench bench;
    bench.console.missing = {"Fixture 103.2"};
    bench.console.ignores_assign = {"Fixture 101.1"};
    QVERIFY(bench.send());
    QCOMPARE(fates(bench.sender),
             QStringList({QString("Fixture 101 tilt: %1 -2.50").arg(shown_otherwise),
                          QString("Fixture 103.2 tilt: %1 WARNING, NO OBJECTS FOUND FOR LIST").arg(not_read),
                          QString("Fixture 101 pan: %1 10.00").arg(shown_otherwise),
                          QString("Channel 31 pan: %1").arg(taken)}));
    // The show loses the channel before the take back: the console refuses
    // its Assign in its own words.
    bench.console.missing = {"Channel 31.1"};
    QVERIFY(bench.take_back());
    const QStringList back = fates(bench.sender);
    QCOMPARE(back.size(), 1);
    QVERIFY2(back.first().startsWith(QString("Channel 31 pan: %1 Error #14").arg(refused)), qPrintable(back.first()));
}

// Until every offset a send added is taken back, a second send of the run
// would add it once more: the sender names the console it added on. A
// partial take back leaves open what it did not set back, and no more.
void TestOffsetSender::added_until_taken_back_whole()
{
    Bench bench;
    QVERIFY(bench.sender.added_on().isEmpty());
    QVERIFY(bench.send());
    QCOMPARE(bench.sender.added_on(), bench.host());
    bench.console.ignores_assign = {"Channel 31.1"};
    QVERIFY(bench.take_back());
    QCOMPARE(bench.log.last(), bench.text("Ended {done} {host}: 3 of 4 what the console showed, back"));
    QCOMPARE(bench.sender.added_on(), bench.host());
    QCOMPARE(bench.sender.open_offsets(), 1);
    bench.console.ignores_assign.clear();
    QVERIFY(bench.take_back());
    QCOMPARE(bench.log.last(), bench.text("Ended {done} {host}: 1 of 1 zero, back"));
    WAIT_COMPARE(bench.console.sessions.last().mid(1),
                 QStringList({"Assign Channel 31 /panoffset=0", "List Channel 31.1", "Exit"}));
    QVERIFY(bench.sender.added_on().isEmpty());
    QVERIFY(!bench.sender.can_take_back());
}

void TestOffsetSender::no_offset_columns_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// A console whose listing names no offset columns: nothing is known of what
// it has, so the user decides, with nothing sent yet.
void TestOffsetSender::no_offset_columns()
{
    QFETCH(bool, answer);
    Bench bench;
    bench.console.layout = 2;
    bench.answer = answer;
    QVERIFY(bench.send());
    QCOMPARE(bench.questions.size(), 1);
    QCOMPARE(bench.questions.first().outcome, ListedOffsets::Outcome::NoColumns);
    QVERIFY(!bench.questions.first().pan_column && !bench.questions.first().tilt_column);
    QVERIFY(!QFile::exists(bench.restore_file()));
    if (!answer) {
        QCOMPARE(bench.log, QStringList{"NothingSentUnread"});
        QCOMPARE(bench.console.commands(), QStringList(reads) << "Exit");
        QCOMPARE(bench.progress, ConsoleProgress{}); // nothing sent: no count
        QVERIFY(!bench.sender.can_take_back());
        return;
    }
    const QStringList macro = {"Assign Fixture 101 /tiltoffset=-1.0", "Assign Fixture 103.2 /tiltoffset=0.25",
                               "Assign Fixture 101 /panoffset=2.5", "Assign Channel 31 /panoffset=-0.195"};
    QCOMPARE(bench.log, QStringList{bench.text("Ended {done} {host}: 4 of 4 sums")});
    WAIT_COMPARE(bench.console.commands(), QStringList(reads) << "Exit" << macro << "Exit");
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{2.5, -1.0}));
    QVERIFY(bench.sender.added_on().isEmpty()); // sent again, they replace, and add nothing
    QVERIFY(bench.take_back());
    QCOMPARE(bench.log.last(), bench.text("Ended {done} {host}: 4 of 4 zero, back"));
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{0, 0}));
}

// The offsets go only once the way back is on the disk.
void TestOffsetSender::nothing_sent_without_the_restore_macro()
{
    Bench bench;
    const QString gone = bench.macros.path() + "/gone";
    const int before = bench.ended;
    bench.sender.send(bench.target(), run_lines, QDir::toNativeSeparators(gone));
    WAIT_VERIFY(bench.ended > before);
    QCOMPARE(bench.log.size(), 4);
    QCOMPARE(bench.log.at(2), QString("RestoreNotWritten %1 %2")
                                  .arg(int(MacroFailure::Kind::CannotEnter))
                                  .arg(QDir::toNativeSeparators(gone)));
    QCOMPARE(bench.log.at(3), bench.text("NothingSentWithoutRestore {host}"));
    WAIT_COMPARE(bench.console.commands(), QStringList(reads) << "Exit");
    QCOMPARE(bench.progress, ConsoleProgress{}); // no count: nothing was sent
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{10, -2.5}));
    QVERIFY(!bench.sender.can_take_back());
}

// The way back is on the disk before the first Assign reaches the console,
// counting every Assign planned as set; once the send ends it holds what is
// open. A sender of a new start of the tool takes it back from there, and a
// whole take back removes it.
void TestOffsetSender::way_back_kept_across_a_restart()
{
    Bench bench;
    const QString path = bench.macros.filePath("settings/" + way_back_file_name);
    QVERIFY(QDir().mkpath(bench.macros.filePath("settings")));
    bench.sender.keep_way_back_in(path);
    // Channel 31 keeps its offset whatever it is told: not open after.
    bench.console.ignores_assign.insert("Channel 31.1");
    WayBackRead at_first_assign;
    bench.console.on_command = [&](const QString& line) {
        if (line.startsWith("Assign") && at_first_assign.kind == WayBackRead::Kind::Absent)
            at_first_assign = read_way_back(path);
    };
    QVERIFY(bench.send());
    QCOMPARE(at_first_assign.kind, WayBackRead::Kind::Read);
    QCOMPARE(at_first_assign.open.offsets.size(), 4);
    const WayBackRead after = read_way_back(path);
    QCOMPARE(after.kind, WayBackRead::Kind::Read);
    QCOMPARE(after.open.offsets.size(), 3);
    QCOMPARE(after.open.console.host_text, bench.host());
    QCOMPARE(after.open.console.user, QString("administrator"));

    OffsetSender restarted;
    restarted.keep_way_back_in(path);
    restarted.reopen(after.open);
    QVERIFY(restarted.can_take_back());
    int ended = 0;
    QObject::connect(&restarted, &OffsetSender::ended, &restarted, [&] { ++ended; });
    restarted.take_back("admin");
    QVERIFY(event_wait::until([&] { return ended == 1; }));
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{10, -2.5}));
    QCOMPARE(bench.console.offsets.value("Fixture 103.2"), (Offsets{0, 0}));
    QVERIFY(!restarted.can_take_back());
    QVERIFY(!QFile::exists(path));
}

void TestOffsetSender::ends_early_in_every_phase_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("restore");
    // Open to take back: what the console took, and the Assign whose answer
    // never came, which it may have carried out.
    QTest::addColumn<int>("open");
    const int drop = int(FakeConsole::Behaviour::DropAtLine);
    const int silent = int(FakeConsole::Behaviour::NoPromptAfterLine);
    const auto ended = [](ConsoleLink::Ending::Kind kind, int set, bool unanswered = false) {
        return QString("Ended %1 {host}: %2 of 4 sums%3")
            .arg(int(kind))
            .arg(set)
            .arg(unanswered ? ", 1 unanswered" : "");
    };
    using Kind = ConsoleLink::Ending::Kind;
    QTest::newRow("dropped while reading") << drop << 1 << ended(Kind::Dropped, 0) << false << 0;
    QTest::newRow("dropped while setting") << drop << 4 << ended(Kind::Dropped, 1, true) << true << 2;
    QTest::newRow("dropped while checking") << drop << 8 << ended(Kind::Dropped, 4) << true << 4;
    QTest::newRow("silent while setting") << silent << 5 << ended(Kind::Silent, 2, true) << true << 3;
    QTest::newRow("stopped while reading") << -1 << 1 << ended(Kind::Stopped, 0) << false << 0;
    QTest::newRow("stopped while setting") << -1 << 4 << ended(Kind::Stopped, 2) << true << 2;
}

// Wherever the session ends, it ends once, saying so and counting what the
// console took; once an Assign has gone, the restore macro is on the disk.
void TestOffsetSender::ends_early_in_every_phase()
{
    QFETCH(int, behaviour);
    QFETCH(int, at);
    QFETCH(QString, ending);
    QFETCH(bool, restore);
    QFETCH(int, open);
    Bench bench;
    bench.console.piece = 3;
    if (behaviour >= 0) {
        bench.console.behaviour = FakeConsole::Behaviour(behaviour);
        bench.console.at = at;
    }
    int answered = 0;
    QObject::connect(&bench.sender, &OffsetSender::progressed, &bench.sender, [&](const ConsoleProgress& shown) {
        answered = std::max(answered, shown.lines_answered);
        if (behaviour < 0 && shown.lines_answered == at + 1)
            bench.sender.stop();
    });
    // Silence is shown with a short reply timeout, set once the console has
    // nothing more to say.
    if (behaviour == int(FakeConsole::Behaviour::NoPromptAfterLine))
        bench.console.on_command = [&bench, at, heard = 0](const QString&) mutable {
            if (heard++ == at)
                bench.sender.link().set_reply_timeout_ms(1000);
        };
    QVERIFY(bench.send());
    QCOMPARE(bench.log.last(), bench.text(ending));
    QCOMPARE(bench.ended, 1);
    QCOMPARE(QFile::exists(bench.restore_file()), restore);
    QVERIFY(!bench.sender.running());
    QVERIFY(answered <= at + 1);
    QCOMPARE(bench.sender.open_offsets(), open);
    // Cut short, the bar empties: no phase stays as if it were still going.
    QCOMPARE(bench.progress, ConsoleProgress{});
}

// A fixture's two offsets read, set and checked, the connection dropped
// after every byte the console sends: each send ends once, saying so, with
// the offsets the console took counted, in order, and none counted before
// the restore macro was written.
void TestOffsetSender::dropped_at_any_byte()
{
    const QVector<MacroLine> two = {run_lines.at(0), run_lines.at(2)};
    Bench bench;
    bench.console.behaviour = FakeConsole::Behaviour::DropAfterBytes;
    QVector<int> counts;
    for (int at = 0;; ++at) {
        bench.console.at = at;
        bench.events.clear();
        QFile::remove(bench.restore_file());
        QVERIFY(bench.send(two));
        QCOMPARE(bench.ended, at + 1);
        const auto* ended = std::get_if<send_event::Ended>(&bench.events.last());
        QVERIFY(ended);
        QCOMPARE(ended->tally.of, 2);
        if (ended->ending.kind == ConsoleLink::Ending::Kind::Done)
            break; // the whole exchange fits in `at` bytes
        QCOMPARE(ended->ending.kind, ConsoleLink::Ending::Kind::Dropped);
        if (ended->tally.set > 0)
            QVERIFY(QFile::exists(bench.restore_file()));
        counts << ended->tally.set;
    }
    QVERIFY(counts.size() > 500);
    QCOMPARE(counts.first(), 0);
    QCOMPARE(counts.last(), 2);
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
}

// The console lists offsets with two decimals and holds them with more.
// Where the tool set an offset itself and its listing agrees, the next send
// adds to the value the tool set, to every decimal; elsewhere (an offset set
// by hand, -7.125 listed as -7.13) to what the console shows, and the log
// says so once. Take back sets what the console showed before the first
// send.
void TestOffsetSender::sums_on_what_the_tool_set()
{
    const QVector<MacroLine> fine = {
        line(FixtureAddress::Kind::Fixture, "101", "", false, 0.123),
        line(FixtureAddress::Kind::Fixture, "103", "2", false, -1.2345678901),
        line(FixtureAddress::Kind::Fixture, "101", "", true, 0.000001),
    };
    Bench bench;
    bench.console.offsets.clear();
    bench.console.offsets["Fixture 101.1"] = {-7.125, 0.5}; // pan set by hand
    QVERIFY(bench.send(fine));
    QVERIFY(bench.log.contains("ReadAsShown 2 of 2"));
    QVERIFY(bench.send(fine));
    WAIT_COMPARE(bench.console.sessions.last().mid(3, 3),
                 QStringList({"Assign Fixture 101 /tiltoffset=0.746", "Assign Fixture 103.2 /tiltoffset=-2.4691357802",
                              "Assign Fixture 101 /panoffset=-7.129998"}));
    // The second send read only values the tool had set: no line.
    QCOMPARE(std::count_if(bench.log.begin(), bench.log.end(),
                           [](const QString& event) { return event.startsWith("ReadAsShown"); }),
             1);
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{-7.129998, 0.746}));
    QCOMPARE(bench.console.offsets.value("Fixture 103.2"), (Offsets{0, -2.4691357802}));

    QVERIFY(bench.take_back());
    QCOMPARE(bench.log.last(), bench.text("Ended {done} {host}: 3 of 3 what the console showed, back"));
    QCOMPARE(bench.console.offsets.value("Fixture 101.1"), (Offsets{-7.13, 0.5}));
    QCOMPARE(bench.console.offsets.value("Fixture 103.2"), (Offsets{0, 0}));
}

// The tool killed at random points of a send of 10,000 fixtures: the way
// back it leaves (synced as it went, as a kill leaves it) gives a range that
// holds what the console heard, and a take back from it sends at most 200
// Assigns more than the console heard and leaves the console as it was.
void TestOffsetSender::killed_in_the_middle_of_a_send()
{
    constexpr int fixtures = 10'000;
    QVector<MacroLine> lines;
    Bench bench;
    bench.console.offsets.clear();
    for (int i = 1; i <= fixtures; ++i) {
        const QByteArray id = QByteArray::number(i);
        lines << line(FixtureAddress::Kind::Fixture, id.constData(), "", true, 0.125 + i % 5);
        if (i % 3 == 0)
            bench.console.offsets["Fixture " + QString::number(i) + ".1"] = {0.25 * (i % 7), -1.5};
    }
    const QMap<QString, Offsets> before = bench.console.offsets;
    QTemporaryDir settings;
    const QString path = settings.filePath(way_back_file_name);
    bench.sender.keep_way_back_in(path);

    // What a kill right before the Assign numbered `at` would leave: the way
    // back and its progress as they are on the disk, and the console as it is.
    struct Kill {
        int heard = 0; // Assigns the console heard
        QString folder;
        QMap<QString, Offsets> console;
    };
    QVector<int> points = {0, 1, 199, 200, 2559};
    QRandomGenerator random(65);
    for (int i = 0; i < 3; ++i)
        points << int(random.bounded(fixtures));
    QVector<Kill> kills;
    QTemporaryDir copies;
    int assigns = 0;
    bench.console.on_command = [&](const QString& heard) {
        if (!heard.startsWith("Assign"))
            return;
        if (points.contains(assigns)) {
            Kill kill{assigns, copies.filePath(QString::number(assigns)), bench.console.offsets};
            QDir().mkpath(kill.folder);
            for (const QString& file : {path, path + ".progress"})
                QFile::copy(file, kill.folder + "/" + QFileInfo(file).fileName());
            kills << kill;
        }
        ++assigns;
    };
    QVERIFY(bench.send(lines));
    bench.console.on_command = nullptr;
    QCOMPARE(kills.size(), int(QSet<int>(points.begin(), points.end()).size()));
    // Without its progress (it could not be written) nothing is known of
    // how far the send got: every Assign of it counts as one that may be set.
    const QString alone = copies.filePath("alone.json");
    QVERIFY(QFile::copy(kills.last().folder + "/" + way_back_file_name, alone));
    const WayBackRead unknown = read_way_back(alone);
    QCOMPARE(unknown.open.offsets.size(), fixtures);
    QCOMPARE(unknown.unheard, fixtures);

    for (const Kill& kill : std::as_const(kills)) {
        const QString kept = kill.folder + "/" + way_back_file_name;
        const WayBackRead read = read_way_back(kept);
        QCOMPARE(read.kind, WayBackRead::Kind::Read);
        const int offsets = int(read.open.offsets.size());
        // A true range: at most what the console heard, at most 200 more.
        QVERIFY2(offsets - read.unheard <= kill.heard && kill.heard <= offsets && offsets <= kill.heard + 200,
                 qPrintable(QString("heard %1, kept %2, unheard %3").arg(kill.heard).arg(offsets).arg(read.unheard)));

        bench.console.offsets = kill.console;
        OffsetSender restarted;
        restarted.keep_way_back_in(kept);
        restarted.reopen(read.open);
        int ended = 0;
        QObject::connect(&restarted, &OffsetSender::ended, &restarted, [&] { ++ended; });
        restarted.take_back("admin");
        QVERIFY(event_wait::until([&] { return ended == 1; }));
        const QStringList heard = bench.console.sessions.last();
        const auto taken_back = std::count_if(heard.begin(), heard.end(),
                                              [](const QString& command) { return command.startsWith("Assign"); });
        QVERIFY(taken_back <= kill.heard + 200);
        for (int i = 1; i <= fixtures; ++i) {
            const QString key = "Fixture " + QString::number(i) + ".1";
            QCOMPARE(bench.console.offsets.value(key), before.value(key));
        }
        QVERIFY(!restarted.can_take_back());
    }
}

// The same, with the send in a process of its own killed as the system
// kills one (SIGKILL), at a random Assign: the next start's way back holds
// a true range, and its take back sends at most 200 Assigns more than the
// console heard, leaving the console as it was.
void TestOffsetSender::killed_for_real()
{
    constexpr int fixtures = 10'000;
    QRandomGenerator random(2559);
    for (int round = 0; round < 2; ++round) {
        Bench bench;
        bench.console.offsets.clear();
        for (int i = 3; i <= fixtures; i += 3)
            bench.console.offsets["Fixture " + QString::number(i) + ".1"] = {0.25 * (i % 7), -1.5};
        const QMap<QString, Offsets> before = bench.console.offsets;
        QTemporaryDir settings;
        const QString path = settings.filePath(way_back_file_name);
        const int kill_at = int(random.bounded(fixtures));
        QProcess sending;
        int assigns = 0;
        bench.console.on_command = [&](const QString& heard) {
            if (heard.startsWith("Assign") && assigns++ == kill_at)
                sending.kill();
        };
        sending.start(SEND_UNTIL_KILLED,
                      {QString::number(bench.console.port()), path, bench.macros.path(), QString::number(fixtures)});
        QVERIFY(sending.waitForStarted(event_wait::deadline_ms));
        WAIT_VERIFY(sending.state() == QProcess::NotRunning);
        QCOMPARE(sending.exitStatus(), QProcess::CrashExit);
        bench.console.on_command = nullptr;
        const QStringList sent = bench.console.sessions.last();
        const auto heard = int(std::count_if(sent.begin(), sent.end(),
                                             [](const QString& command) { return command.startsWith("Assign"); }));

        const WayBackRead read = read_way_back(path);
        QCOMPARE(read.kind, WayBackRead::Kind::Read);
        const int offsets = int(read.open.offsets.size());
        QVERIFY2(offsets - read.unheard <= heard && heard <= offsets && offsets <= heard + 200,
                 qPrintable(QString("heard %1, kept %2, unheard %3").arg(heard).arg(offsets).arg(read.unheard)));
        OffsetSender restarted;
        restarted.keep_way_back_in(path);
        restarted.reopen(read.open);
        int ended = 0;
        QObject::connect(&restarted, &OffsetSender::ended, &restarted, [&] { ++ended; });
        restarted.take_back("admin");
        QVERIFY(event_wait::until([&] { return ended == 1; }));
        const QStringList back = bench.console.sessions.last();
        QVERIFY(
            std::count_if(back.begin(), back.end(), [](const QString& command) { return command.startsWith("Assign"); })
            <= heard + 200);
        for (int i = 1; i <= fixtures; ++i) {
            const QString key = "Fixture " + QString::number(i) + ".1";
            QCOMPARE(bench.console.offsets.value(key), before.value(key));
        }
        QVERIFY(!QFile::exists(path));
    }
}

QTEST_GUILESS_MAIN(TestOffsetSender)
#include "tst_offset_sender.moc"
