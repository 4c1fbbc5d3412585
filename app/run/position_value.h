// The Value text of a preset export's position value, read as a number.
#pragma once

#include <QStringView>

#include <optional>

struct ValueReading {
    std::optional<double> number; // none when the text cannot be used
    bool beyond_range = false;    // a decimal number too large for a double
};

// A Value text as a number: optional blanks around, an optional sign, decimal
// digits with an optional point and exponent; correctly rounded and never
// locale-dependent. A number too small to tell from zero (1e-400) reads as a
// zero of its sign, as correct rounding has it. Words such as inf or nan give
// no number; a number beyond the range of a double (1e400) gives none either,
// as it would write "inf" into the macro, and says so.
ValueReading to_position_value(QStringView text);
