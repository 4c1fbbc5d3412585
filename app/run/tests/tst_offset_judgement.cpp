// The judgement as values: pairs of presets in, each fixture's offsets and
// the kinds of what was found out, with no file, report or macro between.
// The report's wording of the same cases is the offset run's test.
#include "run/offset_judgement.h"

#include <QtTest>

#include <optional>

namespace {

// One fixture's PAN and TILT in one export; none for an attribute it lacks.
struct Aim {
    std::optional<double> pan;
    std::optional<double> tilt;
};
using Preset = QVector<Aim>; // fixtures 1, 2, ... in order

// What the judgement should give one fixture.
struct Judged {
    double pan_offset = 0;
    double tilt_offset = 0;
    QVector<Finding::Kind> kinds;
};

using Kind = Finding::Kind;

FixtureAddress fixture(int id)
{
    return *FixtureAddress::parse(FixtureAddress::Kind::Fixture, QString::number(id));
}

// A table of the attribute's values, its fixtures in the preset's order.
PositionTable table(const Preset& preset, bool pan)
{
    QVector<FixtureAddress> fixtures;
    QVector<double> values;
    for (int i = 0; i < preset.size(); ++i) {
        const std::optional<double>& value = pan ? preset.at(i).pan : preset.at(i).tilt;
        if (value) {
            fixtures << fixture(i + 1);
            values << *value;
        }
    }
    return PositionTable(fixtures, values);
}

PresetPair pair(const Preset& reference, const Preset& corrected)
{
    return {table(reference, true), table(corrected, true), table(reference, false), table(corrected, false)};
}

} // namespace

Q_DECLARE_METATYPE(QVector<PresetPair>)

class TestOffsetJudgement : public QObject {
    Q_OBJECT

private slots:
    void judged_data();
    void judged();
};

void TestOffsetJudgement::judged_data()
{
    QTest::addColumn<QVector<PresetPair>>("pairs");
    QTest::addColumn<QVector<Judged>>("fixtures"); // in the judgement's order: those with PAN first
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<bool>("mispaired");

    const auto one = [](const Preset& reference, const Preset& corrected) {
        return QVector<PresetPair>{pair(reference, corrected)};
    };
    QTest::newRow("a focus correction") << one({{10, 20}}, {{12.5, 19}}) << QVector<Judged>{{2.5, -1, {}}} << false
                                        << false;
    QTest::newRow("rounded to 10 places: a difference of 4e-13 is none")
        << one({{7.25, 45.0000000000004}}, {{-12.5, 45}}) << QVector<Judged>{{-19.75, 0, {}}} << false << false;
    // The flip is found beside its pan and tilt moves; a refused run's
    // report names the flip alone.
    QTest::newRow("a flip: pan +180, tilt mirrored")
        << one({{12.964128, 46.847065}}, {{192.964128, -46.847065}})
        << QVector<Judged>{{180, -93.69413, {Kind::Flip, Kind::HalfTurn, Kind::LargeTilt}}} << true << false;
    QTest::newRow("half a turn with the tilts alike is no flip")
        << one({{-90, 45}}, {{90, 45}}) << QVector<Judged>{{180, 0, {Kind::HalfTurn}}} << false << false;
    QTest::newRow("whole turns taken off, the short way round")
        << one({{0, {}}, {1, {}}, {0, {}}}, {{359.4, {}}, {-720.25, {}}, {540, {}}})
        << QVector<Judged>{{-0.6, 0, {Kind::WholeTurns}},
                           {-1.25, 0, {Kind::WholeTurns}},
                           {-180, 0, {Kind::WholeTurns, Kind::HalfTurn}}}
        << false << false;
    QTest::newRow("beyond a focus correction")
        << one({{10, 5}, {0, 10}}, {{50, 5.5}, {0.5, 45}})
        << QVector<Judged>{{40, 0.5, {Kind::LargePan}}, {0.5, 35, {Kind::LargeTilt}}} << false << false;
    QTest::newRow("a TILT-only fixture comes after those with PAN")
        << one({{{}, 10}, {1, 1}}, {{{}, 11}, {2, 1}}) << QVector<Judged>{{1, 0, {}}, {0, 1, {}}} << false << false;
    QTest::newRow("two presets: one offset fits both, the spread named")
        << QVector<PresetPair>{pair({{0, 90}}, {{1, 90}}), pair({{0, 89}}, {{3, 90}})}
        << QVector<Judged>{{2, 0.5, {Kind::Unfit}}} << false << false;
    QTest::newRow("two presets paired the wrong way round")
        << QVector<PresetPair>{pair({{10, 40}, {20, 40}, {30, 40}}, {{-49, 40}, {61, 40}, {101, 40}}),
                               pair({{-50, 40}, {60, 40}, {100, 40}}, {{11, 40}, {21, 40}, {31, 40}})}
        << QVector<Judged>{} << false << true;
}

void TestOffsetJudgement::judged()
{
    QFETCH(QVector<PresetPair>, pairs);
    QFETCH(QVector<Judged>, fixtures);
    QFETCH(bool, flipped);
    QFETCH(bool, mispaired);

    const OffsetJudgement judgement = judge_offsets(pairs);

    QCOMPARE(judgement.flipped, flipped);
    QCOMPARE(judgement.mispaired(), mispaired);
    QCOMPARE(judgement.presets, int(pairs.size()));
    if (mispaired)
        return; // the refusal is the finding: its fixtures' offsets mean nothing
    QCOMPARE(judgement.fixtures.size(), fixtures.size());
    for (qsizetype i = 0; i < fixtures.size(); ++i) {
        const FixtureRecord& got = judgement.fixtures.at(i);
        const Judged& wanted = fixtures.at(i);
        const QByteArray where = got.fixture.console_name().toUtf8();
        // Exactly: rounded to 10 places, an offset is the double nearest its
        // decimal digits.
        QVERIFY2(got.pan_offset == wanted.pan_offset, where + " pan " + QByteArray::number(got.pan_offset, 'g', 17));
        QVERIFY2(got.tilt_offset == wanted.tilt_offset,
                 where + " tilt " + QByteArray::number(got.tilt_offset, 'g', 17));
        QVector<Kind> kinds;
        for (const Finding& found : got.findings)
            kinds << found.kind;
        QCOMPARE(kinds, wanted.kinds);
    }
    // What the macro sets is what each fixture's record says.
    for (int i = 0; i < judgement.pan_off.size(); ++i)
        QCOMPARE(judgement.pan_off.value_at(i), judgement.fixtures.at(i).pan_offset);
    for (int i = 0; i < judgement.tilt_off.size(); ++i)
        QCOMPARE(judgement.tilt_off.value_at(i), judgement.fixtures.at(judgement.by_tilt.at(i)).tilt_offset);
}

QTEST_GUILESS_MAIN(TestOffsetJudgement)
#include "tst_offset_judgement.moc"
