// The whole offset run on a stick in a temporary folder, as values: how the
// run ended, what it read, judged and wrote, and where, with the stick and
// the working directory as the run left them. The report's words of the same
// runs are the end-to-end test's, each sentence the words' test's.
#include "run/offset_macro.h"
#include "run/offset_run.h"
#include "run/platform.h"
#include "run/tests/stick.h"
#include "test_support.h"

#include <QtTest>

#include "console_xml/value_text.h"

#include <memory>

using stick::preset_export;
using stick::preset_export_by_ids;
using stick::Stick;
using stick::Value;
using test_support::os_words;
using test_support::read_bytes;

// Puts a pair of exports on a temporary stick, lets run_offsets work on its show folder and
// compares the RunRecord it returns with what each row expects. Small helpers turn the record's
// tables, listings, stops and mismatches into short strings, so that a row can state a whole
// result in a line and a failed comparison shows what differs. A run can end at the loading, at
// the check of each export, at the comparison of the two, at the judgement or at the writing of
// the macros, and the tests go through these in turn. They also look at the stick afterwards, for
// what a run may leave there.
Q_DECLARE_METATYPE(RunEnd)
Q_DECLARE_METATYPE(LoadFailure::Kind)

namespace {

// "111.2=1.5" for a fixture's head, "C31=1.5" for channel 31: a table's
// fixtures and values, -0.0 told from 0.0.
QStringList table_text(const PositionTable& table)
{
    QStringList entries;
    for (int i = 0; i < table.size(); ++i) {
        const FixtureAddress& address = table.address_at(i);
        // The C keeps a channel apart from a fixture of the same number: completed_run_data
        // expects "C31=1.5" and "31=0.0" in one table.
        entries << (address.kind() == FixtureAddress::Kind::Channel ? "C" : "") + address.number() + "="
                       + QString::fromStdString(console_xml::value_text(table.value_at(i)));
    }
    return entries;
}

// "111.2 PAN 12.5": what a preset lists, entry by entry.
QStringList listing_text(const PresetListing& listing)
{
    QStringList entries;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const FixtureAddress& address = listing.fixture(i);
        // The value is shown as the export wrote it and not as a number printed again: a TILT of
        // "10.000" is expected back with its three zeros.
        entries << (address.kind() == FixtureAddress::Kind::Channel ? "C" : "") + address.number()
                       + (listing.pan(i) ? " PAN " : " TILT ") + listing.value(i).toString();
    }
    return entries;
}

// Indexed by the number of ReadStop::Kind, so the names must stand in the order of the
// enumerators; a kind added there needs its name at the same place here, or the lookup gives a
// wrong name or reads past the end.
const char* const stop_kinds[] = {"NestedTooDeeply", "SharedPositions", "NoPositions", "ForeignId", "NoAngle", "NoId",
                                  "NoValue",         "NotANumber",      "BeyondRange"};
// In the order of the enumerators of the stop's id_kind, for the same reason.
const char* const id_kinds[] = {"fixture", "channel", "head"};

// A stop in short: "NoAngle wyg.xml PAN Fixture 1 -1e308", each field it
// names; the line where it stopped at a value.
QString stop_text(const ReadStop& stop)
{
    QStringList fields{stop_kinds[int(stop.kind)], stop.file};
    // A stop that refuses the whole export has no line to name: "NoPositions wyg.xml". One met
    // while the values are listed has: "NoId corrected.xml 4 TILT".
    if (!stop.refused())
        fields << QString::number(stop.line);
    if (stop.kind == ReadStop::Kind::ForeignId)
        fields << id_kinds[int(stop.id_kind)];
    // Relies on the order of the kinds: from NoAngle to the last, each concerns a single PAN or
    // TILT value, while those before it concern an id or the whole export.
    if (stop.kind >= ReadStop::Kind::NoAngle)
        fields << (stop.pan ? "PAN" : "TILT");
    // NoId has no fixture to name, so that field is simply absent from its text.
    if (stop.fixture)
        fields << stop.fixture->console_name();
    // The kinds that quote the export. The brackets make an empty text and blanks visible: "[]"
    // for an empty Value, "[ 2]" for an id with a blank before it. NoId and NoValue lie between
    // NoAngle and NotANumber and have nothing to quote, hence two conditions and not one range.
    if (stop.kind == ReadStop::Kind::ForeignId || stop.kind == ReadStop::Kind::NoAngle
        || stop.kind >= ReadStop::Kind::NotANumber)
        fields << "[" + stop.text + "]";
    return fields.join(' ');
}

// Indexed by the number of MismatchCulprit::Kind and bound to its order: the two for a whole
// fixture, then the two for one attribute.
const char* const culprit_kinds[] = {"only in wyg", "only in corrected", "none in corrected", "none in wyg"};

// "Fixture 2 only in corrected", "Fixture 1 none in corrected TILT".
QStringList culprits_text(const FixtureMismatch& mismatch)
{
    QStringList culprits;
    for (const MismatchCulprit& culprit : mismatch.culprits) {
        QString text = culprit.fixture.console_name() + ' ' + culprit_kinds[int(culprit.kind)];
        // Only a fixture that both exports hold can lack a single attribute; for one that is
        // missing altogether, PAN or TILT would say nothing.
        if (culprit.kind == MismatchCulprit::Kind::NoneInCorrected
            || culprit.kind == MismatchCulprit::Kind::NoneInReference)
            text += culprit.pan ? " PAN" : " TILT";
        culprits << text;
    }
    // The record keeps ten culprits at most and counts the rest: 24 of them give ten entries and
    // "and 14 more".
    if (mismatch.more_culprits > 0)
        culprits << QString("and %1 more").arg(mismatch.more_culprits);
    return culprits;
}

// "PAN 1: Fixture 1, Fixture 2", where the exports first differ; "none"
// where a table has ended.
QString first_difference(const FixtureMismatch& mismatch)
{
    // An empty optional means that this export's table ended before the place where they differ.
    const auto named = [](const std::optional<FixtureAddress>& fixture) {
        return fixture ? fixture->console_name() : QString("none");
    };
    // The place counts from 0 in the record and from 1 in the text: place 6 is shown as "PAN 7".
    // The preset is left out, as the test compares it on its own.
    return QString("%1 %2: %3, %4")
        .arg(mismatch.pan ? "PAN" : "TILT")
        .arg(mismatch.place + 1)
        .arg(named(mismatch.in_reference), named(mismatch.in_corrected));
}

// Indexed by the number of Finding::Kind, so it follows the order of the enumerators.
const char* const finding_kinds[] = {"Flip", "WholeTurns", "HalfTurn", "LargePan", "LargeTilt", "Unfit"};

// "!Fixture 1 (180, -93.69413) Flip HalfTurn": a fixture's offsets and what
// was found of it, "!" where it stands out to the user.
QString judged_text(const OffsetJudgement& judged, const FixtureRecord& fixture)
{
    // Twelve significant digits hide the last bits of a double and still show the rounding to 10
    // places: 539 / 3 comes out as 179.666666667.
    QString text =
        QString("%1%2 (%3, %4)")
            .arg(judged.flagged(fixture) ? "!" : "", fixture.fixture.console_name(),
                 QString::number(fixture.pan_offset, 'g', 12), QString::number(fixture.tilt_offset, 'g', 12));
    // The findings are written in the order the record holds them, so a row fixes that order as
    // well as the kinds.
    for (const Finding& found : fixture.findings)
        text += QString(" ") + finding_kinds[int(found.kind)];
    return text;
}

// Files and folders alike, so a partial file left behind would show up too. An empty list is how
// the tests state that a run wrote nothing.
QStringList macro_folder_entries(const Stick& stick)
{
    return QDir(stick.macros()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// One fixture's PAN and TILT in an export; an empty value leaves that
// attribute out.
QList<Value> aimed(const QByteArray& ids, const QByteArray& pan, const QByteArray& tilt)
{
    QList<Value> values;
    if (!pan.isEmpty())
        values << Value{ids, "PAN", pan};
    if (!tilt.isEmpty())
        values << Value{ids, "TILT", tilt};
    return values;
}

// Fixtures `from` to `to` with a PAN and a TILT each, but for those left out.
QList<Value> rig_of(int from, int to, const QList<int>& left_out = {})
{
    QList<Value> values;
    // Both ends are included. Every fixture gets PAN 10 and TILT 20, so two rigs differ only in
    // the fixtures they hold and in their order, never in a value.
    for (int id = from; id <= to; ++id)
        if (!left_out.contains(id))
            values << aimed("fixture_id=\"" + QByteArray::number(id) + "\"", "10", "20");
    return values;
}

// Each inner list becomes one preset. For rows where the presets' names do not matter;
// mismatch_data calls stick::presets_export itself where it gives names.
QByteArray presets(const QList<QList<Value>>& each)
{
    return stick::presets_export(each);
}

} // namespace

// Each slot whose name ends in _data fills the table for the slot named without it, which Qt Test
// then calls once for each row, with init before and cleanup after. What is declared under private
// is not a slot and so is not run as a test.
class TestOffsetRun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void completed_run_data();
    void completed_run();
    void exports_refused_before_listing_data();
    void exports_refused_before_listing();
    void offsets_judged_data();
    void offsets_judged();
    void presets_paired_wrongly_data();
    void presets_paired_wrongly();
    void mismatch_data();
    void mismatch();
    void load_failure_data();
    void load_failure();
    void retry_after_a_load_failure();
    void bad_entry_ends_the_run_data();
    void bad_entry_ends_the_run();
    void foreign_ids_are_refused_data();
    void foreign_ids_are_refused();
    void ids_the_console_writes_are_taken_data();
    void ids_the_console_writes_are_taken();
    void no_gma2_folder_on_the_stick();
    void missing_macros_folder_is_created();
    void show_folder_with_a_non_ascii_name();
    void macro_that_cannot_be_saved_data();
    void macro_that_cannot_be_saved();

private:
    // The exports put on the stick, and the run of them.
    RunRecord run_pair(const QByteArray& wyg, const QByteArray& corrected);

    // Each test's own stick, its show folder the working directory.
    std::unique_ptr<Stick> stick_;
};

