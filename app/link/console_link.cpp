#include "link/console_link.h"

#include "link/console_reply.h"

#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace {

bool unsendable(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('"') || c.category() == QChar::Other_Control || c == QChar::LineSeparator
               || c == QChar::ParagraphSeparator;
    });
}

} // namespace

ConsoleLink::ConsoleLink(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ConsoleLink::timed_out);
}

ConsoleLink::~ConsoleLink()
{
    if (socket_)
        socket_->abort();
}

std::optional<ConsoleLink::Credential> ConsoleLink::unsendable_credential(const QString& user, const QString& password)
{
    if (unsendable(user))
        return Credential::User;
    if (unsendable(password))
        return Credential::Password;
    return std::nullopt;
}

void ConsoleLink::start(Session session)
{
    if (running())
        return;
    session_ = std::move(session);
    stream_ = ConsoleStream();
    bytes_since_prompt_ = 0;
    login_asked_ = false;
    telnet_off_ = false;
    stopping_ = false;
    next_ = 0;
    awaiting_ = false;
    confirmed_ = 0;
    answer_.clear();
    state_ = State::Connecting;

    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &ConsoleLink::connected);
    connect(socket_, &QTcpSocket::readyRead, this, &ConsoleLink::received);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The look for a close that never waits reports its own timeout.
        if (error != QAbstractSocket::SocketTimeoutError)
            socket_failed();
    });
    connect(socket_, &QTcpSocket::disconnected, this, &ConsoleLink::socket_failed);
    timer_.start(default_connect_timeout_ms);
    socket_->connectToHost(session_.host.name, session_.host.port);
}

void ConsoleLink::append_lines(const QStringList& lines)
{
    if (running())
        session_.lines << lines;
}

void ConsoleLink::set_reply_timeout_ms(int ms)
{
    reply_timeout_ms_ = ms;
    if (timer_.isActive() && state_ != State::Connecting)
        timer_.start(int(std::max<qint64>(0, ms - last_heard_.elapsed())));
}

void ConsoleLink::stop()
{
    if (!running())
        return;
    stopping_ = true;
    // Before the login nothing is in flight.
    if (state_ == State::Connecting || state_ == State::Greeting)
        finish(Ending::of(Ending::Kind::Stopped), false);
}

void ConsoleLink::connected()
{
    // Each line is small and waits for its answer: no gathering of writes.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    state_ = State::Greeting;
    timer_.stop();
    wait_for_reply();
}

void ConsoleLink::received()
{
    const QByteArray bytes = socket_->readAll();
    wait_for_reply();
    const ConsoleStream::Reading reading = stream_.read(bytes);
    if (!reading.refusals.isEmpty())
        socket_->write(reading.refusals);
    for (const QString& line : reading.lines) {
        if (state_ == State::Greeting) {
            if (line.contains(QLatin1String("Remote commandline disabled"), Qt::CaseInsensitive))
                telnet_off_ = true;
            if (line.contains(QLatin1String("Please login"), Qt::CaseInsensitive))
                login_asked_ = true;
        } else if (!line_says(line, "Executing")) {
            // The echo of each command is no answer; the password is in the
            // login's echo.
            answer_ << line;
        }
    }
    if (telnet_off_) {
        finish(Ending::of(Ending::Kind::TelnetOff), false);
        return;
    }
    bytes_since_prompt_ += bytes.size();
    if (reading.prompt) {
        bytes_since_prompt_ = 0;
        on_prompt();
    } else if (bytes_since_prompt_ > max_reply_bytes) {
        finish(Ending::of(Ending::Kind::Flood), false);
    }
}

void ConsoleLink::on_prompt()
{
    switch (state_) {
    case State::Greeting:
        // The greeting has a prompt before "Please login !" and one after
        // it; the login goes after the second.
        if (!login_asked_)
            return;
        if (stopping_) {
            finish(Ending::of(Ending::Kind::Stopped), true);
            return;
        }
        state_ = State::LoggingIn;
        answer_.clear();
        send_text(QStringLiteral("Login \"%1\" \"%2\"").arg(session_.user, session_.password));
        return;
    case State::LoggingIn: {
        const QString welcome = QStringLiteral("Logged in as User '%1'").arg(session_.user);
        const bool welcomed = std::any_of(answer_.begin(), answer_.end(), [&](const QString& line) {
            return line.contains(welcome, Qt::CaseInsensitive);
        });
        if (!welcomed) {
            finish(Ending::said(Ending::Kind::LoginRefused, login_refusal()), true);
            return;
        }
        session_.password.clear();
        state_ = State::Sending;
        send_next();
        return;
    }
    case State::Sending: {
        const std::optional<QString> error = console_error(answer_);
        if (!error)
            ++confirmed_;
        const int answered = next_ - 1;
        awaiting_ = false;
        // The receiver may look at the link again; the state is whole.
        QPointer<ConsoleLink> alive(this);
        emit line_answered(answered, error, answer_);
        if (!alive)
            return;
        send_next();
        return;
    }
    case State::Idle:
    case State::Connecting:
        return;
    }
}

