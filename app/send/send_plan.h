// What a session with the console sets: for each offset, the value to send
// and the value to go back to; the Assign lines, the List lines that check
// them, and the restore macro's lines. A pure function of the session's
// mode, its lines, what the console listed, and what earlier sends to the
// same console left open: no socket, no file.
#pragma once

#include "run/offset_macro.h"
#include "send/offset_listing.h"

#include <QStringList>
#include <QVector>

#include <optional>

// An offset an earlier send set and nothing has taken back: what the console
// showed before the first send that reached it (its listing has two
// decimals), and the value the tool last set there, where the console
// confirmed it: that one the tool knows to every decimal.
struct OpenOffset {
    MacroLine line;
    double first = 0;
    std::optional<double> set;
};

// How a session sets the console's offsets: the run's added to what the
// console lists, the run's as they are where the console lists none, or the
// open ones set back to what the console had.
enum class SendMode : unsigned char { Add, Replace, TakeBack };

struct SendPlan {
    struct Offset {
        bool read = false; // its fixture's offsets were read (Add only)
        // What the console has: the value the tool set where its listing
        // agrees with it to two decimals, else as the listing shows it.
        double before = 0;
        bool as_shown = false;
        double first = 0; // what take back and the restore macro set
        // What the Assign sets: before plus the run's, rounded to 10 places;
        // the run's alone for Replace; first for TakeBack.
        double target = 0;
    };
    // The run's fixtures in the order they first appear in its lines, each
    // with the places of its tilt and pan lines (-1 where it has none).
    struct Fixture {
        FixtureAddress address;
        int offsets[2] = {-1, -1};
    };
    QVector<Fixture> fixtures;
    QVector<Offset> offsets; // one per run line, in its order
    // The Assign of each offset to set (for Add, those whose fixture was
    // read), in the lines' order, and the offset it sets; then a List of each
    // fixture assigned, where the console can show what it took (not for
    // Replace: a console that lists no offsets shows none).
    QStringList assigns;
    QVector<int> assigned;
    QStringList checks;
    QVector<int> checked; // into fixtures
    // The earlier open offsets, then this send's that are not among them.
    QStringList restore;
    int read = 0;         // fixtures read
    int with_offsets = 0; // of them, holding offsets already
    // Of them, those with an offset read as the console shows it, to two
    // decimals: their sums hold to half a hundredth of a degree.
    int read_as_shown = 0;
};

// The run's fixtures, as plan_send groups them: what the reads go to.
QVector<SendPlan::Fixture> fixtures_of(const QVector<MacroLine>& lines);

// `lines`: the run's macro lines (Add, Replace) or the open offsets' lines
// (TakeBack); `listed`: what the console listed for each of
// fixtures_of(lines), in order (Add only).
SendPlan plan_send(SendMode mode, const QVector<MacroLine>& lines, const QVector<ListedOffsets>& listed,
                   const QVector<OpenOffset>& open);
