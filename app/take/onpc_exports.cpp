/*
 * Finds the newest copy of an export under onPC's version folders and tells whether a file is
 * whole, either from its last bytes or by reading it through as XML. The path in a search's find
 * is what the two wholeness checks take; each opens the file afresh, and nothing is kept between
 * calls. Failures come back as values, not exceptions.
 */
#include "take/onpc_exports.h"

#include "run/file_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <filesystem>
#include <system_error>

namespace {

bool is_version_folder(const QString& name)
{
    return name.startsWith(QLatin1String("gma2_V_"), Qt::CaseInsensitive);
}

} // namespace

ExportSearch newest_fresh_export(const QString& onpc_folder, const QString& file, const QDateTime& since)
{
    ExportSearch search;
    // With `since` at 12:00:01 the bound is 11:59:59, so a file whose time was cut down to
    // 12:00:00 still counts.
    const QDateTime earliest = since.addMSecs(-coarse_file_time_ms);
    std::error_code error;
    // The error_code forms report a failed open or step instead of throwing; either ends the loop,
    // and `error` is looked at after it.
    for (std::filesystem::directory_iterator entry(fs_path(onpc_folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const QString name = from_fs_path(entry->path().filename());
        if (!is_version_folder(name))
            continue;
        const QString version_folder = onpc_folder + QLatin1Char('/') + name;
        // A version that never exported has no importexport folder, and a
        // file being replaced may be gone for a moment: neither is a failure.
        const QFileInfo info(version_folder + QStringLiteral("/importexport/") + file);
        if (!info.isFile())
            continue;
        const QDateTime modified = info.lastModified();
        // On equal times the file met first stays, and directory order is unspecified.
        if (modified < earliest || (search.found && modified <= search.found->modified))
            continue;
        search.found = FreshExport{info.filePath(), version_folder, modified, info.size()};
    }
    if (error) {
        // A listing that broke off may have missed a newer file, so a find made before the error
        // is dropped.
        search.found.reset();
        search.failure = FolderFailure{QDir::toNativeSeparators(onpc_folder), QString::fromStdString(error.message())};
    }
    return search;
}

bool ends_as_an_export(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Enough for "</MA>" in UTF-32 with some white space after it.
    constexpr qint64 tail_bytes = 256;
    if (file.size() > tail_bytes && !file.seek(file.size() - tail_bytes))
        return false;
    QByteArray tail = file.read(tail_bytes);
    // UTF-16 and UTF-32 put zero bytes beside each ASCII one.
    tail.replace('\0', QByteArray());
    tail = tail.trimmed();
    if (!tail.endsWith('>'))
        return false;
    // XML allows white space before the closing bracket, so it comes off by itself: "</MA >"
    // passes as "</MA>" does.
    tail.chop(1);
    return tail.trimmed().endsWith("</MA");
}

std::optional<NotWhole> whole_document_failure(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return NotWhole{0, file.errorString()};
    QXmlStreamReader reader(&file);
    // atEnd() also turns true on an error, so a document cut off midway ends the loop too.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return NotWhole{reader.lineNumber(), reader.errorString()};
    return std::nullopt;
}

QString onpc_exports_pattern(const QString& onpc_folder)
{
    return QDir::toNativeSeparators(onpc_folder + QStringLiteral("/gma2_V_*/importexport"));
}
