// The whole conversation with the console, below the window: Take presets
// (onPC exports both presets, the tool waits for its files and hands the run
// back), the send of a completed run's offsets and their take back. It is
// given what the user typed, checks it, asks where the user must decide, and
// reports what became of it as events; it words none of them.
//
// What a send leaves behind belongs to the console it went to: take back goes
// there whatever the Host field shows later, and no send goes to another
// console until it is taken back, so that no console's way back is lost. A
// password is never kept: each session logs in with the one typed now.
#pragma once

#include "link/console_link.h"
#include "run/offset_macro.h"
#include "send/offset_sender.h"
#include "session/session_event.h"
#include "take/export_wait.h"
#include "take/preset_number.h"

#include <QDateTime>
#include <QObject>
#include <QVector>

#include <functional>
#include <optional>

struct RunRecord;

class ConsoleSession : public QObject {
    Q_OBJECT
public:
    // The console panel's fields as the user typed them.
    struct Typed {
        QString host;
        QString user;
        QString password;
    };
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

    // Each starts a session and returns true, or reports why not (or that
    // the user said No) and returns false; nothing connects then.
    bool send(const Typed& typed);
    // Goes to the console of the open send, as its user, with the password
    // typed now; the Host and User typed now are not used.
    bool take_back(const Typed& typed);
    // Has onPC on this computer export `reference` and `corrected` as
    // wyg.xml and corrected.xml, waits for the files, then emits
    // presets_taken.
    bool take_presets(const Typed& typed, const QString& reference, const QString& corrected);
    void stop();

    bool running() const { return link_.running() || sender_.running() || export_wait_.waiting(); }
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

    // How long each of onPC's files may take to appear whole, and how long
    // a console may stay silent in a send.
    void set_export_limit_ms(int ms) { export_wait_.set_limit_ms(ms); }
    void set_reply_timeout_ms(int ms) { sender_.link().set_reply_timeout_ms(ms); }
    // The offsets the sends left open, to take back.
    int open_offsets() const { return sender_.open_offsets(); }

signals:
    void reported(const SessionEvent& event);
    // How far a send, a take back or a Take has come.
    void progressed(const ConsoleProgress& progress);
    void ended();
    // onPC wrote both exports whole into `folder`, to be run.
    void presets_taken(const QString& folder);
    // A Take ended without both exports: what it reported of why. Nothing
    // is offered to send until the next completed run.
    void presets_not_taken(const QVector<SessionEvent>& why);

private:
    enum class Offered : unsigned char { Nothing, NotCompleted, TakeNotCompleted, Completed };

    std::optional<ConsoleHost> usable_host(const QString& typed);
    bool credentials_usable(const QString& user, const QString& password);
    void export_answered(int index, const std::optional<QString>& error);
    void exports_ended(const ConsoleLink::Ending& ending);
    void exports_arrived(const ExportWait::Result& result);
    // Reports `why`, the end of a Take that brought no exports, and
    // withdraws the offer.
    void take_failed(const SessionEvent& why);
    void report(const SessionEvent& event) { emit reported(event); }
    // The refusals of take_presets before anything connects.
    bool presets_usable(const QString& reference, const QString& corrected);
    bool asked(const SessionQuestion& question) const { return ask && ask(question); }

    OffsetSender sender_;
    // The offer: the last run's macro lines and where its macros went.
    Offered offered_ = Offered::Nothing;
    QVector<MacroLine> lines_;
    int checked_fixtures_ = 0;
    QString macro_folder_;
    // The link that has onPC export presets; offsets go through the sender.
    ConsoleLink link_;
    // The Take running: its presets, the onPC folder and when each Export
    // line went out.
    PresetRange take_[2];
    QString onpc_folder_;
    QString exports_host_; // as typed, for the log
    QDateTime export_sent_[2];
    int exported_ = 0;
    QVector<SessionEvent> take_log_; // what the Take running reported of its failures
    ExportWait export_wait_;
};