void ConsoleLink::send_next()
{
    if (stopping_) {
        finish(Ending::of(Ending::Kind::Stopped), true);
        return;
    }
    if (next_ == session_.lines.size()) {
        finish(Ending::of(Ending::Kind::Done), true);
        return;
    }
    answer_.clear();
    awaiting_ = true;
    send_text(session_.lines.at(next_++));
}

void ConsoleLink::send_text(const QString& text)
{
    // Out at once rather than on the event loop's next turn: the console
    // waits for nothing else.
    socket_->write(text.toUtf8() + "\r\n");
    socket_->flush();
    wait_for_reply();
    // A console that closed the connection right behind the answer just read:
    // on Windows that close can go unnoticed until the next read, and the
    // link would wait for the reply timeout. One look on the event loop's
    // next turn, which never waits, finds it.
    QMetaObject::invokeMethod(
        socket_,
        [socket = socket_] {
            if (socket->bytesAvailable() == 0)
                socket->waitForReadyRead(0);
        },
        Qt::QueuedConnection);
}

// The reply timer is armed once and only moved on when it fires: restarting
// it for every line and every piece of a reply costs more than the line.
void ConsoleLink::wait_for_reply()
{
    last_heard_.start();
    if (!timer_.isActive())
        timer_.start(reply_timeout_ms_);
}

void ConsoleLink::socket_failed()
{
    if (!running())
        return;
    if (state_ == State::Connecting) {
        finish(Ending::said(Ending::Kind::Unreachable, socket_->errorString()), false);
        return;
    }
    finish(Ending::of(Ending::Kind::Dropped), false);
}

void ConsoleLink::timed_out()
{
    if (state_ != State::Connecting && last_heard_.elapsed() < reply_timeout_ms_) {
        timer_.start(int(reply_timeout_ms_ - last_heard_.elapsed()));
        return;
    }
    if (state_ == State::Connecting) {
        finish(Ending::after(Ending::Kind::NoConnection, default_connect_timeout_ms / 1000), false);
        return;
    }
    finish(Ending::after(Ending::Kind::Silent, reply_timeout_ms_ / 1000), false);
}

// The console's own words for a refused login: its numbered error where it
// gives one, else the last thing it said; empty where it said nothing. The "Error : Login ..." line
// repeats the command, password and all, and is never shown.
QString ConsoleLink::login_refusal() const
{
    QStringList said = answer_;
    said.erase(std::remove_if(said.begin(), said.end(), [](const QString& line) { return line_says(line, "Error :"); }),
               said.end());
    QString words = console_error(said).value_or(QString());
    if (words.isEmpty() && !said.isEmpty())
        words = said.last().trimmed();
    if (words.isEmpty())
        return words;
    // Whatever other words a console version has, the password is not shown.
    if (!session_.password.isEmpty())
        words.replace(session_.password, QStringLiteral("(password)"));
    return words;
}

void ConsoleLink::finish(Ending ending, bool exit)
{
    timer_.stop();
    state_ = State::Idle;
    // Said apart: a console refusing an empty Password field is the usual
    // first login after a restart, which never keeps the password.
    ending.password_empty = ending.kind == Ending::Kind::LoginRefused && session_.password.isEmpty();
    session_.password.clear();
    ending.confirmed = confirmed_;
    ending.lines = int(session_.lines.size());
    ending.user = session_.user;
    // The line that went out without its answer, where one did.
    if (awaiting_)
        ending.unanswered = next_ - 1;
    awaiting_ = false;
    if (QTcpSocket* socket = socket_) {
        socket_ = nullptr;
        socket->disconnect(this);
        if (exit && socket->state() == QAbstractSocket::ConnectedState) {
            // Exit ends the console's session and the console closes the
            // connection. Closing it here at once could reset it while the
            // console still writes, and a reset drops the Exit unread; a
            // console that stays is left after 2 s. What it says meanwhile
            // is read and dropped.
            socket->write("Exit\r\n");
            socket->flush();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(2000, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
    emit ended(ending);
}
