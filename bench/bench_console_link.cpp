// What the console link costs beside the console itself: ~4,000 offset lines
// sent in lockstep to a fake console on loopback that answers at once, by the
// link on the event loop and by a minimal blocking client doing the same
// exchange (greeting, login, a line after each prompt, Exit). Then a whole
// send of as many offsets (two per fixture) on top of what the console has:
// every fixture's listing read and parsed, the sums sent, the restore macro
// written and synced, the listings read back and checked; beside the minimal
// client sending the same lines. Last, the same send as the user makes it:
// through the real window, from the click on Send offsets until the button
// is back, the run's offsets taken from a show of as many fixtures. Prints
// the medians of several sessions and their ratios.
//
// Usage: bench_console_link [lines] [sessions]   (default 4000 7)
#include "link/console_link.h"
#include "link/tests/fake_console.h"
#include "run/tests/large_export.h"
#include "run/tests/stick.h"
#include "send/offset_listing.h"
#include "send/offset_sender.h"
#include "tests/own_settings.h"
#include "window/console_panel.h"
#include "window/dialog.h"
#include "window/report_view.h"
#include "words/send_texts.h"

#include <QTemporaryDir>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The fake console on a thread of its own, as a console is a peer of its own.
class ConsoleThread : public QThread {
public:
    quint16 port = 0;
    QSemaphore ready;

protected:
    void run() override
    {
        FakeConsole console;
        port = console.port();
        ready.release();
        exec();
    }
};

QStringList offset_lines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Assign Fixture %1 /panoffset=%2.25").arg(101 + i).arg(i % 7 - 3);
    return lines;
}

// Reads until what arrived ends in a prompt (">" and the console's ESC[K);
// with `after`, only once that text has been seen. False when the
// connection ended.
bool read_to_prompt(int fd, const char* after = nullptr)
{
    std::string seen;
    char buffer[65536];
    for (;;) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        seen.append(buffer, size_t(got));
        const bool prompt = seen.size() >= 4 && seen.compare(seen.size() - 4, 4, ">\x1b[K") == 0;
        if (prompt && (!after || seen.find(after) != std::string::npos))
            return true;
    }
}

bool send_line(int fd, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + "\r\n";
    return send(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
}

bool minimal_client(quint16 port, const QStringList& lines)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
              && read_to_prompt(fd, "Please login")
              && send_line(fd, QStringLiteral("Login \"administrator\" \"admin\"")) && read_to_prompt(fd);
    for (int i = 0; ok && i < lines.size(); ++i)
        ok = send_line(fd, lines.at(i)) && read_to_prompt(fd);
    ok = ok && send_line(fd, QStringLiteral("Exit"));
    close(fd);
    return ok;
}

bool link_session(quint16 port, const QStringList& lines)
{
    ConsoleLink link;
    QEventLoop loop;
    ConsoleLink::Ending ending;
    QObject::connect(&link, &ConsoleLink::ended, &loop, [&](const ConsoleLink::Ending& end) {
        ending = end;
        loop.quit();
    });
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    link.start({*parse_console_host(host), QStringLiteral("administrator"), QStringLiteral("admin"), lines});
    loop.exec();
    const bool ok = ending.whole() && ending.confirmed == lines.size();
    if (!ok)
        std::fprintf(stderr, "the link ended with %d of %d lines taken\n", ending.confirmed, ending.lines);
    return ok;
}

// `count` offsets, a pan and a tilt for each of count / 2 fixtures from
// `first` on, in the macro's order: tilt first.
QVector<MacroLine> run_lines(int count, int first = 101)
{
    QVector<MacroLine> lines;
    for (const bool pan : {false, true})
        for (int i = 0; i < count / 2; ++i)
            lines << MacroLine{*FixtureAddress::parse(FixtureAddress::Kind::Fixture, QString::number(first + i)), pan,
                               (i % 7 - 3) + 0.25};
    return lines;
}

// The lines a send of `lines` has the console hear: a List of every
// fixture, the Assigns, the Lists again.
QStringList send_lines(const QVector<MacroLine>& lines)
{
    QStringList lists;
    for (int i = 0; i < lines.size() / 2; ++i)
        lists << offset_listing_command(QStringLiteral("Fixture"), lines.at(i).fixture.number());
    QStringList all = lists;
    for (const MacroLine& line : lines)
        all << macro_command(line);
    return all << lists;
}

bool sender_session(quint16 port, const QVector<MacroLine>& lines, const QString& folder)
{
    OffsetSender sender;
    QEventLoop loop;
    QString ending;
    QObject::connect(&sender, &OffsetSender::reported, &loop,
                     [&](const SendEvent& event) { ending = send_texts::line(event); });
    QObject::connect(&sender, &OffsetSender::ended, &loop, &QEventLoop::quit);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    sender.send({*parse_console_host(host), host, QStringLiteral("administrator"), QStringLiteral("admin")}, lines,
                folder);
    loop.exec();
    const bool ok = ending == QStringLiteral("Sent to %1: %2 of %2 offsets set.").arg(host).arg(lines.size());
    if (!ok)
        std::fprintf(stderr, "the send ended: %s\n", qPrintable(ending));
    return ok;
}

