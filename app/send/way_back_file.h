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
#include <QVector>

#include <optional>

// The file's name in the settings folder.
inline const QString way_back_file_name = QStringLiteral("Brantel_way_back.json");

// While a send's Assigns go, the way back counts every one of them as set,
// and a small file beside it keeps how many the console has answered: 0
// before the first, then rewritten (synced) every `progress_every` Assigns.
// After a kill the offsets of the send whose Assign cannot have gone out are
// dropped on reading: at most `progress_every` more are taken back than the
// console heard. Without that file (it could not be written) every Assign
// of the send counts as one that may have gone out.
constexpr int progress_every = 200;

// The send under way when a way back is written: a name of its own, which
// its progress file repeats, and for each open offset that the send opens
// (none open before it) the place of its Assign among the send's; -1 for
// the others.
struct SendInFlight {
    QString token;
    QVector<int> assign;
};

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
    // Of `open`'s offsets, those of a send cut off whose Assign the console
    // may not have heard (it had not answered it); 0 when no send was cut
    // off.
    int unheard = 0;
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
// the new one whole. An empty open send removes the file. With `in_flight`,
// the send whose Assigns go next; without, any progress of an earlier one
// is removed. None, or why not.
std::optional<WayBackFailure> write_way_back(const QString& path, const OpenSend& open,
                                             const std::optional<SendInFlight>& in_flight = std::nullopt);

// Keeps, durably, that the console has answered `answered` Assigns of the
// send `token` that the way back at `path` names. None, or why not.
std::optional<WayBackFailure> write_send_progress(const QString& path, const QString& token, int answered);
// Removes the progress beside the way back at `path`. None, or why not.
std::optional<WayBackFailure> remove_send_progress(const QString& path);

WayBackRead read_way_back(const QString& path);
