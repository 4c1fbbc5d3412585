/*
 * Compares the XML that MA2Layout writes with expected bytes: fixture declarations, layout data,
 * placed fixtures and control objects. The expected text comes largely from shared blocks kept
 * with plain line feeds, adapted by replace() and turned into CR LF by crlf() for the comparison.
 * Most tests cut the header off by its length, so its content is compared only in the test of the
 * complete file. As the writer resolves its file name in the working directory, the WorkingFolder
 * is created first.
 */
#include "console_xml/ma2_layout.h"
#include "test_support.h"

#include <QtTest>

using console_xml::ControlObjectDisplay;
using console_xml::LayoutFixtureObject;
using console_xml::MA2Layout;
using test_support::crlf;
using test_support::header;
using test_support::read_bytes;
using test_support::WorkingFolder;

using test_support::Given;
Q_DECLARE_METATYPE(Given)

namespace {

// Expected block for a placed fixture with every field at its default, ending in a blank line.
// Tests derive variants by replacing exact pieces of this text, so an attribute changed here also
// has to be changed in their search strings, or replace() finds nothing and leaves the default in
// place.
const QByteArray default_fixture_object =
    "\t\t\t\t<LayoutSubFix center_x=\"1\" center_y=\"1\" size_h=\"1\" size_w=\"1\" "
    "background_color=\"00000000\" icon=\"None\" show_id=\"1\" show_type=\"1\" "
    "function_type=\"Spot\" select_group=\"1\">\n"
    "\t\t\t\t\t<image />\n"
    "\t\t\t\t\t<Subfixture fix_id=\"1\" />\n"
    "\t\t\t\t</LayoutSubFix>\n\n";

// The centre is fixed at 2 and 3, so callers have to pass these two positions to layout_objects().
// The address lines go between the CObject tags as they come, and may be empty.
QByteArray control_object_block(const QByteArray& name, const QByteArray& numbers)
{
    return "\t\t\t\t<LayoutCObject font_size=\"Small\" center_x=\"2\" center_y=\"3\" size_h=\"1\" size_w=\"1\" "
           "background_color=\"3c3c3c\" border_color=\"5a5a5a\" icon=\"None\" text=\"\" show_id=\"1\" "
           "show_name=\"1\" show_type=\"1\" function_type=\"Pool icon\" select_group=\"1\">\n"
           "\t\t\t\t\t<image />\n"
           "\t\t\t\t\t<CObject name=\""
           + name + "\">\n" + numbers
           + "\t\t\t\t\t</CObject>\n"
             "\t\t\t\t</LayoutCObject>\n\n";
}

// An empty entry still gives a No line, while an empty list gives no text at all.
QByteArray numbers(const QList<QByteArray>& address)
{
    QByteArray lines;
    for (const QByteArray& number : address)
        lines += "\t\t\t\t\t\t<No>" + number + "</No>\n";
    return lines;
}

} // namespace

// QtTest pairs a test slot with its _data slot by name alone: the rows are filled first, then the
// test runs once for each row. Renaming one of the two means renaming the other.
class TestMA2Layout : public QObject {
    Q_OBJECT

private slots:
    void complete_file_with_defaults();
    void instance_test_is_on_the_text_data();
    void instance_test_is_on_the_text();
    void layout_number_kinds_data();
    void layout_number_kinds();
    void fixture_object_by_named_fields();
    void object_address_data();
    void object_address();
    void control_object_display_by_named_fields();
    void empty_containers_and_repeated_close();
    void full_layout_is_well_formed();
    void channel_forms_data();
    void channel_forms();
};

