// Every wait in a test is for an event: a signal, a state, a file. Its
// deadline only stops a hang, so it is far beyond anything a healthy machine
// needs: a test goes on the moment the event comes, and a machine that is
// slow, busy or running the Windows build under Wine never fails a test for
// its slowness. Where a test shows that something does not happen, it
// shortens the product's own time for it instead of racing a clock.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QtTest>

namespace event_wait {

#ifdef Q_OS_WIN
// The Windows tests run under Wine, whose sockets and timers are slower.
inline constexpr int deadline_ms = 120'000;
#else
inline constexpr int deadline_ms = 60'000;
#endif

// Handles events as they come until `done()` holds; false once the deadline
// has passed. QTRY_VERIFY's polling sleeps 10 ms between rounds of events,
// and a peer that answers in many small pieces would take seconds.
template <typename Done>
bool until(Done done)
{
    const QDeadlineTimer deadline(deadline_ms);
    QTimer wake; // the loop looks at the deadline now and then
    wake.start(50);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace event_wait

#define WAIT_VERIFY(expr) QVERIFY2(event_wait::until([&] { return bool(expr); }), "never came: " #expr)
#define WAIT_COMPARE(actual, expected)                                                                                 \
    do {                                                                                                               \
        event_wait::until([&] { return (actual) == (expected); });                                                     \
        QCOMPARE(actual, expected);                                                                                    \
    } while (false)
