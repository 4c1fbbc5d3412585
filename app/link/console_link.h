// A session with the console's telnet remote: log in, send command lines one
// at a time, each after the console's prompt for the one before, and say
// what became of each and of the session.
//
// The link knows nothing of presets, offsets or windows: it is given lines
// and reports per line and, at the end, how the session ended as a kind with
// its counts; its owner words them. It runs on the event loop and never
// blocks.
#pragma once

#include "link/console_host.h"
#include "link/console_stream.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <utility>

class QTcpSocket;

class ConsoleLink : public QObject {
    Q_OBJECT
public:
    struct Session {
        ConsoleHost host;
        QString user;
        QString password;
        QStringList lines;
    };

    // How a session ended, and how far its lines got.
    struct Ending {
        enum class Kind : unsigned char {
            Done,         // every line answered, then Exit
            Stopped,      // by stop(), after the line in flight
            TelnetOff,    // the console takes no remote commands
            Flood,        // more than max_reply_bytes without a prompt
            LoginRefused, // `words`: the console's own, never the password
            Unreachable,  // `words`: why no connection was made
            NoConnection, // none within `seconds`
            Dropped,      // the connection ended
            Silent,       // no answer within `seconds`
        };
        Kind kind = Kind::Done;
        int confirmed = 0; // lines the console took without an error
        int lines = 0;     // the session's lines, those appended included
        QString user;      // who logged in, or was refused
        // LoginRefused: the console's words, empty where it answered with its
        // prompt alone; Unreachable: the connection's error.
        QString words;
        int seconds = 0;
        // The line that went out and whose answer never came: the console
        // may have carried it out. None where every line sent was answered.
        std::optional<int> unanswered;
        // LoginRefused: the login carried an empty password. The Password
        // field is empty at every start, so this is the usual refusal.
        bool password_empty = false;
        bool whole() const { return kind == Kind::Done; }

        // An ending of `kind` with no words and no time: Done, Stopped,
        // TelnetOff, Flood, Dropped. The counts are the session's.
        static Ending of(Kind kind)
        {
            Ending ending;
            ending.kind = kind;
            return ending;
        }
        // LoginRefused and Unreachable, in the console's or the system's words.
        static Ending said(Kind kind, QString words)
        {
            Ending ending = of(kind);
            ending.words = std::move(words);
            return ending;
        }
        // NoConnection and Silent, after so many whole seconds.
        static Ending after(Kind kind, int seconds)
        {
            Ending ending = of(kind);
            ending.seconds = seconds;
            return ending;
        }
    };

    // What the console's Login command cannot carry: it quotes user and
    // password, and a line ends at a control character.
    enum class Credential : unsigned char { User, Password };

    // A console that sends nothing for this long while the link waits for it
    // (its greeting included) has stopped answering.
    static constexpr int default_reply_timeout_ms = 10'000;
    // A connection that is not made within this time is given up.
    static constexpr int default_connect_timeout_ms = 5'000;
    // A console that sends this much without a prompt is not one.
    static constexpr qint64 max_reply_bytes = 1 << 20;

    explicit ConsoleLink(QObject* parent = nullptr);
    ~ConsoleLink() override;

    // Which of `user` and `password` cannot be sent, the user first; none
    // when both can.
    static std::optional<Credential> unsendable_credential(const QString& user, const QString& password);

    // Starts a session; the user name and password must have passed
    // unsendable_credential. Nothing happens while one runs.
    void start(Session session);
    // Lines to go after the session's own, for a session that decides what
    // comes next from what the console answered: added from a line_answered
    // receiver, they go out before the session ends.
    void append_lines(const QStringList& lines);
    // Finishes the line in flight, then ends the session.
    void stop();
    bool running() const { return state_ != State::Idle; }
    // How long the console may stay silent; a session in progress measures
    // its silence against the new time at once. Whole seconds, as the
    // ending names them.
    void set_reply_timeout_ms(int ms);

signals:
    // The console's prompt came back after line `index`: `error` is the
    // console's error line, none when the line was taken; `answer` is
    // everything it printed in between but the echo, blanks at the start of
    // each line kept.
    void line_answered(int index, const std::optional<QString>& error, const QStringList& answer);
    // The session is over; `ending` says how.
    void ended(const ConsoleLink::Ending& ending);

private:
    enum class State : unsigned char { Idle, Connecting, Greeting, LoggingIn, Sending };

    void connected();
    void received();
    void socket_failed();
    void timed_out();
    void on_prompt();
    void send_next();
    void send_text(const QString& text);
    void wait_for_reply();
    // Ends the session as `ending` says, with the session's counts; with
    // `exit`, says Exit to the console first and lets the connection close
    // in its own time.
    void finish(Ending ending, bool exit);
    QString login_refusal() const;

    State state_ = State::Idle;
    int reply_timeout_ms_ = default_reply_timeout_ms;
    Session session_;
    QPointer<QTcpSocket> socket_;
    ConsoleStream stream_;
    QTimer timer_;
    QElapsedTimer last_heard_; // since the last line sent or bytes received
    qint64 bytes_since_prompt_ = 0;
    bool login_asked_ = false;
    bool telnet_off_ = false;
    bool stopping_ = false;
    int next_ = 0;          // the line to send next
    bool awaiting_ = false; // line next_ - 1 is out, its answer not yet in
    int confirmed_ = 0;     // lines taken without an error
    // What the console said since the last command, as far as it matters.
    QStringList answer_;
};