// Sets when the watched button is enabled again: the session has ended.
class EnabledAgain : public QObject {
public:
    bool enabled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled())
            enabled = true;
        return false;
    }
};

// A run of `fixtures` fixtures in a fresh window, then its offsets sent
// through the console panel as the user sends them; the seconds from the
// click to the button's return, or -1.
double window_send(quint16 port, int fixtures)
{
    stick::Stick stick;
    if (!large_export::write(stick.show() + QStringLiteral("/wyg.xml"), fixtures, 0)
        || !large_export::write(stick.show() + QStringLiteral("/corrected.xml"), fixtures, 0.5))
        return -1;
    MyApp window;
    window.show();
    window.pushButton->click();
    ConsolePanel* panel = window.consolePanel;
    panel->ask = [](const QString&, const QString&) { return true; };
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    panel->consoleHost->setText(host);
    panel->consolePassword->setText(QStringLiteral("admin"));
    if (!panel->sendButton->isEnabled()) {
        std::fprintf(stderr, "the window's run left nothing to send\n");
        return -1;
    }
    QCoreApplication::processEvents();
    EnabledAgain again;
    panel->sendButton->installEventFilter(&again);
    QElapsedTimer clock;
    clock.start();
    panel->sendButton->click();
    while (!again.enabled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const QString ending = QStringLiteral("Sent to %1: %2 of %2 offsets set.").arg(host).arg(2 * fixtures);
    if (panel->consoleLog->lines().value(panel->consoleLog->lines().size() - 1) != ending) {
        std::fprintf(stderr, "the window's send ended: %s\n", qPrintable(panel->consoleLog->lines().join('\n')));
        return -1;
    }
    return seconds;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double seconds_of(const std::function<bool()>& session)
{
    QElapsedTimer clock;
    clock.start();
    return session() ? double(clock.nsecsElapsed()) / 1e9 : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const OwnSettings settings; // the window remembers its fields
    const int count = argc > 1 ? std::atoi(argv[1]) : 4000;
    const int sessions = argc > 2 ? std::atoi(argv[2]) : 7;
    ConsoleThread console;
    console.start();
    console.ready.acquire();
    const QStringList lines = offset_lines(count);

    // Taken in turns, so that neither gains from the other's warming up.
    std::vector<double> minimal_times;
    std::vector<double> link_times;
    for (int i = 0; i < sessions; ++i) {
        minimal_times.push_back(seconds_of([&] { return minimal_client(console.port, lines); }));
        link_times.push_back(seconds_of([&] { return link_session(console.port, lines); }));
    }
    const QVector<MacroLine> offsets = run_lines(count);
    const QStringList sent = send_lines(offsets);
    QTemporaryDir macros;
    std::vector<double> minimal_send_times;
    std::vector<double> send_times;
    for (int i = 0; i < sessions; ++i) {
        minimal_send_times.push_back(seconds_of([&] { return minimal_client(console.port, sent); }));
        send_times.push_back(seconds_of([&] { return sender_session(console.port, offsets, macros.path()); }));
    }
    const QStringList window_lines = send_lines(run_lines(count, 1));
    std::vector<double> minimal_window_times;
    std::vector<double> window_times;
    for (int i = 0; i < sessions; ++i) {
        minimal_window_times.push_back(seconds_of([&] { return minimal_client(console.port, window_lines); }));
        window_times.push_back(window_send(console.port, count / 2));
    }
    console.quit();
    console.wait();
    for (const auto* times :
         {&minimal_times, &link_times, &minimal_send_times, &send_times, &minimal_window_times, &window_times})
        if (*std::min_element(times->begin(), times->end()) < 0) {
            std::fprintf(stderr, "a session to the fake console failed\n");
            return 1;
        }
    const double minimal = median(minimal_times);
    const double link = median(link_times);
    std::printf("console link, %d lines to a console answering at once: minimal client %.3f s | link %.3f s "
                "(%.2f x the minimal client; target 1.5)\n",
                count, minimal, link, link / minimal);
    const double minimal_send = median(minimal_send_times);
    const double send = median(send_times);
    std::printf("a send of %d offsets (%d fixtures read, set, read back; the restore macro written): minimal "
                "client %.3f s | send %.3f s (%.2f x the minimal client; target 1.5)\n",
                int(offsets.size()), int(offsets.size() / 2), minimal_send, send, send / minimal_send);
    const double minimal_window = median(minimal_window_times);
    const double window = median(window_times);
    std::printf("the same send through the window, from the click on Send offsets until it is back: minimal client "
                "%.3f s | session alone %.3f s | window %.3f s (%.2f x the minimal client; target 1.5)\n",
                minimal_window, send, window, window / minimal_window);
    return 0;
}
