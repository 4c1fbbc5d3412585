/*
 * Checks the two functions that decide how values look in the files: value_text turns a real,
 * integer or text into its written form, and decimal_round rounds a real to a number of decimal
 * places. Reals get the fewest digits that still identify the same double, and ".0" when they are
 * whole and in fixed form. Rounding results are mostly compared through value_text, so those tests
 * depend on both functions, and the sign of a zero becomes visible as "-0.0".
 */
#include "console_xml/value_text.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <stdexcept>

using console_xml::decimal_round;
using console_xml::value_text;
using console_xml::WriterValue;

class TestValueText : public QObject {
    Q_OBJECT

private slots:
    void real_text_data();
    void real_text();
    void integer_and_text_data();
    void integer_and_text();
    void rounding_data();
    void rounding();
    void rounding_keeps_zero_sign_and_non_finite();
    void rounding_other_places_data();
    void rounding_other_places();
    void rounding_refuses_negative_places();
};

void TestValueText::real_text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The next double below 0.0001 pins down the lower border: 0.0001 itself is still written in
    // fixed form, anything smaller with an exponent.
    const double below_1e_4 = std::nextafter(0.0001, 0.0);
    QTest::newRow("0.0001 fixed") << 0.0001 << "0.0001";
    QTest::newRow("just below 0.0001 exponent") << below_1e_4 << "9.999999999999999e-05";
    QTest::newRow("0.00015") << 0.00015 << "0.00015";
    QTest::newRow("0.00001") << 0.00001 << "1e-05";
    QTest::newRow("1e15") << 1e15 << "1000000000000000.0";
    // Doubles are 2 apart in this range, so this is the last one before 1e16, where the exponent
    // form begins.
    QTest::newRow("largest below 1e16") << 9999999999999998.0 << "9999999999999998.0";
    QTest::newRow("1e16") << 1e16 << "1e+16";
    // The odd literal cannot be stored exactly; the double holds 12345678901234568, which explains
    // the final 8.
    QTest::newRow("12345678901234567") << 12345678901234567.0 << "1.2345678901234568e+16";
    QTest::newRow("1e100") << 1e100 << "1e+100";
    // One digit is enough to identify this value of about 4.94e-324, as no other double lies
    // closer to 5e-324.
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << "5e-324";
    QTest::newRow("largest finite") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
    // Neighbouring doubles are 0.25 apart here, so both .2 and .3 would read back as this value.
    // They are equally far from .25, and the even digit 2 is taken.
    QTest::newRow("2^50 + 0.25 ties to even digit") << 1125899906842624.25 << "1125899906842624.2";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("12.5 - 10.3") << 12.5 - 10.3 << "2.1999999999999993";
    QTest::newRow("10.3 - 12.5") << 10.3 - 12.5 << "-2.1999999999999993";
    QTest::newRow("123.0") << 123.0 << "123.0";
    QTest::newRow("1/3") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("-1.5e-05") << -1.5e-05 << "-1.5e-05";
    QTest::newRow("0.5") << 0.5 << "0.5";
    QTest::newRow("positive zero") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "inf";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "-inf";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "nan";
    // A NaN is written without a sign even when its sign bit is set, unlike zero and infinity.
    QTest::newRow("nan with sign bit") << -std::numeric_limits<double>::quiet_NaN() << "nan";
}

void TestValueText::real_text()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(value_text(value)), text);
}

void TestValueText::integer_and_text_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // kind: 0 = the text as given, 1 = the text as a long long, 2 = as unsigned long long
    QTest::newRow("integer 0") << 1 << "0"
                               << "0";
    QTest::newRow("integer 7") << 1 << "7"
                               << "7";
    QTest::newRow("integer -12") << 1 << "-12"
                                 << "-12";
    // The number travels as text because C++ has no plain literal for it: the minus is applied to
    // 9223372036854775808, which does not fit a long long.
    QTest::newRow("smallest int64") << 1 << "-9223372036854775808"
                                    << "-9223372036854775808";
    // This exceeds the signed range, so it needs the unsigned kind.
    QTest::newRow("largest uint64") << 2 << "18446744073709551615"
                                    << "18446744073709551615";
    QTest::newRow("text 101") << 0 << "101"
                              << "101";
    QTest::newRow("text keeps blanks and zeros") << 0 << " 1.50"
                                                 << " 1.50";
    QTest::newRow("text 00") << 0 << "00"
                             << "00";
    QTest::newRow("text is never escaped") << 0 << "a&b<c\""
                                           << "a&b<c\"";
}

void TestValueText::integer_and_text()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::string raw = text.toStdString();
    // Each branch builds its own WriterValue. With bare numbers the conditional would bring signed
    // and unsigned to a common unsigned type, and -12 would turn into a huge positive number.
    const WriterValue value = kind == 0   ? WriterValue(raw)
                              : kind == 1 ? WriterValue(std::stoll(raw))
                                          : WriterValue(std::stoull(raw));
    QCOMPARE(QString::fromStdString(value_text(value)), expected);
}

