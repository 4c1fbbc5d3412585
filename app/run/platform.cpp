#include "platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>
#include <shlobj.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QStandardPaths>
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

QString onpc_folder()
{
    const QString below = QStringLiteral("/MA Lighting Technologies/grandma");
#ifdef _WIN32
    PWSTR program_data = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &program_data)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(program_data)) + below;
    CoTaskMemFree(program_data);
    return folder;
#else
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.wine");
    return prefix + QStringLiteral("/drive_c/ProgramData") + below;
#endif
}

} // namespace platform
