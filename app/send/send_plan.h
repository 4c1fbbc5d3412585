// What a send sets once the console's offsets are read: for each offset of
// the run, the sum to send and the value to go back to; the Assign lines, the
// List lines that check them, and the restore macro's lines. A pure function
// of the run's lines, what the console listed, and what earlier sends to the
// same console left open: no socket, no file.
#pragma once

#include "offset_listing.h"
#include "offset_macro.h"

#include <QStringList>
#include <QVector>

// An offset an earlier send set and nothing has taken back: what the console
// had before the first send that reached it.
struct OpenOffset {
    MacroLine line;
    double first = 0;
};

struct SendPlan {
    struct Offset {
        bool read = false; // its fixture's offsets were read
        double before = 0; // as the console listed it
        double first = 0;  // what take back and the restore macro set
        double target = 0; // before plus the run's, rounded to 10 places
    };
    // The run's fixtures in the order they first appear in its lines, each
    // with the places of its tilt and pan lines (-1 where it has none).
    struct Fixture {
        FixtureAddress address;
        int offsets[2] = {-1, -1};
    };
    QVector<Fixture> fixtures;
    QVector<Offset> offsets; // one per run line, in its order
    // The Assign of each offset whose fixture was read, in the run's order,
    // and the offset it sets; then a List of each fixture assigned.
    QStringList assigns;
    QVector<int> assigned;
    QStringList checks;
    QVector<int> checked; // into fixtures
    // The earlier open offsets, then this send's that are not among them.
    QStringList restore;
    int read = 0;         // fixtures read
    int with_offsets = 0; // of them, holding offsets already
};

// The run's fixtures, as plan_send groups them: what the reads go to.
QVector<SendPlan::Fixture> fixtures_of(const QVector<MacroLine>& lines);

// `listed`: what the console listed for each of fixtures_of(lines), in order.
SendPlan plan_send(const QVector<MacroLine>& lines, const QVector<ListedOffsets>& listed,
                   const QVector<OpenOffset>& open);

// "1.5", "-0.195": a sum as the Assign line writes it.
QString sum_text(double value);
