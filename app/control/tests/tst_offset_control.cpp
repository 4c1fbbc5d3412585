// The controller without a screen: the button's run and a Take's run offer
// what they completed, a Take that brings nothing withdraws the offer, and
// the window closes during a send only once the send has stopped; against a
// fake console on loopback and onPC's folder in a prefix of the test's own.
#include "event_wait.h"
#include "fake_console.h"
#include "offset_control.h"
#include "onpc.h"
#include "stick.h"
#include "test_support.h"

#include <QtTest>

namespace {

// The controller with all it reported.
struct Watched {
    explicit Watched(const QString& tool_folder) : control(tool_folder)
    {
        QObject::connect(&control, &OffsetControl::ran, &control,
                         [this](const RunOutcome& outcome) { runs << outcome; });
        QObject::connect(&control, &OffsetControl::take_failed, &control,
                         [this](const QStringList& report, const QString& button) {
                             failed_take = report;
                             failed_button = button;
                         });
        QObject::connect(&control, &OffsetControl::logged, &control, [this](const QString& line) { log << line; });
        QObject::connect(&control, &OffsetControl::session_ended, &control, [this] { ++ended; });
        QObject::connect(&control, &OffsetControl::close_now, &control, [this] { closed = true; });
        control.ask = [this](const QString& title, const QString&) {
            titles << title;
            return true;
        };
    }
    OffsetControl control;
    QVector<RunOutcome> runs;
    QStringList failed_take;
    QString failed_button;
    QStringList log;
    QStringList titles;
    int ended = 0;
    bool closed = false;
};

ConsoleSession::Typed at(const FakeConsole& console)
{
    return {"127.0.0.1:" + QString::number(console.port()), "administrator", "admin"};
}

} // namespace

class TestOffsetControl : public QObject {
    Q_OBJECT

private slots:
    void button_run_offers_what_it_completed();
    void take_runs_what_onpc_wrote();
    void take_that_brings_nothing_withdraws_the_offer();
    void close_during_a_send_waits_for_its_end();
};

void TestOffsetControl::button_run_offers_what_it_completed()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}})));
    Watched watched(stick.show());
    QVERIFY(!watched.control.controls("127.0.0.1").send);
    watched.control.run();
    QCOMPARE(watched.runs.size(), 1);
    QCOMPARE(watched.runs.first().record.end, RunEnd::Completed);
    QVERIFY(!watched.runs.first().button_enabled);
    const ConsoleControls ready = watched.control.controls("127.0.0.1");
    QVERIFY(ready.send);
    QVERIFY(ready.send_waits.isEmpty());
    QVERIFY(ready.fields && ready.take_presets && !ready.stop && !ready.take_back);

    // The same folder without its corrected export: nothing to send.
    QVERIFY(QFile::remove(stick.show() + "/corrected.xml"));
    watched.control.run();
    QCOMPARE(watched.runs.last().record.end, RunEnd::LoadFailed);
    QVERIFY(watched.runs.last().button_enabled);
    QVERIFY(!watched.control.controls("127.0.0.1").send);
}

// The Take's run is the run of onPC's folder: it offers those offsets, and
// the working directory stays where it was.
void TestOffsetControl::take_runs_what_onpc_wrote()
{
    OnpcFolder onpc;
    FakeConsole console;
    console.presets = {{"2.1", stick::preset_export({{"1", "PAN", "1"}})},
                       {"2.7", stick::preset_export({{"1", "PAN", "2"}})}};
    console.export_folder = onpc.importexport();
    const QString before = QDir::currentPath();
    Watched watched(QDir::tempPath());
    QVERIFY(watched.control.take_presets(at(console), "2.1", "2.7"));
    QVERIFY(watched.control.controls(at(console).host).stop);
    WAIT_COMPARE(watched.runs.size(), 1);
    const RunRecord& record = watched.runs.first().record;
    QCOMPARE(record.end, RunEnd::Completed);
    QCOMPARE(record.judged.fixtures.size(), 1);
    QCOMPARE(record.judged.fixtures.first().pan_offset, 1.0);
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(watched.control.controls(at(console).host).send);
    QCOMPARE(watched.log.last(),
             "Presets 2.1 and 2.7 taken from onPC into " + QDir::toNativeSeparators(onpc.importexport()) + ".");
}

void TestOffsetControl::take_that_brings_nothing_withdraws_the_offer()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}})));
    OnpcFolder onpc;
    FakeConsole console; // knows no preset: both Exports are refused
    console.export_folder = onpc.importexport();
    Watched watched(stick.show());
    watched.control.run();
    QVERIFY(watched.control.controls(at(console).host).send);
    QVERIFY(watched.control.take_presets(at(console), "2.1", "2.2"));
    WAIT_VERIFY(!watched.failed_take.isEmpty());
    QCOMPARE(watched.failed_take.last(), QString("Nothing run: 0 of 2 presets exported."));
    QCOMPARE(watched.failed_button, run_texts::not_completed);
    QCOMPARE(watched.runs.size(), 1);
    const ConsoleControls after = watched.control.controls(at(console).host);
    QVERIFY(!after.send);
    QCOMPARE(after.send_waits,
             QString("The last Take presets did not complete: there is no run of those presets to send."));
}

// Yes to closing during a send stops it; the window may close once the
// send has ended, and not before.
void TestOffsetControl::close_during_a_send_waits_for_its_end()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}, {"102", "PAN", "10"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}, {"102", "PAN", "11"}})));
    FakeConsole console;
    // The reads answered, then the first Assign goes unanswered.
    console.behaviour = FakeConsole::Behaviour::NoPromptAfterLine;
    console.at = 2;
    Watched watched(stick.show());
    watched.control.run();
    bool asked_to_close = false;
    console.on_command = [&](const QString& line) {
        if (line.startsWith("Assign") && !asked_to_close) {
            asked_to_close = true;
            // Silence is given up after 1 s, shortened only now that the
            // console has nothing more to say.
            watched.control.set_reply_timeout_ms(1000);
            QVERIFY(!watched.control.may_close());
        }
    };
    QVERIFY(watched.control.send(at(console)));
    WAIT_VERIFY(watched.closed);
    QCOMPARE(watched.titles, QStringList({"Send offsets", "Close"}));
    QCOMPARE(watched.ended, 1);
    QVERIFY(watched.control.may_close());
    // The Assign in flight was never answered: it may have been set.
    QCOMPARE(watched.log.last(),
             "The console at " + at(console).host + " did not answer within 1 s: 0 of 2 offsets set.");
    QVERIFY(watched.control.controls(at(console).host).take_back);
}

QTEST_GUILESS_MAIN(TestOffsetControl)
#include "tst_offset_control.moc"
