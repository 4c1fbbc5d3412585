// The open send kept in a file of the tool's settings folder, so that Take
// back survives a restart of the tool, a crash or a power cut: what the
// console had is known nowhere else but in Brantel_restore.xml on the stick.
//
// The file is versioned and read only through a checking parse: a damaged
// or foreign file is said to be so and applied not at all, never in part;
// every fixture in it is made by the same parse as an export's, and the
// console by the same parse as the Host field's, so nothing from the file
// reaches a command line unchecked.
#pragma once

#include "send/open_send.h"

#include <QString>

#include <optional>

// The file's name in the settings folder.
inline const QString way_back_file_name = QStringLiteral("Brantel_way_back.json");

struct WayBackRead {
    enum class Kind : unsigned char {
        Absent,  // no open send was kept
        Read,    // `open` is what was kept
        Damaged, // unusable as a whole: `damage`, `detail`
    };
    enum class Damage : unsigned char {
        Unreadable,   // the file cannot be read: `detail` is the system's reason
        TooLarge,     // `detail` bytes, more than any way back takes
        NotJson,      // `detail` is the JSON parser's reason
        OtherVersion, // another format, or a version this tool does not know: `detail`, or empty
        BadEntry,     // `detail` names the entry that is missing or not what it must be
    };
    Kind kind = Kind::Absent;
    OpenSend open;
    Damage damage = Damage::Unreadable;
    QString detail;
};

// Why a way back could not be written.
struct WayBackFailure {
    enum class Kind : unsigned char {
        FolderNotMade, // the settings' `folder` could not be made
        NotWritten,    // the file could not be written, removed or put in place: `reason`, the system's words
    };
    Kind kind = Kind::NotWritten;
    QString folder; // native form
    QString reason;
};

// Writes `open` to `path`: under a name of its own first, synced to the
// device, then put in place in one step, so that the file is the old one or
// the new one whole. An empty open send removes the file. None, or why not.
std::optional<WayBackFailure> write_way_back(const QString& path, const OpenSend& open);

WayBackRead read_way_back(const QString& path);