// The order of calls gives the nesting: declarations go in Subfixtures and are closed before
// layout_data(), placed fixtures go in SubFixtures inside LayoutData, and layout_close() ends both
// LayoutData and Group. The default gauge text is expected with its ampersand escaped.
void TestMA2Layout::complete_file_with_defaults()
{
    WorkingFolder folder;
    MA2Layout layout;
    layout.layout_start();
    layout.layout_fix_declaration_start();
    layout.layout_fixture_declaration_line();
    layout.layout_fixtures_declaration_close();
    layout.layout_data();
    layout.layout_fixture_obj_start();
    layout.layout_fixture_obj_line();
    layout.layout_fixture_obj_close();
    layout.layout_close();
    layout.close_file();
    QCOMPARE(read_bytes(folder.file("default_layout_name.xml")),
             header()
                 + crlf("\t<Group index=\"1\" name=\"default_layout_name\">\n"
                        "\t\t<Subfixtures>\n"
                        "\t\t\t<Subfixture fix_id=\"1\"/>\n"
                        "\t\t</Subfixtures>\n"
                        "\t\t<LayoutData index=\"1\" marker_visible=\"true\" background_color=\"000000\" "
                        "visible_grid_h=\"1\" visible_grid_w=\"1\" snap_grid_h=\"0.5\" snap_grid_w=\"0.5\" "
                        "default_gauge=\"Filled &amp; Symbol\" subfixture_view_mode=\"DMX Layer\">\n"
                        "\t\t\t<SubFixtures>\n"
                        + default_fixture_object
                        + "\t\t\t</SubFixtures>\n"
                          "\t\t</LayoutData>\n"
                          "\t</Group>\n")
                 + "</MA>");
}

// Instances that differ from the single character 0 by a blank, a second zero or being empty keep
// their sub_index, so the comparison is of text and not of number.
void TestMA2Layout::instance_test_is_on_the_text_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QByteArray>("attribute");
    QTest::newRow("0") << "0" << QByteArray();
    QTest::newRow("00") << "00" << QByteArray(" sub_index=\"00\"");
    QTest::newRow("blank 0") << " 0" << QByteArray(" sub_index=\" 0\"");
    QTest::newRow("empty") << "" << QByteArray(" sub_index=\"\"");
    QTest::newRow("2") << "2" << QByteArray(" sub_index=\"2\"");
}

void TestMA2Layout::instance_test_is_on_the_text()
{
    QFETCH(QString, instance);
    QFETCH(QByteArray, attribute);
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    layout.layout_fixture_declaration_line("101", instance.toStdString());
    layout.layout_fixture_obj_line("101", "1", "1", instance.toStdString());
    const QByteArray lines = read_bytes(folder.file("l.xml")).mid(header().size());
    // The declaration closes "/>" straight after the quote; the placed fixture has a blank before "/>".
    QVERIFY(lines.startsWith(crlf("\t\t\t<Subfixture fix_id=\"101\"" + attribute + "/>\n")));
    // This line lies inside the LayoutSubFix block, behind the declaration, so it is searched for
    // and not expected at the start.
    QVERIFY(lines.contains(crlf("\t\t\t\t\t<Subfixture fix_id=\"101\"" + attribute + " />\n")));
}

// The number keeps the form it was given in: text 05 keeps its zero and real 5.0 its decimal,
// where a conversion to integer would make all three rows 5.
void TestMA2Layout::layout_number_kinds_data()
{
    QTest::addColumn<Given>("number");
    QTest::addColumn<QByteArray>("index");
    QTest::newRow("integer 5") << Given{5} << QByteArray("5");
    QTest::newRow("text 05") << Given{"05"} << QByteArray("05");
    QTest::newRow("real 5.0") << Given{5.0} << QByteArray("5.0");
}

void TestMA2Layout::layout_number_kinds()
{
    QFETCH(Given, number);
    QFETCH(QByteArray, index);
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    layout.layout_start(number.value, "Truss");
    // Called without an index, layout_data() writes 1 whatever number the group has: in the first
    // row the group has index 5 and the LayoutData index 1.
    layout.layout_data();
    const QByteArray lines = read_bytes(folder.file("l.xml")).mid(header().size());
    QVERIFY(lines.startsWith(crlf("\t<Group index=\"" + index + "\" name=\"Truss\">\n\t\t<LayoutData index=\"1\" ")));
}

void TestMA2Layout::fixture_object_by_named_fields()
{
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    LayoutFixtureObject object;
    object.fixid = "A&B";
    object.icon = "Wash";
    layout.layout_fixture_obj_line(object);
    // replace() edits in place, so it works on a copy of the shared constant. The rest of the
    // block shows that fields not set keep their defaults.
    QCOMPARE(read_bytes(folder.file("l.xml")).mid(header().size()),
             crlf(QByteArray(default_fixture_object)
                      .replace("icon=\"None\"", "icon=\"Wash\"")
                      .replace("fix_id=\"1\"", "fix_id=\"A&B\"")));
}

