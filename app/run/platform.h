// What differs between the operating systems the run meets on a stick:
// drive letters, and writing a file so that it survives a pulled stick.
#pragma once

#include <QString>

#include <optional>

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

// Sends the data of the file at `path` from the system's caches to the device
// (fsync on POSIX, FlushFileBuffers on Windows), so that a stick pulled right
// afterwards holds it. None, or the operating system's reason why not.
std::optional<QString> sync_file_to_device(const QString& path);

// Renames `from` over `to` in one step, an existing `to` replaced whole, and
// makes the new name reach the device: on Windows with write-through, on
// POSIX by syncing the folder that holds `to` afterwards. None, or the
// operating system's reason why not; after a failed folder sync the rename
// has happened.
std::optional<QString> replace_file_durably(const QString& from, const QString& to);

// Removes the file at `path` and makes its removal reach the device, as
// replace_file_durably makes a rename reach it. None, or the operating
// system's reason why not.
std::optional<QString> remove_file_durably(const QString& path);

} // namespace platform
