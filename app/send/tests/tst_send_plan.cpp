// The send's plan as a table: the run's lines, what the console listed and
// what earlier sends left open go in; the sums, the Assign and List lines and
// the restore macro's lines come out. No socket, no file.
#include "send/send_plan.h"

#include <QtTest>

namespace {

// "F101.2" is head 2 of fixture 101, "C31" channel 31.
FixtureAddress address(const QString& text)
{
    const auto kind = text.startsWith('C') ? FixtureAddress::Kind::Channel : FixtureAddress::Kind::Fixture;
    const QString number = text.mid(1);
    const QString id = number.section('.', 0, 0);
    const QString head = number.section('.', 1);
    return FixtureAddress::parse(kind, id, number.contains('.') ? std::optional<QStringView>(head) : std::nullopt)
        .value();
}

// "F101 t -1, F101 p 2.5": the run's lines, tilt or pan, in the macro's order.
QVector<MacroLine> run_lines(const QString& written)
{
    QVector<MacroLine> lines;
    for (const QString& item : written.split(',', Qt::SkipEmptyParts)) {
        const QStringList words = item.split(' ', Qt::SkipEmptyParts);
        lines << MacroLine{address(words.at(0)), words.at(1) == "p", words.at(2).toDouble()};
    }
    return lines;
}

// "1.5 -2.25, -": what each fixture's listing gave, pan and tilt; "-" where
// it could not be read.
QVector<ListedOffsets> listings(const QString& written)
{
    QVector<ListedOffsets> listed;
    for (const QString& item : written.split(',', Qt::SkipEmptyParts)) {
        const QStringList words = item.split(' ', Qt::SkipEmptyParts);
        ListedOffsets offsets;
        if (words.at(0) != "-") {
            offsets.outcome = ListedOffsets::Outcome::Read;
            offsets.pan = words.at(0).toDouble();
            offsets.tilt = words.at(1).toDouble();
        }
        listed << offsets;
    }
    return listed;
}

// "F101 p 9": an offset an earlier send set, with what the console had first.
QVector<OpenOffset> open_offsets(const QString& written)
{
    QVector<OpenOffset> open;
    for (const MacroLine& line : run_lines(written))
        open << OpenOffset{{line.fixture, line.pan, 0}, line.offset};
    return open;
}

} // namespace

class TestSendPlan : public QObject {
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
};

