/*
 * Checks that a PositionTable keeps fixtures in the order first seen, finds them by address and
 * compares its order with another table's, and that an address can be made only of plain console
 * numbers. Fixtures are written as short texts that a helper turns into addresses, so expected
 * places can be read straight from the lists. A table is built once from two parallel lists,
 * addresses and values, and then only queried. Qt Test runs a slot once for each row added by the
 * slot of the same name ending in _data.
 */
#include "run/position_table.h"

#include <QtTest>

namespace {

// "101", "111.2" (a head), "C31" (channel 31), "C31.2".
FixtureAddress address(QString text)
{
    // "C31.2" loses its C and splits into id "31" and head "2"; the prefix must go first or it
    // would end up in the id.
    const bool channel = text.startsWith('C');
    if (channel)
        text.remove(0, 1);
    const QString id = text.section('.', 0, 0);
    const QString head = text.section('.', 1);
    // A text that parse refuses makes value() throw, so a mistyped address in the test data cannot
    // pass as some default address.
    return FixtureAddress::parse(channel ? FixtureAddress::Kind::Channel : FixtureAddress::Kind::Fixture, id,
                                 text.contains('.') ? std::optional<QStringView>(head) : std::nullopt)
        .value();
}

} // namespace

class TestPositionTable : public QObject {
    Q_OBJECT

private slots:
    void a_fixture_seen_again_keeps_its_place();
    void a_fixture_is_found_at_its_place();
    void same_fixtures_means_same_order_data();
    void same_fixtures_means_same_order();
    void made_only_of_console_numbers_data();
    void made_only_of_console_numbers();
};

void TestPositionTable::a_fixture_seen_again_keeps_its_place()
{
    // The first four entries take places 0 to 3. The repeats of 101 and C101 add no place but
    // overwrite the values there: 10 becomes 20, 6 becomes 8.
    const PositionTable table(
        {address("101"), address("101.2"), address("C101"), address("102"), address("101"), address("C101")},
        {10, 7, 6, 5, 20, 8});
    QCOMPARE(table.size(), 4);
    QCOMPARE(table.address_at(0), address("101"));
    QCOMPARE(table.value_at(0), 20.0);
    QCOMPARE(table.value_at(1), 7.0);
    QCOMPARE(table.address_at(2), address("C101"));
    QCOMPARE(table.value_at(2), 8.0);
    QCOMPARE(table.value_at(3), 5.0);
}

// Places found by address after repeats were dropped before and between
// them, and addresses that only look alike are told apart.
void TestPositionTable::a_fixture_is_found_at_its_place()
{
    // Ten entries with "9", "10" and "C31" repeated leave seven places; "111.2", fifth in the
    // input, moves up to place 3 because a repeat before it was dropped.
    const QStringList seen{"9", "10", "C31", "9", "111.2", "10", "1.2", "111", "C31.2", "C31"};
    QVector<FixtureAddress> addresses;
    for (const QString& id : seen)
        addresses << address(id);
    const PositionTable table(addresses, QVector<double>(addresses.size(), 0));
    const QStringList places{"9", "10", "C31", "111.2", "1.2", "111", "C31.2"};
    QCOMPARE(table.size(), places.size());
    for (int place = 0; place < places.size(); ++place) {
        QCOMPARE(table.address_at(place), address(places.at(place)));
        QCOMPARE(table.place_of(address(places.at(place))), place);
    }
    // Each of these is close to an address in the table: "31" to C31, "C9" to 9, "1" to 1.2, and
    // "0009" to 9, from which it differs as text.
    for (const char* absent : {"31", "C9", "111.3", "1", "0009", "1.3"})
        QCOMPARE(table.place_of(address(absent)), -1);
    QCOMPARE(PositionTable().place_of(address("1")), -1);
}

