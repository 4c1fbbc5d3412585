// How numbers look wherever the console files and the run report show them.
#pragma once

#include "console_xml/export.h"

#include <string>
#include <type_traits>
#include <variant>

namespace console_xml {

// A writer parameter that may be given as an integer, a real or a text. The
// kind is part of the value: the integer 0 is written "0", the real 0.0 is
// written "0.0" and the text "00" stays "00".
class WriterValue {
public:
    template <typename Integer,
              std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>, int> = 0>
    WriterValue(Integer value) // NOLINT(google-explicit-constructor): callers pass bare numbers
    {
        if constexpr (std::is_signed_v<Integer>)
            value_ = static_cast<long long>(value);
        else
            value_ = static_cast<unsigned long long>(value);
    }
    WriterValue(double value) : value_(value) {}                 // NOLINT(google-explicit-constructor)
    WriterValue(const char* text) : value_(std::string(text)) {} // NOLINT(google-explicit-constructor)
    WriterValue(std::string text) : value_(std::move(text)) {}   // NOLINT(google-explicit-constructor)

    friend CONSOLE_XML_EXPORT std::string value_text(const WriterValue& value);

private:
    // Unsigned integers keep their own alternative so that values above the
    // signed range are not printed negative.
    std::variant<long long, unsigned long long, double, std::string> value_;
};

// Integers in plain decimal; reals in their shortest round-trip digits, in
// fixed form from 0.0001 up to below 1e16 and in exponent form outside
// ("5e-05", "1e+16"), with "-0.0", "inf", "-inf" and "nan"; texts unchanged.
// Never depends on the locale.
CONSOLE_XML_EXPORT std::string value_text(const WriterValue& value);

// Rounds x to `places` decimal places, decided on its exact binary value with
// ties to even; a zero result keeps the sign of x. NaN and infinities pass
// through. Throws std::invalid_argument when places is negative.
CONSOLE_XML_EXPORT double decimal_round(double x, int places);

} // namespace console_xml
