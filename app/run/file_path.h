// Paths between Qt's text and the standard library's file system calls,
// which report why a call failed where Qt's only say that it did.
#pragma once

#include <QString>

#include <filesystem>

// UTF-8 both ways, which std::filesystem turns into the system's own
// encoding: wide characters on Windows, bytes elsewhere.
inline std::filesystem::path fs_path(const QString& path)
{
    return std::filesystem::u8path(path.toStdString());
}

inline QString from_fs_path(const std::filesystem::path& path)
{
    return QString::fromStdString(path.u8string());
}