void TestPositionTable::same_fixtures_means_same_order_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");
    // The first place where the orders differ, or the common size if they don't. When one table
    // only continues the other, it is the shorter size: 1 for {"1"} against {"1", "2"}.
    QTest::addColumn<int>("first_difference");
    QTest::newRow("equal") << QStringList{"1", "2"} << QStringList{"1", "2"} << true << 2;
    QTest::newRow("both empty") << QStringList{} << QStringList{} << true << 0;
    QTest::newRow("another order") << QStringList{"1", "2"} << QStringList{"2", "1"} << false << 0;
    QTest::newRow("one more") << QStringList{"1"} << QStringList{"1", "2"} << false << 1;
    QTest::newRow("compared as text") << QStringList{"101"} << QStringList{"0101"} << false << 0;
    QTest::newRow("a repeat counts at its first place")
        << QStringList{"1", "2", "1"} << QStringList{"1", "2"} << true << 2;
    QTest::newRow("heads are fixtures of their own")
        << QStringList{"111", "111.2", "111.3"} << QStringList{"111", "111.3", "111.2"} << false << 1;
    QTest::newRow("a head is not its main head") << QStringList{"111.2"} << QStringList{"111"} << false << 0;
    QTest::newRow("channel 31 is not fixture 31") << QStringList{"1", "C31"} << QStringList{"1", "31"} << false << 1;
    QTest::newRow("channels and heads alike")
        << QStringList{"C31", "C31.2", "111.2"} << QStringList{"C31", "C31.2", "111.2"} << true << 3;
}

void TestPositionTable::same_fixtures_means_same_order()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, same);
    QFETCH(int, first_difference);
    QVector<FixtureAddress> first_seen;
    for (const QString& id : first)
        first_seen << address(id);
    QVector<FixtureAddress> second_seen;
    for (const QString& id : second)
        second_seen << address(id);
    // The two tables get different values, 1 and 2, so the rows expected to be the same also show
    // that values play no part in the comparison.
    const PositionTable a(first_seen, QVector<double>(first_seen.size(), 1));
    const PositionTable b(second_seen, QVector<double>(second_seen.size(), 2));
    QCOMPARE(a.same_fixtures(b), same);
    QCOMPARE(a.first_difference(b), first_difference);
}

void TestPositionTable::made_only_of_console_numbers_data()
{
    QTest::addColumn<QString>("id");
    // A marker is needed because an empty text is a case of its own: a head that is given but
    // empty must be refused, while no head at all is fine.
    QTest::addColumn<QString>("head"); // "-" for none
    QTest::addColumn<bool>("made");
    QTest::newRow("a fixture") << "101"
                               << "-" << true;
    QTest::newRow("a head") << "111"
                            << "2" << true;
    QTest::newRow("nine digits") << "999999999"
                                 << "-" << true;
    QTest::newRow("ten digits") << "1000000000"
                                << "-" << false;
    QTest::newRow("empty") << ""
                           << "-" << false;
    QTest::newRow("a dot in the id") << "1.2"
                                     << "-" << false;
    QTest::newRow("more command") << "2; Delete Sequence 1"
                                  << "-" << false;
    QTest::newRow("a range") << "1 Thru 100"
                             << "-" << false;
    QTest::newRow("a blank in the head") << "111"
                                         << "2 " << false;
    QTest::newRow("an empty head") << "111"
                                   << "" << false;
    // These count as digits in Unicode, so a check by character class would let them through; only
    // 0 to 9 are accepted.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0662") << "-" << false;
}

// An address is made only of console numbers: whatever code makes a command
// line or a macro line of it, the line is one command.
void TestPositionTable::made_only_of_console_numbers()
{
    QFETCH(QString, id);
    QFETCH(QString, head);
    QFETCH(bool, made);
    const std::optional<FixtureAddress> address = FixtureAddress::parse(
        FixtureAddress::Kind::Fixture, id, head == "-" ? std::nullopt : std::optional<QStringView>(head));
    QCOMPARE(address.has_value(), made);
    // The line above has already ended the test if the result differs from the expectation, so the
    // address is dereferenced only when there is one.
    if (made)
        QCOMPARE(address->number(), head == "-" ? id : id + "." + head);
}

QTEST_APPLESS_MAIN(TestPositionTable)
#include "tst_position_table.moc"
