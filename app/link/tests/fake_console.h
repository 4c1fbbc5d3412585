// A grandMA2 console's telnet remote as far as public sources show it, on a
// loopback port: the greeting with the MA logo, the login, an echo and a
// prompt per command, errors for fixtures it lacks, colours, mixed line ends,
// and replies cut into pieces. Scenarios make it misbehave the ways a real
// peer can: telnet switched off, silence, a dropped connection, a flood,
// garbage, telnet option offers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class FakeConsole : public QObject {
public:
    enum class Behaviour {
        Normal,
        TelnetOff,         // says so and closes
        Silent,            // accepts and never speaks
        NoPromptAfterLine, // answers line `at` without a prompt, then nothing
        DropAtLine,        // closes in the middle of line `at`'s answer
        FloodAtLine,       // answers line `at` with 2 MB and no prompt
        DropAfterBytes,    // closes once it has sent `at` bytes
    };

    // The users of a fresh show: Guest without a password, Administrator
    // with "admin"; a user name is matched as typed.
    QString user = QStringLiteral("administrator");
    QString password = QStringLiteral("admin");
    Behaviour behaviour = Behaviour::Normal;
    int at = 0; // the line (counted from 0, after the login) a scenario strikes
    // Fixtures the show lacks ("Fixture 12"): their Assign fails with #14.
    QSet<QString> missing;
    // Replies go out in pieces of 1 to `piece` bytes, each on its own turn
    // of the event loop; 0 sends each reply whole at once.
    int piece = 0;
    // What a refused login answers after the echo; the console's own words
    // by default.
    QByteArray refusal;
    bool offer_options = false; // IAC WILL ECHO, IAC DO NAWS first
    bool garbage = false;       // NUL bytes and stray codes between lines

    // Presets the show holds, by "2.14", each with the file its Export
    // writes: "<name>.xml" in `export_folder`, as onPC writes into the
    // importexport folder of its internal drive. An Export of any other
    // preset fails with #14.
    QMap<QString, QByteArray> presets;
    QString export_folder;
    // onPC may answer before a large export is written whole: with a value
    // of 0 or more, the first half of the file is written before the prompt
    // and the rest this many milliseconds after it.
    int export_rest_after_ms = -1;

    // Everything each connection sent, line by line (the login included).
    QList<QStringList> sessions;
    QByteArray option_answers; // raw telnet bytes received
    // Called with each line received after the login, as it arrives.
    std::function<void(const QString&)> on_command;

    explicit FakeConsole(const QHostAddress& address = QHostAddress::LocalHost, QObject* parent = nullptr)
        : QObject(parent), random_(1)
    {
        server_.listen(address, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                greet(socket);
        });
    }

    quint16 port() const { return server_.serverPort(); }
    bool listening() const { return server_.isListening(); }
    // The lines sent after the login, over every session.
    QStringList commands() const
    {
        QStringList all;
        for (const QStringList& session : sessions)
            for (const QString& line : session)
                if (!line.startsWith(QLatin1String("Login ")))
                    all << line;
        return all;
    }
    void seed(quint32 value) { random_.seed(value); }

