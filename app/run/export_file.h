// Writing one console export so that the console never finds half of it and
// a stick pulled right after the run holds all of it: under a partial name
// first, held open so that it reaches the stick in a few large writes,
// synced, then renamed over an older one in one step.
#pragma once

#include "console_xml/document_frame.h"
#include "run/brantel_version.h"
#include "run/file_path.h"
#include "run/platform.h"

#include <QDir>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// The Info line's showfile of every export the tool writes: it names the
// tool, so that a file is known for the tool's own.
inline constexpr const char* tool_showfile = "created with brantel " BRANTEL_VERSION;

// Why an export was not put in place: the name in its folder that failed
// (the partial one or the file's own) and the operating system's reason.
struct SaveFailure {
    QString file;
    QString reason;
};

// Writes `file` into `folder`: `write(partial_name)` writes the whole
// document through a console_xml writer constructed on `partial_name`, and
// may throw console_xml::FileError. On a failure the partial file is gone
// again and an older `file` untouched (unless only the folder sync failed,
// after the rename).
template <typename Write>
std::optional<SaveFailure> save_export_file(const QString& folder, const QString& file, Write write)
{
    const QDir in(folder);
    const QString partial_file = file + QStringLiteral(".part");
    const QString partial = in.filePath(partial_file);
    // The writers open files by UTF-8 names, which reach the file system
    // intact on Windows too.
    const std::string partial_name = partial.toStdString();
    // Held open, the export reaches the stick in a few large writes instead
    // of an open, append and close per element.
    std::optional<console_xml::KeptOpen> kept;
    try {
        kept.emplace(partial_name);
    } catch (const console_xml::FileError& failure) {
        // Whatever stands under that name was not made by this run.
        return SaveFailure{partial_file, QString::fromStdString(failure.reason())};
    }
    auto failed = [&](const QString& name, const QString& why) {
        kept.reset();
        std::error_code ignored;
        std::filesystem::remove(fs_path(partial), ignored);
        return SaveFailure{name, why};
    };
    try {
        write(partial_name);
        kept->close();
    } catch (const console_xml::FileError& failure) {
        return failed(partial_file, QString::fromStdString(failure.reason()));
    }
    if (const std::optional<QString> why = platform::sync_file_to_device(partial))
        return failed(partial_file, *why);
    if (const std::optional<QString> why = platform::replace_file_durably(partial, in.filePath(file)))
        return failed(file, *why);
    return std::nullopt;
}