// Runs before each row, not once for the class. The tests that expect an empty macro folder, or
// exactly two files in it, depend on no earlier row having written to their stick.
void TestOffsetRun::init()
{
    stick_ = std::make_unique<Stick>();
}

// Lets go of the stick as soon as the row is over, so that no two rows' sticks exist at the same
// time.
void TestOffsetRun::cleanup()
{
    stick_.reset();
}

RunRecord TestOffsetRun::run_pair(const QByteArray& wyg, const QByteArray& corrected)
{
    // QVERIFY returns without a value when it fails, which a function with a result cannot do.
    // qFail marks the row as failed and goes on, so the run still takes place, on whatever exports
    // are there.
    if (!stick_->put_exports(wyg, corrected))
        QTest::qFail("the exports could not be put on the stick", __FILE__, __LINE__);
    return run_offsets(stick_->show());
}

void TestOffsetRun::completed_run_data()
{
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<QStringList>("listed"); // the corrected export's listing
    QTest::addColumn<QStringList>("pan");    // the offsets the macro sets
    QTest::addColumn<QStringList>("tilt");

    // Values where plain subtraction needs care. 0.3 - 0.1 must give 0.2, not 0.19999999999999998.
    // 45 - 45.0000000000004 is about -4e-13, which rounds to nothing and keeps its sign as -0.0,
    // while 10.000 - 10 gives 0.0. 0.00005 lies within the 10 places kept and comes out as 5e-05.
    QTest::newRow("a show of fixtures") << preset_export({{"101", "PAN", "12.5"},
                                                          {"101", "TILT", "0.1"},
                                                          {"102", "PAN", "7.25"},
                                                          {"102", "TILT", "45.0000000000004"},
                                                          {"103", "PAN", "0"},
                                                          {"103", "TILT", "10"}})
                                        << preset_export({{"101", "PAN", "13.75"},
                                                          {"101", "TILT", "0.3"},
                                                          {"102", "PAN", "-12.5"},
                                                          {"102", "TILT", "45"},
                                                          {"103", "PAN", "0.00005"},
                                                          {"103", "TILT", "10.000"}})
                                        << QStringList{"101 PAN 13.75", "101 TILT 0.3",    "102 PAN -12.5",
                                                       "102 TILT 45",   "103 PAN 0.00005", "103 TILT 10.000"}
                                        << QStringList{"101=1.25", "102=-19.75", "103=5e-05"}
                                        << QStringList{"101=0.2", "102=-0.0", "103=0.0"};

    // A real show: a three-head fixture whose main head has no subfixture_id
    // and whose heads are numbered from 2, a channel-only fixture with a head
    // of its own, and a fixture whose fixture id is that channel's number.
    const QList<QByteArray> ids = {"fixture_id=\"111\" channel_id=\"40\"",
                                   "fixture_id=\"111\" subfixture_id=\"2\" channel_id=\"40\"",
                                   "fixture_id=\"111\" subfixture_id=\"3\" channel_id=\"40\"",
                                   "channel_id=\"31\"",
                                   "fixture_id=\"31\" channel_id=\"77\"",
                                   "channel_id=\"31\" subfixture_id=\"2\""};
    // Gives the i-th id the i-th pan and the i-th tilt, so both lists must be as long as ids. The
    // order of ids becomes the order of the listing and of the tables.
    auto show = [&](const QList<QByteArray>& pan, const QList<QByteArray>& tilt) {
        QList<Value> values;
        for (int i = 0; i < ids.size(); ++i)
            values << Value{ids[i], "PAN", pan[i]} << Value{ids[i], "TILT", tilt[i]};
        return preset_export_by_ids(values);
    };
    // The offsets are corrected minus reference, address by address: head 111.3 moves its pan from
    // 50 to 49.25, so -0.75, and channel 31 from 5 to 6.5, so 1.5. Fixture 31 keeps its pan of 7
    // beside it, and its channel id, 77, appears nowhere.
    QTest::newRow("heads and channel-only fixtures")
        << show({"10", "30", "50", "5", "7", "1"}, {"20", "40", "60", "6", "8", "1"})
        << show({"10", "31.5", "49.25", "6.5", "7", "1"}, {"21", "40", "60.5", "6", "7", "2"})
        << QStringList{"111 PAN 10",      "111 TILT 21",     "111.2 PAN 31.5", "111.2 TILT 40",
                       "111.3 PAN 49.25", "111.3 TILT 60.5", "C31 PAN 6.5",    "C31 TILT 6",
                       "31 PAN 7",        "31 TILT 7",       "C31.2 PAN 1",    "C31.2 TILT 2"}
        << QStringList{"111=0.0", "111.2=1.5", "111.3=-0.75", "C31=1.5", "31=0.0", "C31.2=0.0"}
        << QStringList{"111=1.0", "111.2=0.0", "111.3=0.5", "C31=0.0", "31=-1.0", "C31.2=1.0"};
}

void TestOffsetRun::completed_run()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, pan);
    QFETCH(QStringList, tilt);
    const Stick& stick = *stick_;
    // Put there before the run, so that the test can tell a macro that was replaced from one that
    // was left as it was.
    QVERIFY(stick::write_file(stick.macro_file(), "an older macro"));

    const RunRecord record = run_pair(wyg, corrected);

    QCOMPARE(record.end, RunEnd::Completed);
    // A completed run is the one end after which the record offers no second run; the tests of the
    // other ends expect the opposite.
    QVERIFY(!record.can_run_again());
    QVERIFY(record.corrected_read);
    QCOMPARE(record.reference_presets, 1);
    QCOMPARE(record.corrected_presets, 1);
    // Checked before first() is called on the list below, which must not be empty there.
    QCOMPARE(record.corrected_listing.size(), 1);
    QCOMPARE(listing_text(record.corrected_listing.first()), listed);
    QCOMPARE(record.reference_listing.first().size(), listed.size());
    // The one preset has the name that preset_export gives it.
    QCOMPARE(record.reference_names, QVector<std::optional<QString>>{QString("Stage")});
    QCOMPARE(table_text(record.judged.pan_off), pan);
    QCOMPARE(table_text(record.judged.tilt_off), tilt);
    // No fixture stands out: the largest move, -19.75 for fixture 102, is still an ordinary
    // correction.
    QCOMPARE(record.checked_fixtures(), 0);
    QCOMPARE(record.macro.folder, QDir::toNativeSeparators(stick.macros()));
    QVERIFY(!record.macro.failure);
    // The older macro is replaced; the run takes its folders as values: the
    // working directory is as it was, and the exports are never touched.
    QVERIFY(read_bytes(stick.macro_file()) != "an older macro");
    QCOMPARE(QDir::currentPath(), stick.show());
    // The macro and its reset macro, and no partial file beside them. entryList sorts by name,
    // which fixes the order expected here.
    QCOMPARE(QDir(stick.macros()).entryList(QDir::Files), QStringList({"Brantel.xml", "Brantel_reset.xml"}));
    QCOMPARE(read_bytes(stick.show() + "/wyg.xml"), wyg);
    QCOMPARE(read_bytes(stick.show() + "/corrected.xml"), corrected);
}