void TestSendPlan::plan_data()
{
    QTest::addColumn<int>("mode"); // SendMode
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("assigns");
    QTest::addColumn<QStringList>("checks");
    QTest::addColumn<QStringList>("restore");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("with_offsets");

    QTest::newRow("a console without offsets: the run's own")
        << int(SendMode::Add) << "F101 t -1, F103.2 t 0.25, F101 p 2.5"
        << "0 0, 0 0"
        << ""
        << QStringList{"Assign Fixture 101 /tiltoffset=-1.0", "Assign Fixture 103.2 /tiltoffset=0.25",
                       "Assign Fixture 101 /panoffset=2.5"}
        << QStringList{"List Fixture 101.1", "List Fixture 103.2"}
        << QStringList{"Assign Fixture 101 /tiltoffset=0", "Assign Fixture 103.2 /tiltoffset=0",
                       "Assign Fixture 101 /panoffset=0"}
        << 2 << 0;
    QTest::newRow("offsets on the console: sums, and the way back to them")
        << int(SendMode::Add) << "F101 t -1, F101 p 2.5, C31 p -0.195"
        << "10 -2.5, 0.2 0"
        << ""
        << QStringList{"Assign Fixture 101 /tiltoffset=-3.5", "Assign Fixture 101 /panoffset=12.5",
                       "Assign Channel 31 /panoffset=0.005"}
        << QStringList{"List Fixture 101.1", "List Channel 31.1"}
        << QStringList{"Assign Fixture 101 /tiltoffset=-2.5", "Assign Fixture 101 /panoffset=10.0",
                       "Assign Channel 31 /panoffset=0.2"}
        << 2 << 2;
    QTest::newRow("a sum of 0 is no negative zero")
        << int(SendMode::Add) << "F1 p 0.25"
        << "-0.25 0"
        << "" << QStringList{"Assign Fixture 1 /panoffset=0.0"} << QStringList{"List Fixture 1.1"}
        << QStringList{"Assign Fixture 1 /panoffset=-0.25"} << 1 << 1;
    QTest::newRow("a fixture not read: nothing for it")
        << int(SendMode::Add) << "F101 t -1, F102 p 2, F101 p 2.5"
        << "0 0, -"
        << "" << QStringList{"Assign Fixture 101 /tiltoffset=-1.0", "Assign Fixture 101 /panoffset=2.5"}
        << QStringList{"List Fixture 101.1"}
        << QStringList{"Assign Fixture 101 /tiltoffset=0", "Assign Fixture 101 /panoffset=0"} << 1 << 0;
    QTest::newRow("nothing read: nothing planned") << int(SendMode::Add) << "F1 p 1"
                                                   << "-"
                                                   << "" << QStringList() << QStringList() << QStringList() << 0 << 0;
    // A second send to the console: the sums add to what the first set,
    // and the way back goes to before the first; an offset the first set and
    // this one does not stays in the restore macro.
    QTest::newRow("open from an earlier send: back to the start")
        << int(SendMode::Add) << "F101 p 2.5, F102 p 1"
        << "12.5 0, 1 0"
        << "F101 p 10, F105 t -3"
        << QStringList{"Assign Fixture 101 /panoffset=15.0", "Assign Fixture 102 /panoffset=2.0"}
        << QStringList{"List Fixture 101.1", "List Fixture 102.1"}
        << QStringList{"Assign Fixture 101 /panoffset=10.0", "Assign Fixture 105 /tiltoffset=-3.0",
                       "Assign Fixture 102 /panoffset=1.0"}
        << 2 << 2;
    // Command lines take plain decimals: the console knows no exponent.
    QTest::newRow("a sum as small as 0.00005, in plain decimals")
        << int(SendMode::Add) << "F103 p 0.00005"
        << "0 0"
        << "" << QStringList{"Assign Fixture 103 /panoffset=0.00005"} << QStringList{"List Fixture 103.1"}
        << QStringList{"Assign Fixture 103 /panoffset=0"} << 1 << 0;
    // Unread, the console is taken to have had no offset: the run's own are
    // set, the way back goes to 0 or to what an open send first found, and
    // nothing can be checked.
    QTest::newRow("replace: the run's own, no checks, no restore macro")
        << int(SendMode::Replace) << "F101 t -1, F101 p 0.00005, C31 p 2"
        << ""
        << "C31 p 7"
        << QStringList{"Assign Fixture 101 /tiltoffset=-1.0", "Assign Fixture 101 /panoffset=0.00005",
                       "Assign Channel 31 /panoffset=2.0"}
        << QStringList() << QStringList() << 0 << 0;
    // Take back sets each open offset to its first value, then lists each
    // fixture to check.
    QTest::newRow("take back: to the first values, then checked")
        << int(SendMode::TakeBack) << "F101 p 12.5, F101 t -3.5, C31 p 0.2"
        << ""
        << "F101 p 10, F101 t 0, C31 p 0.00002"
        << QStringList{"Assign Fixture 101 /panoffset=10.0", "Assign Fixture 101 /tiltoffset=0",
                       "Assign Channel 31 /panoffset=0.00002"}
        << QStringList{"List Fixture 101.1", "List Channel 31.1"} << QStringList() << 0 << 0;
}

void TestSendPlan::plan()
{
    QFETCH(int, mode);
    QFETCH(QString, lines);
    QFETCH(QString, listed);
    QFETCH(QString, open);
    QFETCH(QStringList, assigns);
    QFETCH(QStringList, checks);
    QFETCH(QStringList, restore);
    QFETCH(int, read);
    QFETCH(int, with_offsets);
    const SendPlan plan = plan_send(SendMode(mode), run_lines(lines), listings(listed), open_offsets(open));
    QCOMPARE(plan.assigns, assigns);
    QCOMPARE(plan.checks, checks);
    QCOMPARE(plan.restore, restore);
    QCOMPARE(plan.read, read);
    QCOMPARE(plan.with_offsets, with_offsets);
    QCOMPARE(plan.assigned.size(), plan.assigns.size());
    QCOMPARE(plan.checked.size(), plan.checks.size());
}

QTEST_GUILESS_MAIN(TestSendPlan)
#include "tst_send_plan.moc"