// Each known type stands for fixed leading numbers, after which the object's own number follows as
// text: macro with 007 gives 13, 1, 007, zeros kept. A type that does not match exactly, case
// included, gives no address lines, but the object itself is still written.
void TestMA2Layout::object_address_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArrayList>("address");
    QTest::newRow("timecode_slot") << "timecode_slot"
                                   << "7" << QByteArrayList{"3", "6", "7"};
    QTest::newRow("image") << "image"
                           << "7" << QByteArrayList{"8", "7"};
    QTest::newRow("macro") << "macro"
                           << "007" << QByteArrayList{"13", "1", "007"};
    QTest::newRow("plugin") << "plugin"
                            << "7" << QByteArrayList{"15", "7"};
    // The number of a preset is split at its first dot only: 2.5 gives 2 and 5 after the leading
    // 17 and 1, and 4.12.3 gives 4 and 12.3.
    QTest::newRow("preset type.number") << "preset"
                                        << "2.5" << QByteArrayList{"17", "1", "2", "5"};
    QTest::newRow("preset keeps a further dot") << "preset"
                                                << "4.12.3" << QByteArrayList{"17", "1", "4", "12.3"};
    // Without a dot the second part is empty but its No line is still written, so the address
    // keeps four entries.
    QTest::newRow("preset without dot") << "preset"
                                        << "5" << QByteArrayList{"17", "1", "5", ""};
    QTest::newRow("world") << "world"
                           << "7" << QByteArrayList{"18", "7"};
    QTest::newRow("filter") << "filter"
                            << "7" << QByteArrayList{"19", "7"};
    QTest::newRow("group") << "group"
                           << "7" << QByteArrayList{"22", "1", "7"};
    QTest::newRow("form") << "form"
                          << "7" << QByteArrayList{"23", "7"};
    QTest::newRow("fx") << "fx"
                        << "7" << QByteArrayList{"24", "1", "7"};
    QTest::newRow("seq") << "seq"
                         << "7" << QByteArrayList{"25", "1", "7"};
    // Shares the leading 25 with seq; the 1 in between is what tells 25, 1, 7 from 25, 7.
    QTest::newRow("timer") << "timer"
                           << "7" << QByteArrayList{"25", "7"};
    QTest::newRow("ex_page") << "ex_page"
                             << "7" << QByteArrayList{"30", "1", "7"};
    QTest::newRow("ch_page") << "ch_page"
                             << "7" << QByteArrayList{"31", "7"};
    QTest::newRow("timecode") << "timecode"
                              << "7" << QByteArrayList{"35", "7"};
    QTest::newRow("view") << "view"
                          << "7" << QByteArrayList{"39", "1", "6", "7"};
    QTest::newRow("wrong case") << "Macro"
                                << "7" << QByteArrayList{};
    QTest::newRow("longer word") << "sequence"
                                 << "7" << QByteArrayList{};
    QTest::newRow("empty type") << ""
                                << "7" << QByteArrayList{};
}

void TestMA2Layout::object_address()
{
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QByteArrayList, address);
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    layout.layout_objects("Obj", type.toStdString(), number.toStdString(), "2", "3");
    QCOMPARE(read_bytes(folder.file("l.xml")).mid(header().size()),
             crlf(control_object_block("Obj", numbers(address))));
}

// The second call passes no display and has to come out with the defaults, which shows that the
// text and border of the first call are not carried over.
void TestMA2Layout::control_object_display_by_named_fields()
{
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    ControlObjectDisplay display;
    display.txt = "Go";
    display.border = "ff0000";
    layout.layout_objects("Obj", "macro", "1", "2", "3", display);
    layout.layout_objects("Obj", "timer", "4", "2", "3");
    QCOMPARE(read_bytes(folder.file("l.xml")).mid(header().size()),
             crlf(control_object_block("Obj", numbers({"13", "1", "1"}))
                      .replace("text=\"\"", "text=\"Go\"")
                      .replace("border_color=\"5a5a5a\"", "border_color=\"ff0000\"")
                  + control_object_block("Obj", numbers({"25", "4"}))));
}

