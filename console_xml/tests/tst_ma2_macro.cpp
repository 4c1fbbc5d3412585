/*
 * Checks MA2Macro, which writes a macro and its lines to a file and also keeps the latest number,
 * line number and line text for its getters. Creating the object already writes the header, with
 * the show file name in it; later calls only append. Changing the show file name or the file name
 * afterwards therefore affects the fields and the target of later output, not what is already
 * written. The writer keeps no record of open elements, so the order of calls is the caller's
 * duty.
 */
#include "console_xml/ma2_macro.h"
#include "test_support.h"

#include <QtTest>

using console_xml::MA2Macro;
using test_support::crlf;
using test_support::header;
using test_support::read_bytes;
using test_support::WorkingFolder;

using test_support::Given;
Q_DECLARE_METATYPE(Given)

class TestMA2Macro : public QObject {
    Q_OBJECT

private slots:
    void complete_file_with_defaults();
    void macro_number_kinds_data();
    void macro_number_kinds();
    void line_with_integer_zero_and_empty_text();
    void getters();
    void set_showfile_leaves_the_file_alone();
    void set_filename_redirects_without_header();
    void calls_are_never_refused();
    void offset_macro_is_well_formed();
};

void TestMA2Macro::complete_file_with_defaults()
{
    WorkingFolder folder;
    MA2Macro macro;
    macro.macro_start();
    macro.macro_line();
    macro.macro_end();
    macro.close_file();
    // Blanks count here: the index of a macro line has a blank before its closing quote, and the
    // indentation inside the macro mixes tabs and blanks.
    QCOMPARE(read_bytes(folder.file("default_macro_name.xml")),
             header()
                 + crlf("\t<Macro index=\"1\" name=\"default_macro_name\">\n"
                        "\t \t <Macroline index=\"1 \">\n"
                        "\t \t \t <text>default_macro_line</text>\n"
                        "\t \t </Macroline>\n"
                        "\t</Macro>\n")
                 + "</MA>");
}

void TestMA2Macro::macro_number_kinds_data()
{
    QTest::addColumn<Given>("number");
    QTest::addColumn<QByteArray>("index");
    QTest::newRow("integer 12") << Given{12} << QByteArray("12");
    QTest::newRow("text 12") << Given{"12"} << QByteArray("12");
    QTest::newRow("real 12.0") << Given{12.0} << QByteArray("12.0");
    QTest::newRow("std::string 012") << Given{std::string("012")} << QByteArray("012");
}

// The file and the getter must agree on the text of the number, so 12.0 reads back as "12.0" and
// "012" keeps its zero.
void TestMA2Macro::macro_number_kinds()
{
    QFETCH(Given, number);
    QFETCH(QByteArray, index);
    WorkingFolder folder;
    MA2Macro macro("m.xml");
    macro.macro_start(number.value, "x");
    QCOMPARE(read_bytes(folder.file("m.xml")), header() + crlf("\t<Macro index=\"" + index + "\" name=\"x\">\n"));
    QCOMPARE(QByteArray::fromStdString(macro.get_macronumber()), index);
}

void TestMA2Macro::line_with_integer_zero_and_empty_text()
{
    WorkingFolder folder;
    MA2Macro macro("m.xml");
    // Integer 0 is a valid line number and is written as such, and an empty text gives an empty
    // text element. Neither is replaced by the defaults that a call without arguments uses.
    macro.macro_line(0, "");
    QCOMPARE(read_bytes(folder.file("m.xml")), header()
                                                   + crlf("\t \t <Macroline index=\"0 \">\n"
                                                          "\t \t \t <text></text>\n"
                                                          "\t \t </Macroline>\n"));
}

void TestMA2Macro::getters()
{
    WorkingFolder folder;
    MA2Macro macro("m.xml", "show");
    // Before their first setter the fields are empty texts.
    QCOMPARE(macro.get_macronumber(), std::string());
    QCOMPARE(macro.get_linenumber(), std::string());
    QCOMPARE(macro.get_macroline(), std::string());
    QCOMPARE(macro.get_filename(), std::string("m.xml"));
    QCOMPARE(macro.get_showfile(), std::string("show"));
    // The getters return text whatever kind was passed in, so the integers 5 and 3 come back as
    // "5" and "3".
    macro.macro_start(5);
    macro.macro_line(3, "abc");
    QCOMPARE(macro.get_macronumber(), std::string("5"));
    QCOMPARE(macro.get_linenumber(), std::string("3"));
    QCOMPARE(macro.get_macroline(), std::string("abc"));
}

void TestMA2Macro::set_showfile_leaves_the_file_alone()
{
    WorkingFolder folder;
    MA2Macro macro("m.xml", "first");
    macro.set_showfile("second");
    macro.close_file();
    QCOMPARE(macro.get_showfile(), std::string("second"));
    // The header keeps "first" because it was written on construction; the setter changes only
    // what get_showfile returns.
    QCOMPARE(read_bytes(folder.file("m.xml")), header("first") + "</MA>");
}

void TestMA2Macro::set_filename_redirects_without_header()
{
    WorkingFolder folder;
    MA2Macro macro("a.xml");
    // From here on output goes to b.xml. The first file keeps the header it already has, and the
    // new one starts directly with the macro line, so a caller who switches files gets no header
    // there.
    macro.set_filename("b.xml");
    macro.macro_line(2, "Go");
    QCOMPARE(macro.get_filename(), std::string("b.xml"));
    QCOMPARE(read_bytes(folder.file("a.xml")), header());
    QCOMPARE(read_bytes(folder.file("b.xml")), crlf("\t \t <Macroline index=\"2 \">\n"
                                                    "\t \t \t <text>Go</text>\n"
                                                    "\t \t </Macroline>\n"));
}

void TestMA2Macro::calls_are_never_refused()
{
    WorkingFolder folder;
    MA2Macro macro("m.xml");
    macro.macro_start(1, "Rock & Roll");
    macro.macro_end();
    // A second end is written again instead of being ignored.
    macro.macro_end();
    macro.close_file();
    // Closing does not stop the writer either: this line lands directly behind the closing MA tag,
    // on the same text line, because close_file writes no line break.
    macro.macro_line(7, "x");
    QCOMPARE(read_bytes(folder.file("m.xml")), header()
                                                   + crlf("\t<Macro index=\"1\" name=\"Rock & Roll\">\n"
                                                          "\t</Macro>\n"
                                                          "\t</Macro>\n"
                                                          "</MA>\t \t <Macroline index=\"7 \">\n"
                                                          "\t \t \t <text>x</text>\n"
                                                          "\t \t </Macroline>\n"));
}

void TestMA2Macro::offset_macro_is_well_formed()
{
    WorkingFolder folder;
    MA2Macro macro("Brantel.xml", "created with brantel 2.4");
    macro.macro_start(1, "AUTO SET OFFSETS - BRANTEL 2.4");
    // Line numbers are passed as text and go from "1" to "3"; the check looks at the markup, not
    // at gaps in the numbering.
    macro.macro_line("1", "Assign Fixture 102 /tiltoffset=-1.5");
    macro.macro_line("3", "Assign Fixture 101 /panoffset=5e-05");
    macro.macro_end();
    macro.close_file();
    QCOMPARE(test_support::xml_error(read_bytes(folder.file("Brantel.xml"))), QString());
}

QTEST_APPLESS_MAIN(TestMA2Macro)
#include "tst_ma2_macro.moc"
