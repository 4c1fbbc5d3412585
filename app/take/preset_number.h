// A preset as the user names it in the console panel: "2.14" (pool 2,
// preset 14) or "14", which is 2.14, the position pool; or a range of them
// in the console's own words, "2.1 Thru 2.3" or "1 Thru 3".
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

// One preset, or a range of presets of one pool as the console's Thru names
// it; the console exports a range into one file, preset after preset.
struct PresetRange {
    PresetNumber first;
    PresetNumber last; // the same as first for one preset

    int length() const { return last.number - first.number + 1; }
    // "2.14" or "2.1 Thru 2.3": digits, dots and the word Thru only.
    QString text() const;
    bool operator==(const PresetRange& other) const { return first == other.first && last == other.last; }
    // The first preset that this range and `other` both hold; none where
    // they hold none in common.
    std::optional<PresetNumber> first_shared(const PresetRange& other) const;
};

// A preset number, or two joined by Thru (in any case, with blanks around
// it) in one pool, the second not below the first; "1 Thru 3" is 2.1 Thru
// 2.3, and "2.1 Thru 3" 2.1 Thru 2.3. None for anything else.
std::optional<PresetRange> parse_preset_range(const QString& typed);
// A range typed from its last preset to its first ("2.3 Thru 2.1"), turned
// the right way round; none for anything else.
std::optional<PresetRange> parse_backwards_range(const QString& typed);
