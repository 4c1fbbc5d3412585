#include "run/position_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// The power of ten of the first significant digit of a decimal number
// without sign ("0.05" gives -2, "12e3" gives 4), saturated far beyond any
// double's range. Only its sign matters to the caller: an out-of-range
// number below 1 is too small for a double, one above is too large.
long long decimal_magnitude(std::string_view number)
{
    const std::size_t exponent_at = number.find_first_of("eE");
    const std::string_view digits = number.substr(0, exponent_at);
    long long exponent = 0;
    if (exponent_at != std::string_view::npos) {
        std::string_view text = number.substr(exponent_at + 1);
        const bool negative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            text.remove_prefix(1);
        for (const char c : text)
            exponent = std::min(exponent * 10 + (c - '0'), 1LL << 40);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0; // zero is never out of range
    const long long place =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    return place + exponent;
}

} // namespace

ValueReading to_position_value(QStringView text)
{
    // Attribute values arrive with their white space normalised to blanks,
    // but a character reference can still bring a TAB or line break.
    auto is_blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (!text.isEmpty() && is_blank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && is_blank(text.back()))
        text.chop(1);
    const bool plus = text.startsWith(u'+');
    if (plus)
        text = text.mid(1);

    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return {};
        ascii += char(c.unicode());
    }
    // from_chars would also take "inf" and "nan", and a minus after the "+":
    // a number starts with a digit or a point, after at most one sign.
    const std::size_t start = !plus && !ascii.empty() && ascii[0] == '-' ? 1 : 0;
    if (start >= ascii.size() || !(std::isdigit(static_cast<unsigned char>(ascii[start])) || ascii[start] == '.'))
        return {};

    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto result = std::from_chars(ascii.data(), end, value);
    if (result.ptr != end)
        return {};
    if (result.ec == std::errc::result_out_of_range) {
        if (decimal_magnitude(std::string_view(ascii).substr(start)) < 0)
            return {start == 1 ? -0.0 : 0.0, false};
        return {std::nullopt, true};
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return {};
    return {value, false};
}