// Each start and close writes its own lines without regard to what is open: layout_close() gives
// its two closing tags although no layout_data() came before, and a second call gives them again.
// Only the bytes count here, as such output is not well-formed.
void TestMA2Layout::empty_containers_and_repeated_close()
{
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    layout.layout_fix_declaration_start();
    layout.layout_fixtures_declaration_close();
    layout.layout_fixture_obj_start();
    layout.layout_fixture_obj_close();
    layout.layout_objects_start();
    layout.layout_objects_close();
    layout.layout_close();
    layout.layout_close();
    QCOMPARE(read_bytes(folder.file("l.xml")).mid(header().size()), crlf("\t\t<Subfixtures>\n"
                                                                         "\t\t</Subfixtures>\n"
                                                                         "\t\t\t<SubFixtures>\n"
                                                                         "\t\t\t</SubFixtures>\n"
                                                                         "\t\t\t<CObjects>\n"
                                                                         "\t\t\t</CObjects>\n"
                                                                         "\t\t</LayoutData>\n"
                                                                         "\t</Group>\n"
                                                                         "\t\t</LayoutData>\n"
                                                                         "\t</Group>\n"));
}

// Goes through the containers in the order a whole file needs, with and without a sub index. Only
// the parser's verdict is checked: an empty text means it read to the end without an error.
void TestMA2Layout::full_layout_is_well_formed()
{
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    layout.layout_start(3, "Rig");
    layout.layout_fix_declaration_start();
    layout.layout_fixture_declaration_line("101");
    layout.layout_fixture_declaration_line("102", "2");
    layout.layout_fixtures_declaration_close();
    layout.layout_data("3");
    layout.layout_fixture_obj_start();
    layout.layout_fixture_obj_line("101", "0", "0");
    layout.layout_fixture_obj_line("102", "2", "0", "2");
    layout.layout_fixture_obj_close();
    layout.layout_objects_start();
    layout.layout_objects("Go", "macro", "1", "0", "4");
    layout.layout_objects("Pos", "preset", "2.5", "2", "4");
    layout.layout_objects("Main", "view", "1", "4", "4");
    layout.layout_objects_close();
    layout.layout_close();
    layout.close_file();
    QCOMPARE(test_support::xml_error(read_bytes(folder.file("l.xml"))), QString());
}

void TestMA2Layout::channel_forms_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QByteArray>("attribute");
    QTest::newRow("channel") << "0" << QByteArray();
    QTest::newRow("head") << "2" << QByteArray(" sub_index=\"2\"");
    QTest::newRow("00") << "00" << QByteArray(" sub_index=\"00\"");
}

// A channel-only fixture is declared and placed by cha_id, in the same
// forms as a fixture by fix_id.
void TestMA2Layout::channel_forms()
{
    QFETCH(QString, instance);
    QFETCH(QByteArray, attribute);
    WorkingFolder folder;
    MA2Layout layout("l.xml");
    layout.layout_channel_declaration_line("31", instance.toStdString());
    LayoutFixtureObject object;
    // The fixid field carries the channel number here; the method called decides the attribute,
    // cha_id for layout_channel_obj_line() and fix_id for layout_fixture_obj_line().
    object.fixid = "31";
    object.instance = instance.toStdString();
    layout.layout_channel_obj_line(object);
    // The search text includes the blank before the closing slash, which the placed line keeps
    // while the declaration has none. The replacement affects the placed block alone, not the
    // declaration joined in front of it.
    QCOMPARE(read_bytes(folder.file("l.xml")).mid(header().size()),
             crlf("\t\t\t<Subfixture cha_id=\"31\"" + attribute + "/>\n"
                  + QByteArray(default_fixture_object)
                        .replace("<Subfixture fix_id=\"1\" />", "<Subfixture cha_id=\"31\"" + attribute + " />")));
}

QTEST_APPLESS_MAIN(TestMA2Layout)
#include "tst_ma2_layout.moc"
