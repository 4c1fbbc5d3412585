/*
 * Asks the operating system for the process's peak memory and returns it in bytes, or 0 when the
 * query fails.
 */
#include "platform.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <psapi.h>
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace platform {

std::uint64_t peak_resident_bytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return counters.PeakWorkingSetSize;
#else
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
#ifdef __APPLE__
    return std::uint64_t(usage.ru_maxrss); // bytes on macOS
#else
    // Widened before multiplying, so a 32-bit long cannot overflow; 2048 gives 2097152.
    return std::uint64_t(usage.ru_maxrss) * 1024; // kilobytes on Linux
#endif
#endif
}

} // namespace platform
