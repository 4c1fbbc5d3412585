#include "console_xml/value_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace console_xml {
namespace {

template <typename Integer>
std::string integer_text(Integer value)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Lays out the shortest round-trip digits of a finite, non-zero real.
// std::to_chars in scientific form without a precision yields exactly those
// digits (d1[.d2...dn]e±XX); only the choice between fixed and exponent form
// and the spelling of the exponent are ours.
std::string real_text(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";

    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e_pos = scientific.find('e');

    std::string digits;
    for (const char c : scientific.substr(0, e_pos))
        if (c != '.')
            digits += c;
    int exponent = 0;
    const std::string_view exponent_text = scientific.substr(e_pos + 1);
    // from_chars does not take a leading '+'.
    const std::string_view unsigned_exponent = exponent_text.front() == '+' ? exponent_text.substr(1) : exponent_text;
    std::from_chars(unsigned_exponent.data(), unsigned_exponent.data() + unsigned_exponent.size(), exponent);

    std::string text = value < 0 ? "-" : "";
    const auto n = static_cast<int>(digits.size());
    if (exponent >= 0 && exponent <= 15) {
        const int whole = exponent + 1;
        if (n <= whole) {
            text += digits;
            text.append(static_cast<std::size_t>(whole - n), '0');
            text += ".0";
        } else {
            text += digits.substr(0, static_cast<std::size_t>(whole));
            text += '.';
            text += digits.substr(static_cast<std::size_t>(whole));
        }
    } else if (exponent >= -4 && exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        text += digits[0];
        if (n > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += exponent < 0 ? "e-" : "e+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            text += '0';
        text += integer_text(magnitude);
    }
    return text;
}

struct ValueTextVisitor {
    std::string operator()(long long v) const { return integer_text(v); }
    std::string operator()(unsigned long long v) const { return integer_text(v); }
    std::string operator()(double v) const { return real_text(v); }
    std::string operator()(const std::string& v) const { return v; }
};

} // namespace

std::string value_text(const WriterValue& value)
{
    return std::visit(ValueTextVisitor{}, value.value_);
}

double decimal_round(double x, int places)
{
    if (places < 0)
        throw std::invalid_argument("decimal_round: places must not be negative");
    if (!std::isfinite(x))
        return x;
    // The smallest subnormal has 1074 binary, and so 1074 decimal, fraction
    // digits: with at least that many places every real is already exact.
    constexpr int exact_places = 1074;
    if (places >= exact_places)
        return x;

    // Fixed-precision to_chars rounds the exact binary value correctly, ties
    // to even; from_chars converts the decimal back correctly rounded. Going
    // through the decimal text is what keeps this exact: scaling by 10^places
    // in floating point would round twice.
    // The integer part of a double has at most 309 digits; the sign and the
    // point need two more. The usual few places fit on the stack.
    constexpr std::size_t integer_digits = 312;
    constexpr std::size_t stack_places = 32;
    std::array<char, integer_digits + stack_places> stack_buffer{};
    std::vector<char> heap_buffer;
    char* buffer = stack_buffer.data();
    std::size_t size = stack_buffer.size();
    if (static_cast<std::size_t>(places) > stack_places) {
        heap_buffer.resize(integer_digits + static_cast<std::size_t>(places));
        buffer = heap_buffer.data();
        size = heap_buffer.size();
    }
    const auto printed = std::to_chars(buffer, buffer + size, x, std::chars_format::fixed, places);
    double rounded = 0;
    std::from_chars(buffer, printed.ptr, rounded);
    return rounded == 0 ? std::copysign(0.0, x) : rounded;
}

} // namespace console_xml
