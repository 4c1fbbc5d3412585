// The controller without a screen: the button's run and a Take's run offer
// what they completed, a Take that brings nothing withdraws the offer, and
// the window closes during a send only once the send has stopped; against a
// fake console on loopback and onPC's folder in a prefix of the test's own.
#include "control/offset_control.h"
#include "link/tests/fake_console.h"
#include "run/tests/stick.h"
#include "take/tests/onpc.h"
#include "test_support.h"
#include "tests/event_as.h"
#include "tests/event_wait.h"

#include <QtTest>

namespace {

// The controller with all it reported.
struct Watched {
    explicit Watched(const QString& tool_folder) : control(tool_folder)
    {
        QObject::connect(&control, &OffsetControl::ran, &control, [this](const RunRecord& record) { runs << record; });
        QObject::connect(&control, &OffsetControl::take_failed, &control,
                         [this](const QVector<SessionEvent>& why) { failed_take = why; });
        QObject::connect(&control, &OffsetControl::reported, &control,
                         [this](const SessionEvent& event) { events << event; });
        QObject::connect(&control, &OffsetControl::session_ended, &control, [this] { ++ended; });
        QObject::connect(&control, &OffsetControl::progressed, &control,
                         [this](const ConsoleProgress& shown) { progress = shown; });
        QObject::connect(&control, &OffsetControl::close_now, &control, [this] { closed = true; });
        control.ask = [this](const SessionQuestion& question) {
            asked << question;
            return true;
        };
    }
    OffsetControl control;
    QVector<RunRecord> runs;
    QVector<SessionEvent> failed_take;
    QVector<SessionEvent> events;
    QVector<SessionQuestion> asked;
    ConsoleProgress progress;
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
    void session_refused_empties_the_bar();
    void close_answered_after_the_send_ended();
};

void TestOffsetControl::button_run_offers_what_it_completed()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}})));
    Watched watched(stick.show());
    QCOMPARE(watched.control.controls("127.0.0.1").send_wait, ConsoleSession::SendWait::NoRun);
    watched.control.run();
    QCOMPARE(watched.runs.size(), 1);
    QCOMPARE(watched.runs.first().end, RunEnd::Completed);
    const ConsoleControls ready = watched.control.controls("127.0.0.1");
    QVERIFY(ready.send());
    QVERIFY(ready.fields && ready.take_presets && !ready.stop && !ready.take_back);

    // The same folder without its corrected export: nothing to send.
    QVERIFY(QFile::remove(stick.show() + "/corrected.xml"));
    watched.control.run();
    QCOMPARE(watched.runs.last().end, RunEnd::LoadFailed);
    QCOMPARE(watched.control.controls("127.0.0.1").send_wait, ConsoleSession::SendWait::RunNotCompleted);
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
    const RunRecord& record = watched.runs.first();
    QCOMPARE(record.end, RunEnd::Completed);
    QCOMPARE(record.judged.fixtures.size(), 1);
    QCOMPARE(record.judged.fixtures.first().pan_offset, 1.0);
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(watched.control.controls(at(console).host).send());
    const auto* taken = event_as<take_event::PresetsTaken>(watched.events.last());
    QVERIFY(taken);
    QCOMPARE(taken->folder, QDir::toNativeSeparators(onpc.importexport()));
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
    QVERIFY(watched.control.controls(at(console).host).send());
    QCOMPARE(watched.control.button(), OffsetControl::Button::RunsBesideTheTool);
    QVERIFY(watched.control.take_presets(at(console), "2.1", "2.2"));
    // While the Take runs, the button still runs beside the tool.
    QCOMPARE(watched.control.button(), OffsetControl::Button::RunsBesideTheTool);
    WAIT_VERIFY(!watched.failed_take.isEmpty());
    const auto* nothing = event_as<take_event::NothingRun>(watched.failed_take.last());
    QVERIFY(nothing);
    QCOMPARE(nothing->exported, 0);
    QCOMPARE(watched.runs.size(), 1);
    QCOMPARE(watched.control.controls(at(console).host).send_wait, ConsoleSession::SendWait::TakeNotCompleted);
    // The button that says to restart restarts the Take, until it runs the
    // files beside the tool again.
    QCOMPARE(watched.control.button(), OffsetControl::Button::TakesAgain);
    watched.control.run();
    QCOMPARE(watched.control.button(), OffsetControl::Button::RunsBesideTheTool);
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
    QCOMPARE(watched.asked.size(), 2);
    QVERIFY(std::holds_alternative<session_question::Send>(watched.asked.first()));
    QVERIFY(std::holds_alternative<session_question::CloseDuringSend>(watched.asked.last()));
    QCOMPARE(watched.ended, 1);
    QVERIFY(watched.control.may_close());
    // The Assign in flight was never answered: it may have been set.
    const auto* sent = std::get_if<SendEvent>(&watched.events.last());
    QVERIFY(sent);
    const auto* ended = std::get_if<send_event::Ended>(sent);
    QVERIFY(ended);
    QCOMPARE(ended->ending.kind, ConsoleLink::Ending::Kind::Silent);
    QCOMPARE(ended->tally.set, 0);
    QCOMPARE(ended->tally.of, 2);
    QVERIFY(watched.control.controls(at(console).host).take_back);
}

