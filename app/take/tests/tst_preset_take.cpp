// The Take without a screen, against a fake console on loopback and onPC's
// folder in a prefix of the test's own: onPC exports both presets or ranges,
// the Take waits for the files and reports where they are; what the user
// typed is checked before anything connects; its events are asserted as
// values (their words are tested in words/tests).
#include "link/tests/fake_console.h"
#include "run/offset_run.h"
#include "run/tests/stick.h"
#include "take/preset_take.h"
#include "take/tests/onpc.h"
#include "tests/event_wait.h"

#include <QtTest>

namespace {

// The Take with all it reported.
struct Watched {
    // Sender and context of the connections below. A QObject cannot be copied or moved, so neither
    // can Watched, and the `this` its lambdas capture stays valid.
    PresetTake take;
    QVector<TakeEvent> events;
    QStringList taken;
    // One inner list for each not_taken signal, so a size of 1 also shows that the Take gave up
    // only once.
    QVector<QVector<TakeEvent>> not_taken;
    // The running count of exports answered, in the order it was signalled.
    QVector<int> answered;

    Watched()
    {
        // Sender and context are the same object on the same thread, so the lambdas run inside the
        // emit. That is why a test may read `events` or `not_taken` straight after start() or
        // stop() returns, without turning the event loop.
        QObject::connect(&take, &PresetTake::reported, &take, [this](const TakeEvent& event) { events << event; });
        QObject::connect(&take, &PresetTake::taken, &take, [this](const QString& folder) { taken << folder; });
        QObject::connect(&take, &PresetTake::not_taken, &take,
                         [this](const QVector<TakeEvent>& why) { not_taken << why; });
        QObject::connect(&take, &PresetTake::exports_answered, &take, [this](int done) { answered << done; });
    }
};

// The fake console's port changes from run to run, so it is read from the running console instead
// of being written down.
TypedConsole at(const FakeConsole& console, const QString& password = "admin")
{
    return {"127.0.0.1:" + QString::number(console.port()), "administrator", password};
}

// An event's kind and values, for a table's column: the test compares
// values, never the log's words.
QString values(const TakeEvent& event)
{
    // std::visit needs an overload for each kind the variant can hold. A new kind of event
    // therefore does not compile here until it has been given a text.
    struct Show {
        // Empty input leaves "NoPresetNumber " with its blank at the end, and the table row for an
        // empty field expects exactly that.
        QString operator()(const take_event::NoPresetNumber& e) const { return "NoPresetNumber " + e.typed; }
        QString operator()(const take_event::RangeBackwards& e) const
        {
            return "RangeBackwards " + e.typed + " / " + e.right_way.text();
        }
        QString operator()(const take_event::SamePreset& e) const { return "SamePreset " + e.preset.text(); }
        QString operator()(const take_event::RangesOverlap& e) const
        {
            return "RangesOverlap " + e.reference.text() + " / " + e.corrected.text() + " / " + e.shared.text();
        }
        QString operator()(const take_event::RangesDiffer& e) const
        {
            return "RangesDiffer " + e.reference.text() + " / " + e.corrected.text();
        }
        QString operator()(const take_event::PresetsFromThisComputerOnly&) const
        {
            return "PresetsFromThisComputerOnly";
        }
        QString operator()(const take_event::NoOnpcFolder& e) const { return "NoOnpcFolder " + e.folder; }
        QString operator()(const typed_refusal::NoConsoleHost& e) const { return "NoConsoleHost " + e.typed; }
        QString operator()(const typed_refusal::CredentialRefused& e) const
        {
            // The enum is shown as its number; the table builds its expected text with the same
            // cast, so reordering the enum does not break the comparison.
            return QString("CredentialRefused %1").arg(int(e.credential));
        }
        QString operator()(const take_event::PresetNotExported& e) const
        {
            return "PresetNotExported " + e.preset.text() + " / " + e.console_words;
        }
        QString operator()(const take_event::ExportsStopped& e) const
        {
            return QString("ExportsStopped %1").arg(e.exported);
        }
        QString operator()(const take_event::NothingRun& e) const { return QString("NothingRun %1").arg(e.exported); }
        QString operator()(const take_event::ExportsEnded& e) const
        {
            return QString("ExportsEnded %1 %2").arg(int(e.ending.kind)).arg(e.exported);
        }
        QString operator()(const take_event::ExportsNotTaken& e) const
        {
            return QString("ExportsNotTaken %1").arg(int(e.result.kind));
        }
        QString operator()(const take_event::PresetsTaken& e) const
        {
            return "PresetsTaken " + e.reference.text() + " / " + e.corrected.text() + " / " + e.folder;
        }
    };
    return std::visit(Show{}, event);
}

// Keeps the order of the events, so comparing two lists also checks which event came first.
QStringList values(const QVector<TakeEvent>& events)
{
    QStringList shown;
    for (const TakeEvent& event : events)
        shown << values(event);
    return shown;
}

} // namespace

