/*
 * Compares, byte for byte, the files that MA2Group writes with the expected XML for groups of
 * fixtures and channel-only fixtures. In each test the WorkingFolder has to exist before the
 * writer, as the writer's file name is resolved against the working directory. The bytes are then
 * read back by the same name, in several tests without close_file(), so what a call writes is
 * expected on disk while the writer is still alive. The table-driven tests cover ids and sub
 * indexes given as integer, real or text.
 */
#include "console_xml/ma2_group.h"
#include "test_support.h"

#include <QtTest>

using console_xml::MA2Group;
using test_support::crlf;
using test_support::header;
using test_support::read_bytes;
using test_support::WorkingFolder;

using test_support::Given;
// Makes Given known to Qt's metatype system, through which addColumn and QFETCH store and fetch
// the column values.
Q_DECLARE_METATYPE(Given)

class TestMA2Group : public QObject {
    Q_OBJECT

private slots:
    void complete_file_with_defaults();
    void sub_index_depends_on_the_text_data();
    void sub_index_depends_on_the_text();
    void empty_group_and_unordered_calls();
    void group_is_well_formed();
    void channel_form_data();
    void channel_form();
};

void TestMA2Group::complete_file_with_defaults()
{
    WorkingFolder folder;
    MA2Group group;
    group.group_start();
    group.group_obj_line();
    group.group_end();
    group.close_file();
    // header() already ends its lines in CR LF and must stay outside crlf(), which would turn them
    // into CR CR LF. The closing tag stands apart because no line ending follows it.
    QCOMPARE(read_bytes(folder.file("default_group_name.xml")),
             header()
                 + crlf("\t<Group index=\"1\" name=\"default_group_name\">\n"
                        "\t\t<Subfixtures>\n"
                        "\t\t\t<Subfixture fix_id=\"1\" />\n"
                        "\t\t</Subfixtures>\n"
                        "\t</Group>\n")
                 + "</MA>");
}

// Among these rows only the exact text 0 drops sub_index: integer 0 and text 0 both come to it,
// while real 0.0 is written as 0.0 and the texts 00 and empty are kept as given.
void TestMA2Group::sub_index_depends_on_the_text_data()
{
    QTest::addColumn<Given>("fixid");
    QTest::addColumn<Given>("subfix");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("integer 2") << Given{101} << Given{2}
                               << QByteArray("\t\t\t<Subfixture fix_id=\"101\" sub_index=\"2\" />\n");
    QTest::newRow("integer 0") << Given{101} << Given{0} << QByteArray("\t\t\t<Subfixture fix_id=\"101\" />\n");
    QTest::newRow("text 0") << Given{"101"} << Given{"0"} << QByteArray("\t\t\t<Subfixture fix_id=\"101\" />\n");
    QTest::newRow("real 0.0") << Given{101} << Given{0.0}
                              << QByteArray("\t\t\t<Subfixture fix_id=\"101\" sub_index=\"0.0\" />\n");
    QTest::newRow("text 00") << Given{101} << Given{"00"}
                             << QByteArray("\t\t\t<Subfixture fix_id=\"101\" sub_index=\"00\" />\n");
    QTest::newRow("empty text") << Given{101} << Given{""}
                                << QByteArray("\t\t\t<Subfixture fix_id=\"101\" sub_index=\"\" />\n");
    QTest::newRow("real fixture id") << Given{7.5} << Given{1}
                                     << QByteArray("\t\t\t<Subfixture fix_id=\"7.5\" sub_index=\"1\" />\n");
}

void TestMA2Group::sub_index_depends_on_the_text()
{
    QFETCH(Given, fixid);
    QFETCH(Given, subfix);
    QFETCH(QByteArray, line);
    WorkingFolder folder;
    MA2Group group("g.xml");
    group.group_obj_line(fixid.value, subfix.value);
    QCOMPARE(read_bytes(folder.file("g.xml")), header() + crlf(line));
}

// Each call is expected to write its own lines whatever came before, so a fixture line ahead of
// group_start() comes out first, with its usual three tabs, and a group without fixtures still
// gets its empty Subfixtures element.
void TestMA2Group::empty_group_and_unordered_calls()
{
    WorkingFolder folder;
    MA2Group group("g.xml");
    group.group_obj_line(3);
    group.group_start(2, "Spots");
    group.group_end();
    QCOMPARE(read_bytes(folder.file("g.xml")), header()
                                                   + crlf("\t\t\t<Subfixture fix_id=\"3\" />\n"
                                                          "\t<Group index=\"2\" name=\"Spots\">\n"
                                                          "\t\t<Subfixtures>\n"
                                                          "\t\t</Subfixtures>\n"
                                                          "\t</Group>\n"));
}

void TestMA2Group::group_is_well_formed()
{
    WorkingFolder folder;
    MA2Group group("g.xml");
    group.group_start(4, "Wash FOH");
    // The remainder mixes both line forms: 101 % 3 is 2 and gives a sub_index, while 102, 105 and
    // 108 give 0 and have none.
    for (int fixture = 101; fixture <= 110; ++fixture)
        group.group_obj_line(fixture, fixture % 3);
    group.group_end();
    group.close_file();
    QCOMPARE(test_support::xml_error(read_bytes(folder.file("g.xml"))), QString());
}

void TestMA2Group::channel_form_data()
{
    QTest::addColumn<Given>("chaid");
    QTest::addColumn<Given>("subfix");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("channel") << Given{31} << Given{0} << QByteArray("\t\t\t<Subfixture cha_id=\"31\" />\n");
    QTest::newRow("text 0") << Given{"31"} << Given{"0"} << QByteArray("\t\t\t<Subfixture cha_id=\"31\" />\n");
    QTest::newRow("head") << Given{"31"} << Given{"2"}
                          << QByteArray("\t\t\t<Subfixture cha_id=\"31\" sub_index=\"2\" />\n");
    QTest::newRow("real 0.0") << Given{31} << Given{0.0}
                              << QByteArray("\t\t\t<Subfixture cha_id=\"31\" sub_index=\"0.0\" />\n");
}

// A channel-only fixture among fixtures: each line names its own kind of id,
// and the fixture lines are as they always were.
void TestMA2Group::channel_form()
{
    QFETCH(Given, chaid);
    QFETCH(Given, subfix);
    QFETCH(QByteArray, line);
    WorkingFolder folder;
    MA2Group group("g.xml");
    // Fixture lines stand on both sides of the channel line, to show that writing a cha_id does
    // not change the line after it.
    group.group_obj_line(101, 2);
    group.group_channel_obj_line(chaid.value, subfix.value);
    group.group_obj_line(102);
    QCOMPARE(read_bytes(folder.file("g.xml")), header()
                                                   + crlf("\t\t\t<Subfixture fix_id=\"101\" sub_index=\"2\" />\n" + line
                                                          + "\t\t\t<Subfixture fix_id=\"102\" />\n"));
}

QTEST_APPLESS_MAIN(TestMA2Group)
#include "tst_ma2_group.moc"