void TestValueText::rounding_data()
{
    QTest::addColumn<double>("input");
    QTest::addColumn<QString>("rounded");

    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("12.5 - 10.3") << 12.5 - 10.3 << "2.2";
    QTest::newRow("10.3 - 12.5") << 10.3 - 12.5 << "-2.2";
    QTest::newRow("0.3 - 0.1") << 0.3 - 0.1 << "0.2";
    QTest::newRow("123.0") << 123.0 << "123.0";
    QTest::newRow("1/3") << 1.0 / 3 << "0.3333333333";
    QTest::newRow("2/3") << 2.0 / 3 << "0.6666666667";
    QTest::newRow("100.123456789012345") << 100.123456789012345 << "100.123456789";
    // The carry runs through all the nines and adds a digit before the point.
    QTest::newRow("99999.99999999995") << 99999.99999999995 << "100000.0";
    QTest::newRow("0.00009999999995") << 0.00009999999995 << "0.0001";
    QTest::newRow("0.00005") << 0.00005 << "5e-05";
    QTest::newRow("-0.00001234567891") << -0.00001234567891 << "-1.23457e-05";
    QTest::newRow("2.5e-11") << 0.000000000025 << "0.0";
    QTest::newRow("-2.5e-11") << -0.000000000025 << "-0.0";
    QTest::newRow("-1e-12") << -0.000000000001 << "-0.0";
    // This row and the next two look like ties but are not: the stored doubles lie slightly off
    // the half, and that side decides. Ties to even would give 0, 2e-10 and 2e-10 instead of
    // 1e-10, 1e-10 and 3e-10.
    QTest::newRow("5e-11") << 0.00000000005 << "1e-10";
    QTest::newRow("1.5e-10") << 0.00000000015 << "1e-10";
    QTest::newRow("2.5e-10") << 0.00000000025 << "3e-10";
    QTest::newRow("1.00000000005 lies above the half") << 1.00000000005 << "1.0000000001";
    QTest::newRow("0.10000000005 lies below the half") << 0.10000000005 << "0.1";
    // Fractions of 2048 are stored exactly, so these are real ties. 0.00048828125 goes down to the
    // even 2, and 0.00146484375 goes up from 7 to the even 8.
    QTest::newRow("1/2048 ties to even") << 1.0 / 2048 << "0.0004882812";
    QTest::newRow("3/2048 ties to even") << 3.0 / 2048 << "0.0014648438";
    // The difference is about -4e-13, which vanishes at 10 places but leaves its minus sign on the
    // zero.
    QTest::newRow("45 - 45.0000000000004") << 45 - 45.0000000000004 << "-0.0";
    QTest::newRow("1e16") << 1e16 << "1e+16";
    // Doubles near this value are about 1.5e-8 apart, coarser than the tenth decimal place, so
    // rounding leads back to the same double and its digits stay.
    QTest::newRow("beyond 15 digits") << 123456789.0123456789 << "123456789.01234567";
    QTest::newRow("largest finite") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
}

void TestValueText::rounding()
{
    QFETCH(double, input);
    QFETCH(QString, rounded);
    QCOMPARE(QString::fromStdString(value_text(decimal_round(input, 10))), rounded);
}

void TestValueText::rounding_keeps_zero_sign_and_non_finite()
{
    // The sign bit is tested directly because -0.0 and 0.0 compare equal. A value that rounds to
    // nothing keeps the sign it had.
    QVERIFY(std::signbit(decimal_round(-0.0, 10)));
    QVERIFY(!std::signbit(decimal_round(0.0, 10)));
    QVERIFY(!std::signbit(decimal_round(0.000000000025, 10)));
    QVERIFY(std::signbit(decimal_round(-0.000000000025, 10)));
    QCOMPARE(decimal_round(-0.000000000025, 10), 0.0); // negative zero counts as zero
    QVERIFY(std::isnan(decimal_round(std::numeric_limits<double>::quiet_NaN(), 10)));
    QCOMPARE(decimal_round(std::numeric_limits<double>::infinity(), 10), std::numeric_limits<double>::infinity());
    QCOMPARE(decimal_round(-std::numeric_limits<double>::infinity(), 10), -std::numeric_limits<double>::infinity());
}

void TestValueText::rounding_other_places_data()
{
    QTest::addColumn<double>("input");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("rounded");

    QTest::newRow("0 places, half to even down") << 2.5 << 0 << "2.0";
    QTest::newRow("0 places, half to even up") << 3.5 << 0 << "4.0";
    QTest::newRow("0 places, -0.4 keeps its sign") << -0.4 << 0 << "-0.0";
    // The double nearest to 2.675 is slightly smaller, so it rounds down to 2.67 although the
    // literal looks like a tie.
    QTest::newRow("2 places, 2.675 lies below the half") << 2.675 << 2 << "2.67";
    // No double has more than 1074 decimal places, so a larger count must change nothing and must
    // not fail.
    QTest::newRow("huge places leave the value exact") << 0.1 << 5000 << "0.1";
    // The smallest subnormal is 2 to the power -1074 and needs exactly 1074 decimal places, so it
    // just survives.
    QTest::newRow("subnormal at 1074 places") << std::numeric_limits<double>::denorm_min() << 1074 << "5e-324";
    QTest::newRow("0 places, 0.5 ties to zero") << 0.5 << 0 << "0.0";
    QTest::newRow("largest finite at 0 places") << std::numeric_limits<double>::max() << 0 << "1.7976931348623157e+308";
}

void TestValueText::rounding_other_places()
{
    QFETCH(double, input);
    QFETCH(int, places);
    QFETCH(QString, rounded);
    QCOMPARE(QString::fromStdString(value_text(decimal_round(input, places))), rounded);
}

// Zero places is the lowest count allowed. A negative one is reported by an exception and does not
// round to tens or hundreds.
void TestValueText::rounding_refuses_negative_places()
{
    QVERIFY_EXCEPTION_THROWN(decimal_round(1.5, -1), std::invalid_argument);
}

QTEST_APPLESS_MAIN(TestValueText)
#include "tst_value_text.moc"
