#include "control/offset_control.h"

#include <QMetaObject>

#include <utility>

OffsetControl::OffsetControl(QString tool_folder, QObject* parent)
    : QObject(parent), tool_folder_(std::move(tool_folder))
{
    session_.ask = [this](const SessionQuestion& question) { return asked(question); };
    connect(&session_, &ConsoleSession::reported, this, &OffsetControl::reported);
    connect(&session_, &ConsoleSession::progressed, this, &OffsetControl::progressed);
    connect(&session_, &ConsoleSession::ended, this, [this] {
        emit session_ended();
        if (closing_)
            QMetaObject::invokeMethod(
                this, [this] { emit close_now(); }, Qt::QueuedConnection);
    });
    // Presets taken from onPC are run as the files beside the tool are.
    connect(&session_, &ConsoleSession::presets_taken, this, [this](const QString& folder) { run_taken(folder); });
    connect(&session_, &ConsoleSession::presets_not_taken, this, [this](const QVector<SessionEvent>& why) {
        button_ = Button::TakesAgain;
        emit take_failed(why);
    });
}

void OffsetControl::keep_way_back_in(const QString& settings_folder)
{
    session_.keep_way_back_in(settings_folder);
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
    return started(session_.send(typed));
}

bool OffsetControl::take_back(const ConsoleSession::Typed& typed)
{
    return started(session_.take_back(typed));
}

bool OffsetControl::take_presets(const ConsoleSession::Typed& typed, const QString& reference, const QString& corrected)
{
    return started(session_.take_presets(typed, reference, corrected));
}

bool OffsetControl::started(bool started)
{
    // The log's last line is now why nothing started: the bar no longer
    // shows the count of the session before, as if it were this one's.
    if (!started && !session_.running())
        emit progressed(ConsoleProgress{});
    return started;
}

void OffsetControl::stop()
{
    session_.stop();
}

ConsoleControls OffsetControl::controls(const QString& typed_host) const
{
    const bool busy = session_.running();
    ConsoleControls controls;
    controls.send_wait = session_.send_wait(typed_host);
    controls.open_host = session_.open_host_text();
    controls.take_back = session_.can_take_back();
    controls.take_presets = !busy;
    controls.stop = busy;
    controls.fields = !busy;
    return controls;
}

bool OffsetControl::may_close()
{
    // Asked once: the window closes when the stopped session has ended.
    if (closing_)
        return !session_.running();
    const std::optional<SessionQuestion> question = session_.close_question();
    if (!question)
        return true;
    if (!asked(*question))
        return false;
    if (!std::holds_alternative<session_question::CloseDuringSend>(*question))
        return true;
    // Stopped as Stop does: the line in flight answered or given up, then
    // Exit, and what the send set kept open; then the window closes.
    closing_ = true;
    session_.stop();
    return false;
}
