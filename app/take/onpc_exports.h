// The preset exports that grandMA2 onPC writes on this computer: each version
// of onPC has a "gma2_V_<version>" folder in the onPC folder, and an Export
// on its internal drive lands in that folder's "importexport".
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// onPC's files carry the time they were written; FAT and some network
// drives keep it to 2 s only, so a file may look up to this much older
// than it is.
constexpr int coarse_file_time_ms = 2000;

struct FreshExport {
    QString path;           // ".../gma2_V_3.9.60/importexport/wyg.xml"
    QString version_folder; // ".../gma2_V_3.9.60"
    QDateTime modified;
    qint64 size = 0;
};

// A folder that could not be looked into, and the system's reason.
struct FolderFailure {
    QString folder; // native form
    QString reason;
};

struct ExportSearch {
    std::optional<FreshExport> found;
    std::optional<FolderFailure> failure;
};

// The newest `file` in the importexport folder of any "gma2_V_*" folder (in
// any case) of `onpc_folder`, written at or after `since` (less the coarse
// file time); none when no such file is there. An older file from an
// earlier export is never found.
ExportSearch newest_fresh_export(const QString& onpc_folder, const QString& file, const QDateTime& since);

// Why a file is not (yet) a whole XML document: on `line` the XML reader
// found `reason`, in its own words, as the system's reasons are kept
// elsewhere; line 0 where the file could not be read at all, and `reason`
// is the system's.
struct NotWhole {
    qint64 line = 0;
    QString reason;
};

// Whether the file at `path` ends as a console export ends, with the end
// tag of its MA root ("</MA>", white space after it allowed; UTF-16 and
// UTF-32 too). onPC may still be writing a large export when its prompt
// returns, and it writes front to back: the root's end tag is the last thing
// it writes, and no tag inside an export is named MA. Reads the last bytes
// only, so a look at a growing export of a hundred thousand fixtures costs
// nothing like parsing it.
bool ends_as_an_export(const QString& path);

// Why the file at `path` is not (yet) a whole XML document; none when it
// is: until the root element is closed the document ends too early. Parses
// the whole file.
std::optional<NotWhole> whole_document_failure(const QString& path);

// "C:\ProgramData\MA Lighting Technologies\grandma\gma2_V_*\importexport":
// where onPC's exports are looked for, in the platform's own separators.
QString onpc_exports_pattern(const QString& onpc_folder);
