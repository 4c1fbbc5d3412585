// A preset as the user names it in the console panel: "2.14" (pool 2,
// preset 14) or "14", which is 2.14, the position pool.
#pragma once

#include <QString>

#include <optional>

struct PresetNumber {
    int pool = 2;
    int number = 0;

    // "2.14": digits and one dot only, as it goes onto the console's command
    // line, without leading zeros.
    QString text() const;
    bool operator==(const PresetNumber& other) const { return pool == other.pool && number == other.number; }
};

// The pool is one digit 0 to 9, the number 1 to 5 ASCII digits and not 0;
// blanks around are ignored. None for anything else: nothing the user types
// reaches the command line unless it is such a number.
std::optional<PresetNumber> parse_preset_number(const QString& typed);
