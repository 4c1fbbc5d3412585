/*
 * Builds the path of onPC's folder from the system's ProgramData folder or, elsewhere, from the
 * Wine prefix, without checking that it exists.
 */
#include "take/onpc_folder.h"

#include <QDir>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <shlobj.h>
#else
#include <QStandardPaths>
#endif

QString onpc_folder()
{
    const QString below = QStringLiteral("/MA Lighting Technologies/grandma");
#ifdef _WIN32
    PWSTR program_data = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &program_data)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(program_data)) + below;
    // The buffer is the caller's to free even when the call failed; CoTaskMemFree does nothing on
    // null.
    CoTaskMemFree(program_data);
    return folder;
#else
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.wine");
    return prefix + QStringLiteral("/drive_c/ProgramData") + below;
#endif
}