void TestOffsetRun::exports_refused_before_listing_data()
{
    using stick::export_file;
    using stick::preset;
    using stick::section;
    const QByteArray ids = "fixture_id=\"1\" channel_id=\"1\"";
    // The moves, 10 to 11 and 20 to 20.5, are what the rows that complete are checked against:
    // offsets of 1.0 and 0.5. A change here changes the listings and tables expected in
    // exports_refused_before_listing.
    const QList<Value> wyg_values = {{ids, "PAN", "10"}, {ids, "TILT", "20"}};
    const QList<Value> corrected_values = {{ids, "PAN", "11"}, {ids, "TILT", "20.5"}};
    const QByteArray wyg = export_file(preset("1", section("Values", wyg_values)));
    const QByteArray corrected = export_file(preset("1", section("Values", corrected_values)));
    // A dimmer preset in the same pool: no position values, so not counted.
    const QByteArray dimmer = preset("3", section("Values", {{ids, "DIM", "100"}}));

    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<RunEnd>("end");
    QTest::addColumn<QString>("stop"); // for a refused export
    QTest::addColumn<int>("reference_presets");
    QTest::addColumn<int>("corrected_presets"); // 0 where the run stopped before reading them
    // Stays false where the numbers of presets differ, although corrected_presets is counted by
    // then; it is true where corrected.xml itself is refused.
    QTest::addColumn<bool>("corrected_read");

    // Pairs go by order: both exports must hold as many position presets.
    QTest::newRow("two presets as wyg.xml, one as corrected.xml")
        << export_file(preset("1", section("Values", wyg_values)) + preset("2", section("Values", corrected_values)))
        << corrected << RunEnd::PresetsDiffer << QString() << 2 << 1 << false;
    // Four presets in the file and three counted: the dimmer preset between them has no PAN or
    // TILT.
    QTest::newRow("one preset as wyg.xml, three as corrected.xml")
        << wyg
        << export_file(preset("1", section("Values", wyg_values)) + dimmer
                       + preset("2", section("Values", corrected_values))
                       + preset("4", section("Values", corrected_values)))
        << RunEnd::PresetsDiffer << QString() << 1 << 3 << false;
    // The outer Preset has no values of its own but contains the inner one's, so both count as
    // position presets: two against the one in corrected.xml.
    QTest::newRow("a Preset nested in a Preset counts twice")
        << export_file("\t<Preset index=\"9\">\n" + preset("1", section("Values", wyg_values)) + "\t</Preset>\n")
        << corrected << RunEnd::PresetsDiffer << QString() << 2 << 1 << false;
    // Only the Values of the one position preset count.
    QTest::newRow("fades, delays and an effect layer beside the values")
        << export_file(preset("1", section("Values", wyg_values) + section("Fades", {{ids, "PAN", "2"}})
                                       + section("Delays", {{ids, "TILT", "0.5"}})
                                       + section("EffectValue1", {{ids, "PAN", "DefaultLink"}})))
        << export_file(preset("1", section("Values", corrected_values) + section("Fades", {{ids, "PAN", "3"}})
                                       + section("EffectValue1", {{ids, "TILT", "Release"}})))
        << RunEnd::Completed << QString() << 1 << 1 << true;
    // The dimmer preset stands last in one export and first in the other. If it were counted, or
    // moved the pairing, the position presets would not meet.
    QTest::newRow("a dimmer preset beside the position preset")
        << export_file(preset("1", section("Values", wyg_values)) + dimmer)
        << export_file(dimmer + preset("1", section("Values", corrected_values))) << RunEnd::Completed << QString() << 1
        << 1 << true;

    // Values stored per fixture type (Global) or for every fixture with the
    // attribute (Universal), shaped as the console writes them.
    auto per_type = [](const QByteArray& attribute, const QByteArray& value) -> QByteArray {
        // The value belongs to a ChannelType, which names a fixture type and an attribute but no
        // fixture, so there is no address to give an offset to.
        return "\t\t\t\t<PresetValue Value=\"" + value
               + "\">\n\t\t\t\t\t<ChannelType fixture_type=\"Mac Viper Profile Mode 1\" module=\"1\" attribute=\""
               + attribute + "\" />\n\t\t\t\t</PresetValue>\n";
    };
    // Here the value belongs to an Attribute, known by its name alone, with neither a fixture nor
    // a type.
    auto for_all = [](const QByteArray& attribute, const QByteArray& value) -> QByteArray {
        return "\t\t\t\t<PresetValue Value=\"" + value + "\">\n\t\t\t\t\t<Attribute name=\"" + attribute
               + "\" />\n\t\t\t\t</PresetValue>\n";
    };
    auto values = [](const QByteArray& containers) { return "\t\t<Values>\n" + containers + "\t\t</Values>\n"; };
    auto container = [](const QByteArray& name, const QByteArray& inside) {
        return "\t\t\t<" + name + ">\n" + inside + "\t\t\t</" + name + ">\n";
    };
    // Has per-fixture values too, but only of DIM; its PAN and TILT are stored per type. A check
    // that merely looked for a Channels element would take it for a usable preset.
    const QByteArray global =
        export_file(preset("1", values(container("Channels", stick::channel_values({{ids, "DIM", "100"}}))
                                       + container("ChannelTypes", per_type("PAN", "12.5") + per_type("TILT", "40")))));
    // The preset counts as a position preset, hence 1, and is then refused for how its positions
    // are stored. wyg.xml comes first, so corrected.xml is still uncounted.
    QTest::newRow("a Global position preset as wyg.xml")
        << global << corrected << RunEnd::Refused << "SharedPositions wyg.xml" << 1 << 0 << false;
    QTest::newRow("a Universal position preset as wyg.xml")
        << export_file(preset("1", values(container("Attributes", for_all("PAN", "12.5") + for_all("TILT", "40")))))
        << corrected << RunEnd::Refused << "SharedPositions wyg.xml" << 1 << 0 << false;
    // Every fixture has its own PAN and TILT here, and a single shared PAN beside them is enough
    // for the refusal.
    QTest::newRow("per-type PAN beside per-fixture values as corrected.xml")
        << wyg
        << export_file(preset("1", values(container("Channels", stick::channel_values(corrected_values))
                                          + container("ChannelTypes", per_type("PAN", "3")))))
        << RunEnd::Refused << "SharedPositions corrected.xml" << 1 << 1 << true;
    // With no PAN or TILT the preset does not count, so the number of position presets is 0.
    QTest::newRow("a colour preset as wyg.xml")
        << export_file(preset("1", section("Values", {{ids, "COLORRGB1", "100"}, {ids, "COLORRGB2", "50"}})))
        << corrected << RunEnd::Refused << "NoPositions wyg.xml" << 0 << 0 << false;
    // Fade times bear the same attribute names as positions, so the section they stand in has to
    // decide. The same entries under Values would have been taken.
    QTest::newRow("positions only under Fades as corrected.xml")
        << wyg << export_file(preset("1", section("Fades", corrected_values))) << RunEnd::Refused
        << "NoPositions corrected.xml" << 1 << 0 << true;
    // Both exports would be refused; the one named is wyg.xml, because it is checked first.
    QTest::newRow("dimmer presets as both exports")
        << export_file(dimmer) << export_file(dimmer) << RunEnd::Refused << "NoPositions wyg.xml" << 0 << 0 << false;

    // Values no console writes would make offsets of no meaning, or no
    // number at all (1e308 - -1e308 is inf): the file is refused before a
    // line of it is listed, the first such value named as written.
    QTest::newRow("PAN -1e308 and 1e308")
        << export_file(preset("1", section("Values", {{ids, "PAN", "-1e308"}})))
        << export_file(preset("1", section("Values", {{ids, "PAN", "1e308"}}))) << RunEnd::Refused
        << "NoAngle wyg.xml PAN Fixture 1 [-1e308]" << 1 << 0 << false;
    // The limit itself is still an angle: -100000 passes in wyg.xml, and 100000.5 does not in
    // corrected.xml. The blank before the number does not keep it from being read, and the stop
    // quotes it as written. The value of channel 31 before it is in order, so head 31.2 is named.
    QTest::newRow("a TILT beyond 100000 degrees in the corrected export of a channel, -100000 taken")
        << export_file(preset("1", section("Values", {{"channel_id=\"31\"", "TILT", "-100000"}})))
        << export_file(preset("1", section("Values", {{"channel_id=\"31\"", "TILT", "2"},
                                                      {"channel_id=\"31\" subfixture_id=\"2\"", "TILT", " 100000.5"}})))
        << RunEnd::Refused << "NoAngle corrected.xml TILT Channel 31.2 [ 100000.5]" << 1 << 1 << true;
}

void TestOffsetRun::exports_refused_before_listing()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(RunEnd, end);
    QFETCH(QString, stop);
    QFETCH(int, reference_presets);
    QFETCH(int, corrected_presets);
    QFETCH(bool, corrected_read);

    const RunRecord record = run_pair(wyg, corrected);

    QCOMPARE(record.end, end);
    // A run can end here without a stop, completed or with differing numbers of presets; such rows
    // expect an empty string.
    QCOMPARE(record.stop ? stop_text(*record.stop) : QString(), stop);
    QCOMPARE(record.reference_presets, reference_presets);
    QCOMPARE(record.corrected_presets, corrected_presets);
    QCOMPARE(record.corrected_read, corrected_read);
    // Rows with fades, effects or a dimmer preset beside the positions end here: two entries for
    // each export show that nothing of those was listed.
    if (end == RunEnd::Completed) {
        // The one position preset alone is listed and judged.
        QCOMPARE(listing_text(record.reference_listing.value(0)), QStringList({"1 PAN 10", "1 TILT 20"}));
        QCOMPARE(listing_text(record.corrected_listing.value(0)), QStringList({"1 PAN 11", "1 TILT 20.5"}));
        QCOMPARE(table_text(record.judged.pan_off), QStringList{"1=1.0"});
        QCOMPARE(table_text(record.judged.tilt_off), QStringList{"1=0.5"});
        return;
    }
    QVERIFY(record.can_run_again());
    // A refused export is refused before any of it is listed.
    if (record.stop)
        QCOMPARE(record.failed_file, record.stop->file);
    // Only the listing of the export that failed has to be empty; for any other name than wyg.xml
    // the corrected one is looked at.
    QVERIFY((record.failed_file == "wyg.xml" ? record.reference_listing : record.corrected_listing).isEmpty());
    // The run ended before the macros' turn, so the folder that the stick came with is still
    // empty.
    QCOMPARE(macro_folder_entries(*stick_), QStringList());
    QCOMPARE(QDir::currentPath(), stick_->show());
}

