// Eight arbitrary bytes as a double (and as an integer): value_text reads back
// to the same value, and decimal_round stays within half a unit of the tenth
// decimal and is idempotent.
#include "console_xml/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool same_bits(double a, double b)
{
    std::uint64_t a_bits = 0;
    std::uint64_t b_bits = 0;
    std::memcpy(&a_bits, &a, sizeof a);
    std::memcpy(&b_bits, &b, sizeof b);
    return a_bits == b_bits;
}

// Spelling checks: the layout's fixed form has a point, the exponent form a
// sign and at least two exponent digits.
void check_layout(const std::string& text)
{
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
        check(text.find('.') != std::string::npos);
        check(text.back() != '.');
    } else {
        check(text[e + 1] == '+' || text[e + 1] == '-');
        check(text.size() - e - 2 >= 2);
        const std::string mantissa = text.substr(0, e);
        check(mantissa.back() != '.');
        check(mantissa.size() < 2 || mantissa.compare(mantissa.size() - 2, 2, ".0") != 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    double x = 0;
    std::memcpy(&x, data, sizeof x);
    long long integer = 0;
    std::memcpy(&integer, data, sizeof integer);

    const std::string integer_text = console_xml::value_text(integer);
    long long integer_back = 0;
    check(std::from_chars(integer_text.data(), integer_text.data() + integer_text.size(), integer_back).ec
          == std::errc());
    check(integer_back == integer);

    const std::string text = console_xml::value_text(x);
    const double rounded = console_xml::decimal_round(x, 10);
    if (std::isnan(x)) {
        check(text == "nan" && std::isnan(rounded));
        return 0;
    }
    if (std::isinf(x)) {
        check(text == (x > 0 ? "inf" : "-inf") && same_bits(rounded, x));
        return 0;
    }

    check_layout(text);
    double back = 0;
    check(std::from_chars(text.data(), text.data() + text.size(), back).ec == std::errc());
    check(same_bits(back, x));

    check(same_bits(console_xml::decimal_round(rounded, 10), rounded));
    if (rounded == 0)
        check(std::signbit(rounded) == std::signbit(x));
    // The exact decimal is within 0.5e-10 of x; the double nearest to it adds
    // at most half an ulp, and the subtraction here one more.
    const double magnitude = std::max(std::fabs(rounded), std::fabs(x));
    const double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    check(std::fabs(rounded - x) <= 0.5e-10 + 2 * ulp);
    return 0;
}