// In each test onPC's folder and a fake console stand ready before a Watched Take is started with
// typed text. An accepted start() goes on in the event loop and ends in taken or not_taken; a
// refused one is over when it returns. The tests compare the recorded signals with the commands
// the console received.
class TestPresetTake : public QObject {
    Q_OBJECT

private slots:
    void hands_the_folder_back();
    void two_ranges();
    void exports_refused();
    void stopped_while_waiting_for_the_files();
    void refused_before_anything_connects_data();
    void refused_before_anything_connects();
};

// onPC answers before the file is whole: the Take waits for the rest, then
// hands the folder back.
void TestPresetTake::hands_the_folder_back()
{
    // Made before the Take starts, because onpc_folder() reads WINEPREFIX, which this object
    // points at a fresh prefix.
    OnpcFolder onpc;
    FakeConsole console;
    console.presets = {{"2.1", stick::preset_export({{"1", "PAN", "1"}})},
                       {"2.7", stick::preset_export({{"1", "PAN", "2"}})}};
    // The fake console writes its exports here, in the folder the Take searches.
    console.export_folder = onpc.importexport();
    // The rest of an export follows 300 ms after the answer, so the console's word alone must not
    // end the Take.
    console.export_rest_after_ms = 300;
    Watched watched;
    // " 1 " is trimmed and gets pool 2, so preset 2.1 is exported.
    QVERIFY(watched.take.start(at(console), " 1 ", "2.7"));
    QVERIFY(watched.take.running());
    WAIT_COMPARE(watched.taken.size(), 1);
    const QString folder = QDir::toNativeSeparators(onpc.importexport());
    QCOMPARE(watched.taken.first(), folder);
    QCOMPARE(values(watched.events), QStringList{"PresetsTaken 2.1 / 2.7 / " + folder});
    // 0 is signalled before the first export is answered, then the count rises by one with each
    // answer.
    QCOMPARE(watched.answered, (QVector<int>{0, 1, 2}));
    // The file names tell the two exports apart: the reference goes to wyg and the corrected
    // preset to corrected. Exit comes last, after both answers.
    QCOMPARE(console.commands(), QStringList({"Export Preset 2.1 \"wyg\" /overwrite /noconfirm",
                                              "Export Preset 2.7 \"corrected\" /overwrite /noconfirm", "Exit"}));
    QVERIFY(!watched.take.running());
    QVERIFY(watched.not_taken.isEmpty());
}

// Two ranges of the same length: each Export names its range in the
// console's words, each file holds its presets in order, and the run pairs
// them.
void TestPresetTake::two_ranges()
{
    OnpcFolder onpc;
    FakeConsole console;
    // For i = 1 to 3 this makes presets 2.1 to 2.3 with pan 10, 20 and 30, and 2.11 to 2.13 with
    // 10.5, 20.5 and 30.5. The second key is joined as text: "2.1" and "1" give "2.11".
    for (int i = 1; i <= 3; ++i) {
        const QByteArray pan = QByteArray::number(10 * i);
        console.presets["2." + QString::number(i)] = stick::preset_export({{"1", "PAN", pan}});
        console.presets["2.1" + QString::number(i)] = stick::preset_export({{"1", "PAN", pan + ".5"}});
    }
    console.export_folder = onpc.importexport();
    Watched watched;
    // The first range leaves out the pool and gets 2 for both ends. The second is typed in
    // capitals with blanks around it; both reach the console as "Thru".
    QVERIFY(watched.take.start(at(console), "1 Thru 3", " 2.11 THRU 2.13 "));
    WAIT_COMPARE(watched.taken.size(), 1);
    QCOMPARE(console.commands(),
             QStringList({"Export Preset 2.1 Thru 2.3 \"wyg\" /overwrite /noconfirm",
                          "Export Preset 2.11 Thru 2.13 \"corrected\" /overwrite /noconfirm", "Exit"}));
    QCOMPARE(values(watched.events), QStringList{"PresetsTaken 2.1 Thru 2.3 / 2.11 Thru 2.13 / "
                                                 + QDir::toNativeSeparators(onpc.importexport())});
    // Feeds the folder the Take handed back into the real run, so the test also proves that the
    // files can be used and not just that they exist.
    const RunRecord record = run_offsets(watched.taken.first());
    QCOMPARE(record.end, RunEnd::Completed);
    QCOMPARE(record.reference_presets, 3);
    QCOMPARE(record.corrected_presets, 3);
    QCOMPARE(record.judged.fixtures.size(), 1);
    // Paired in order, each pair differs by the same 0.5: 10.5 - 10, 20.5 - 20, 30.5 - 30. A
    // shifted pairing such as 20.5 - 10 would give 10.5 and show up here.
    QCOMPARE(record.judged.fixtures.first().pan_offset, 0.5);
}