// Flips refused, whole turns of pan taken off, large moves named: each
// fixture's offsets, what was found of it, and whether it stands out.
void TestOffsetRun::offsets_judged_data()
{
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<RunEnd>("end");
    // In the order of the judgement: fixtures with a PAN as the export lists them, then those with
    // a TILT alone.
    QTest::addColumn<QStringList>("fixtures"); // "!" marks one that stands out

    const QByteArray f1 = "fixture_id=\"1\"";
    const QByteArray f2 = "fixture_id=\"2\"";
    const QByteArray f3 = "fixture_id=\"3\"";
    const QByteArray f4 = "fixture_id=\"4\"";
    const QByteArray head = "fixture_id=\"111\" subfixture_id=\"2\" channel_id=\"40\"";
    const QByteArray channel = "channel_id=\"31\"";

    // A refused flip stands out by its flip alone.
    QTest::newRow("a flip: pan +180, tilt mirrored")
        << preset_export_by_ids(aimed(f1, "12.964128", "46.847065"))
        << preset_export_by_ids(aimed(f1, "192.964128", "-46.847065")) << RunEnd::Flipped
        << QStringList{"!Fixture 1 (180, -93.69413) Flip HalfTurn LargeTilt"};
    // A flip need not be exact: the pan moves by -79.4 - 100 = -179.4 and the tilt from -30 to
    // 31.25, which is near its mirror image but not on it.
    QTest::newRow("a flip of a head: pan about -180, tilt from below to above")
        << preset_export_by_ids(aimed(head, "100", "-30")) << preset_export_by_ids(aimed(head, "-79.4", "31.25"))
        << RunEnd::Flipped << QStringList{"!Fixture 111.2 (-179.4, 61.25) Flip HalfTurn LargeTilt"};
    // The pan moves by 150, the least that counts as half a turn, and the tilt goes from 20 to
    // -25, near its mirror image. Both together still make a flip.
    QTest::newRow("a flip of a channel-only fixture")
        << preset_export_by_ids(aimed(channel, "0", "20")) << preset_export_by_ids(aimed(channel, "150", "-25"))
        << RunEnd::Flipped << QStringList{"!Channel 31 (150, -45) Flip HalfTurn LargeTilt"};
    // The fixtures come out as the export lists them, 2, 1, 3, not by number. Fixture 3's tilt
    // moves by 24, too little for LargeTilt, and is a flip nonetheless: its sign changed, from -12
    // to 12, with half a turn of pan.
    QTest::newRow("two flips in PAN order, an ordinary correction between")
        << preset_export_by_ids(aimed(f2, "0", "40") + aimed(f1, "1", "10") + aimed(f3, "0", "-12"))
        << preset_export_by_ids(aimed(f2, "-170", "-40") + aimed(f1, "1.5", "10.5") + aimed(f3, "175", "12"))
        << RunEnd::Flipped
        << QStringList{"!Fixture 2 (-170, -80) Flip HalfTurn LargeTilt", "Fixture 1 (0.5, 0.5)",
                       "!Fixture 3 (175, 24) Flip HalfTurn"};
    // 359.4 less one turn is -0.6, and -721.25 plus two turns is -1.25. 540 lies as near to 180 as
    // to -180: it loses two turns and becomes -180, while -540 gains two and becomes 180. What is
    // left can be half a turn as well, so both findings stand together.
    QTest::newRow("whole turns taken off")
        << preset_export_by_ids(aimed(f1, "0", "") + aimed(f2, "1", "") + aimed(f3, "0", "") + aimed(f4, "0", ""))
        << preset_export_by_ids(aimed(f1, "359.4", "") + aimed(f2, "-720.25", "") + aimed(f3, "540", "")
                                + aimed(f4, "-540", ""))
        << RunEnd::Completed
        << QStringList{"!Fixture 1 (-0.6, 0) WholeTurns", "!Fixture 2 (-1.25, 0) WholeTurns",
                       "!Fixture 3 (-180, 0) WholeTurns HalfTurn", "!Fixture 4 (180, 0) WholeTurns HalfTurn"};
    // 90 - -90 is 180, already within half a turn, so no whole turn is taken off and WholeTurns is
    // absent.
    QTest::newRow("exactly 180 is half a turn, kept; the tilts agree, so no flip")
        << preset_export_by_ids(aimed(f1, "-90", "45")) << preset_export_by_ids(aimed(f1, "90", "45"))
        << RunEnd::Completed << QStringList{"!Fixture 1 (180, 0) HalfTurn"};
    // The edges of the limits: a pan of 150 is half a turn, a pan of 30 and a tilt of -30 pass,
    // and -30.05 and 30.5 do not. Fixture 3 has only a TILT and so comes after fixture 4.
    QTest::newRow("150 is checked, 30 is not; above 30 is")
        << preset_export_by_ids(aimed(f1, "0", "") + aimed(f2, "0", "0") + aimed(f3, "", "0") + aimed(f4, "0", ""))
        << preset_export_by_ids(aimed(f1, "150", "") + aimed(f2, "30", "-30") + aimed(f3, "", "30.5")
                                + aimed(f4, "-30.05", ""))
        << RunEnd::Completed
        << QStringList{"!Fixture 1 (150, 0) HalfTurn", "Fixture 2 (30, -30)", "!Fixture 4 (-30.05, 0) LargePan",
                       "!Fixture 3 (0, 30.5) LargeTilt"};
    // A tilt near 0 is its own mirror image, so a changed sign proves nothing there: 9.5 to -9.5
    // with half a turn of pan is no flip, where 12 to -12 in the row with two flips is one.
    QTest::newRow("half a turn near tilt 0 is a check, not a flip")
        << preset_export_by_ids(aimed(f1, "0", "0") + aimed(f2, "10", "9.5"))
        << preset_export_by_ids(aimed(f1, "180", "-0") + aimed(f2, "-170", "-9.5")) << RunEnd::Completed
        << QStringList{"!Fixture 1 (180, 0) HalfTurn", "!Fixture 2 (-180, -19) HalfTurn"};
    // Several presets, paired in order: one offset per fixture, pan weighed
    // by sin² of the corrected tilt (at tilt 0 pan moves the beam by
    // nothing), tilt the plain mean.
    QTest::newRow("three presets: one offset each, the fixtures it cannot fit named")
        << presets({aimed(f1, "10", "30") + aimed(f2, "0", "90") + aimed(channel, "", "10") + aimed(f4, "0", "45")
                        + aimed(f3, "0", "0"),
                    aimed(f1, "20", "60") + aimed(f2, "0", "90") + aimed(channel, "", "10") + aimed(f4, "0", "45")
                        + aimed(f3, "0", "0"),
                    aimed(f1, "-30", "90") + aimed(f2, "0", "30") + aimed(f4, "0", "45")})
        << presets({aimed(f1, "12", "30") + aimed(f2, "1", "90") + aimed(channel, "", "11") + aimed(f4, "362", "45")
                        + aimed(f3, "1", "0"),
                    aimed(f1, "22", "60") + aimed(f2, "3", "90") + aimed(channel, "", "13") + aimed(f4, "2", "45")
                        + aimed(f3, "5", "0"),
                    aimed(f1, "-28", "90") + aimed(f2, "2", "30") + aimed(f4, "2", "45")})
        << RunEnd::Completed
        << QStringList{"Fixture 1 (2, 0)", "!Fixture 2 (2, 0) Unfit", "!Fixture 4 (2, 0) WholeTurns",
                       "Fixture 3 (3, 0)", "!Channel 31 (0, 2) Unfit"};
    // Flips are looked for in each pair, not in the fitted offset. Fixture 1 moves by (1, 0) and
    // then by (180, -80); with tilts of 40 and -40 both pans weigh the same, so the fit is 90.5
    // and -40. 90.5 alone would look like a large pan and not like half a turn.
    QTest::newRow("two presets: a flip in the second refuses the run")
        << presets({aimed(f1, "0", "40") + aimed(f2, "0", "20"), aimed(f1, "0", "40") + aimed(f2, "10", "20")})
        << presets({aimed(f1, "1", "40") + aimed(f2, "1", "20"), aimed(f1, "180", "-40") + aimed(f2, "11", "20")})
        << RunEnd::Flipped << QStringList{"!Fixture 1 (90.5, -40) Flip LargePan LargeTilt Unfit", "Fixture 2 (1, 0)"};
    // A later pair's pan is taken the short way round from the first's, so
    // that a fixture hung the other way round gets its half turn.
    QTest::newRow("hung the other way round: pan moved by 179 and by 181")
        << presets({aimed(f1, "0", "45"), aimed(f1, "0", "45")})
        << presets({aimed(f1, "179", "45"), aimed(f1, "181", "45")}) << RunEnd::Completed
        << QStringList{"!Fixture 1 (180, 0) WholeTurns HalfTurn Unfit"};
    // With a TILT in no preset each pan weighs the same. 182 is brought within half a turn as
    // -178, then taken as 182 again because that is nearer to the first pair's 178: 539 / 3 is
    // 179.666666667. The plain mean with -178 would be about 59.67.
    QTest::newRow("hung the other way round over three presets: 178, 182, 179")
        << presets({aimed(f1, "0", ""), aimed(f1, "0", ""), aimed(f1, "0", "")})
        << presets({aimed(f1, "178", ""), aimed(f1, "182", ""), aimed(f1, "179", "")}) << RunEnd::Completed
        << QStringList{"!Fixture 1 (179.666666667, 0) WholeTurns HalfTurn Unfit"};
    // Both moves point the fixture the same way, so they agree: neither a whole turn nor a misfit
    // is reported. A plain mean of the two numbers would be 0 and leave out the half turn.
    QTest::newRow("-180 and 180 are one direction: the fit is 180, not 0")
        << presets({aimed(f1, "0", "30"), aimed(f1, "0", "30")})
        << presets({aimed(f1, "-180", "30"), aimed(f1, "180", "30")}) << RunEnd::Completed
        << QStringList{"!Fixture 1 (180, 0) HalfTurn"};
    // From -10 to 170 neither way round is the shorter, so 170 stays as it is. The mean, 80, is 90
    // away from both, hence Unfit.
    QTest::newRow("exactly half a turn apart: not moved")
        << presets({aimed(f1, "0", ""), aimed(f1, "0", "")}) << presets({aimed(f1, "-10", ""), aimed(f1, "170", "")})
        << RunEnd::Completed << QStringList{"!Fixture 1 (80, 0) LargePan Unfit"};
    // The sine of 0 makes every weight 0, and a weighted mean would divide 0 by 0. The same moves
    // at a tilt of 45 are Unfit, in the row for 179 and 181 above; here pan does not move the
    // beam, so the spread is no misfit.
    QTest::newRow("tilt 0 in every preset: the plain mean, the short way round")
        << presets({aimed(f1, "0", "0"), aimed(f1, "0", "0")})
        << presets({aimed(f1, "179", "0"), aimed(f1, "181", "0")}) << RunEnd::Completed
        << QStringList{"!Fixture 1 (180, 0) WholeTurns HalfTurn"};
    // Rounded once at the end: each pair's -0.00146484375 rounded first
    // would give -0.0014648438.
    QTest::newRow("the fit rounded once")
        << presets({aimed(f1, "7.25", "434.4934529091598"), aimed(f1, "7.25", "434.4934529091598")})
        << presets({aimed(f1, "7.24853515625", "434.4934529091598"), aimed(f1, "7.24853515625", "434.4934529091598")})
        << RunEnd::Completed << QStringList{"Fixture 1 (-0.0014648437, 0)"};
    // The channel's pan goes from -30 to -60, a move of exactly -30, which is still an ordinary
    // correction.
    QTest::newRow("ordinary corrections: nothing found")
        << preset_export_by_ids(aimed(f1, "12.5", "40") + aimed(channel, "-30", ""))
        << preset_export_by_ids(aimed(f1, "13.75", "41.5") + aimed(channel, "-60", "")) << RunEnd::Completed
        << QStringList{"Fixture 1 (1.25, 1.5)", "Channel 31 (-30, 0)"};
}

