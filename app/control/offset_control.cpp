#include "control/offset_control.h"

#include <QMetaObject>

#include <utility>

namespace {

// A Take's progress: its two Export lines, each a preset.
ConsoleProgress exports_progress(int answered)
{
    return {ConsoleProgress::Phase::Exporting, answered, 2, answered, 2};
}

QVector<SessionEvent> session_events(const QVector<TakeEvent>& events)
{
    QVector<SessionEvent> log;
    log.reserve(events.size());
    for (const TakeEvent& event : events)
        log << event;
    return log;
}

} // namespace

OffsetControl::OffsetControl(QString tool_folder, QObject* parent)
    : QObject(parent), tool_folder_(std::move(tool_folder))
{
    follow_session();
    follow_take();
}

void OffsetControl::follow_session()
{
    session_.ask = [this](const SessionQuestion& question) { return asked(question); };
    connect(&session_, &ConsoleSession::reported, this, &OffsetControl::reported);
    connect(&session_, &ConsoleSession::progressed, this, &OffsetControl::progressed);
    connect(&session_, &ConsoleSession::ended, this, &OffsetControl::console_session_ended);
}

void OffsetControl::follow_take()
{
    connect(&take_, &PresetTake::reported, this, [this](const TakeEvent& event) { emit reported(event); });
    connect(&take_, &PresetTake::exports_answered, this,
            [this](int answered) { emit progressed(exports_progress(answered)); });
    // Presets taken from onPC are run as the files beside the tool are.
    connect(&take_, &PresetTake::taken, this, [this](const QString& folder) {
        console_session_ended();
        run_taken(folder);
    });
    // The run on the stick's files, or of an earlier Take, is not what the
    // fields name now: it is not offered to send.
    connect(&take_, &PresetTake::not_taken, this, [this](const QVector<TakeEvent>& why) {
        emit progressed(ConsoleProgress{}); // no count of a Take that brought nothing
        session_.withdraw_after_failed_take();
        button_ = Button::TakesAgain;
        console_session_ended();
        emit take_failed(session_events(why));
    });
}

void OffsetControl::console_session_ended()
{
    emit session_ended();
    if (closing_)
        QMetaObject::invokeMethod(
            this, [this] { emit close_now(); }, Qt::QueuedConnection);
}

void OffsetControl::keep_way_back_in(const QString& settings_folder)
{
    session_.keep_way_back_in(settings_folder);
}

void OffsetControl::set_reply_timeout_ms(int ms)
{
    session_.set_reply_timeout_ms(ms);
    take_.set_reply_timeout_ms(ms);
}

void OffsetControl::run()
{
    button_ = Button::RunsBesideTheTool;
    emit run_started();
    emit ran(run_exports(tool_folder_, true));
}

void OffsetControl::run_taken(const QString& folder)
{
    // Users restart a Take with the button that says to restart; the files
    // beside the tool are not what they took.
    button_ = Button::TakesAgain;
    emit run_started();
    emit ran(run_exports(folder, false));
}

RunRecord OffsetControl::run_exports(const QString& folder, bool from_the_stick)
{
    RunRecord record = run_offsets(folder);
    if (from_the_stick)
        enter_macro_folder(record);
    session_.offer(record);
    return record;
}

bool OffsetControl::send(const ConsoleSession::Typed& typed)
{
    return started(!busy() && session_.send(typed));
}

bool OffsetControl::take_back(const ConsoleSession::Typed& typed)
{
    return started(!busy() && session_.take_back(typed));
}

bool OffsetControl::take_presets(const ConsoleSession::Typed& typed, const QString& reference, const QString& corrected)
{
    return started(!busy() && take_.start(typed, reference, corrected));
}

bool OffsetControl::started(bool started)
{
    // The log's last line is now why nothing started: the bar no longer
    // shows the count of the session before, as if it were this one's.
    if (!started && !busy())
        emit progressed(ConsoleProgress{});
    return started;
}

void OffsetControl::stop()
{
    take_.stop();
    session_.stop();
}

ConsoleControls OffsetControl::controls(const QString& typed_host) const
{
    const bool busy_now = busy();
    ConsoleControls controls;
    controls.send_wait = take_.running() ? ConsoleSession::SendWait::Running : session_.send_wait(typed_host);
    controls.open_host = session_.open_host_text();
    controls.take_back = !busy_now && session_.can_take_back();
    controls.take_presets = !busy_now;
    controls.stop = busy_now;
    controls.fields = !busy_now;
    return controls;
}

bool OffsetControl::may_close()
{
    // Asked once: the window closes when the stopped session has ended.
    if (closing_)
        return !session_.running();
    // The question waits for the user while the send goes on: the answer
    // is acted on as the user meant it in the state found once it comes.
    for (;;) {
        const std::optional<SessionQuestion> question = session_.close_question();
        if (!question)
            return true;
        if (!asked(*question))
            return false;
        if (std::holds_alternative<session_question::CloseDuringSend>(*question)) {
            // Yes to stop it and close: a send that ended meanwhile has
            // kept its way back, and the window closes at once.
            if (!session_.running())
                return true;
            // Stopped as Stop does: the line in flight answered or given
            // up, then Exit, and what the send set kept open; then the
            // window closes.
            closing_ = true;
            session_.stop();
            return false;
        }
        // Yes to closing with offsets open; asked again about a session
        // that began meanwhile.
        if (!session_.running())
            return true;
    }
}
