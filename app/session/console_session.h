// The send of a completed run's offsets to the console, and their take back:
// the offer (what the last run left to send), the gate that checks what the
// user typed and asks before anything goes, and the sender. It reports what
// became of it as events; it words none of them. The Take of presets from
// onPC is a room of its own (take/), beside this one.
//
// What a send leaves behind belongs to the console it went to: take back goes
// there whatever the Host field shows later, and no send goes to another
// console until it is taken back, so that no console's way back is lost. A
// password is never kept: each session logs in with the one typed now.
#pragma once

#include "link/console_link.h"
#include "link/typed_console.h"
#include "run/offset_macro.h"
#include "send/offset_sender.h"
#include "session/session_event.h"

#include <QObject>
#include <QVector>

#include <functional>
#include <optional>

struct RunRecord;

class ConsoleSession : public QObject {
    Q_OBJECT
public:
    // The console panel's fields as the user typed them.
    using Typed = TypedConsole;
    // Why Send offsets cannot go now; Ready when it can.
    enum class SendWait : unsigned char {
        Ready,
        NoRun,
        RunNotCompleted,
        TakeNotCompleted,
        NoOffsets,
        Running,
        OtherConsole
    };

    explicit ConsoleSession(QObject* parent = nullptr);

    // Asks the user before anything starts, and in the middle of a send
    // whose console lists no offsets; Yes gives true. Without it every
    // question is No.
    std::function<bool(const SessionQuestion& question)> ask;

    // What a run left to send: a completed run's macro lines; nothing after
    // any other outcome. What is open to take back stays.
    void offer(const RunRecord& record);
    // A Take ended without both exports: the run on the stick's files, or
    // of an earlier Take, is not what the fields name now, so nothing is
    // offered until the next completed run.
    void withdraw_after_failed_take();

    // Each starts a session and returns true, or reports why not (or that
    // the user said No) and returns false; nothing connects then.
    bool send(const Typed& typed);
    // Goes to the console of the open send, as its user, with the password
    // typed now; the Host and User typed now are not used.
    bool take_back(const Typed& typed);
    void stop();

    bool running() const { return sender_.running(); }
    SendWait send_wait(const QString& typed_host) const;
    bool can_take_back() const { return !running() && sender_.can_take_back(); }
    const QString& open_host_text() const { return sender_.open_host_text(); }
    // What to ask before the window closes: while a send or take back is
    // under way (CloseDuringSend: Yes stops it first, then the window
    // closes), or while offsets are open (CloseOpen). None where it may
    // close at once.
    std::optional<SessionQuestion> close_question() const;

    // Keeps what sends leave open in `settings_folder` across a restart,
    // and takes up what an earlier start of the tool left open there.
    void keep_way_back_in(const QString& settings_folder);

    // How long a console may stay silent in a send.
    void set_reply_timeout_ms(int ms) { sender_.link().set_reply_timeout_ms(ms); }
    // The offsets the sends left open, to take back.
    int open_offsets() const { return sender_.open_offsets(); }

signals:
    void reported(const SessionEvent& event);
    // How far a send or a take back has come.
    void progressed(const ConsoleProgress& progress);
    void ended();

private:
    enum class Offered : unsigned char { Nothing, NotCompleted, TakeNotCompleted, Completed };

    std::optional<ConsoleHost> usable_host(const QString& typed);
    bool credentials_usable(const QString& user, const QString& password);
    void report(const SessionEvent& event) { emit reported(event); }
    bool asked(const SessionQuestion& question) const { return ask && ask(question); }

    OffsetSender sender_;
    // The offer: the last run's macro lines and where its macros went.
    Offered offered_ = Offered::Nothing;
    QVector<MacroLine> lines_;
    int checked_fixtures_ = 0;
    QString macro_folder_;
    // Counts every change of the offer and of what is open: a question is
    // acted on only where nothing changed while it was asked.
    unsigned changes_ = 0;
};
