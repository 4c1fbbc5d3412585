// What the console's "List Fixture 101.1" says of a fixture's pan and tilt
// offsets. The answer is a table: a header line naming the columns and one
// row starting with "SubFixture", each column as wide as its widest entry
// plus two blanks, so a value is the text under its column's name, from where
// that name starts to where the next one starts. Names and fixture types hold
// blanks, and console versions add, drop and reorder columns, so the offset
// columns are found by their names, never by counting.
#pragma once

#include <QString>
#include <QStringList>

struct ListedOffsets {
    enum class Outcome : unsigned char {
        Read,          // both offsets, as numbers and as the console shows them
        NotRead,       // no such fixture, an error, or no number in a column: `console_words`
        NothingListed, // the console answered with no line at all
        NoColumns,     // a listing without a pan or tilt offset column: `pan_column`, `tilt_column`
    };
    Outcome outcome = Outcome::NotRead;
    double pan = 0;
    double tilt = 0;
    QString pan_shown; // "-12.50"
    QString tilt_shown;
    // Why not read, in the console's own line ("WARNING, NO OBJECTS FOUND
    // FOR LIST", "Error #14: ...", the row).
    QString console_words;
    bool pan_column = true;
    bool tilt_column = true;
};

// Reads the answer to a List command, as the link hands it over: its lines
// without the echo, colours removed, blanks at the start kept.
ListedOffsets read_listed_offsets(const QStringList& answer);

// "List Fixture 101.1", "List Fixture 111.2", "List Channel 31.1": the
// listing of the sub-fixture that carries the offsets. `keyword` and `number`
// are the checked address of a macro line ("Fixture", "111.2").
QString offset_listing_command(const QString& keyword, const QString& number);
