/*
 * Checks the order a PositionTable keeps its fixtures in and how two tables are compared by it.
 * Each test fills fresh tables through insert, so no state passes from one to the next. The
 * comparison runs once per data row, with the ids of both tables and the expected answer.
 */
#include "position_table.h"

#include <QtTest>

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
    table.insert("101", 10);
    table.insert("102", 5);
    table.insert("101", 20);
    QCOMPARE(table.fixture_ids(), QStringList({"101", "102"}));
    QCOMPARE(table.value_at(0), 20.0);
    QCOMPARE(table.value_at(1), 5.0);
}

void TestPositionTable::same_fixtures_means_same_order_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << QStringList{"1", "2"} << QStringList{"1", "2"} << true;
    QTest::newRow("both empty") << QStringList{} << QStringList{} << true;
    QTest::newRow("another order") << QStringList{"1", "2"} << QStringList{"2", "1"} << false;
    QTest::newRow("one more") << QStringList{"1"} << QStringList{"1", "2"} << false;
    // Read as numbers, 101 and 0101 would be equal; as ids they are two fixtures.
    QTest::newRow("compared as text") << QStringList{"101"} << QStringList{"0101"} << false;
    // The second "1" adds no place, so the first table holds 1, 2 just as the other does.
    QTest::newRow("a repeat counts at its first place") << QStringList{"1", "2", "1"} << QStringList{"1", "2"} << true;
}

void TestPositionTable::same_fixtures_means_same_order()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, same);
    PositionTable a;
    PositionTable b;
    // The tables get different values, 1 here and 2 below, so a true answer can rest on the ids
    // and their order alone.
    for (const QString& id : first)
        a.insert(id, 1);
    for (const QString& id : second)
        b.insert(id, 2);
    QCOMPARE(a.same_fixtures(b), same);
}

QTEST_APPLESS_MAIN(TestPositionTable)
#include "tst_position_table.moc"
