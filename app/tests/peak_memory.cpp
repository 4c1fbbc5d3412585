#include "tests/peak_memory.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>
#else
#include <QFile>

#include <sys/resource.h>
#endif

std::uint64_t peak_resident_bytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return counters.PeakWorkingSetSize;
#else
#ifdef __linux__
    // The peak of this program's own memory. getrusage's figure outlives an
    // exec: a program started from a large process reports that process's
    // peak until it exceeds it.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                bool read = false;
                const std::uint64_t kilobytes = line.mid(6).trimmed().split(' ').value(0).toULongLong(&read);
                if (read)
                    return kilobytes * 1024;
            }
        }
    }
#endif
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
#ifdef __APPLE__
    return std::uint64_t(usage.ru_maxrss); // bytes on macOS
#else
    return std::uint64_t(usage.ru_maxrss) * 1024; // kilobytes on Linux
#endif
#endif
}