// A send leaves the bar full; a Take refused before anything connects (its
// host is not this computer) leaves no count of that send standing beside
// its refusal.
void TestOffsetControl::session_refused_empties_the_bar()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}})));
    FakeConsole console;
    Watched watched(stick.show());
    watched.control.run();
    QVERIFY(watched.control.send(at(console)));
    WAIT_COMPARE(watched.ended, 1);
    QCOMPARE(watched.progress.phase, ConsoleProgress::Phase::ReadingBack);
    QCOMPARE(watched.progress.lines_answered, watched.progress.lines_planned);

    QVERIFY(!watched.control.take_presets({"10.0.0.5", "administrator", "admin"}, "2.1", "2.2"));
    QVERIFY(event_as<take_event::PresetsFromThisComputerOnly>(watched.events.last()));
    QCOMPARE(watched.progress, ConsoleProgress{});
}

// The question to stop and close is answered only once the send has ended
// (the box stayed up while it went on): Yes closes the window at once, the
// offsets it set kept open to take back; and with offsets open, no later
// close goes without its question.
void TestOffsetControl::close_answered_after_the_send_ended()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}, {"102", "PAN", "10"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}, {"102", "PAN", "11"}})));
    FakeConsole console;
    Watched watched(stick.show());
    watched.control.run();
    // The box waits for the user while the send goes on to its end: the
    // console holds its answers until the question is up, so the close
    // surely comes while the send runs, however fast the console.
    watched.control.ask = [&](const SessionQuestion& question) {
        watched.asked << question;
        if (!std::holds_alternative<session_question::CloseDuringSend>(question))
            return true;
        console.release_held();
        return event_wait::until([&] { return watched.ended == 1; });
    };
    std::optional<bool> closes;
    console.on_command = [&](const QString& line) {
        if (line.startsWith("Assign") && !closes.has_value()) {
            closes = false;
            console.holding = true;
            // From the event loop, as the window's close comes.
            QTimer::singleShot(0, &watched.control, [&] { closes = watched.control.may_close(); });
        }
    };
    QVERIFY(watched.control.send(at(console)));
    WAIT_VERIFY(watched.ended == 1 && closes.value_or(false));
    QVERIFY(std::holds_alternative<session_question::CloseDuringSend>(watched.asked.last()));
    QVERIFY(!watched.closed);
    QVERIFY(watched.control.controls(at(console).host).take_back);

    // The window stayed (say its close was refused elsewhere): the next
    // close asks about the offsets left out.
    watched.control.ask = [&](const SessionQuestion& question) {
        watched.asked << question;
        return false;
    };
    QVERIFY(!watched.control.may_close());
    QVERIFY(std::holds_alternative<session_question::CloseOpen>(watched.asked.last()));
}

QTEST_GUILESS_MAIN(TestOffsetControl)
#include "tst_offset_control.moc"
