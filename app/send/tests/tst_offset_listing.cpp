// The console's listing of a fixture read as a table: the offset columns
// found by their names in any layout, values taken under them, and nothing
// but a plain number taken as an offset.
#include "send/offset_listing.h"

#include <QtTest>

// Qt Test runs each slot once per row of the slot with the same name ending in _data. One pair
// covers reading a listing, the other the command that asks for it.
class TestOffsetListing : public QObject {
    Q_OBJECT

private slots:
    void listings_read_data();
    void listings_read();
    void commands_data();
    void commands();
};

// Each row streams its values in the order of the addColumn calls and with their exact types,
// which is why an empty offset is written 0.0 and not 0. Pan comes before tilt, whatever order the
// listing has.
void TestOffsetListing::listings_read_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<QString>("words"); // the console's, where it gave no offsets
    // False only where a header was read that lacks the column; rows with no header at all expect
    // true.
    QTest::addColumn<bool>("tilt_column");
    // The outcomes travel through the table as int, a type Qt's test data handles without
    // registering the enum.
    const int read = int(ListedOffsets::Outcome::Read);
    const int not_read = int(ListedOffsets::Outcome::NotRead);
    const int no_columns = int(ListedOffsets::Outcome::NoColumns);
    const int nothing = int(ListedOffsets::Outcome::NothingListed);
    // The first header name is blank, so values must be matched by position and not by count.
    // PanOffset is the third name but -12.50 the fourth cell; both start at character 32, as
    // TiltOffset and 3.00 both start at 43.
    QTest::newRow("names without blanks, an empty first name")
        << QStringList{"            FixID  Name         PanOffset  TiltOffset  Swap",
                       "SubFixture  101    Spot 1 left  -12.50     3.00        Off"}
        << read << -12.5 << 3.0 << QString() << true;
    // Tilt stands first here, so +0.25 is the tilt and .5 the pan. A leading plus and a missing
    // leading zero still make a plain number.
    QTest::newRow("names with blanks and dots, another order")
        << QStringList{"Type        Tilt Offset  Pan. Offset  Fixture Type",
                       "SubFixture  +0.25        .5           LED"}
        << read << 0.5 << 0.25 << QString() << true;
    // With no column after it, the last cell runs to the end of the line; the names match in any
    // case.
    QTest::newRow("offsets as the last columns")
        << QStringList{"Type        TILTOFFSET  panoffset", "SubFixture  1.00        -2"} << read << -2.0 << 1.0
        << QString() << true;
    QTest::newRow("no such fixture") << QStringList{"WARNING, NO OBJECTS FOUND FOR LIST"} << not_read << 0.0 << 0.0
                                     << "WARNING, NO OBJECTS FOUND FOR LIST" << true;
    // The words kept are the numbered error, not the line before it that repeats the command.
    QTest::newRow("an error, numbered") << QStringList{"Error : List Fixture 9.1", "Error #14: OBJECT DOES NOT EXIST"}
                                        << not_read << 0.0 << 0.0 << "Error #14: OBJECT DOES NOT EXIST" << true;
    QTest::newRow("nothing") << QStringList{} << nothing << 0.0 << 0.0 << QString() << true;
    // The cell begins with a 1, but the whole cell has to be a number, so no part of it is taken
    // and the full row becomes the words.
    QTest::newRow("a command in place of a number")
        << QStringList{"Type        PanOffset          TiltOffset", "SubFixture  1; Delete Show 1   0.00"} << not_read
        << 0.0 << 0.0 << "SubFixture  1; Delete Show 1   0.00" << true;
    // A usual conversion to double would read 1e3 as 1000; here only digits, a sign and a dot
    // count.
    QTest::newRow("an exponent") << QStringList{"Type        PanOffset  TiltOffset", "SubFixture  1e3        0.00"}
                                 << not_read << 0.0 << 0.0 << "SubFixture  1e3        0.00" << true;
    const QString beyond(400, '9');
    QTest::newRow("a number beyond any double")
        << QStringList{"Type        PanOffset" + QString(392, ' ') + "  TiltOffset", "SubFixture  " + beyond + "  0.00"}
        << not_read << 0.0 << 0.0 << "SubFixture  " + beyond + "  0.00" << true;
    QTest::newRow("two dots") << QStringList{"Type        PanOffset  TiltOffset", "SubFixture  1.2.3      0.00"}
                              << not_read << 0.0 << 0.0 << "SubFixture  1.2.3      0.00" << true;
    // Pan could be read as 1.00, yet both offsets stay 0: a row gives both or neither.
    QTest::newRow("a row shorter than its header")
        << QStringList{"Type        PanOffset  TiltOffset", "SubFixture  1.00"} << not_read << 0.0 << 0.0
        << "SubFixture  1.00" << true;
    // The words stay empty, as the missing column is told by its flag, from which why_not_read
    // names it.
    QTest::newRow("no tilt offset column") << QStringList{"Type        PanOffset  Swap", "SubFixture  1.00       Off"}
                                           << no_columns << 0.0 << 0.0 << QString() << false;
    // Columns part at two blanks or more, so "Tilt Offset Swap" is one name and matches neither
    // offset.
    QTest::newRow("a single blank is no column break")
        << QStringList{"Type        Pan Offset  Tilt Offset Swap", "SubFixture  1.00        2.00        Off"}
        << no_columns << 0.0 << 0.0 << QString() << false;
}

void TestOffsetListing::listings_read()
{
    QFETCH(QStringList, answer);
    QFETCH(int, outcome);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(QString, words);
    QFETCH(bool, tilt_column);
    const ListedOffsets listed = read_listed_offsets(answer);
    // Compared first because QCOMPARE leaves the test at the first mismatch, so a wrong outcome is
    // reported before the values that follow from it.
    QCOMPARE(int(listed.outcome), outcome);
    QCOMPARE(listed.pan, pan);
    QCOMPARE(listed.tilt, tilt);
    // Why not read, in the console's own words where it has some.
    QCOMPARE(listed.console_words, words);
    QCOMPARE(listed.tilt_column, tilt_column);
    // Holds for every row, since no listing in the table lacks the pan column; a row that did
    // would need a column of its own for this flag.
    QVERIFY(listed.pan_column);
}

void TestOffsetListing::commands_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("command");
    // A number without a head gets .1 added, so 101 is listed as 101.1, while 111.2 below keeps
    // its head. The keyword goes into the command unchanged.
    QTest::newRow("a fixture's main head") << "Fixture"
                                           << "101"
                                           << "List Fixture 101.1";
    QTest::newRow("a head") << "Fixture"
                            << "111.2"
                            << "List Fixture 111.2";
    QTest::newRow("a channel-only fixture") << "Channel"
                                            << "31"
                                            << "List Channel 31.1";
}

void TestOffsetListing::commands()
{
    QFETCH(QString, keyword);
    QFETCH(QString, number);
    QFETCH(QString, command);
    QCOMPARE(offset_listing_command(keyword, number), command);
}

// No application object is created, as both functions under test only turn text into values or
// text and need no event loop.
QTEST_APPLESS_MAIN(TestOffsetListing)
#include "tst_offset_listing.moc"
