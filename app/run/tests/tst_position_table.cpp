#include "position_table.h"

#include <QtTest>

namespace {

// "101", "111.2" (a head), "C31" (channel 31), "C31.2", "F1.2" (a fixture
// whose id is "1.2").
FixtureAddress address(QString text)
{
    if (text.startsWith('F'))
        return {FixtureAddress::Kind::Fixture, text.mid(1)};
    const bool channel = text.startsWith('C');
    if (channel)
        text.remove(0, 1);
    return {channel ? FixtureAddress::Kind::Channel : FixtureAddress::Kind::Fixture, text.section('.', 0, 0),
            text.contains('.') ? std::optional<QString>(text.section('.', 1)) : std::nullopt};
}

} // namespace

class TestPositionTable : public QObject {
    Q_OBJECT

private slots:
    void a_fixture_seen_again_keeps_its_place();
    void same_fixtures_means_same_order_data();
    void same_fixtures_means_same_order();
};

void TestPositionTable::a_fixture_seen_again_keeps_its_place()
{
    PositionTable table;
    table.insert(address("101"), 10);
    table.insert(address("101.2"), 7);
    table.insert(address("C101"), 6);
    table.insert(address("102"), 5);
    table.insert(address("101"), 20);
    table.insert(address("C101"), 8);
    QCOMPARE(table.size(), 4);
    QCOMPARE(table.address_at(0), address("101"));
    QCOMPARE(table.value_at(0), 20.0);
    QCOMPARE(table.value_at(1), 7.0);
    QCOMPARE(table.address_at(2), address("C101"));
    QCOMPARE(table.value_at(2), 8.0);
    QCOMPARE(table.value_at(3), 5.0);
}

void TestPositionTable::same_fixtures_means_same_order_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");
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
    QTest::newRow("head 2 of fixture 1 is not fixture 1.2") << QStringList{"1.2"} << QStringList{"F1.2"} << false << 0;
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
    PositionTable a;
    PositionTable b;
    for (const QString& id : first)
        a.insert(address(id), 1);
    for (const QString& id : second)
        b.insert(address(id), 2);
    QCOMPARE(a.same_fixtures(b), same);
    QCOMPARE(a.first_difference(b), first_difference);
}

QTEST_APPLESS_MAIN(TestPositionTable)
#include "tst_position_table.moc"