void TestOffsetRun::offsets_judged()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(RunEnd, end);
    QFETCH(QStringList, fixtures);

    const RunRecord record = run_pair(wyg, corrected);

    QCOMPARE(record.end, end);
    QStringList judged;
    for (const FixtureRecord& fixture : record.judged.fixtures)
        judged << judged_text(record.judged, fixture);
    // Compared as one list, so an extra fixture, a missing one and a wrong order fail as well as a
    // wrong offset.
    QCOMPARE(judged, fixtures);
    // What the macro sets is what each fixture's record says.
    for (int i = 0; i < record.judged.pan_off.size(); ++i)
        QCOMPARE(record.judged.pan_off.value_at(i), record.judged.fixtures.at(i).pan_offset);
    // A flip stops the run before the macros. The other findings only mark fixtures: the run
    // completes and writes both macros, even where fixtures stand out.
    if (end == RunEnd::Flipped) {
        QVERIFY(record.can_run_again());
        QCOMPARE(macro_folder_entries(*stick_), QStringList());
        QCOMPARE(QDir::currentPath(), stick_->show());
    } else {
        QCOMPARE(macro_folder_entries(*stick_), QStringList({"Brantel.xml", "Brantel_reset.xml"}));
    }
}

// Presets paired in the wrong order (the corrected copies exported in
// another order) leave most fixtures far from any one offset: refused, where
// a fixture or two that one offset cannot fit are only named.
void TestOffsetRun::presets_paired_wrongly_data()
{
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<int>("missed_by_far"); // of the fixtures held by several presets
    QTest::addColumn<int>("held_by_several");
    QTest::addColumn<RunEnd>("end");

    // Fixtures 1, 2, ... with the pans given, each moved by the same amount. With every TILT at 40
    // the pans of all presets weigh the same, so a fit is the plain mean of a fixture's moves.
    const auto rig = [](const QList<QByteArray>& pans, double moved) {
        QList<Value> values;
        for (int i = 0; i < pans.size(); ++i)
            values << aimed("fixture_id=\"" + QByteArray::number(i + 1) + "\"",
                            QByteArray::number(pans.at(i).toDouble() + moved), "40");
        return values;
    };
    // Three positions of one rig, chosen far enough apart that a pair of two different ones moves
    // each fixture by tens of degrees, and by different amounts.
    const QList<QByteArray> a = {"10", "20", "30"};
    const QList<QByteArray> b = {"-50", "60", "100"};
    const QList<QByteArray> c = {"45", "-20", "5"};
    // Fixture 1 moves by -49 - 10 = -59 in the first pair and by 11 - -50 = 61 in the second, and
    // the mean is 1. Fixtures 2 and 3 come to 1 too. The fitted offsets thus look like an ordinary
    // correction, and only the distance of each pair from its fit, 60 for fixture 1, shows the
    // wrong pairing.
    QTest::newRow("two presets, the copies in the other order")
        << presets({rig(a, 0), rig(b, 0)}) << presets({rig(b, 1), rig(a, 1)}) << 3 << 3 << RunEnd::Mispaired;
    // Here too the moves cancel out: fixture 1 has -59, 96 and -34, which make 3 and a mean of 1,
    // but every fixture is far from it in its pairs.
    QTest::newRow("three presets, the copies rotated")
        << presets({rig(a, 0), rig(b, 0), rig(c, 0)}) << presets({rig(b, 1), rig(c, 1), rig(a, 1)}) << 3 << 3
        << RunEnd::Mispaired;
    // The pairing is right and fixture 2 alone is out: it moves by 1 and then by 81 - 60 = 21, so
    // the fit of 11 is 10 degrees off in both. One fixture of three is not most of them.
    QTest::newRow("two presets, one fixture moved on stage: named, not refused")
        << presets({rig(a, 0), rig(b, 0)}) << presets({rig(a, 1), rig({"-50", "80", "100"}, 1)}) << 1 << 3
        << RunEnd::Completed;
    // Fixtures 2 and 4 move by 1 and then by 21, the other two by 1 both times. Two of four is
    // exactly half, and the run is refused only above that.
    QTest::newRow("half the fixtures far off is not most")
        << presets({rig({"10", "20", "30", "40"}, 0), rig({"50", "60", "70", "80"}, 0)})
        << presets({rig({"11", "21", "31", "41"}, 0), rig({"51", "81", "71", "101"}, 0)}) << 2 << 4
        << RunEnd::Completed;
}

void TestOffsetRun::presets_paired_wrongly()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(int, missed_by_far);
    QFETCH(int, held_by_several);
    QFETCH(RunEnd, end);

    const RunRecord record = run_pair(wyg, corrected);

    QCOMPARE(record.end, end);
    QCOMPARE(record.judged.missed_by_far, missed_by_far);
    QCOMPARE(record.judged.held_by_several, held_by_several);
    // The run goes through, but the fixture that the fit misses must still be brought to the
    // user's notice.
    if (end == RunEnd::Completed) {
        QVERIFY(record.checked_fixtures() > 0);
        return;
    }
    QVERIFY(record.can_run_again());
    QCOMPARE(macro_folder_entries(*stick_), QStringList());
    // No fixture stands out: the refusal names the presets, not a fixture.
    for (const FixtureRecord& fixture : record.judged.fixtures)
        QVERIFY(!record.judged.flagged(fixture));
}

