// The controller below the window: it owns the offset run, the console
// session and the Take, and decides what joins them. One session with a
// console at a time: no send while a Take runs, no Take while a send runs.
// A completed run is offered to send; a Take's exports are run as the
// button's are, and a Take that brings none withdraws the offer. Closing
// during a send asks first and closes once the send has ended. It reports
// records, events, questions and kinds; the window words them through
// app/words/, shows them and decides nothing.
#pragma once

#include "run/offset_run.h"
#include "send/console_progress.h"
#include "session/console_session.h"
#include "session/session_event.h"
#include "take/preset_take.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

// What the console panel's controls can do now, and why Send waits (in the
// words of the open send's console, where that is why).
struct ConsoleControls {
    ConsoleSession::SendWait send_wait = ConsoleSession::SendWait::NoRun;
    QString open_host;
    bool take_back = false;
    bool take_presets = true;
    bool stop = false;
    bool fields = true; // the fields may be edited: no session runs

    bool send() const { return send_wait == ConsoleSession::SendWait::Ready; }
};

class OffsetControl : public QObject {
    Q_OBJECT
public:
    // `tool_folder`: where the tool was started, beside the exports: what
    // the button runs on.
    explicit OffsetControl(QString tool_folder, QObject* parent = nullptr);

    // The window's question box; Yes gives true. Without it every question
    // is No.
    std::function<bool(const SessionQuestion& question)> ask;

    // Keeps what sends leave open in `settings_folder` across a restart,
    // and takes up what an earlier start of the tool left open there,
    // reporting what it found.
    void keep_way_back_in(const QString& settings_folder);

    // What the button does when pressed: runs the exports beside the tool;
    // once a Take has failed, or its run did not complete, it restarts that
    // Take, with the panel's fields as they are then.
    enum class Button : unsigned char { RunsBesideTheTool, TakesAgain };
    Button button() const { return button_; }

    // The button's run: runs the exports beside the tool, wherever a run or
    // a Take went before.
    void run();
    // A Take's run, once onPC wrote both exports whole into `folder`: run as
    // the button runs the files beside the tool.
    void run_taken(const QString& folder);
    // The console panel's buttons. Each returns true once its session has
    // started, and otherwise reports why not.
    bool send(const ConsoleSession::Typed& typed);
    bool take_back(const ConsoleSession::Typed& typed);
    bool take_presets(const ConsoleSession::Typed& typed, const QString& reference, const QString& corrected);
    void stop();

    ConsoleControls controls(const QString& typed_host) const;
    // Whether the window may close now: asks first while a send or take
    // back is under way, or offsets sent are not taken back. Yes during a
    // send stops it, and close_now follows once it has ended; where it
    // ended while the question was asked, the window closes at once.
    bool may_close();

    // How long each of onPC's files may take to appear whole, and how long
    // a console may stay silent in a send or a Take.
    void set_export_limit_ms(int ms) { take_.set_export_limit_ms(ms); }
    void set_reply_timeout_ms(int ms);

signals:
    // A run begins: the report is cleared, the button shows it is busy.
    void run_started();
    void ran(const RunRecord& record);
    // A Take brought no exports, for what `why` says: it stands in place of
    // the last run, and nothing is offered to send.
    void take_failed(const QVector<SessionEvent>& why);
    void reported(const SessionEvent& event);
    void progressed(const ConsoleProgress& progress);
    void session_ended();
    // The window was closed during a send, which has now ended.
    void close_now();

private:
    RunRecord run_exports(const QString& folder, bool from_the_stick);
    // Passes on whether a session started; one refused or declined empties
    // the progress bar.
    bool started(bool started);
    bool asked(const SessionQuestion& question) const { return ask && ask(question); }
    // A session with a console runs: a send, a take back or a Take.
    bool busy() const { return session_.running() || take_.running(); }
    void follow_session();
    void follow_take();
    // A send, a take back or a Take has ended.
    void console_session_ended();

    QString tool_folder_;
    ConsoleSession session_;
    PresetTake take_;
    bool closing_ = false; // the user closed the window during a send
    Button button_ = Button::RunsBesideTheTool;
};