// A show without the presets: both Exports are refused in the console's
// words, and the Take ends with nothing to run.
void TestPresetTake::exports_refused()
{
    OnpcFolder onpc;
    FakeConsole console;
    // console.presets stays empty, so both Exports name something the show does not hold.
    console.export_folder = onpc.importexport();
    Watched watched;
    // start() still succeeds: the typed numbers are well formed, and only the console can tell
    // that the presets are missing.
    QVERIFY(watched.take.start(at(console), "2.1", "2.2"));
    WAIT_COMPARE(watched.not_taken.size(), 1);
    // A refused first Export does not stop the second from being sent, so the user learns of both
    // at once. The 0 counts the exports that worked.
    const QStringList refused = {"PresetNotExported 2.1 / Error #14: OBJECT DOES NOT EXIST",
                                 "PresetNotExported 2.2 / Error #14: OBJECT DOES NOT EXIST", "NothingRun 0"};
    QCOMPARE(values(watched.events), refused);
    // not_taken carries the complete list of reasons, the same events that were reported one by
    // one.
    QCOMPARE(values(watched.not_taken.first()), refused);
    QVERIFY(watched.taken.isEmpty());
    QVERIFY(!watched.take.running());
}

// Stop while onPC's files are awaited gives the wait up at once.
void TestPresetTake::stopped_while_waiting_for_the_files()
{
    OnpcFolder onpc;
    FakeConsole console;
    console.presets = {{"2.1", stick::preset_export({{"1", "PAN", "1"}})},
                       {"2.2", stick::preset_export({{"1", "PAN", "2"}})}};
    console.export_folder = onpc.importexport() + "/elsewhere"; // never where the Take looks
    Watched watched;
    // A long limit, so the wait for the files cannot run out by itself before stop() is called.
    watched.take.set_export_limit_ms(event_wait::deadline_ms);
    QVERIFY(watched.take.start(at(console), "2.1", "2.2"));
    // Three signals, 0, 1 and 2, mean that both exports have been answered.
    WAIT_COMPARE(watched.answered.size(), 3);
    // Once Exit has arrived the console's part is done and only the files are still awaited, which
    // is the state this test has to stop in.
    WAIT_VERIFY(!console.commands().isEmpty() && console.commands().last() == "Exit");
    QVERIFY(watched.take.running());
    watched.take.stop();
    // Checked without a wait, so stop() must report before it returns. value(0) gives an empty
    // list if no signal came, which fails the comparison instead of reading past the end. The 2
    // says that both exports had already been made.
    QCOMPARE(values(watched.not_taken.value(0)), QStringList{"ExportsStopped 2"});
    QVERIFY(!watched.take.running());
}

