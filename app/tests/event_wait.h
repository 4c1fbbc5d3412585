// Every wait in a test is for an event: a signal, a state, a file. Its
// deadline only stops a hang, so it is far beyond anything a healthy machine
// needs: a test goes on the moment the event comes, and a machine that is
// slow, busy or running the Windows build under Wine never fails a test for
// its slowness. Where a test shows that something does not happen, it
// shortens the product's own time for it instead of racing a clock.
#pragma once

#include <QtTest>

namespace event_wait {

#ifdef Q_OS_WIN
// The Windows tests run under Wine, whose sockets and timers are slower.
inline constexpr int deadline_ms = 120'000;
#else
inline constexpr int deadline_ms = 60'000;
#endif

} // namespace event_wait

#define WAIT_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, event_wait::deadline_ms)
#define WAIT_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, event_wait::deadline_ms)