// Where the exports first differ, and the fixtures that make them differ:
// those only in wyg.xml, those only in corrected.xml, then those that one
// export holds without an attribute, each in its export's order; ten at
// most.
void TestOffsetRun::mismatch_data()
{
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QStringList>("culprits"); // none where only the order differs

    // The tables are compared place by place, so the order alone ends the run. Both exports hold
    // the same fixtures, and so nobody is to blame: the list of culprits is empty.
    QTest::newRow("same fixtures in another order")
        << preset_export({{"1", "PAN", "1"}, {"2", "PAN", "2"}})
        << preset_export({{"2", "PAN", "2"}, {"1", "PAN", "1"}}) << 0 << "PAN 1: Fixture 1, Fixture 2" << QStringList();
    // The PAN tables agree, so the first difference is looked for in TILT. Fixture 1 is in both
    // exports and lacks only its TILT in one, which makes it an attribute's culprit, listed after
    // the fixture missing altogether.
    QTest::newRow("same PAN fixtures, other TILT fixtures")
        << preset_export({{"1", "PAN", "1"}, {"1", "TILT", "1"}})
        << preset_export({{"1", "PAN", "1"}, {"2", "TILT", "1"}}) << 0 << "TILT 1: Fixture 1, Fixture 2"
        << QStringList{"Fixture 2 only in corrected", "Fixture 1 none in corrected TILT"};
    QTest::newRow("ids are text: 0101 is not 101")
        << preset_export({{"101", "PAN", "1"}}) << preset_export({{"0101", "PAN", "1"}}) << 0
        << "PAN 1: Fixture 101, Fixture 0101"
        << QStringList{"Fixture 101 only in wyg", "Fixture 0101 only in corrected"};
    // One table ends where the other goes on: at the second place wyg.xml has nothing to compare
    // with.
    QTest::newRow("one fixture more") << preset_export({{"1", "PAN", "1"}})
                                      << preset_export({{"1", "PAN", "1"}, {"2", "PAN", "1"}}) << 0
                                      << "PAN 2: none, Fixture 2" << QStringList{"Fixture 2 only in corrected"};
    // The number alone would make the third entries equal. Fixture 31 counts by its fixture id,
    // and its channel id, 9, takes no part.
    QTest::newRow("channel 31 is not fixture 31")
        << preset_export_by_ids(
               {{"fixture_id=\"1\"", "PAN", "1"}, {"fixture_id=\"2\"", "PAN", "1"}, {"channel_id=\"31\"", "PAN", "5"}})
        << preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "1"},
                                 {"fixture_id=\"2\"", "PAN", "1"},
                                 {"fixture_id=\"31\" channel_id=\"9\"", "PAN", "5"}})
        << 0 << "PAN 3: Channel 31, Fixture 31"
        << QStringList{"Channel 31 only in wyg", "Fixture 31 only in corrected"};
    QTest::newRow("a head is not its fixture")
        << preset_export_by_ids({{"fixture_id=\"111\" subfixture_id=\"2\"", "TILT", "1"}})
        << preset_export_by_ids({{"fixture_id=\"111\"", "TILT", "1"}}) << 0 << "TILT 1: Fixture 111.2, Fixture 111"
        << QStringList{"Fixture 111.2 only in wyg", "Fixture 111 only in corrected"};
    // The PAN tables are compared first and agree; the difference lies in the second TILT, where
    // corrected.xml has ended.
    QTest::newRow("PAN alike, a TILT value fewer, later in the list")
        << preset_export({{"1", "PAN", "1"}, {"1", "TILT", "1"}, {"2", "TILT", "1"}})
        << preset_export({{"1", "PAN", "1"}, {"1", "TILT", "1"}}) << 0 << "TILT 2: Fixture 2, none"
        << QStringList{"Fixture 2 only in wyg"};
    // Each pair of presets holds its own fixtures; the first pair that
    // differs is named.
    const auto fixture_value = [](const QByteArray& id, const QByteArray& value) {
        return Value{"fixture_id=\"" + id + "\"", "PAN", value};
    };
    // The preset is counted from 0, so 1 is the second pair. This is the only row with two
    // presets, and mismatch() checks the names of corrected.xml for it: the second has escaped
    // characters, which must come back as & and quotation marks. In wyg.xml the second preset's
    // name is a null array.
    QTest::newRow("the second of two presets holds another fixture")
        << stick::presets_export({{fixture_value("1", "1")}, {fixture_value("2", "1")}}, {"Front", QByteArray()})
        << stick::presets_export({{fixture_value("1", "2")}, {fixture_value("3", "1")}},
                                 {"Front copy", "Back &amp; &quot;up&quot;"})
        << 1 << "PAN 1: Fixture 2, Fixture 3" << QStringList{"Fixture 2 only in wyg", "Fixture 3 only in corrected"};

    const auto ids = [](const QList<Value>& values) { return preset_export_by_ids(values); };
    // At the seventh place wyg.xml already has 508 where corrected.xml has 507. The place names
    // both, but 508 is in both exports, so only 507 is a culprit.
    QTest::newRow("a fixture only in corrected.xml, not its neighbour")
        << ids(rig_of(501, 510, {507})) << ids(rig_of(501, 510)) << 0 << "PAN 7: Fixture 508, Fixture 507"
        << QStringList{"Fixture 507 only in corrected"};
    // The PAN tables are alike, as 502 keeps its PAN. In corrected.xml the TILT of 503 moves up to
    // the second place, and 503 must not be blamed for it.
    QTest::newRow("a fixture's TILT missing from corrected.xml")
        << ids(rig_of(501, 505)) << ids(rig_of(501, 501) + aimed("fixture_id=\"502\"", "10", "") + rig_of(503, 505))
        << 0 << "TILT 2: Fixture 502, Fixture 503" << QStringList{"Fixture 502 none in corrected TILT"};
    // wyg.xml gives PAN to fixture 1 alone and TILT to 2 and 1; corrected.xml gives PAN to 1 and 2
    // and TILT to 2 alone. PAN is compared first, so its second place is the difference, while the
    // culprits begin with what corrected.xml lacks.
    QTest::newRow("attributes lacking on both sides: wyg.xml's first")
        << ids(aimed("fixture_id=\"2\"", "", "20") + aimed("fixture_id=\"1\"", "10", "20"))
        << ids(aimed("fixture_id=\"1\"", "10", "") + aimed("fixture_id=\"2\"", "10", "20")) << 0
        << "PAN 2: none, Fixture 2" << QStringList{"Fixture 1 none in corrected TILT", "Fixture 2 none in wyg PAN"};
    // Fixture 5 comes before 4 because corrected.xml lists it first: the order is the export's,
    // not the numbers'. Fixture 3 is in both and lacks only a PAN, so it comes last, although
    // wyg.xml holds it before 9.
    QTest::newRow("only in wyg.xml, only in corrected.xml, then attributes, each in its export's order")
        << ids(rig_of(1, 3) + rig_of(9, 9)) << ids(rig_of(5, 5) + aimed("fixture_id=\"3\"", "", "20") + rig_of(4, 4))
        << 0 << "PAN 1: Fixture 1, Fixture 5"
        << QStringList{"Fixture 1 only in wyg",       "Fixture 2 only in wyg",       "Fixture 9 only in wyg",
                       "Fixture 5 only in corrected", "Fixture 4 only in corrected", "Fixture 3 none in corrected PAN"};
    // Channel 31 is in both exports and so is not named; its head 31.2 is an address of its own.
    QTest::newRow("heads and channel-only fixtures as the console names them")
        << ids(aimed("fixture_id=\"111\" subfixture_id=\"2\"", "10", "20") + aimed("channel_id=\"31\"", "10", "20"))
        << ids(aimed("channel_id=\"31\" subfixture_id=\"2\"", "10", "20") + aimed("channel_id=\"31\"", "10", "20")) << 0
        << "PAN 1: Fixture 111.2, Channel 31.2"
        << QStringList{"Fixture 111.2 only in wyg", "Channel 31.2 only in corrected"};
    // wyg.xml lists fixture 1 at the first and the third place, and it is still one culprit.
    QTest::newRow("a fixture named twice counts once")
        << ids(rig_of(1, 2) + rig_of(1, 1)) << ids(rig_of(2, 2)) << 0 << "PAN 1: Fixture 1, Fixture 2"
        << QStringList{"Fixture 1 only in wyg"};
    // Five and five fill the list exactly, and no entry for a rest may follow.
    QTest::newRow("ten culprits, all kept")
        << ids(rig_of(1, 5)) << ids(rig_of(6, 10)) << 0 << "PAN 1: Fixture 1, Fixture 6"
        << QStringList{"Fixture 1 only in wyg",       "Fixture 2 only in wyg",       "Fixture 3 only in wyg",
                       "Fixture 4 only in wyg",       "Fixture 5 only in wyg",       "Fixture 6 only in corrected",
                       "Fixture 7 only in corrected", "Fixture 8 only in corrected", "Fixture 9 only in corrected",
                       "Fixture 10 only in corrected"};
    // Twelve only in wyg.xml and twelve only in corrected.xml make 24. The first ten are all of
    // the first group, so the other two of it and the whole second group fall into the 14 that are
    // only counted.
    QTest::newRow("more than ten: the rest counted")
        << ids(rig_of(1, 12)) << ids(rig_of(13, 24)) << 0 << "PAN 1: Fixture 1, Fixture 13"
        << QStringList{"Fixture 1 only in wyg",
                       "Fixture 2 only in wyg",
                       "Fixture 3 only in wyg",
                       "Fixture 4 only in wyg",
                       "Fixture 5 only in wyg",
                       "Fixture 6 only in wyg",
                       "Fixture 7 only in wyg",
                       "Fixture 8 only in wyg",
                       "Fixture 9 only in wyg",
                       "Fixture 10 only in wyg",
                       "and 14 more"};
}

void TestOffsetRun::mismatch()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(int, preset);
    QFETCH(QString, difference);
    QFETCH(QStringList, culprits);

    const RunRecord record = run_pair(wyg, corrected);

    QCOMPARE(record.end, RunEnd::FixturesDiffer);
    QCOMPARE(record.mismatch.preset, preset);
    QCOMPARE(first_difference(record.mismatch), difference);
    QCOMPARE(culprits_text(record.mismatch), culprits);
    // The record's own word for a mere change of order must agree with the list of culprits: true
    // exactly where that is empty.
    QCOMPARE(record.mismatch.reordered(), culprits.isEmpty());
    // Both exports were listed whole, each preset under the name it has.
    QVERIFY(record.corrected_read);
    QCOMPARE(record.corrected_listing.size(), record.reference_listing.size());
    // Only one row has several presets, and the names expected are that row's. The outer brackets
    // keep the comma inside the braces from splitting the macro's arguments.
    if (record.corrected_presets > 1)
        QCOMPARE(record.corrected_names,
                 (QVector<std::optional<QString>>{QString("Front copy"), QString("Back & \"up\"")}));
    QVERIFY(record.can_run_again());
    QVERIFY(!QFile::exists(stick_->macro_file()));
    QCOMPARE(QDir::currentPath(), stick_->show());
}

void TestOffsetRun::load_failure_data()
{
    const QByteArray good = preset_export({{"1", "PAN", "1"}});
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<QString>("file");
    QTest::addColumn<LoadFailure::Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("details"); // the system's reason, or the encoding named
    using Kind = LoadFailure::Kind;
    // The reason is the system's own text, which differs between platforms; os_words chooses the
    // one that is expected here.
    const QString not_found = os_words("No such file or directory", "File not found.");
    QTest::newRow("wyg.xml missing") << QByteArray() << good << "wyg.xml" << Kind::NotOpened << 0 << 0 << not_found;
    QTest::newRow("corrected.xml missing")
        << good << QByteArray() << "corrected.xml" << Kind::NotOpened << 0 << 0 << not_found;
    // Without its last 4 bytes the document breaks off before its end, and the place where it does
    // is reported.
    QTest::newRow("corrected.xml not well-formed")
        << good << good.left(good.size() - 4) << "corrected.xml" << Kind::Truncated << 13 << 2 << QString();
    // An array made from "" is empty but not null, so a file of no bytes is put on the stick.
    // QByteArray() in the rows above means no file at all.
    QTest::newRow("wyg.xml empty") << QByteArray("") << good << "wyg.xml" << Kind::NoElement << 1 << 1 << QString();
    QTest::newRow("wyg.xml only a BOM") << QByteArray("\xef\xbb\xbf") << good << "wyg.xml" << Kind::NoElement << 1 << 1
                                        << QString();
    // The encoding is refused by its name before any text is read with it, so there is no line or
    // column, and the name takes the place of a system's reason.
    QTest::newRow("wyg.xml in an encoding not read")
        << QByteArray(good).replace("encoding=\"utf-8\"", "encoding=\"x-klingon\"") << good << "wyg.xml"
        << Kind::UnknownEncoding << 0 << 0 << "x-klingon";
}

void TestOffsetRun::load_failure()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QString, file);
    QFETCH(LoadFailure::Kind, kind);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, details);
    // A null array stands for a file that is not there at all.
    if (!wyg.isNull())
        QVERIFY(stick_->put("wyg.xml", wyg));
    if (!corrected.isNull())
        QVERIFY(stick_->put("corrected.xml", corrected));

    // Called directly and not through run_pair, which puts both exports on the stick and so could
    // not leave one out.
    const RunRecord record = run_offsets(stick_->show());

    QCOMPARE(record.end, RunEnd::LoadFailed);
    QCOMPARE(record.failed_file, file);
    QCOMPARE(record.load_failure.file, file);
    QCOMPARE(record.load_failure.kind, kind);
    QCOMPARE(record.load_failure.line, line);
    QCOMPARE(record.load_failure.column, column);
    // One column serves two fields: the encoding's name for an unknown encoding, the system's
    // reason for the other kinds, which is empty where the text of the file is at fault.
    QCOMPARE(kind == LoadFailure::Kind::UnknownEncoding ? record.load_failure.encoding : record.load_failure.reason,
             details);
    QVERIFY(record.can_run_again());
    QCOMPARE(QDir::currentPath(), stick_->show());
}

// The same folder is run twice, with the missing export added in between. The second run must read
// everything afresh and keep nothing of the failure: 2 - 1 gives an offset of 1.0.
void TestOffsetRun::retry_after_a_load_failure()
{
    QVERIFY(stick_->put("wyg.xml", preset_export({{"1", "PAN", "1"}})));
    QCOMPARE(run_offsets(stick_->show()).end, RunEnd::LoadFailed);
    QVERIFY(stick_->put("corrected.xml", preset_export({{"1", "PAN", "2"}})));
    const RunRecord record = run_offsets(stick_->show());
    QCOMPARE(record.end, RunEnd::Completed);
    QCOMPARE(table_text(record.judged.pan_off), QStringList{"1=1.0"});
}