private:
    struct Peer {
        QPointer<QTcpSocket> socket;
        QByteArray received;
        QByteArray outbox;
        int session = 0;
        int line = 0; // lines after the login
        bool logged_in = false;
        bool closing = false;
        qint64 sent = 0;
    };

    static QByteArray prompt() { return QByteArrayLiteral("\x1b[32m[Fixture]>\x1b[K"); }

    void greet(QTcpSocket* socket)
    {
        sessions.append(QStringList());
        auto peer = std::make_shared<Peer>();
        peer->socket = socket;
        peer->session = int(sessions.size()) - 1;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, peer] { read(*peer); });
        if (behaviour == Behaviour::Silent)
            return;
        if (offer_options)
            send(*peer, QByteArrayLiteral("\xff\xfb\x01\xff\xfd\x1f"));
        if (behaviour == Behaviour::TelnetOff) {
            send(*peer, "Remote commandline disabled\r\n");
            close_after_sending(*peer);
            return;
        }
        send(*peer, QByteArrayLiteral("\r\n   /\\    /\\   grandMA2\r\n  /  \\  /  \\ >  Remote\n\r"
                                      "\x1b[33mLogged in as User 'guest'\x1b[37m\n\r\r")
                        + prompt() + "Please login !\r\n" + prompt());
    }

    void read(Peer& peer)
    {
        if (!peer.socket)
            return;
        QByteArray bytes = peer.socket->readAll();
        // Telnet commands from the client are option answers, not text.
        for (qsizetype i = bytes.indexOf('\xff'); i >= 0 && i + 2 < bytes.size(); i = bytes.indexOf('\xff')) {
            option_answers += bytes.mid(i, 3);
            bytes.remove(i, 3);
        }
        peer.received += bytes;
        qsizetype end;
        while ((end = peer.received.indexOf("\r\n")) >= 0) {
            const QString line = QString::fromUtf8(peer.received.left(end));
            peer.received.remove(0, end + 2);
            sessions[peer.session] << line;
            if (on_command && peer.logged_in)
                on_command(line);
            answer(peer, line);
        }
    }

    void answer(Peer& peer, const QString& line)
    {
        const QByteArray echo = "\x1b[37mExecuting : \x1b[32m" + line.toUtf8() + "\x1b[37m\n\r";
        if (line == QLatin1String("Exit")) {
            peer.socket->disconnectFromHost();
            return;
        }
        static const QRegularExpression login(QStringLiteral("^Login \"([^\"]*)\" \"([^\"]*)\"$"));
        if (const QRegularExpressionMatch m = login.match(line); m.hasMatch() && !peer.logged_in) {
            if (m.captured(1) == user && m.captured(2) == password) {
                peer.logged_in = true;
                send(peer, echo + "Logged in as User '" + user.toUtf8() + "'\r\n" + prompt());
            } else {
                send(peer, echo
                               + (refusal.isEmpty() ? "\x1b[31mError : " + line.toUtf8()
                                                          + "\r\nError #72: COMMAND NOT EXECUTED\x1b[37m\r\n"
                                                    : refusal)
                               + prompt());
            }
            return;
        }
        const int number = peer.line++;
        if (number == at && behaviour == Behaviour::DropAtLine) {
            send(peer, echo.left(echo.size() / 2));
            close_after_sending(peer);
            return;
        }
        if (number == at && behaviour == Behaviour::NoPromptAfterLine) {
            send(peer, echo);
            return;
        }
        if (number == at && behaviour == Behaviour::FloodAtLine) {
            send(peer, echo + QByteArray(2 << 20, 'x'));
            return;
        }
        QByteArray reply = echo;
        if (garbage)
            reply += QByteArray("\0\0\x07\x1b[0m", 7) + "\x1b[1;31m\n\r\r";
        static const QRegularExpression target(QStringLiteral("^Assign (\\w+ [0-9.]+) "));
        if (!peer.logged_in) {
            reply += "\x1b[31mError #5: NO USER LOGGED IN\x1b[37m\r\n";
        } else if (const QRegularExpressionMatch m = target.match(line);
                   m.hasMatch() && missing.contains(m.captured(1))) {
            reply += "\x1b[31mError : " + line.toUtf8() + "\r\nError #14: OBJECT DOES NOT EXIST\x1b[37m\r\n";
        } else if (const QRegularExpressionMatch e = export_line().match(line); e.hasMatch()) {
            if (presets.contains(e.captured(1)))
                write_export(e.captured(2) + QStringLiteral(".xml"), presets.value(e.captured(1)));
            else
                reply += "\x1b[31mError : " + line.toUtf8() + "\r\nError #14: OBJECT DOES NOT EXIST\x1b[37m\r\n";
        } else if (line.startsWith(QLatin1String("List"))) {
            reply += "WARNING, NO OBJECTS FOUND FOR LIST\r\n";
        }
        send(peer, reply + prompt());
    }

    static const QRegularExpression& export_line()
    {
        static const QRegularExpression form(
            QStringLiteral("^Export Preset ([0-9]\\.[0-9]+) \"([a-z]+)\" /overwrite /noconfirm$"));
        return form;
    }

    void write_export(const QString& name, const QByteArray& content)
    {
        const QString path = export_folder + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        if (export_rest_after_ms < 0) {
            file.write(content);
            return;
        }
        const auto half = content.size() / 2;
        file.write(content.left(half));
        file.close();
        QTimer::singleShot(export_rest_after_ms, this, [path, rest = content.mid(half)] {
            QFile later(path);
            if (later.open(QIODevice::Append))
                later.write(rest);
        });
    }

    void send(Peer& peer, const QByteArray& whole)
    {
        if (!peer.socket || peer.closing)
            return;
        QByteArray bytes = whole;
        if (behaviour == Behaviour::DropAfterBytes && peer.sent + bytes.size() >= at) {
            bytes.truncate(int(at - peer.sent));
            peer.closing = true;
        }
        peer.sent += bytes.size();
        if (piece == 0 || (bytes.isEmpty() && peer.outbox.isEmpty())) {
            peer.socket->write(bytes);
            if (peer.closing)
                peer.socket->disconnectFromHost();
            return;
        }
        const bool idle = peer.outbox.isEmpty();
        peer.outbox += bytes;
        if (idle)
            drip(peer);
    }

    // One piece now, the next on a later turn of the event loop.
    void drip(Peer& peer)
    {
        if (!peer.socket || peer.outbox.isEmpty())
            return;
        const int size = 1 + int(random_.bounded(quint32(piece)));
        peer.socket->write(peer.outbox.left(size));
        peer.socket->flush();
        peer.outbox.remove(0, size);
        if (peer.outbox.isEmpty()) {
            if (peer.closing)
                peer.socket->disconnectFromHost();
            return;
        }
        // The next turn, not a timer: a timer of even 1 ms waits for the
        // system's timer tick (15.6 ms on Windows), and a reply cut into
        // single bytes would take seconds.
        QMetaObject::invokeMethod(
            peer.socket, [this, &peer] { drip(peer); }, Qt::QueuedConnection);
    }

    void close_after_sending(Peer& peer)
    {
        if (peer.outbox.isEmpty())
            peer.socket->disconnectFromHost();
        else
            peer.closing = true;
    }

    QTcpServer server_;
    QRandomGenerator random_;
};
