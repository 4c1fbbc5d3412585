// Everything that differs between the operating systems the tool runs on.
#pragma once

#include <cstdint>

namespace platform {

// Windows paths start with a drive letter ("D:\Shows"); the console's USB
// stick is a drive of its own there, so its root is found from the letter.
constexpr bool has_drive_letters()
{
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

// The most memory the process has held at once so far, in bytes.
std::uint64_t peak_resident_bytes();

} // namespace platform