void TestOffsetRun::bad_entry_ends_the_run_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("stop");
    // The element inside is the same and in order in most rows, so only the Value around it can be
    // what stops the run.
    const QByteArray channel_pan = "<Channel fixture_id=\"7\" attribute_name=\"PAN\" />";
    QTest::newRow("not a number") << "<PresetValue Value=\"abc\">" + channel_pan + "</PresetValue>"
                                  << "NotANumber corrected.xml 4 PAN Fixture 7 [abc]";
    // Some number readers accept this word. It has to count as no number, or an infinite offset
    // could follow.
    QTest::newRow("infinity") << "<PresetValue Value=\"inf\">" + channel_pan + "</PresetValue>"
                              << "NotANumber corrected.xml 4 PAN Fixture 7 [inf]";
    // Written like a number but larger than a double can hold, so it has a kind of its own. 1e308
    // does fit into a double and is refused earlier, as NoAngle.
    QTest::newRow("beyond the range of a number") << "<PresetValue Value=\"1e400\">" + channel_pan + "</PresetValue>"
                                                  << "BeyondRange corrected.xml 4 PAN Fixture 7 [1e400]";
    QTest::newRow("empty") << "<PresetValue Value=\"\">" + channel_pan + "</PresetValue>"
                           << "NotANumber corrected.xml 4 PAN Fixture 7 []";
    // No Value at all is told from an empty one: the row above quotes an empty text, this one has
    // nothing to quote.
    QTest::newRow("no Value") << "<PresetValue>" + channel_pan + "</PresetValue>"
                              << "NoValue corrected.xml 4 PAN Fixture 7";
    // With neither a fixture id nor a channel id there is no address, so the stop names the line
    // and the attribute only. The literal is wrapped because a test table takes a bare one as a
    // QString, and this column holds a QByteArray.
    QTest::newRow("no fixture_id") << QByteArray(
        "<PresetValue Value=\"1\"><Channel attribute_name=\"TILT\" /></PresetValue>")
                                   << "NoId corrected.xml 4 TILT";
    QTest::newRow("a channel without Value")
        << QByteArray("<PresetValue><Channel channel_id=\"31\" subfixture_id=\"2\" attribute_name=\"PAN\" />"
                      "</PresetValue>")
        << "NoValue corrected.xml 4 PAN Channel 31.2";
}

void TestOffsetRun::bad_entry_ends_the_run()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, stop);

    // The first export has fixture 6 alone. The second has a sound value of fixture 6 and then, on
    // the same line, the bad entry; that line is the 4 in the stops expected.
    const RunRecord record = run_pair(preset_export({{"6", "PAN", "1"}}),
                                      stick::console_document("\n<Preset><Values><Channels>\n"
                                                              "<PresetValue Value=\"2\"><Channel fixture_id=\"6\" "
                                                              "attribute_name=\"PAN\" /></PresetValue>"
                                                              + entry + "</Channels></Values></Preset>"));

    QCOMPARE(record.end, RunEnd::BadValue);
    QCOMPARE(record.failed_file, QString("corrected.xml"));
    QVERIFY(record.stop);
    QCOMPARE(stop_text(*record.stop), stop);
    // Listed as far as it was read: the value before the one that stopped it.
    QCOMPARE(listing_text(record.reference_listing.value(0)), QStringList{"6 PAN 1"});
    // Only these ends leave part of an export listed: the bad value is met while the listing is
    // made, not in the check before it.
    QCOMPARE(listing_text(record.corrected_listing.value(0)), QStringList{"6 PAN 2"});
    QVERIFY(record.can_run_again());
    QVERIFY(!QFile::exists(stick_->macro_file()));
}

void TestOffsetRun::foreign_ids_are_refused_data()
{
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<bool>("in_wyg");
    QTest::addColumn<QString>("named"); // the id's kind and its text, as decoded
    // Each id is tried in either export, as both are checked; the file's name becomes part of the
    // row's name so that no two rows share one.
    for (const bool in_wyg : {true, false}) {
        const char* file = in_wyg ? "wyg" : "corrected";
        auto row = [&](const char* name, const QByteArray& ids, const QString& named) {
            QTest::addRow("%s in %s", name, file) << ids << in_wyg << named;
        };
        // An id is taken only if it is one to nine plain digits. Anything else, such as a
        // separator with a second command after it, refuses the export instead of being cut down
        // to the number it starts with.
        row("a second command", "fixture_id=\"2; Delete Sequence 1 /noconfirm\"",
            "fixture [2; Delete Sequence 1 /noconfirm]");
        row("Thru", "fixture_id=\"1 Thru 100\"", "fixture [1 Thru 100]");
        row("letters", "fixture_id=\"A1\"", "fixture [A1]");
        // A reader of numbers would accept a sign, a blank before the digits and an exponent. An
        // id is text, so these three are refused although each has a value.
        row("a sign", "fixture_id=\"+2\"", "fixture [+2]");
        row("blanks around", "fixture_id=\" 2\"", "fixture [ 2]");
        row("an exponent", "fixture_id=\"1e2\"", "fixture [1e2]");
        // These bytes are two digits in UTF-8, and digits by Unicode's reckoning. Only 0 to 9 are
        // taken, so a test that asks whether a character is a digit in any script would let them
        // through.
        row("Arabic-Indic digits", "fixture_id=\"\xd9\xa1\xd9\xa2\"", "fixture [\u0661\u0662]");
        // The attribute is there but empty, which is a foreign id; an entry with no id attribute
        // at all is the NoId of the test before.
        row("empty", "fixture_id=\"\"", "fixture []");
        // One digit too many: nine are still taken, as ids_the_console_writes_are_taken_data
        // shows.
        row("10 digits", "fixture_id=\"1234567890\"", "fixture [1234567890]");
        // The fixture's own id is in order, so the stop names the head's as the one at fault.
        row("a head", "fixture_id=\"2\" subfixture_id=\"2;Off\"", "head [2;Off]");
        row("a channel id", "channel_id=\"31 + 32\"", "channel [31 + 32]");
        // The XML stands for a line break, and the stop quotes the id as decoded, with a real one
        // in it.
        row("a line break", "fixture_id=\"1&#10;2\"", "fixture [1\n2]");
    }
}

void TestOffsetRun::foreign_ids_are_refused()
{
    QFETCH(QByteArray, ids);
    QFETCH(bool, in_wyg);
    QFETCH(QString, named);
    // The fixture before it is listed in neither file: the file is refused
    // where its listing would begin.
    const QByteArray good = preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "1"}, {"fixture_id=\"2\"", "PAN", "1"}});
    const QByteArray bad = preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "1"}, {ids, "PAN", "2"}});

    // The sound export takes the other place, so the one with the foreign id is the only cause of
    // the refusal.
    const RunRecord record = run_pair(in_wyg ? bad : good, in_wyg ? good : bad);

    const QString file = in_wyg ? "wyg.xml" : "corrected.xml";
    QCOMPARE(record.end, RunEnd::Refused);
    QCOMPARE(record.failed_file, file);
    QVERIFY(record.stop);
    QCOMPARE(stop_text(*record.stop), "ForeignId " + file + ' ' + named);
    // With the id in wyg.xml nothing is listed at all. With it in corrected.xml the run has listed
    // wyg.xml by then, so that listing is there.
    QCOMPARE(record.reference_listing.isEmpty(), in_wyg);
    QVERIFY(record.corrected_listing.isEmpty());
    QVERIFY(record.can_run_again());
    QCOMPARE(macro_folder_entries(*stick_), QStringList());
}

void TestOffsetRun::ids_the_console_writes_are_taken_data()
{
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<QString>("fixture");
    // The zeros stay in the name, because ids are kept as text: mismatch_data counts on 0101 and
    // 101 being two fixtures.
    QTest::newRow("nine digits with leading zeros") << QByteArray("fixture_id=\"000000101\"") << "Fixture 000000101";
    QTest::newRow("a head") << QByteArray("fixture_id=\"111\" subfixture_id=\"2\"") << "Fixture 111.2";
    QTest::newRow("a channel-only fixture") << QByteArray("channel_id=\"31\"") << "Channel 31";
    // The channel id of a fixture with a fixture id is not used.
    QTest::newRow("an unused channel id") << QByteArray("fixture_id=\"7\" channel_id=\"x\"") << "Fixture 7";
}

void TestOffsetRun::ids_the_console_writes_are_taken()
{
    QFETCH(QByteArray, ids);
    QFETCH(QString, fixture);

    const RunRecord record =
        run_pair(preset_export_by_ids({{ids, "PAN", "1"}}), preset_export_by_ids({{ids, "PAN", "2"}}));

    QCOMPARE(record.end, RunEnd::Completed);
    // macro_lines takes the tilt table first and the pan table second. Both have the same type, so
    // the compiler would not notice them exchanged; the check that the one line is a pan does.
    const QVector<MacroLine> lines = macro_lines(record.judged.tilt_off, record.judged.pan_off);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().fixture.console_name(), fixture);
    QVERIFY(lines.first().pan);
    QCOMPARE(lines.first().offset, 1.0);
}

void TestOffsetRun::no_gma2_folder_on_the_stick()
{
    if (platform::has_drive_letters())
        QSKIP("with drive letters the stick's root is its drive's, gma2 folder or not");
    // A second stick, made without a gma2 folder, used instead of the one from init. The run is
    // given its show folder, and the working directory at the end must be that one too.
    Stick stick(false);
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "1"}}), preset_export({{"1", "PAN", "2"}})));

    const RunRecord record = run_offsets(stick.show());

    QCOMPARE(record.end, RunEnd::MacroNotWritten);
    QVERIFY(record.macro.failure);
    QCOMPARE(record.macro.failure->kind, MacroFailure::Kind::NoFolder);
    // No macro folder was found, so the failure names the folder where the search began, and the
    // record's own folder stays empty.
    QCOMPARE(record.macro.failure->path, QDir::toNativeSeparators(stick.show()));
    QVERIFY(record.macro.folder.isEmpty());
    QVERIFY(record.can_run_again());
    QCOMPARE(QDir::currentPath(), stick.show());
}

