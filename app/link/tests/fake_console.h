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

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    // importexport folder of its internal drive; the Export of a range
    // (2.1 Thru 2.3) writes each of its presets the show holds into one
    // file, in order. An Export of presets the show lacks fails with #14.
    QMap<QString, QByteArray> presets;
    QString export_folder;
    // onPC may answer before a large export is written whole: with a value
    // of 0 or more, the first half of the file is written before the prompt
    // and the rest this many milliseconds after it.
    int export_rest_after_ms = -1;

    // Each fixture's pan and tilt offsets, by its sub-fixture ("Fixture
    // 101.1", "Fixture 111.2", "Channel 31.1"): Assign changes them, to every
    // decimal it carries, and List shows them with two decimals, as the
    // console does (-7.125 as -7.13). A fixture the show has (not `missing`)
    // that is not here has 0 and 0.
    struct Offsets {
        double pan = 0;
        double tilt = 0;
        friend bool operator==(const Offsets& a, const Offsets& b) { return a.pan == b.pan && a.tilt == b.tilt; }
    };
    QMap<QString, Offsets> offsets;
    // The column layout of a listing: 0 as grandMA2 3.9.60 writes it, 1 as
    // another version might (names with blanks and dots, other columns,
    // another order), 2 without offset columns.
    int layout = 0;
    // Fixtures that take an Assign without an error and keep their offsets,
    // and fixtures that list something other than a number as offsets.
    QSet<QString> ignores_assign;
    QSet<QString> unreadable;

    // "Fixture 101" and "Fixture 101.1" alike: the sub-fixture an Assign or
    // a List reaches.
    static QString sub_fixture(const QString& keyword, const QString& number)
    {
        return keyword + QLatin1Char(' ')
               + (number.contains(QLatin1Char('.')) ? number : number + QStringLiteral(".1"));
    }
    static QString sub_fixture(const QString& name)
    {
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        return sub_fixture(name.left(blank), name.mid(blank + 1));
    }

    // Everything each connection sent, line by line (the login included).
    QList<QStringList> sessions;
    QByteArray option_answers; // raw telnet bytes received
    // Called with each line received after the login, as it arrives.
    std::function<void(const QString&)> on_command;
    // While set, the lines received go unanswered, as a busy console's do,
    // until release_held() answers them in order: a send stays running for
    // as long as a test needs.
    bool holding = false;
    void release_held()
    {
        holding = false;
        const auto held = std::exchange(held_, {});
        for (const auto& [peer, line] : held)
            if (peer->socket)
                answer(*peer, line);
    }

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
    struct Peer;
    std::vector<std::pair<std::shared_ptr<Peer>, QString>> held_;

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
        // Each piece goes out at once: Nagle's algorithm would hold a small
        // piece until the one before is acknowledged, which a delayed
        // acknowledgement stretches to tens of milliseconds.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, peer] { read(peer); });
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

    void read(const std::shared_ptr<Peer>& shared)
    {
        Peer& peer = *shared;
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
            if (holding)
                held_.emplace_back(shared, line);
            else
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
        static const QRegularExpression assign(
            QStringLiteral("^Assign (Fixture|Channel) ([0-9]+(?:\\.[0-9]+)?) /(pan|tilt)offset=(\\S+)$"));
        static const QRegularExpression list(QStringLiteral("^List (Fixture|Channel) ([0-9]+\\.[0-9]+)$"));
        const QRegularExpressionMatch a = assign.match(line);
        const QRegularExpressionMatch l = list.match(line);
        if (!peer.logged_in) {
            reply += "\x1b[31mError #5: NO USER LOGGED IN\x1b[37m\r\n";
        } else if (a.hasMatch() && lacks(sub_fixture(a.captured(1), a.captured(2)))) {
            reply += "\x1b[31mError : " + line.toUtf8() + "\r\nError #14: OBJECT DOES NOT EXIST\x1b[37m\r\n";
        } else if (a.hasMatch()) {
            const QString key = sub_fixture(a.captured(1), a.captured(2));
            if (!ignores_assign.contains(key)) {
                Offsets& set = offsets[key];
                (a.captured(3) == QLatin1String("pan") ? set.pan : set.tilt) = a.captured(4).toDouble();
            }
        } else if (l.hasMatch() && !lacks(sub_fixture(l.captured(1), l.captured(2)))) {
            reply += listing(l.captured(1), l.captured(2));
        } else if (const QRegularExpressionMatch e = export_line().match(line); e.hasMatch()) {
            const QByteArray file = range_export(e.captured(1), e.captured(2));
            if (!file.isEmpty())
                write_export(e.captured(3) + QStringLiteral(".xml"), file);
            else
                reply += "\x1b[31mError : " + line.toUtf8() + "\r\nError #14: OBJECT DOES NOT EXIST\x1b[37m\r\n";
        } else if (line.startsWith(QLatin1String("List"))) {
            reply += "WARNING, NO OBJECTS FOUND FOR LIST\r\n";
        }
        send(peer, reply + prompt());
    }

    bool lacks(const QString& key) const
    {
        return std::any_of(missing.begin(), missing.end(),
                           [&key](const QString& name) { return sub_fixture(name) == key; });
    }

    // The table of "List Fixture 101.1": a header in colour and one row, each
    // column as wide as its widest entry plus two blanks.
    QByteArray listing(const QString& keyword, const QString& number) const
    {
        const QString key = sub_fixture(keyword, number);
        const Offsets held = offsets.value(key);
        const bool odd = unreadable.contains(key);
        const QString pan = odd ? QStringLiteral("-") : QString::number(held.pan, 'f', 2);
        const QString tilt = odd ? QStringLiteral("-") : QString::number(held.tilt, 'f', 2);
        const bool fixture = keyword == QLatin1String("Fixture");
        const QString id = number.section(QLatin1Char('.'), 0, 0);
        QList<std::pair<QString, QString>> columns;
        if (layout == 1) {
            columns = {{"Type", "SubFixture"},      {"Fix ID", fixture ? number : QStringLiteral("-")},
                       {"Name", "Wash left " + id}, {"Tilt Offset", tilt},
                       {"Pan. Offset", pan},        {"Fixture Type", "Generic LED Wash 16 bit"},
                       {"Pan Enc. Invert", "No"}};
        } else {
            columns = {{"", "SubFixture"},
                       {"FixID", fixture ? id : QStringLiteral("-")},
                       {"ChaID", fixture ? QStringLiteral("-") : id},
                       {"Name", "Spot " + id},
                       {"FixtureType", "Mac 700 Profile Extended"},
                       {"Patch", "1.001"},
                       {"ReactToMaster", "On"},
                       {"PanDMXInvert", "Off"},
                       {"TiltDMXInvert", "Off"},
                       {"PanEncInvert", "Off"},
                       {"TiltEncInvert", "Off"},
                       {"PanOffset", pan},
                       {"TiltOffset", tilt},
                       {"Swap", "Off"},
                       {"IndivStartValue", "-"}};
            if (layout == 2)
                columns.erase(columns.begin() + 11, columns.begin() + 13);
        }
        QString header;
        QString row;
        for (const auto& [name, value] : columns) {
            const qsizetype width = std::max(name.size(), value.size()) + 2;
            header += name.leftJustified(width);
            row += value.leftJustified(width);
        }
        return "\x1b[33m" + header.toUtf8() + "\x1b[37m\r\n" + row.toUtf8() + "\r\n";
    }

    static const QRegularExpression& export_line()
    {
        static const QRegularExpression form(QStringLiteral(
            "^Export Preset ([0-9]\\.[0-9]+)(?: Thru ([0-9]\\.[0-9]+))? \"([a-z]+)\" /overwrite /noconfirm$"));
        return form;
    }

    // The export of `first` (Thru `last`, where given): each preset of the
    // range the show holds, in order, in one file, framed as the first of
    // them is; empty where the show holds none of them.
    QByteArray range_export(const QString& first, const QString& last) const
    {
        if (last.isEmpty())
            return presets.value(first);
        const QString pool = first.section(QLatin1Char('.'), 0, 0);
        const int from = first.section(QLatin1Char('.'), 1).toInt();
        const int to = last.section(QLatin1Char('.'), 1).toInt();
        QByteArray head;
        QByteArray body;
        QByteArray tail;
        for (int number = from; number <= to; ++number) {
            const QByteArray file = presets.value(pool + QLatin1Char('.') + QString::number(number));
            const qsizetype start = file.indexOf("<Preset");
            const qsizetype end = file.lastIndexOf("</Preset>");
            if (start < 0 || end < 0)
                continue;
            if (head.isEmpty()) {
                head = file.left(start);
                tail = file.mid(end + 9);
            }
            body += file.mid(start, end + 9 - start);
        }
        return head.isEmpty() ? QByteArray() : head + body + tail;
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
