#include "run/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

#ifdef _WIN32
// Windows' texts end in a full stop; the report adds its own.
QString last_error()
{
    QString text = qt_error_string(int(GetLastError()));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

std::wstring wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}
#else
QString last_error()
{
    return qt_error_string(errno);
}

// fsync on a descriptor opened only for reading: enough on the systems we run
// on, and it opens nothing on the stick for writing.
std::optional<QString> sync_path(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return last_error();
    std::optional<QString> failure;
    if (::fsync(fd) != 0)
        failure = last_error();
    ::close(fd);
    return failure;
}
#endif

} // namespace

std::optional<QString> sync_file_to_device(const QString& path)
{
#ifdef _WIN32
    // FlushFileBuffers needs a handle with write access.
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return last_error();
    std::optional<QString> failure;
    if (!FlushFileBuffers(file))
        failure = last_error();
    CloseHandle(file);
    return failure;
#else
    return sync_path(path, 0);
#endif
}

std::optional<QString> replace_file_durably(const QString& from, const QString& to)
{
#ifdef _WIN32
    if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return last_error();
    return std::nullopt;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return last_error();
    // The rename lives in the folder's entries, which reach the device only
    // when the folder itself is synced.
    return sync_path(QFileInfo(to).absolutePath(), O_DIRECTORY);
#endif
}

std::optional<QString> remove_file_durably(const QString& path)
{
#ifdef _WIN32
    // A stick mounted for quick removal writes the folder's entries through.
    if (!DeleteFileW(wide(path).c_str()))
        return last_error();
    return std::nullopt;
#else
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return last_error();
    return sync_path(QFileInfo(path).absolutePath(), O_DIRECTORY);
#endif
}

} // namespace platform