void TestOffsetRun::missing_macros_folder_is_created()
{
    // Takes away only the last folder: gma2 is still there for the search to find, and the run has
    // to make macros inside it.
    QVERIFY(QDir(stick_->macros()).removeRecursively());
    QCOMPARE(run_pair(preset_export({{"1", "PAN", "1"}}), preset_export({{"1", "PAN", "2"}})).end, RunEnd::Completed);
    QVERIFY(QFile::exists(stick_->macro_file()));
}

void TestOffsetRun::show_folder_with_a_non_ascii_name()
{
    // Two levels below the root, with accented and Greek letters, so the path goes through the
    // working directory, the reading of the exports and the search upwards for gma2.
    const QString show = stick_->root() + QStringLiteral("/Shows/Th\u00e9\u00e2tre \u03a9");
    QVERIFY(QDir().mkpath(show));
    QVERIFY(QDir::setCurrent(show));
    // Written by full path, since this folder is not the stick's own show folder, the one that
    // put_exports serves.
    QVERIFY(stick::write_file(show + "/wyg.xml", preset_export({{"1", "PAN", "1"}})));
    QVERIFY(stick::write_file(show + "/corrected.xml", preset_export({{"1", "PAN", "2"}})));

    const RunRecord record = run_offsets(show);

    QCOMPARE(record.end, RunEnd::Completed);
    QCOMPARE(record.macro.folder, QDir::toNativeSeparators(stick_->macros()));
    QVERIFY(QFile::exists(stick_->macro_file()));
}

void TestOffsetRun::macro_that_cannot_be_saved_data()
{
    // How the stick is spoiled, relative to its root: "folder:" makes a
    // folder, "file:" a file, "link:" a symbolic link to the target after "=".
    QTest::addColumn<QStringList>("obstacles");
    // Decides which kind of failure is expected, CannotEnter or CannotSave.
    QTest::addColumn<bool>("entered"); // else the macro folder could not be entered
    // The stick's path is not known when the table is filled, so MACROS stands for its macro
    // folder and is replaced in the test.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // Whether the reset macro, written first, was saved before the failure.
    QTest::addColumn<bool>("reset_saved");
    // Each step of saving: entering the folder, then for the reset macro and
    // for the macro: creating the partial file, writing it, syncing it to the
    // device, renaming it over the older one.
    QTest::newRow("the macro folder is a file") << QStringList{"file:gma2/macros"} << false << "MACROS"
                                                << "Not a directory" << false;
    // The link leads through a folder name of 300 characters, more than the 255 that common file
    // systems allow for one name.
    QTest::newRow("the macro folder's path is too long")
        << QStringList{"folder:gma2", "link:gma2/macros=/tmp/" + QString(300, 'x') + "/macros"} << false << "MACROS"
        << "File name too long" << false;
    // A link to nowhere cannot be entered, and the folder cannot be made either, because the link
    // already has its name. That is why the reason is "File exists" for a folder that is not
    // there.
    QTest::newRow("the stick was pulled: the macro folder leads nowhere")
        << QStringList{"folder:gma2", "link:gma2/macros=/nonexistent/stick/gma2/macros"} << false << "MACROS"
        << "File exists" << false;
    // The partial file cannot be created, so the run fails at the first step of the first macro
    // and the older Brantel.xml stays.
    QTest::newRow("reset macro: a folder stands under its partial file's name")
        << QStringList{"folder:gma2/macros/Brantel_reset.xml.part", "file:gma2/macros/Brantel.xml"} << true
        << "MACROS/Brantel_reset.xml.part" << os_words("Is a directory", "Permission denied") << false;
    // /dev/full can be opened and fails each write as a full disk does. Through a link under the
    // partial file's name, the run meets it as its own file.
    QTest::newRow("reset macro: the disk is full") << QStringList{"folder:gma2/macros", "file:gma2/macros/Brantel.xml",
                                                                  "link:gma2/macros/Brantel_reset.xml.part=/dev/full"}
                                                   << true << "MACROS/Brantel_reset.xml.part"
                                                   << "No space left on device" << false;
    // /dev/null takes each write but cannot be synced, so the step after the writing fails. Had
    // the sync's result been ignored, this row would not fail there.
    QTest::newRow("reset macro: the device cannot sync")
        << QStringList{"folder:gma2/macros", "file:gma2/macros/Brantel.xml",
                       "link:gma2/macros/Brantel_reset.xml.part=/dev/null"}
        << true << "MACROS/Brantel_reset.xml.part"
        << "Invalid argument" << false;
    // The partial file is written whole, and only the renaming fails. The path in the failure is
    // therefore the final name and not the partial one.
    QTest::newRow("reset macro: Brantel_reset.xml is a folder")
        << QStringList{"folder:gma2/macros/Brantel_reset.xml", "file:gma2/macros/Brantel.xml"} << true
        << "MACROS/Brantel_reset.xml" << os_words("Is a directory", "Access denied") << false;
    // The reset macro was saved before this one's turn, so it stays on the stick while the macro
    // fails.
    QTest::newRow("macro: the disk is full") << QStringList{"folder:gma2/macros", "file:gma2/macros/Brantel.xml",
                                                            "link:gma2/macros/Brantel.xml.part=/dev/full"}
                                             << true << "MACROS/Brantel.xml.part"
                                             << "No space left on device" << true;
    QTest::newRow("macro: Brantel.xml is a folder")
        << QStringList{"folder:gma2/macros/Brantel.xml"} << true << "MACROS/Brantel.xml"
        << os_words("Is a directory", "Access denied") << true;
}

void TestOffsetRun::macro_that_cannot_be_saved()
{
    QFETCH(QStringList, obstacles);
    QFETCH(bool, entered);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(bool, reset_saved);
    const Stick& stick = *stick_;
    // Each row builds the macro folder from its own obstacles, so the one that the stick came with
    // has to go first.
    QVERIFY(QDir(stick.macros()).removeRecursively());
    for (const QString& obstacle : obstacles) {
        const QString kind = obstacle.section(':', 0, 0);
        // For "link:gma2/macros/Brantel.xml.part=/dev/full" the kind is link, the place is
        // gma2/macros/Brantel.xml.part below the root, and the target is /dev/full. Without an
        // equals sign the whole rest is the place.
        const QString target_path = stick.root() + '/' + obstacle.section(':', 1).section('=', 0, 0);
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(target_path));
        } else if (kind == "file") {
            QVERIFY(stick::write_file(target_path, "an older macro"));
        } else {
#ifndef Q_OS_UNIX
            QSKIP("symbolic links and /dev/full are POSIX tricks");
#endif
            const QString target = obstacle.section('=', 1);
            // Not every POSIX system has these devices. The target in /nonexistent is missing on
            // purpose and must not skip its row, so only /dev is looked at.
            if (target.startsWith("/dev") && !QFileInfo::exists(target))
                QSKIP("needs /dev/full");
            // The target comes first and the link's own name second.
            QVERIFY(QFile::link(target, target_path));
        }
    }
    const QByteArray wyg = preset_export({{"1", "PAN", "1"}});
    const QByteArray corrected = preset_export({{"1", "PAN", "2"}});
    // The links to devices stand for the run's own partial file, which it
    // wrote into and must remove; folders and files were there before it.
    QStringList macro_folder_before;
    // Only what lies inside the macro folder is noted, by its name there:
    // "file:gma2/macros/Brantel.xml" gives Brantel.xml, while "folder:gma2/macros" gives nothing.
    for (const QString& obstacle : obstacles)
        if (!obstacle.startsWith("link:") && obstacle.section(':', 1).startsWith("gma2/macros/"))
            macro_folder_before << obstacle.section(':', 1).section('/', 2);
    // entryList sorts by name, so the expected names have to be sorted before the two lists are
    // compared.
    macro_folder_before.sort();

    const RunRecord record = run_pair(wyg, corrected);

    QCOMPARE(record.end, RunEnd::MacroNotWritten);
    QVERIFY(record.macro.failure);
    QCOMPARE(record.macro.failure->kind, entered ? MacroFailure::Kind::CannotSave : MacroFailure::Kind::CannotEnter);
    // replace changes the string it is called on, so it works on a copy of the row's path.
    QCOMPARE(record.macro.failure->path, QDir::toNativeSeparators(QString(path).replace("MACROS", stick.macros())));
    QCOMPARE(record.macro.failure->reason, reason);
    QVERIFY(record.can_run_again());
    QCOMPARE(QDir::currentPath(), stick.show());
    // Nothing of the run is left but a reset macro saved whole, and nothing
    // it did not make is gone: the macro folder holds what it held before.
    if (reset_saved) {
        macro_folder_before << "Brantel_reset.xml";
        macro_folder_before.sort();
    }
    // Where the macro folder was made a file or a link there is no folder of the stick's to list.
    // QDir::System brings in links to devices and links to nowhere, so a partial file that is
    // still such a link would be seen.
    if (QFileInfo(stick.macros()).isDir() && !QFileInfo(stick.macros()).isSymLink())
        QCOMPARE(QDir(stick.macros()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
                 macro_folder_before);
    // An older macro survives whole; the exports are never touched.
    if (obstacles.contains("file:gma2/macros/Brantel.xml"))
        QCOMPARE(read_bytes(stick.macro_file()), QByteArray("an older macro"));
    QCOMPARE(read_bytes(stick.show() + "/wyg.xml"), wyg);
    QCOMPARE(read_bytes(stick.show() + "/corrected.xml"), corrected);
}

QTEST_GUILESS_MAIN(TestOffsetRun)
#include "tst_offset_run.moc"