void TestPresetTake::refused_before_anything_connects_data()
{
    // {host} and {onpc} in the rows are placeholders: the console's port and the folder's path are
    // known only when the test runs, and are filled in there.
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("onpc");
    QTest::addColumn<QString>("refusal");
    // The refusal quotes the text without its outer blanks but otherwise as typed, so the user
    // recognises it.
    QTest::newRow("not a preset") << " 2.1; Delete Preset 2.1 "
                                  << "2.2"
                                  << "{host}"
                                  << "admin" << true << "NoPresetNumber 2.1; Delete Preset 2.1";
    QTest::newRow("empty corrected") << "2.1"
                                     << ""
                                     << "{host}"
                                     << "admin" << true << "NoPresetNumber ";
    // Different as text, the same as presets: 14 gets pool 2, and 2.014 loses its zero, so both
    // are 2.14. The comparison has to come after parsing.
    QTest::newRow("the same preset twice") << "14"
                                           << "2.014"
                                           << "{host}"
                                           << "admin" << true << "SamePreset 2.14";
    // Presets are paired one to one, and three cannot be paired with two.
    QTest::newRow("ranges of other lengths") << "2.1 Thru 2.3"
                                             << "2.11 thru 2.12"
                                             << "{host}"
                                             << "admin" << true << "RangesDiffer 2.1 Thru 2.3 / 2.11 Thru 2.12";
    // Both ends are valid presets on their own, but a range has to stay within one pool.
    QTest::newRow("a range across pools") << "2.1 Thru 3.3"
                                          << "2.11"
                                          << "{host}"
                                          << "admin" << true << "NoPresetNumber 2.1 Thru 3.3";
    // The end "1" takes pool 2, so the range runs from 2.3 down to 2.1. The event holds the text
    // as typed and the range turned round, ready to be suggested.
    QTest::newRow("a range backwards") << " 2.3 thru 1"
                                       << "2.11"
                                       << "{host}"
                                       << "admin" << true << "RangeBackwards 2.3 thru 1 / 2.1 Thru 2.3";
    QTest::newRow("a corrected range backwards") << "2.1 Thru 2.3"
                                                 << "2.13 Thru 2.11"
                                                 << "{host}"
                                                 << "admin" << true << "RangeBackwards 2.13 Thru 2.11 / 2.11 Thru 2.13";
    // A corrected copy stored over a reference preset makes both exports
    // hold its corrected positions, even where the lengths differ too.
    QTest::newRow("ranges that overlap") << "2.1 Thru 2.2"
                                         << "2.2 Thru 2.3"
                                         << "{host}"
                                         << "admin" << true << "RangesOverlap 2.1 Thru 2.2 / 2.2 Thru 2.3 / 2.2";
    // "7" becomes 2.7, which lies within 2.5 to 2.9. The lengths differ as well, five against one,
    // yet the overlap is what gets reported, so it has to be checked before the lengths.
    QTest::newRow("a preset inside the other range") << "2.5 Thru 2.9"
                                                     << "7"
                                                     << "{host}"
                                                     << "admin" << true << "RangesOverlap 2.5 Thru 2.9 / 2.7 / 2.7";
    QTest::newRow("a command after the range") << "2.1 Thru 2.3; Delete Preset 2.1"
                                               << "2.11"
                                               << "{host}"
                                               << "admin" << true << "NoPresetNumber 2.1 Thru 2.3; Delete Preset 2.1";
    // The exports are read from this computer's own folder, and a console elsewhere would write
    // them on its own disk.
    QTest::newRow("a console on the network") << "2.1"
                                              << "2.2"
                                              << "10.0.0.5"
                                              << "admin" << true << "PresetsFromThisComputerOnly";
    QTest::newRow("no host") << "2.1"
                             << "2.2"
                             << "a b"
                             << "admin" << true << "NoConsoleHost a b";
    QTest::newRow("quote in the password")
        << "2.1"
        << "2.2"
        << "{host}"
        << "ad\"min" << true << QString("CredentialRefused %1").arg(int(ConsoleLink::Credential::Password));
#ifndef Q_OS_WIN
    // Left out on Windows, where the folder is the system's own and may exist whatever the test
    // does. Under a fresh Wine prefix it is certain to be absent.
    QTest::newRow("no onPC") << "2.1"
                             << "2.2"
                             << "{host}"
                             << "admin" << false << "NoOnpcFolder {onpc}";
#endif
}

void TestPresetTake::refused_before_anything_connects()
{
    QFETCH(QString, reference);
    QFETCH(QString, corrected);
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(bool, onpc);
    QFETCH(QString, refusal);
    OnpcFolder folder(onpc);
    // The console is listening although no row should reach it: without it, a connection tried by
    // mistake would leave no trace.
    FakeConsole console;
    Watched watched;
    // Changes only the fetched copy of this row's host; rows with a host of their own hold no
    // placeholder and pass through unchanged.
    const TypedConsole typed = {host.replace("{host}", "localhost:" + QString::number(console.port())), "administrator",
                                password};
    QVERIFY(!watched.take.start(typed, reference, corrected));
    // Exactly one event for each row: the first thing found wrong ends the check.
    QCOMPARE(values(watched.events), QStringList{refusal.replace("{onpc}", folder.root())});
    // Nothing started, so nothing can reach the console later either.
    QVERIFY(!watched.take.running());
    QVERIFY(console.sessions.isEmpty());
}

// Starts a QCoreApplication, which supplies the event loop for sockets and timers without needing
// a display.
QTEST_GUILESS_MAIN(TestPresetTake)
#include "tst_preset_take.moc"
