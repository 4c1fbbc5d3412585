// End to end: two exports on a temporary stick, run as the window runs them
// and rendered as it shows them, the report and the macros compared byte for
// byte, with the button and the working directory. The run's own test holds
// the same cases as values, the words' test each sentence.
#include "run/brantel_version.h"
#include "run/offset_macro.h"
#include "run/offset_run.h"
#include "run/platform.h"
#include "run/tests/large_export.h"
#include "run/tests/stick.h"
#include "test_support.h"
#include "words/run_texts.h"

#include <QtTest>

#include <memory>

using stick::Entry;
using stick::preset_export;
using stick::preset_export_by_ids;
using stick::Stick;
using stick::Value;
using test_support::os_words;
using test_support::read_bytes;

namespace {

// Opens the report and closes a listing: a run that lists both exports has it before "Original:",
// before "Corrected:" and once more before the verdict, each time followed by an empty entry. Runs
// that stop while reading have fewer of them.
const QString short_separator(52, '=');
// Frames the credits, and stands once more between the TILT offsets and the "Macro directory:"
// line of a completed run.
const QString long_separator(59, '=');
// The button text the tests expect after a run that stopped for whatever reason; they compare it
// together with an enabled button, so that the user can correct the exports and press again.
const QString not_completed = "Processing not completed. Restart the process";
// Six entries that end the report of a completed run and of one stopped over flips, wrongly paired
// presets or differing fixtures. After a load failure, a refused export, a bad value or a macro
// that could not be saved the report ends with the reason itself, without these.
const QStringList credits = {
    long_separator,
    "Developed by Telvanor",
    "telvanor@example.com",
    "Feel free to write if You like/dislike this app ar You have some ideas how to improve it.",
    "You can also make donation, using my email on PayPal",
    long_separator};
// Compared word for word as the report has it. The culprits' test also looks this entry up to find
// where the lines about the difference begin.
const QString mismatch = "Presets in Reference and Corrected preset was created for different sets of fixtures. "
                         "Export proper positions and try again";

// The version is a string literal joined in at compile time, so the expected bytes follow a new
// version by themselves. The default name is the offset macro's; reset_file passes the other one.
QByteArray macro_header(const QByteArray& name = "AUTO SET OFFSETS - BRANTEL " BRANTEL_VERSION)
{
    return test_support::header("created with brantel " BRANTEL_VERSION) + "\t<Macro index=\"1\" name=\"" + name
           + "\">\r\n";
}

// The index is the offset's place in one count that runs over the TILT offsets first and the PAN
// offsets after them. A zero offset writes no line but keeps its number, so indexes may have gaps.
// The command goes in unescaped, so callers pass text without XML's special characters.
QByteArray macro_line(const QByteArray& index, const QByteArray& command)
{
    // Tabs mixed with blanks, the blank after the index inside its quotes and the CRLF ends are
    // all part of what is compared byte for byte.
    return "\t \t <Macroline index=\"" + index + " \">\r\n\t \t \t <text>" + command
           + "</text>\r\n\t \t </Macroline>\r\n";
}

QByteArray macro_file(const QByteArray& lines)
{
    // Nothing follows the closing tag: the file ends without a line break.
    return macro_header() + lines + "\t</Macro>\r\n</MA>";
}

// The reset macro: the offset macro's bytes but for its name and the offsets.
QByteArray reset_file(const QByteArray& lines)
{
    return macro_header("RESET OFFSETS - BRANTEL " BRANTEL_VERSION) + lines + "\t</Macro>\r\n</MA>";
}

QString reset_macro_file(const Stick& stick)
{
    return stick.macros() + "/Brantel_reset.xml";
}

// What the report of a completed run ends with, after the TILT offsets.
QStringList completed_ending(const Stick& stick)
{
    // Six entries before the six of the credits, twelve in all. The test with a hundred thousand
    // fixtures reckons with that number when it counts back from the report's end.
    return QStringList({"", long_separator, "", "Macro directory: " + QDir::toNativeSeparators(stick.macros()),
                        "Macrofile created and saved. Import macro Brantel.xml on console and run to set offsets.", ""})
           + credits;
}

FixtureAddress fixture(const QString& id)
{
    // For fixtures only; a channel-only fixture has another Kind. The address is taken straight
    // out of the parse's result, so the id must be one that parse accepts: digits, as the tests
    // pass.
    return FixtureAddress::parse(FixtureAddress::Kind::Fixture, id).value();
}

} // namespace

// Qt Test runs the private slots in the order declared here, calls a slot's _data partner first
// and then the slot once for each row. Most tests take the same way: exports onto the stick,
// run_offsets over the show folder, run_texts::rendered on its record, then comparisons of the
// report, the button, the record's end and the files. Two call write_offset_macro directly, to
// choose the offsets without exports.
class TestReportAndMacros : public QObject {
    Q_OBJECT

private slots:
    // Called before each data row too, not just once per test, so a row cannot see the files of
    // the row before it.
    void init();
    void cleanup();
    void completed_run_data();
    void completed_run();
    void exports_refused_before_listing_data();
    void exports_refused_before_listing();
    void macro_lines_skip_zero_offsets();
    void macro_offsets_in_plain_decimals_data();
    void macro_offsets_in_plain_decimals();
    void offsets_judged_data();
    void offsets_judged();
    void presets_paired_wrongly_data();
    void presets_paired_wrongly();
    void mismatch_ending_data();
    void mismatch_ending();
    void mismatch_culprits_data();
    void mismatch_culprits();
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
    void show_folder_with_a_non_ascii_name();
    void macro_that_cannot_be_saved_data();
    void macro_that_cannot_be_saved();
    void run_of_a_hundred_thousand_fixtures();

private:
    // The exports put on the stick, and the run of them as the window shows it.
    RunOutcome run_pair(const QByteArray& wyg, const QByteArray& corrected);

    // Each test's own stick, its show folder the working directory.
    std::unique_ptr<Stick> stick_;
};

void TestReportAndMacros::init()
{
    // The working directory belongs to the whole process and the tests compare it with this
    // stick's show folder, so cleanup lets go of one row's stick before the next is made here.
    stick_ = std::make_unique<Stick>();
}

void TestReportAndMacros::cleanup()
{
    // Qt Test calls this after a failed or skipped row as well, so the stick goes even when a
    // check returned early.
    stick_.reset();
}

// The way through the program that most tests share: both exports are written, the run goes over
// the show folder, and its record is turned into the texts and the button the window shows. The
// record stays within the outcome, so a test can check values and words of the same run.
RunOutcome TestReportAndMacros::run_pair(const QByteArray& wyg, const QByteArray& corrected)
{
    // QVERIFY cannot stand here, as it returns without a value from a function that must return an
    // outcome. qFail marks the test as failed and comes back, so the run still takes place and the
    // caller's own checks follow.
    if (!stick_->put_exports(wyg, corrected))
        QTest::qFail("the exports could not be put on the stick", __FILE__, __LINE__);
    return run_texts::rendered(run_offsets(stick_->show()));
}

// The whole report of a completed run, the macro that replaces an older one
// whole and the reset macro beside it.
void TestReportAndMacros::completed_run_data()
{
    // How the first row's numbers come about: PAN of 101 goes from 12.5 to 13.75, an offset of
    // 1.25; PAN of 102 from 7.25 to -12.5, -19.75. TILT of 102 differs by some 4e-13, which rounds
    // to -0.0 and gets no macro line. PAN of 103 moves by 0.00005, which the report writes as
    // 5e-05 and the macro in plain decimals.
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    // Holds everything from the first separator to the last TILT offset; completed_run adds the
    // ending, which depends on the stick's folder and so cannot stand in a row.
    QTest::addColumn<QStringList>("report"); // before the completed ending
    QTest::addColumn<QByteArray>("macro");   // its lines
    // The lines of the way back, with the same indexes and fixtures as the macro's. In the first
    // row TILT of 102 and 103 are zero, so both files go from index 0 straight to 3.
    QTest::addColumn<QByteArray>("reset");

    // The TILT pass counts 0 to 2, the PAN pass 3 to 5.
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
                                        << QStringList({
                                               short_separator,
                                               "",
                                               "Original:",
                                               "Fix Id= 101 PAN= 12.5",
                                               "Fix Id= 101 TILT= 0.1",
                                               "Fix Id= 102 PAN= 7.25",
                                               "Fix Id= 102 TILT= 45.0000000000004",
                                               "Fix Id= 103 PAN= 0",
                                               "Fix Id= 103 TILT= 10",
                                               short_separator,
                                               "",
                                               "Corrected:",
                                               "Fix Id= 101 PAN= 13.75",
                                               "Fix Id= 101 TILT= 0.3",
                                               "Fix Id= 102 PAN= -12.5",
                                               "Fix Id= 102 TILT= 45",
                                               "Fix Id= 103 PAN= 0.00005",
                                               "Fix Id= 103 TILT= 10.000",
                                               short_separator,
                                               "",
                                               "Presets seems OK. Starting calculations.",
                                               "Offset PAN for:",
                                               "Fix ID: 101 = 1.25",
                                               "Fix ID: 102 = -19.75",
                                               "Fix ID: 103 = 5e-05",
                                               "",
                                               "Offset TILT for:",
                                               "Fix ID: 101 = 0.2",
                                               "Fix ID: 102 = -0.0     - will be not included in macro",
                                               "Fix ID: 103 = 0.0     - will be not included in macro",
                                           })
                                        << macro_line("0", "Assign Fixture 101 /tiltoffset=0.2")
                                               + macro_line("3", "Assign Fixture 101 /panoffset=1.25")
                                               + macro_line("4", "Assign Fixture 102 /panoffset=-19.75")
                                               + macro_line("5", "Assign Fixture 103 /panoffset=0.00005")
                                        << macro_line("0", "Assign Fixture 101 /tiltoffset=0")
                                               + macro_line("3", "Assign Fixture 101 /panoffset=0")
                                               + macro_line("4", "Assign Fixture 102 /panoffset=0")
                                               + macro_line("5", "Assign Fixture 103 /panoffset=0");

    // A real show: a three-head fixture whose main head has no subfixture_id
    // and whose heads are numbered from 2, a channel-only fixture with a head
    // of its own, and a fixture whose fixture id is that channel's number.
    const QByteArray main_head = "fixture_id=\"111\" channel_id=\"40\"";
    // The heads share the channel id 40 with their main head. As there is a fixture id, that
    // channel id is not used: this one is listed and addressed as Fixture 111.2.
    const QByteArray head_2 = "fixture_id=\"111\" subfixture_id=\"2\" channel_id=\"40\"";
    const QByteArray head_3 = "fixture_id=\"111\" subfixture_id=\"3\" channel_id=\"40\"";
    // Without a fixture id the channel id is the address, and the report's lines and the macro's
    // command say "Chan" and "Channel" instead of "Fix" and "Fixture".
    const QByteArray channel_31 = "channel_id=\"31\"";
    // The same number as the channel above but another kind of address. The two must be kept apart
    // in the tables, the report and the macro; here the channel moves in PAN only and the fixture
    // in TILT only.
    const QByteArray fixture_31 = "fixture_id=\"31\" channel_id=\"77\"";
    const QByteArray channel_31_2 = "channel_id=\"31\" subfixture_id=\"2\"";
    // Builds an export from one PAN and one TILT for each of the six ids, in the order of ids.
    // Both lists must have six entries, as the loop indexes them without a check of its own.
    auto show = [&](const QList<QByteArray>& pan, const QList<QByteArray>& tilt) {
        // This order sets the macro's indexes. Head 111.2 is second of six: its TILT offset counts
        // as 1, is zero and leaves a gap, while its PAN offset counts as 6 + 1 = 7 and is written.
        const QList<QByteArray> ids = {main_head, head_2, head_3, channel_31, fixture_31, channel_31_2};
        QList<Value> values;
        for (int i = 0; i < ids.size(); ++i)
            values << Value{ids[i], "PAN", pan[i]} << Value{ids[i], "TILT", tilt[i]};
        return preset_export_by_ids(values);
    };
    // The report appends this to an offset that gets no macro line, five blanks included. The
    // offset itself is still listed, with the sign its zero has.
    const QString zero = "     - will be not included in macro";
    // The TILT pass counts 0 to 5, the PAN pass 6 to 11.
    QTest::newRow("heads and channel-only fixtures")
        << show({"10", "30", "50", "5", "7", "1"}, {"20", "40", "60", "6", "8", "1"})
        << show({"10", "31.5", "49.25", "6.5", "7", "1"}, {"21", "40", "60.5", "6", "7", "2"})
        << QStringList({
               short_separator,
               "",
               "Original:",
               "Fix Id= 111 PAN= 10",
               "Fix Id= 111 TILT= 20",
               "Fix Id= 111.2 PAN= 30",
               "Fix Id= 111.2 TILT= 40",
               "Fix Id= 111.3 PAN= 50",
               "Fix Id= 111.3 TILT= 60",
               "Chan Id= 31 PAN= 5",
               "Chan Id= 31 TILT= 6",
               "Fix Id= 31 PAN= 7",
               "Fix Id= 31 TILT= 8",
               "Chan Id= 31.2 PAN= 1",
               "Chan Id= 31.2 TILT= 1",
               short_separator,
               "",
               "Corrected:",
               "Fix Id= 111 PAN= 10",
               "Fix Id= 111 TILT= 21",
               "Fix Id= 111.2 PAN= 31.5",
               "Fix Id= 111.2 TILT= 40",
               "Fix Id= 111.3 PAN= 49.25",
               "Fix Id= 111.3 TILT= 60.5",
               "Chan Id= 31 PAN= 6.5",
               "Chan Id= 31 TILT= 6",
               "Fix Id= 31 PAN= 7",
               "Fix Id= 31 TILT= 7",
               "Chan Id= 31.2 PAN= 1",
               "Chan Id= 31.2 TILT= 2",
               short_separator,
               "",
               "Presets seems OK. Starting calculations.",
               "Offset PAN for:",
               "Fix ID: 111 = 0.0" + zero,
               "Fix ID: 111.2 = 1.5",
               "Fix ID: 111.3 = -0.75",
               "Chan ID: 31 = 1.5",
               "Fix ID: 31 = 0.0" + zero,
               "Chan ID: 31.2 = 0.0" + zero,
               "",
               "Offset TILT for:",
               "Fix ID: 111 = 1.0",
               "Fix ID: 111.2 = 0.0" + zero,
               "Fix ID: 111.3 = 0.5",
               "Chan ID: 31 = 0.0" + zero,
               "Fix ID: 31 = -1.0",
               "Chan ID: 31.2 = 1.0",
           })
        << macro_line("0", "Assign Fixture 111 /tiltoffset=1.0")
               + macro_line("2", "Assign Fixture 111.3 /tiltoffset=0.5")
               + macro_line("4", "Assign Fixture 31 /tiltoffset=-1.0")
               + macro_line("5", "Assign Channel 31.2 /tiltoffset=1.0")
               + macro_line("7", "Assign Fixture 111.2 /panoffset=1.5")
               + macro_line("8", "Assign Fixture 111.3 /panoffset=-0.75")
               + macro_line("9", "Assign Channel 31 /panoffset=1.5")
        << macro_line("0", "Assign Fixture 111 /tiltoffset=0") + macro_line("2", "Assign Fixture 111.3 /tiltoffset=0")
               + macro_line("4", "Assign Fixture 31 /tiltoffset=0")
               + macro_line("5", "Assign Channel 31.2 /tiltoffset=0")
               + macro_line("7", "Assign Fixture 111.2 /panoffset=0")
               + macro_line("8", "Assign Fixture 111.3 /panoffset=0")
               + macro_line("9", "Assign Channel 31 /panoffset=0");
}

// Checks a completed run from all sides: report, button, both macros, the contents of the macro
// folder and the exports themselves.
void TestReportAndMacros::completed_run()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QStringList, report);
    QFETCH(QByteArray, macro);
    QFETCH(QByteArray, reset);
    const Stick& stick = *stick_;
    // Put there before the run, so that a run which kept the old text or added to it would fail
    // the comparison of bytes below.
    QVERIFY(stick::write_file(stick.macro_file(), "an older macro"));

    const RunOutcome outcome = run_pair(wyg, corrected);

    // The list is compared as a whole, so an entry too many, one missing or two in another order
    // all fail here, not only a changed word.
    QCOMPARE(outcome.report.entries(), report + completed_ending(stick));
    QCOMPARE(outcome.button_text, QString("Processing Completed. You can close the app"));
    // A completed run leaves the button disabled; the runs that stop leave it enabled for another
    // try.
    QCOMPARE(outcome.button_enabled, false);
    // The older macro is replaced whole; the way back holds the same lines,
    // every offset 0.
    QCOMPARE(read_bytes(stick.macro_file()), macro_file(macro));
    QCOMPARE(read_bytes(reset_macro_file(stick)), reset_file(reset));
    // Just the two finished macros: a partial file left behind by the saving would show up as a
    // third name.
    QCOMPARE(QDir(stick.macros()).entryList(QDir::Files), QStringList({"Brantel.xml", "Brantel_reset.xml"}));
    QCOMPARE(read_bytes(stick.show() + "/wyg.xml"), wyg);
    QCOMPARE(read_bytes(stick.show() + "/corrected.xml"), corrected);
}

// The exports that can be refused as a whole, before a line of the refused one is listed, beside
// rows that look alike but must complete. What tells the rows apart is where the position values
// stand and how many presets hold them.
void TestReportAndMacros::exports_refused_before_listing_data()
{
    using stick::export_file;
    using stick::preset;
    using stick::section;
    const QByteArray ids = "fixture_id=\"1\" channel_id=\"1\"";
    // The rows that complete must be built from these values and the next ones, as the test
    // compares them with one fixed macro: PAN 10 to 11 gives 1.0, TILT 20 to 20.5 gives 0.5.
    const QList<Value> wyg_values = {{ids, "PAN", "10"}, {ids, "TILT", "20"}};
    const QList<Value> corrected_values = {{ids, "PAN", "11"}, {ids, "TILT", "20.5"}};
    const QByteArray wyg = export_file(preset("1", section("Values", wyg_values)));
    const QByteArray corrected = export_file(preset("1", section("Values", corrected_values)));
    // A dimmer preset in the same pool: no position values, so not counted.
    const QByteArray dimmer = preset("3", section("Values", {{ids, "DIM", "100"}}));

    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    // An empty list marks a row whose run completes. For a refusal of corrected.xml the list also
    // holds the lines of wyg.xml, which has been listed by then.
    QTest::addColumn<QStringList>("report"); // after "Original:", for a run that is refused
    // Pairs go by order: both exports must hold as many position presets.
    const auto counts = [](int reference, int corrected) {
        // The numbers go in as reference first, corrected second, the order in which the sentence
        // names the files. Inside this lambda the parameter hides the export that is also called
        // corrected.
        return QStringList{QString("wyg.xml and corrected.xml hold position values of %1 and %2 presets: export the "
                                   "same presets in the same order, once as wyg and once as corrected.")
                               .arg(reference)
                               .arg(corrected)};
    };
    // The presets are counted before either file is listed, so the refusal follows the "Original:"
    // heading directly.
    QTest::newRow("two presets as wyg.xml, one as corrected.xml")
        << export_file(preset("1", section("Values", wyg_values)) + preset("2", section("Values", corrected_values)))
        << corrected << counts(2, 1);
    // Presets 1, 2 and 4 count, the dimmer preset 3 between them does not: three against one. The
    // numbers need not follow one another, as only the order pairs presets.
    QTest::newRow("one preset as wyg.xml, three as corrected.xml")
        << wyg
        << export_file(preset("1", section("Values", wyg_values)) + dimmer
                       + preset("2", section("Values", corrected_values))
                       + preset("4", section("Values", corrected_values)))
        << counts(1, 3);
    // The values lie within both the outer and the inner Preset, and each of the two counts as a
    // preset that holds positions: 2 against the 1 of corrected.xml.
    QTest::newRow("a Preset nested in a Preset counts twice")
        << export_file("\t<Preset index=\"9\">\n" + preset("1", section("Values", wyg_values)) + "\t</Preset>\n")
        << corrected << counts(2, 1);
    // Only what stands under Values is a position. If the effect layers were read too,
    // "DefaultLink" and "Release" would end the run as values that are not numbers, and the fades
    // of 2 and 3 would be taken for angles.
    QTest::newRow("fades, delays and an effect layer beside the values")
        << export_file(preset("1", section("Values", wyg_values) + section("Fades", {{ids, "PAN", "2"}})
                                       + section("Delays", {{ids, "TILT", "0.5"}})
                                       + section("EffectValue1", {{ids, "PAN", "DefaultLink"}})))
        << export_file(preset("1", section("Values", corrected_values) + section("Fades", {{ids, "PAN", "3"}})
                                       + section("EffectValue1", {{ids, "TILT", "Release"}})))
        << QStringList();
    // The dimmer preset comes second in one export and first in the other. As it is left out of
    // the pairing, the two position presets still meet each other.
    QTest::newRow("a dimmer preset beside the position preset")
        << export_file(preset("1", section("Values", wyg_values)) + dimmer)
        << export_file(dimmer + preset("1", section("Values", corrected_values))) << QStringList();

    // Values stored per fixture type (Global) or for every fixture with the
    // attribute (Universal), shaped as the console writes them.
    auto per_type = [](const QByteArray& attribute, const QByteArray& value) -> QByteArray {
        // A value per fixture type hangs on a ChannelType, which has no fixture or channel id and
        // names its attribute in "attribute", where a Channel has "attribute_name".
        return "\t\t\t\t<PresetValue Value=\"" + value
               + "\">\n\t\t\t\t\t<ChannelType fixture_type=\"Mac Viper Profile Mode 1\" module=\"1\" attribute=\""
               + attribute + "\" />\n\t\t\t\t</PresetValue>\n";
    };
    // A value for all fixtures names nothing but the attribute, so there is no fixture an offset
    // could be given to.
    auto for_all = [](const QByteArray& attribute, const QByteArray& value) -> QByteArray {
        return "\t\t\t\t<PresetValue Value=\"" + value + "\">\n\t\t\t\t\t<Attribute name=\"" + attribute
               + "\" />\n\t\t\t\t</PresetValue>\n";
    };
    // Wraps containers the rows choose themselves: they need ChannelTypes or Attributes in place
    // of the Channels or beside them.
    auto values = [](const QByteArray& containers) { return "\t\t<Values>\n" + containers + "\t\t</Values>\n"; };
    auto container = [](const QByteArray& name, const QByteArray& inside) {
        return "\t\t\t<" + name + ">\n" + inside + "\t\t\t</" + name + ">\n";
    };
    // The rows put the file's name before this text and the next. The test relies on it: the
    // refusal must start with the file that the record names as failed.
    const QString shared = "holds positions stored per fixture type or for all fixtures (a Global or Universal "
                           "preset), not per fixture; store them as a Selective preset and export that.";
    const QString none = "holds no PAN or TILT values; export the position preset, once as wyg and once as corrected.";
    // The Channels hold a value of one fixture, but a dimmer's. It must not hide that the
    // positions are stored per type: the refusal is the one about shared values, not the one about
    // missing PAN and TILT.
    const QByteArray global =
        export_file(preset("1", values(container("Channels", stick::channel_values({{ids, "DIM", "100"}}))
                                       + container("ChannelTypes", per_type("PAN", "12.5") + per_type("TILT", "40")))));
    QTest::newRow("a Global position preset as wyg.xml") << global << corrected << QStringList{"wyg.xml " + shared};
    QTest::newRow("a Universal position preset as wyg.xml")
        << export_file(preset("1", values(container("Attributes", for_all("PAN", "12.5") + for_all("TILT", "40")))))
        << corrected << QStringList{"wyg.xml " + shared};
    // Positions per fixture are there, but a PAN per type stands beside them, and the file is
    // refused whole instead of being used in part. The reference has been listed in full by that
    // time.
    QTest::newRow("per-type PAN beside per-fixture values as corrected.xml")
        << wyg
        << export_file(preset("1", values(container("Channels", stick::channel_values(corrected_values))
                                          + container("ChannelTypes", per_type("PAN", "3")))))
        << QStringList{"Fix Id= 1 PAN= 10", "Fix Id= 1 TILT= 20",     short_separator, "",
                       "Corrected:",        "corrected.xml " + shared};
    QTest::newRow("a colour preset as wyg.xml")
        << export_file(preset("1", section("Values", {{ids, "COLORRGB1", "100"}, {ids, "COLORRGB2", "50"}})))
        << corrected << QStringList{"wyg.xml " + none};
    // PAN and TILT do occur in this file, but as fade times, so it counts as holding no positions
    // at all.
    QTest::newRow("positions only under Fades as corrected.xml")
        << wyg << export_file(preset("1", section("Fades", corrected_values)))
        << QStringList{"Fix Id= 1 PAN= 10", "Fix Id= 1 TILT= 20",   short_separator, "",
                       "Corrected:",        "corrected.xml " + none};
    // Both files hold no position presets, so their counts agree and the refusal about differing
    // numbers cannot catch this. wyg.xml is looked at first and is the one named.
    QTest::newRow("dimmer presets as both exports")
        << export_file(dimmer) << export_file(dimmer) << QStringList{"wyg.xml " + none};

    // Values no console writes would make offsets of no meaning, or no
    // number at all (1e308 - -1e308 is inf): the file is refused before a
    // line of it is listed, the first such value named as written.
    const QString no_angle = " which is no angle the console writes; export the preset from the console again.";
    // Both numbers fit a double, so they pass as decimal numbers, unlike the 1e400 of the bad
    // entries' test. It is the range of angles that refuses them, and wyg.xml, read first, is the
    // one named.
    QTest::newRow("PAN -1e308 and 1e308") << export_file(preset("1", section("Values", {{ids, "PAN", "-1e308"}})))
                                          << export_file(preset("1", section("Values", {{ids, "PAN", "1e308"}})))
                                          << QStringList{"wyg.xml holds PAN value -1e308 for fixture 1," + no_angle};
    // The limit itself is still taken: -100000 is listed, 100000.5 is refused. The value is quoted
    // as written with its leading blank, hence two blanks in the expected line. The value 2 before
    // it is fine but is not listed, as the whole file is checked before its listing begins.
    QTest::newRow("a TILT beyond 100000 degrees in the corrected export of a channel, -100000 taken")
        << export_file(preset("1", section("Values", {{"channel_id=\"31\"", "TILT", "-100000"}})))
        << export_file(preset("1", section("Values", {{"channel_id=\"31\"", "TILT", "2"},
                                                      {"channel_id=\"31\" subfixture_id=\"2\"", "TILT", " 100000.5"}})))
        << QStringList{"Chan Id= 31 TILT= -100000", short_separator, "",
                       "Corrected:", "corrected.xml holds TILT value  100000.5 for channel 31.2," + no_angle};
}

void TestReportAndMacros::exports_refused_before_listing()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QStringList, report);
    const Stick& stick = *stick_;
    const RunOutcome outcome = run_pair(wyg, corrected);

    // The rows that complete end within this branch. The expected lines are those of fixture 1
    // alone, so a fade, an effect or a dimmer value that got into the listing would shift them.
    if (report.isEmpty()) {
        // Only the Values of the one position preset count.
        QCOMPARE(outcome.report.entries().mid(0, 9),
                 QStringList({short_separator, "", "Original:", "Fix Id= 1 PAN= 10", "Fix Id= 1 TILT= 20",
                              short_separator, "", "Corrected:", "Fix Id= 1 PAN= 11"}));
        QCOMPARE(outcome.button_text, QString("Processing Completed. You can close the app"));
        QCOMPARE(outcome.record.end, RunEnd::Completed);
        // TILT is counted first, so 0.5 has index 0 and the PAN offset of 1.0 index 1.
        QCOMPARE(read_bytes(stick.macro_file()), macro_file(macro_line("0", "Assign Fixture 1 /tiltoffset=0.5")
                                                            + macro_line("1", "Assign Fixture 1 /panoffset=1.0")));
        return;
    }
    // Three entries open the report and the row's lines must be all the rest: no credits follow a
    // refusal.
    QCOMPARE(outcome.report.entries(), QStringList({short_separator, "", "Original:"}) + report);
    QCOMPARE(outcome.button_text, not_completed);
    QCOMPARE(outcome.button_enabled, true);
    // Either export refused as a whole, or the two holding different numbers
    // of presets, which names both.
    if (outcome.record.end == RunEnd::PresetsDiffer)
        QVERIFY(report.last().startsWith("wyg.xml and corrected.xml hold"));
    else {
        // A single export refused gives this end and names its file. With differing numbers of
        // presets neither file alone is at fault, so that branch looks for a sentence about both.
        QCOMPARE(outcome.record.end, RunEnd::Refused);
        QVERIFY(report.last().startsWith(outcome.record.failed_file));
    }
    // The folder is there but must hold nothing, neither a macro nor a partial file nor a folder.
    QCOMPARE(QDir(stick.macros()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Saving enters the macro folder, so the tests check that a run leaves the process in the show
    // folder where it began.
    QCOMPARE(QDir::currentPath(), stick.show());
}

// Calls the writer directly, with tables that hold both kinds of zero, and so checks the gaps in
// the indexes without a report around them.
void TestReportAndMacros::macro_lines_skip_zero_offsets()
{
    const Stick& stick = *stick_;
    // TILT takes the indexes 0 to 2 and PAN 3 to 5. The zeros at 0, 4 and 5 are left out, which
    // leaves 1, 2 and 3. The -0.0 at index 5 goes the same way as 0.0, as the two compare equal.
    const PositionTable tilt_off({fixture("101"), fixture("102"), fixture("103")}, {0.0, -1.5, 0.25});
    const PositionTable pan_off({fixture("101"), fixture("102"), fixture("103")}, {2.25, 0.0, -0.0});
    // The TILT table comes before the PAN table. Both have the same type, so the compiler would
    // not notice them swapped; the indexes and the attribute names in the macro would.
    const MacroWrite written = write_offset_macro(stick.show(), tilt_off, pan_off);
    QVERIFY(!written.failure);
    // The writer returns the folder with the system's own separators, ready for the report, while
    // the stick's path has forward slashes.
    QCOMPARE(written.folder, QDir::toNativeSeparators(stick.macros()));
    QCOMPARE(read_bytes(stick.macro_file()), macro_file(macro_line("1", "Assign Fixture 102 /tiltoffset=-1.5")
                                                        + macro_line("2", "Assign Fixture 103 /tiltoffset=0.25")
                                                        + macro_line("3", "Assign Fixture 101 /panoffset=2.25")));
}

// A macro line is a command line, read by the console's command-line
// parser, which takes plain decimals: an offset that the writer's text would
// give in exponent form is written out, every other one as the writer writes
// it. The reset macro's lines are all "0".
void TestReportAndMacros::macro_offsets_in_plain_decimals_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("5e-05") << 5e-05 << QByteArray("0.00005");
    QTest::newRow("-5e-05") << -5e-05 << QByteArray("-0.00005");
    QTest::newRow("1.5e-07") << 1.5e-07 << QByteArray("0.00000015");
    QTest::newRow("-1.1e-07") << -1.1e-07 << QByteArray("-0.00000011");
    // Offsets are rounded to ten decimals before they are written, as the fits with long fractions
    // in offsets_judged show, so nothing nearer to zero than this has to be written out.
    QTest::newRow("1e-10, the smallest after rounding") << 1e-10 << QByteArray("0.0000000001");
    QTest::newRow("-1e-10") << -1e-10 << QByteArray("-0.0000000001");
    QTest::newRow("0.0001") << 0.0001 << QByteArray("0.0001");
    QTest::newRow("-0.00099") << -0.00099 << QByteArray("-0.00099");
    QTest::newRow("0.25") << 0.25 << QByteArray("0.25");
    QTest::newRow("-0.5") << -0.5 << QByteArray("-0.5");
    // A whole number keeps one decimal: "2.0" and not "2". Only the reset macro writes a bare 0.
    QTest::newRow("2.0") << 2.0 << QByteArray("2.0");
    QTest::newRow("0.066667") << 0.066667 << QByteArray("0.066667");
}

// Each row is tried with both signs in one macro, and its text is then asked of the functions that
// build single commands.
void TestReportAndMacros::macro_offsets_in_plain_decimals()
{
    QFETCH(double, offset);
    QFETCH(QByteArray, text);
    const Stick& stick = *stick_;
    // TILT gets the offset with its sign turned and PAN the offset itself, so a row such as 5e-05
    // also checks -0.00005 in the same file.
    const PositionTable tilt_off({fixture("7")}, {-offset});
    const PositionTable pan_off({fixture("7")}, {offset});
    QVERIFY(!write_offset_macro(stick.show(), tilt_off, pan_off).failure);
    // Turns the sign in the text as the table above does in the number: a leading minus is
    // dropped, otherwise one is put in front.
    const QByteArray negated = text.startsWith('-') ? text.mid(1) : "-" + text;
    QCOMPARE(read_bytes(stick.macro_file()), macro_file(macro_line("0", "Assign Fixture 7 /tiltoffset=" + negated)
                                                        + macro_line("1", "Assign Fixture 7 /panoffset=" + text)));
    // Both lines are there with the indexes of the offset macro, each with a plain 0, however the
    // offset was written.
    QCOMPARE(read_bytes(reset_macro_file(stick)), reset_file(macro_line("0", "Assign Fixture 7 /tiltoffset=0")
                                                             + macro_line("1", "Assign Fixture 7 /panoffset=0")));
    // The restore macro and a send's Assigns use the same text.
    const MacroLine line{fixture("7"), true, offset};
    // The true in the line above chooses the attribute: the command says /panoffset.
    QCOMPARE(macro_command(line).toUtf8(), "Assign Fixture 7 /panoffset=" + text);
    // restore_command takes the value to set as an argument of its own instead of using the
    // line's. Given the line's offset, it must write the same text.
    QCOMPARE(restore_command(line, offset).toUtf8(), "Assign Fixture 7 /panoffset=" + text);
}

namespace {

// One fixture's PAN and TILT in an export; an empty value leaves that
// attribute out.
QList<Value> aimed(const QByteArray& ids, const QByteArray& pan, const QByteArray& tilt)
{
    // The result is a list, so rows can join several fixtures with +. The order in which they are
    // joined is the order in the preset, and with it that of the report and the macro.
    QList<Value> values;
    if (!pan.isEmpty())
        values << Value{ids, "PAN", pan};
    if (!tilt.isEmpty())
        values << Value{ids, "TILT", tilt};
    return values;
}

// Stands once after the sentences about the flipped fixtures, however many there are: the row with
// two flips has it at the end only.
const QString flip_advice = "An offset cannot carry a flip to the fixture's other positions: focus these fixtures "
                            "again from their reference position without flipping, store the copy again and export "
                            "it as corrected.xml.";

} // namespace

// Flips refused, whole turns of pan taken off, large moves named; what the
// macro then holds and which points of the picture stand out. `after` is
// what follows the TILT offsets before the run's ending; a null `macro`
// means the run is refused and writes nothing.
void TestReportAndMacros::offsets_judged_data()
{
    // The rows cover three outcomes. A flip refuses the run, a whole turn or a large move is named
    // under the check heading while the macro is still written, and an ordinary correction adds no
    // line. Beside the two exports a row gives the offsets, what follows them, the macro and the
    // points of the picture.
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<QStringList>("offsets"); // PAN lines, "", "Offset TILT for:", TILT lines
    QTest::addColumn<QStringList>("after");
    // Null and empty differ here: QByteArray() marks a refused run, while text built by macro_line
    // is not null.
    QTest::addColumn<QByteArray>("macro");
    // A point is written as its name and, in brackets, its pan and tilt offsets with up to twelve
    // significant digits, in the order of the record's fixtures. An attribute the exports do not
    // hold counts as 0.
    QTest::addColumn<QStringList>("points"); // "!" marks a flagged point

    const QByteArray f1 = "fixture_id=\"1\"";
    const QByteArray f2 = "fixture_id=\"2\"";
    const QByteArray f3 = "fixture_id=\"3\"";
    const QByteArray f4 = "fixture_id=\"4\"";
    const QByteArray head = "fixture_id=\"111\" subfixture_id=\"2\" channel_id=\"40\"";
    const QByteArray channel = "channel_id=\"31\"";
    const QString tilt = "Offset TILT for:";

    // The numbers: 192.964128 - 12.964128 = 180 in pan, -46.847065 - 46.847065 = -93.69413 in
    // tilt. The head points the same way through the other side. The offsets are listed all the
    // same, and the refusal comes after them.
    QTest::newRow("a flip: pan +180, tilt mirrored")
        << preset_export_by_ids(aimed(f1, "12.964128", "46.847065"))
        << preset_export_by_ids(aimed(f1, "192.964128", "-46.847065"))
        << QStringList{"Fix ID: 1 = 180.0", "", tilt, "Fix ID: 1 = -93.69413"}
        << QStringList{"", "Fixture 1 was focused through the other side: pan offset 180.0, tilt from 46.8 to -46.8.",
                       flip_advice}
        << QByteArray() << QStringList{"!Fixture 1 (180, -93.69413)"};
    // Neither part has to be exact: pan is -79.4 - 100 = -179.4, and the tilts -30 and 31.25
    // mirror each other only roughly. The sentence gives one decimal: 31.25 lies exactly between
    // two and is shown as 31.2.
    QTest::newRow("a flip of a head: pan about -180, tilt from below to above")
        << preset_export_by_ids(aimed(head, "100", "-30")) << preset_export_by_ids(aimed(head, "-79.4", "31.25"))
        << QStringList{"Fix ID: 111.2 = -179.4", "", tilt, "Fix ID: 111.2 = 61.25"}
        << QStringList{"",
                       "Fixture 111.2 was focused through the other side: pan offset -179.4, tilt from -30.0 to "
                       "31.2.",
                       flip_advice}
        << QByteArray() << QStringList{"!Fixture 111.2 (-179.4, 61.25)"};
    // A pan of 150 still counts as half a turn, with tilts whose sizes differ by 5 degrees.
    QTest::newRow("a flip of a channel-only fixture")
        << preset_export_by_ids(aimed(channel, "0", "20")) << preset_export_by_ids(aimed(channel, "150", "-25"))
        << QStringList{"Chan ID: 31 = 150.0", "", tilt, "Chan ID: 31 = -45.0"}
        << QStringList{"", "Channel 31 was focused through the other side: pan offset 150.0, tilt from 20.0 to -25.0.",
                       flip_advice}
        << QByteArray() << QStringList{"!Channel 31 (150, -45)"};
    // The flipped fixtures are named in the order of the PAN offsets, 2 before 3, not by number.
    // Fixture 1 is an ordinary correction and is not flagged, but it gets no macro either: one
    // flip refuses the whole run.
    QTest::newRow("two flips in PAN order, an ordinary correction between")
        << preset_export_by_ids(aimed(f2, "0", "40") + aimed(f1, "1", "10") + aimed(f3, "0", "-12"))
        << preset_export_by_ids(aimed(f2, "-170", "-40") + aimed(f1, "1.5", "10.5") + aimed(f3, "175", "12"))
        << QStringList{"Fix ID: 2 = -170.0", "Fix ID: 1 = 0.5", "Fix ID: 3 = 175.0", "", tilt,
                       "Fix ID: 2 = -80.0",  "Fix ID: 1 = 0.5", "Fix ID: 3 = 24.0"}
        << QStringList{"", "Fixture 2 was focused through the other side: pan offset -170.0, tilt from 40.0 to -40.0.",
                       "Fixture 3 was focused through the other side: pan offset 175.0, tilt from -12.0 to 12.0.",
                       flip_advice}
        << QByteArray() << QStringList{"!Fixture 2 (-170, -80)", "Fixture 1 (0.5, 0.5)", "!Fixture 3 (175, 24)"};
    // Pan is brought to between -180 and 180: 359.4 - 360 = -0.6, and -720.25 - 1 = -721.25
    // becomes -1.25 after two turns. 540 ends at -180 and -540 at 180. Fixtures 3 and 4 get two
    // lines each, the turn first and then the half turn it leaves. No fixture has a TILT, so the
    // PAN offsets start at index 0.
    QTest::newRow("whole turns taken off")
        << preset_export_by_ids(aimed(f1, "0", "") + aimed(f2, "1", "") + aimed(f3, "0", "") + aimed(f4, "0", ""))
        << preset_export_by_ids(aimed(f1, "359.4", "") + aimed(f2, "-720.25", "") + aimed(f3, "540", "")
                                + aimed(f4, "-540", ""))
        << QStringList{"Fix ID: 1 = -0.6", "Fix ID: 2 = -1.25", "Fix ID: 3 = -180.0", "Fix ID: 4 = 180.0", "", tilt}
        << QStringList{"",
                       "Check before running the macro:",
                       "Fixture 1: pan moved by 359.4, the same direction as -0.6; the macro sets -0.6.",
                       "Fixture 2: pan moved by -721.2, the same direction as -1.2; the macro sets -1.2.",
                       "Fixture 3: pan moved by 540.0, the same direction as -180.0; the macro sets -180.0.",
                       "Fixture 3: pan offset -180.0, about half a turn: is the fixture hung the other way round?",
                       "Fixture 4: pan moved by -540.0, the same direction as 180.0; the macro sets 180.0.",
                       "Fixture 4: pan offset 180.0, about half a turn: is the fixture hung the other way round?"}
        << macro_line("0", "Assign Fixture 1 /panoffset=-0.6") + macro_line("1", "Assign Fixture 2 /panoffset=-1.25")
               + macro_line("2", "Assign Fixture 3 /panoffset=-180.0")
               + macro_line("3", "Assign Fixture 4 /panoffset=180.0")
        << QStringList{"!Fixture 1 (-0.6, 0)", "!Fixture 2 (-1.25, 0)", "!Fixture 3 (-180, 0)", "!Fixture 4 (180, 0)"};
    // 90 - (-90) = 180 is at the end of the range and stays as it is, so no line says that pan was
    // turned. The TILT offset of 0 takes index 0, and the macro's one line has index 1.
    QTest::newRow("exactly 180 is half a turn, kept; the tilts agree, so no flip")
        << preset_export_by_ids(aimed(f1, "-90", "45")) << preset_export_by_ids(aimed(f1, "90", "45"))
        << QStringList{"Fix ID: 1 = 180.0", "", tilt, "Fix ID: 1 = 0.0     - will be not included in macro"}
        << QStringList{"", "Check before running the macro:",
                       "Fixture 1: pan offset 180.0, about half a turn: is the fixture hung the other way round?"}
        << macro_line("1", "Assign Fixture 1 /panoffset=180.0") << QStringList{"!Fixture 1 (180, 0)"};
    // Where the checks begin: a pan of 150 is half a turn, 30 in either attribute is still a
    // correction, 30.5 and -30.05 are more than one. The findings go by PAN first, then TILT.
    // Fixture 3 has no PAN, so its point comes after those of the PAN list although it stands
    // before fixture 4 in the exports.
    QTest::newRow("150 is checked, 30 is not; above 30 is")
        << preset_export_by_ids(aimed(f1, "0", "") + aimed(f2, "0", "0") + aimed(f3, "", "0") + aimed(f4, "0", ""))
        << preset_export_by_ids(aimed(f1, "150", "") + aimed(f2, "30", "-30") + aimed(f3, "", "30.5")
                                + aimed(f4, "-30.05", ""))
        << QStringList{"Fix ID: 1 = 150.0", "Fix ID: 2 = 30.0", "Fix ID: 4 = -30.05", "", tilt,
                       "Fix ID: 2 = -30.0", "Fix ID: 3 = 30.5"}
        << QStringList{"", "Check before running the macro:",
                       "Fixture 1: pan offset 150.0, about half a turn: is the fixture hung the other way round?",
                       "Fixture 4: pan offset -30.1, more than a focus correction.",
                       "Fixture 3: tilt offset 30.5, more than a focus correction."}
        << macro_line("0", "Assign Fixture 2 /tiltoffset=-30.0") + macro_line("1", "Assign Fixture 3 /tiltoffset=30.5")
               + macro_line("2", "Assign Fixture 1 /panoffset=150.0")
               + macro_line("3", "Assign Fixture 2 /panoffset=30.0")
               + macro_line("4", "Assign Fixture 4 /panoffset=-30.05")
        << QStringList{"!Fixture 1 (150, 0)", "Fixture 2 (30, -30)", "!Fixture 4 (-30.05, 0)", "!Fixture 3 (0, 30.5)"};
    // Near tilt 0 a half turn with a change of sign says little about a flip. The tilts of 9.5 and
    // -9.5 are a check here, while 12 and -12 were a flip further up, so the bound lies between
    // them. A tilt from 0 to -0 gives -0.0, which writes no line.
    QTest::newRow("half a turn near tilt 0 is a check, not a flip")
        << preset_export_by_ids(aimed(f1, "0", "0") + aimed(f2, "10", "9.5"))
        << preset_export_by_ids(aimed(f1, "180", "-0") + aimed(f2, "-170", "-9.5"))
        << QStringList{"Fix ID: 1 = 180.0",
                       "Fix ID: 2 = -180.0",
                       "",
                       tilt,
                       "Fix ID: 1 = -0.0     - will be not included in macro",
                       "Fix ID: 2 = -19.0"}
        << QStringList{"", "Check before running the macro:",
                       "Fixture 1: pan offset 180.0, about half a turn: is the fixture hung the other way round?",
                       "Fixture 2: pan offset -180.0, about half a turn: is the fixture hung the other way round?"}
        << macro_line("1", "Assign Fixture 2 /tiltoffset=-19.0") + macro_line("2", "Assign Fixture 1 /panoffset=180.0")
               + macro_line("3", "Assign Fixture 2 /panoffset=-180.0")
        << QStringList{"!Fixture 1 (180, 0)", "!Fixture 2 (-180, -19)"};
    // Several presets, paired in order: one offset per fixture, pan weighed
    // by sin² of the corrected tilt (at tilt 0 pan moves the beam by
    // nothing), tilt the plain mean.
    const auto presets = [](const QList<QList<Value>>& each) { return stick::presets_export(each); };
    // Fixture 2 has pans 1, 3 and 2 at corrected tilts 90, 90 and 30, so weights 1, 1 and 0.25: (1
    // + 3 + 0.5) / 2.25 = 2. Its presets 1 and 2 both miss by 1 degree and the first is named.
    // Fixture 3 stands at tilt 0, where the weights vanish: it gets the mean of 1 and 5, and no
    // misfit is named. Channel 31 is in two of the three presets, and its line counts those two.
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
        << QStringList{"Fix ID: 1 = 2.0",
                       "Fix ID: 2 = 2.0",
                       "Fix ID: 4 = 2.0",
                       "Fix ID: 3 = 3.0",
                       "",
                       tilt,
                       "Fix ID: 1 = 0.0     - will be not included in macro",
                       "Fix ID: 2 = 0.0     - will be not included in macro",
                       "Chan ID: 31 = 2.0",
                       "Fix ID: 4 = 0.0     - will be not included in macro",
                       "Fix ID: 3 = 0.0     - will be not included in macro"}
        << QStringList{"", "Check before running the macro:",
                       "Fixture 4: pan moved by 362.0 in preset 1 of 3, the same direction as 2.0; the macro sets 2.0.",
                       "Fixture 2: one offset fits its 3 presets only to 1.0 degrees, worst in preset 1 of 3.",
                       "Channel 31: one offset fits its 2 presets only to 1.0 degrees, worst in preset 1 of 3."}
        << macro_line("2", "Assign Channel 31 /tiltoffset=2.0") + macro_line("5", "Assign Fixture 1 /panoffset=2.0")
               + macro_line("6", "Assign Fixture 2 /panoffset=2.0") + macro_line("7", "Assign Fixture 4 /panoffset=2.0")
               + macro_line("8", "Assign Fixture 3 /panoffset=3.0")
        << QStringList{"Fixture 1 (2, 0)", "!Fixture 2 (2, 0)", "!Fixture 4 (2, 0)", "Fixture 3 (3, 0)",
                       "!Channel 31 (0, 2)"};
    // Flips are judged pair by pair, not on the fitted offset. The pans 1 and 180 weigh the same
    // at tilts 40 and -40 and give 90.5, the tilts 0 and -80 give -40; neither number looks like a
    // flip any more, but the second pair by itself is one.
    QTest::newRow("two presets: a flip in the second refuses the run")
        << presets({aimed(f1, "0", "40") + aimed(f2, "0", "20"), aimed(f1, "0", "40") + aimed(f2, "10", "20")})
        << presets({aimed(f1, "1", "40") + aimed(f2, "1", "20"), aimed(f1, "180", "-40") + aimed(f2, "11", "20")})
        << QStringList{"Fix ID: 1 = 90.5",
                       "Fix ID: 2 = 1.0",
                       "",
                       tilt,
                       "Fix ID: 1 = -40.0",
                       "Fix ID: 2 = 0.0     - will be not included in macro"}
        << QStringList{"",
                       "Fixture 1 was focused through the other side in preset 2 of 2: pan offset 180.0, tilt from "
                       "40.0 to -40.0.",
                       flip_advice}
        << QByteArray() << QStringList{"!Fixture 1 (90.5, -40)", "Fixture 2 (1, 0)"};
    // A later pair's pan is taken the short way round from the first's, so
    // that a fixture hung the other way round gets its half turn.
    QTest::newRow("hung the other way round: pan moved by 179 and by 181")
        << presets({aimed(f1, "0", "45"), aimed(f1, "0", "45")})
        << presets({aimed(f1, "179", "45"), aimed(f1, "181", "45")})
        << QStringList{"Fix ID: 1 = 180.0", "", tilt, "Fix ID: 1 = 0.0     - will be not included in macro"}
        << QStringList{"", "Check before running the macro:",
                       QString("Fixture 1: pan moved by 181.0 in preset 2 of 2, the same direction as -179.0; the "
                               "macro sets 180.0."),
                       "Fixture 1: pan offset 180.0, about half a turn: is the fixture hung the other way round?",
                       "Fixture 1: one offset fits its 2 presets only to 0.71 degrees, worst in preset 1 of 2."}
        << macro_line("1", "Assign Fixture 1 /panoffset=180.0") << QStringList{"!Fixture 1 (180, 0)"};
    // 182 is reported as the same direction as -178, but for the fit it is taken on the side of
    // the first pair's 178: (178 + 182 + 179) / 3 = 179.67. With -178 the mean would be about
    // 59.67. Preset 2 is worst, 182 - 179.67 = 2.33 off. The macro has ten decimals, the point
    // twelve significant digits.
    QTest::newRow("hung the other way round over three presets: 178, 182, 179")
        << presets({aimed(f1, "0", ""), aimed(f1, "0", ""), aimed(f1, "0", "")})
        << presets({aimed(f1, "178", ""), aimed(f1, "182", ""), aimed(f1, "179", "")})
        << QStringList{"Fix ID: 1 = 179.6666666667", "", tilt}
        << QStringList{"", "Check before running the macro:",
                       QString("Fixture 1: pan moved by 182.0 in preset 2 of 3, the same direction as -178.0; the "
                               "macro sets 179.7."),
                       "Fixture 1: pan offset 179.7, about half a turn: is the fixture hung the other way round?",
                       "Fixture 1: one offset fits its 3 presets only to 2.33 degrees, worst in preset 2 of 3."}
        << macro_line("0", "Assign Fixture 1 /panoffset=179.6666666667")
        << QStringList{"!Fixture 1 (179.666666667, 0)"};
    // Taken as plain numbers the two would cancel to 0 and the fixture would get no line at all.
    // As they are one direction, both presets are fitted exactly and there is no line about a
    // misfit.
    QTest::newRow("-180 and 180 are one direction: the fit is 180, not 0")
        << presets({aimed(f1, "0", "30"), aimed(f1, "0", "30")})
        << presets({aimed(f1, "-180", "30"), aimed(f1, "180", "30")})
        << QStringList{"Fix ID: 1 = 180.0", "", tilt, "Fix ID: 1 = 0.0     - will be not included in macro"}
        << QStringList{"", "Check before running the macro:",
                       "Fixture 1: pan offset 180.0, about half a turn: is the fixture hung the other way round?"}
        << macro_line("1", "Assign Fixture 1 /panoffset=180.0") << QStringList{"!Fixture 1 (180, 0)"};
    // From -10 to 170 is 180 either way round, so no way is shorter and the numbers stay: their
    // mean is 80, with 90 degrees to both. The only fixture is thus far from fitting, and still
    // the run completes with a check, as one such fixture does not speak for wrongly paired
    // presets.
    QTest::newRow("exactly half a turn apart: not moved")
        << presets({aimed(f1, "0", ""), aimed(f1, "0", "")}) << presets({aimed(f1, "-10", ""), aimed(f1, "170", "")})
        << QStringList{"Fix ID: 1 = 80.0", "", tilt}
        << QStringList{"",
                       "Check before running the macro:", "Fixture 1: pan offset 80.0, more than a focus correction.",
                       "Fixture 1: one offset fits its 2 presets only to 90.0 degrees, worst in preset 1 of 2."}
        << macro_line("0", "Assign Fixture 1 /panoffset=80.0") << QStringList{"!Fixture 1 (80, 0)"};
    // At tilt 0 the weights would all be zero, so the mean of 179 and 181 is taken instead. The
    // same pans at tilt 45 further up miss by 1 degree times the sine of 45, 0.71; here pan moves
    // no beam, and no misfit is named.
    QTest::newRow("tilt 0 in every preset: the plain mean, the short way round")
        << presets({aimed(f1, "0", "0"), aimed(f1, "0", "0")})
        << presets({aimed(f1, "179", "0"), aimed(f1, "181", "0")})
        << QStringList{"Fix ID: 1 = 180.0", "", tilt, "Fix ID: 1 = 0.0     - will be not included in macro"}
        << QStringList{"", "Check before running the macro:",
                       QString("Fixture 1: pan moved by 181.0 in preset 2 of 2, the same direction as -179.0; the "
                               "macro sets 180.0."),
                       "Fixture 1: pan offset 180.0, about half a turn: is the fixture hung the other way round?"}
        << macro_line("1", "Assign Fixture 1 /panoffset=180.0") << QStringList{"!Fixture 1 (180, 0)"};
    // Rounded once at the end: each pair's -0.00146484375 rounded first
    // would give -0.0014648438.
    QTest::newRow("the fit rounded once")
        << presets({aimed(f1, "7.25", "434.4934529091598"), aimed(f1, "7.25", "434.4934529091598")})
        << presets({aimed(f1, "7.24853515625", "434.4934529091598"), aimed(f1, "7.24853515625", "434.4934529091598")})
        << QStringList{"Fix ID: 1 = -0.0014648437", "", tilt, "Fix ID: 1 = 0.0     - will be not included in macro"}
        << QStringList() << macro_line("1", "Assign Fixture 1 /panoffset=-0.0014648437")
        << QStringList{"Fixture 1 (-0.0014648437, 0)"};
    // A pan offset of exactly -30 on the channel is within a correction, so nothing stands between
    // the offsets and the ending. The channel has no TILT: TILT takes index 0 only, and PAN 1 and
    // 2.
    QTest::newRow("ordinary corrections: no line more")
        << preset_export_by_ids(aimed(f1, "12.5", "40") + aimed(channel, "-30", ""))
        << preset_export_by_ids(aimed(f1, "13.75", "41.5") + aimed(channel, "-60", ""))
        << QStringList{"Fix ID: 1 = 1.25", "Chan ID: 31 = -30.0", "", tilt, "Fix ID: 1 = 1.5"} << QStringList()
        << macro_line("0", "Assign Fixture 1 /tiltoffset=1.5") + macro_line("1", "Assign Fixture 1 /panoffset=1.25")
               + macro_line("2", "Assign Channel 31 /panoffset=-30.0")
        << QStringList{"Fixture 1 (1.25, 1.5)", "Channel 31 (-30, 0)"};
}

// Compares the same judgement in its several places: the report's lines, the macro, the flags of
// the record and the line numbers the window uses to lead from a point to the report.
void TestReportAndMacros::offsets_judged()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QStringList, offsets);
    QFETCH(QStringList, after);
    QFETCH(QByteArray, macro);
    QFETCH(QStringList, points);
    const Stick& stick = *stick_;
    const RunOutcome outcome = run_pair(wyg, corrected);

    // The listings before this entry are as long as the row's exports, so the comparison starts
    // here. The position must be above 0, as indexOf gives -1 for an entry that is not there.
    const auto start = outcome.report.entries().indexOf("Presets seems OK. Starting calculations.");
    QVERIFY(start > 0);
    const bool refused = macro.isNull();
    // A refused run names no macro folder and no saved file: an empty entry and the credits are
    // all that follows the advice.
    const QStringList ending = refused ? QStringList{""} + credits : completed_ending(stick);
    const QStringList expected =
        QStringList{"Presets seems OK. Starting calculations.", "Offset PAN for:"} + offsets + after + ending;
    QCOMPARE(outcome.report.entries().mid(start), expected);
    QCOMPARE(outcome.button_text, refused ? not_completed : QString("Processing Completed. You can close the app"));
    QCOMPARE(outcome.record.end, refused ? RunEnd::Flipped : RunEnd::Completed);
    QCOMPARE(outcome.button_enabled, refused);
    if (refused) {
        QCOMPARE(QDir(stick.macros()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir::currentPath(), stick.show());
    } else {
        QCOMPARE(read_bytes(stick.macro_file()), macro_file(macro));
    }
    // Each fixture's record: its offsets, flagged where a finding is shown,
    // and that finding's line where the rendered run says the report shows
    // it, the same text as its first finding.
    QStringList shown;
    // The positions in outcome.lines count lines of the shown text, and an entry may hold several,
    // as the start of a load failure's report does. Joining and splitting again gives a list in
    // which those numbers are indexes.
    const QStringList report_lines = outcome.report.entries().join('\n').split('\n');
    const QVector<FixtureRecord>& fixtures = outcome.record.judged.fixtures;
    // Must hold before the loop, which uses one index for the record's fixtures and for their
    // lines.
    QCOMPARE(outcome.lines.size(), fixtures.size());
    for (qsizetype i = 0; i < fixtures.size(); ++i) {
        const FixtureRecord& fixture = fixtures.at(i);
        const FixtureLines& lines = outcome.lines.at(i);
        // -1 stands for a fixture without a finding.
        const bool flagged = lines.finding >= 0;
        shown << QString("%1%2 (%3, %4)")
                     .arg(flagged ? "!" : "", fixture.fixture.console_name(),
                          QString::number(fixture.pan_offset, 'g', 12), QString::number(fixture.tilt_offset, 'g', 12));
        QCOMPARE(outcome.first_findings.at(i).isEmpty(), !flagged);
        // The window flags a point from the record: the report agrees.
        QCOMPARE(outcome.record.judged.flagged(fixture), flagged);
        if (flagged) {
            // Where a fixture has several findings, as with a whole turn that leaves half a turn,
            // the line pointed at is the first of them.
            QCOMPARE(report_lines.at(lines.finding), outcome.first_findings.at(i));
            QVERIFY2(report_lines.at(lines.finding).startsWith(fixture.fixture.console_name()),
                     qPrintable(report_lines.at(lines.finding)));
        }
        // A negative place means the fixture has no PAN value, and then there is no line to look
        // up. The blanks around the number keep fixture 1 from matching the line of 111.
        if (fixture.pan_place >= 0)
            QVERIFY(report_lines.at(lines.pan).contains(" " + fixture.fixture.number() + " = "));
        if (fixture.tilt_place >= 0)
            QVERIFY(report_lines.at(lines.tilt).contains(" " + fixture.fixture.number() + " = "));
    }
    // Compared after the loop as one list, so the order of the points and their number are checked
    // as well.
    QCOMPARE(shown, points);
}

// Presets paired in the wrong order (the corrected copies exported in
// another order) leave most fixtures far from any one offset: refused, where
// a fixture or two that one offset cannot fit are only named.
void TestReportAndMacros::presets_paired_wrongly_data()
{
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<QString>("refusal"); // the count line; empty where the run completes

    const auto presets = [](const QList<QList<Value>>& each) { return stick::presets_export(each); };
    // Builds one preset: fixtures numbered from 1 by their place in the list, pan moved by the
    // given amount. The tilt is 40 throughout, so pan errors count with the sine of 40, about
    // 0.64.
    const auto rig = [](const QList<QByteArray>& pans, double moved) {
        QList<Value> values;
        for (int i = 0; i < pans.size(); ++i)
            values << aimed("fixture_id=\"" + QByteArray::number(i + 1) + "\"",
                            QByteArray::number(pans.at(i).toDouble() + moved), "40");
        return values;
    };
    // The three lists are far apart for each fixture, so a copy paired with the wrong reference
    // gives pans that no single offset fits.
    const QList<QByteArray> a = {"10", "20", "30"};
    const QList<QByteArray> b = {"-50", "60", "100"};
    const QList<QByteArray> c = {"45", "-20", "5"};
    // Fixture 1 goes from 10 to -49 in the first pair and from -50 to 11 in the second: -59 and
    // 61. Their mean is 1, just the correction meant, so the offset alone would not give the
    // mistake away. It is the misfit, 60 degrees times 0.64, that does, far above the 5 allowed.
    QTest::newRow("two presets, the copies in the other order")
        << presets({rig(a, 0), rig(b, 0)}) << presets({rig(b, 1), rig(a, 1)})
        << "3 of 3 fixtures held by several presets cannot be fitted by one offset to within 5 degrees.";
    // Here too the mean is 1 for all three fixtures: fixture 1 moves by -59, 96 and -34, which sum
    // to 3. The refusal rests on the distance of the single pairs from it.
    QTest::newRow("three presets, the copies rotated")
        << presets({rig(a, 0), rig(b, 0), rig(c, 0)}) << presets({rig(b, 1), rig(c, 1), rig(a, 1)})
        << "3 of 3 fixtures held by several presets cannot be fitted by one offset to within 5 degrees.";
    // Fixture 2 moves by 1 and by 21: the offset is 11 and misses both by 10 degrees of pan, about
    // 6.4 as the beam moves, so it is over the bound. It is one of three, and the run completes
    // with a check.
    QTest::newRow("two presets, one fixture moved on stage: named, not refused")
        << presets({rig(a, 0), rig(b, 0)}) << presets({rig(a, 1), rig({"-50", "80", "100"}, 1)}) << QString();
    // The copies have their moves written into the numbers: 1 for fixtures 1 and 3, 1 and then 21
    // for fixtures 2 and 4. Two of four are beyond the bound, exactly half, and a refusal needs
    // more than half.
    QTest::newRow("half the fixtures far off is not most")
        << presets({rig({"10", "20", "30", "40"}, 0), rig({"50", "60", "70", "80"}, 0)})
        << presets({rig({"11", "21", "31", "41"}, 0), rig({"51", "81", "71", "101"}, 0)}) << QString();
}

void TestReportAndMacros::presets_paired_wrongly()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QString, refusal);
    const Stick& stick = *stick_;
    const RunOutcome outcome = run_pair(wyg, corrected);

    if (refusal.isEmpty()) {
        QCOMPARE(outcome.record.end, RunEnd::Completed);
        // The fixtures that do not fit are named under this heading instead of stopping the run.
        QVERIFY(outcome.report.entries().contains("Check before running the macro:"));
        return;
    }
    QCOMPARE(outcome.record.end, RunEnd::Mispaired);
    const qsizetype tilts = outcome.report.entries().indexOf("Offset TILT for:");
    QVERIFY(tilts > 0);
    const QStringList expected =
        QStringList{"", refusal,
                    "The presets pair by their order in the exports: export the corrected copies in the order of "
                    "the reference presets. If the order is right, the rig differs by more than an offset corrects: "
                    "focus those presets again instead.",
                    ""}
        + credits;
    // Skips the TILT heading and three TILT lines: the rows that are refused all have three
    // fixtures. A row with another number would need another count here.
    QCOMPARE(outcome.report.entries().mid(tilts + 1 + 3), expected);
    QCOMPARE(outcome.button_text, not_completed);
    QVERIFY(outcome.button_enabled);
    QCOMPARE(QDir(stick.macros()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // No fixture is flagged: the refusal names the presets, not a fixture.
    for (const FixtureLines& lines : outcome.lines)
        QCOMPARE(lines.finding, -1);
}

// The exports pair value by value in order. A row gives what is listed, then the first place where
// the two lists part and the fixtures behind it. PAN is compared before TILT, and a number in the
// sentence counts from 1 within its attribute.
void TestReportAndMacros::mismatch_ending_data()
{
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    // "SEP" stands for the separator between the listings and is replaced in the test, which keeps
    // the rows readable.
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("difference"); // the first difference and its culprits
    QTest::addColumn<QString>("pair");           // the line before the mismatch, for several presets
    // The same fixtures are on both sides, so there is no culprit to name, and a sentence about
    // the order takes that place. The run stops all the same, as values pair by place and not by
    // id.
    QTest::newRow("same fixtures in another order")
        << preset_export({{"1", "PAN", "1"}, {"2", "PAN", "2"}})
        << preset_export({{"2", "PAN", "2"}, {"1", "PAN", "1"}})
        << QStringList{"Fix Id= 1 PAN= 1", "Fix Id= 2 PAN= 2", "SEP", "", "Corrected:",
                       "Fix Id= 2 PAN= 2", "Fix Id= 1 PAN= 1"}
        << QStringList{"First difference: PAN value 1: fixture 1 in wyg.xml, fixture 2 in corrected.xml.",
                       "wyg.xml and corrected.xml hold the same fixtures in another order."}
        << QString();
    // PAN agrees, so TILT decides. The two culprits differ in kind: fixture 2 does not occur in
    // wyg.xml at all, while fixture 1 is in both files and only lacks an attribute in one.
    QTest::newRow("same PAN fixtures, other TILT fixtures")
        << preset_export({{"1", "PAN", "1"}, {"1", "TILT", "1"}})
        << preset_export({{"1", "PAN", "1"}, {"2", "TILT", "1"}})
        << QStringList{"Fix Id= 1 PAN= 1", "Fix Id= 1 TILT= 1", "SEP", "", "Corrected:",
                       "Fix Id= 1 PAN= 1", "Fix Id= 2 TILT= 1"}
        << QStringList{"First difference: TILT value 1: fixture 1 in wyg.xml, fixture 2 in corrected.xml.",
                       "Fixture 2 is only in corrected.xml.", "Fixture 1 has no TILT in corrected.xml."}
        << QString();
    QTest::newRow("ids are text: 0101 is not 101")
        << preset_export({{"101", "PAN", "1"}}) << preset_export({{"0101", "PAN", "1"}})
        << QStringList{"Fix Id= 101 PAN= 1", "SEP", "", "Corrected:", "Fix Id= 0101 PAN= 1"}
        << QStringList{"First difference: PAN value 1: fixture 101 in wyg.xml, fixture 0101 in corrected.xml.",
                       "Fixture 101 is only in wyg.xml.", "Fixture 0101 is only in corrected.xml."}
        << QString();
    // The shorter list runs out first: at place 2 wyg.xml has nothing, and the sentence says
    // "none" for it.
    QTest::newRow("one fixture more") << preset_export({{"1", "PAN", "1"}})
                                      << preset_export({{"1", "PAN", "1"}, {"2", "PAN", "1"}})
                                      << QStringList{"Fix Id= 1 PAN= 1", "SEP", "", "Corrected:", "Fix Id= 1 PAN= 1",
                                                     "Fix Id= 2 PAN= 1"}
                                      << QStringList{"First difference: PAN value 2: none in wyg.xml, fixture 2 in "
                                                     "corrected.xml.",
                                                     "Fixture 2 is only in corrected.xml."}
                                      << QString();
    // The numbers agree at place 3, the kinds of address do not, so both sides are named as
    // missing from the other.
    QTest::newRow("channel 31 is not fixture 31")
        << preset_export_by_ids(
               {{"fixture_id=\"1\"", "PAN", "1"}, {"fixture_id=\"2\"", "PAN", "1"}, {"channel_id=\"31\"", "PAN", "5"}})
        << preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "1"},
                                 {"fixture_id=\"2\"", "PAN", "1"},
                                 {"fixture_id=\"31\" channel_id=\"9\"", "PAN", "5"}})
        << QStringList{"Fix Id= 1 PAN= 1", "Fix Id= 2 PAN= 1", "Chan Id= 31 PAN= 5", "SEP", "", "Corrected:",
                       "Fix Id= 1 PAN= 1", "Fix Id= 2 PAN= 1", "Fix Id= 31 PAN= 5"}
        << QStringList{"First difference: PAN value 3: channel 31 in wyg.xml, fixture 31 in corrected.xml.",
                       "Channel 31 is only in wyg.xml.", "Fixture 31 is only in corrected.xml."}
        << QString();
    QTest::newRow("a head is not its fixture")
        << preset_export_by_ids({{"fixture_id=\"111\" subfixture_id=\"2\"", "TILT", "1"}})
        << preset_export_by_ids({{"fixture_id=\"111\"", "TILT", "1"}})
        << QStringList{"Fix Id= 111.2 TILT= 1", "SEP", "", "Corrected:", "Fix Id= 111 TILT= 1"}
        << QStringList{"First difference: TILT value 1: fixture 111.2 in wyg.xml, fixture 111 in corrected.xml.",
                       "Fixture 111.2 is only in wyg.xml.", "Fixture 111 is only in corrected.xml."}
        << QString();
    // The longer file is wyg.xml this time, and the lists part at the second TILT value, after the
    // whole of PAN and a TILT value that agree.
    QTest::newRow("PAN alike, a TILT value fewer, later in the list")
        << preset_export({{"1", "PAN", "1"}, {"1", "TILT", "1"}, {"2", "TILT", "1"}})
        << preset_export({{"1", "PAN", "1"}, {"1", "TILT", "1"}})
        << QStringList{"Fix Id= 1 PAN= 1", "Fix Id= 1 TILT= 1", "Fix Id= 2 TILT= 1", "SEP", "",
                       "Corrected:",       "Fix Id= 1 PAN= 1",  "Fix Id= 1 TILT= 1"}
        << QStringList{"First difference: TILT value 2: fixture 2 in wyg.xml, none in corrected.xml.",
                       "Fixture 2 is only in wyg.xml."}
        << QString();
    // Each pair of presets holds its own fixtures; the first pair that
    // differs is named.
    const auto fixture_value = [](const QByteArray& id, const QByteArray& value) {
        // One fixture with a PAN only, enough to tell presets apart by the fixtures they hold.
        return Value{"fixture_id=\"" + id + "\"", "PAN", value};
    };
    // Each preset's head names it as its own export does; one without a
    // name is headed by its number alone.
    QTest::newRow("the second of two presets holds another fixture")
        << stick::presets_export({{fixture_value("1", "1")}, {fixture_value("2", "1")}}, {"Front", QByteArray()})
        << stick::presets_export({{fixture_value("1", "2")}, {fixture_value("3", "1")}},
                                 {"Front copy", "Back &amp; &quot;up&quot;"})
        << QStringList{"Preset 1 of 2: \"Front\"",
                       "Fix Id= 1 PAN= 1",
                       "Preset 2 of 2:",
                       "Fix Id= 2 PAN= 1",
                       "SEP",
                       "",
                       "Corrected:",
                       "Preset 1 of 2: \"Front copy\"",
                       "Fix Id= 1 PAN= 2",
                       "Preset 2 of 2: \"Back & \"up\"\"",
                       "Fix Id= 3 PAN= 1"}
        << QStringList{"First difference: PAN value 1: fixture 2 in wyg.xml, fixture 3 in corrected.xml.",
                       "Fixture 2 is only in wyg.xml.", "Fixture 3 is only in corrected.xml."}
        << "Preset 2 of 2 holds other fixtures in wyg.xml than in corrected.xml.";
}

void TestReportAndMacros::mismatch_ending()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, difference);
    QFETCH(QString, pair);
    const Stick& stick = *stick_;
    // Changes the test's own copy, which QFETCH made, and leaves the row alone. It replaces the
    // text wherever it occurs within an entry, so no other expected line may contain "SEP".
    listed.replaceInStrings("SEP", short_separator);

    const RunOutcome outcome = run_pair(wyg, corrected);

    // With a single preset in each export the report has no line about the pair, and nothing is
    // put between the separator and the mismatch.
    const QStringList named = pair.isEmpty() ? QStringList() : QStringList{pair};
    QCOMPARE(outcome.report.entries(), QStringList({short_separator, "", "Original:"}) + listed
                                           + QStringList({short_separator, ""}) + named + QStringList{mismatch}
                                           + difference + QStringList{""} + credits);
    QCOMPARE(outcome.button_text, not_completed);
    QCOMPARE(outcome.button_enabled, true);
    QCOMPARE(outcome.record.end, RunEnd::FixturesDiffer);
    QVERIFY(!QFile::exists(stick.macro_file()));
    QCOMPARE(QDir::currentPath(), stick.show());
}

namespace {

// Fixtures `from` to `to` with a PAN and a TILT each, but for those left out.
QList<Value> rig_of(int from, int to, const QList<int>& left_out = {})
{
    // Both ends are included, so rig_of(9, 9) is fixture 9 alone. All fixtures get the same aim:
    // these rows are about which ids are there, not about angles.
    QList<Value> values;
    for (int id = from; id <= to; ++id)
        if (!left_out.contains(id))
            values << aimed("fixture_id=\"" + QByteArray::number(id) + "\"", "10", "20");
    return values;
}

} // namespace

// The lines after the first difference name the fixtures that make the
// exports differ: those only in wyg.xml, those only in corrected.xml, then
// those that one export holds without an attribute, each in its export's
// order; ten at most.
void TestReportAndMacros::mismatch_culprits_data()
{
    // These rows hold lists of values instead of finished exports, as only the fixtures and their
    // attributes differ; the test builds the files from them.
    QTest::addColumn<QList<Value>>("wyg");
    QTest::addColumn<QList<Value>>("corrected");
    QTest::addColumn<QStringList>("culprits");
    // Without 507 the lists part at place 7, where wyg.xml already has 508. The first difference
    // names both, and from there on every place differs, but only 507 is the cause.
    QTest::newRow("a fixture only in corrected.xml, not its neighbour")
        << rig_of(501, 510, {507}) << rig_of(501, 510) << QStringList{"Fixture 507 is only in corrected.xml."};
    // PAN agrees throughout. In TILT the second place holds 502 on one side and 503 on the other;
    // 503 is in both files with both attributes and is not named.
    QTest::newRow("a fixture's TILT missing from corrected.xml")
        << rig_of(501, 505) << rig_of(501, 501) + aimed("fixture_id=\"502\"", "10", "") + rig_of(503, 505)
        << QStringList{"Fixture 502 has no TILT in corrected.xml."};
    // What corrected.xml lacks comes before what wyg.xml lacks. Fixture 1 is thus first although
    // wyg.xml holds fixture 2 before it.
    QTest::newRow("attributes lacking on both sides: wyg.xml's first")
        << aimed("fixture_id=\"2\"", "", "20") + aimed("fixture_id=\"1\"", "10", "20")
        << aimed("fixture_id=\"1\"", "10", "") + aimed("fixture_id=\"2\"", "10", "20")
        << QStringList{"Fixture 1 has no TILT in corrected.xml.", "Fixture 2 has no PAN in wyg.xml."};
    // wyg.xml holds 1, 2, 3, 9 and corrected.xml 5, 3, 4. The 9 comes before the 5 as wyg.xml's
    // own fixtures go first, and 5 before 4 as that is the order in corrected.xml. Fixture 3 is in
    // both and comes last, for its missing PAN.
    QTest::newRow("only in wyg.xml, only in corrected.xml, then attributes, each in its export's order")
        << rig_of(1, 3) + rig_of(9, 9) << rig_of(5, 5) + aimed("fixture_id=\"3\"", "", "20") + rig_of(4, 4)
        << QStringList{"Fixture 1 is only in wyg.xml.",       "Fixture 2 is only in wyg.xml.",
                       "Fixture 9 is only in wyg.xml.",       "Fixture 5 is only in corrected.xml.",
                       "Fixture 4 is only in corrected.xml.", "Fixture 3 has no PAN in corrected.xml."};
    // Channel 31 stands at different places in the two files but is whole in both, so it is no
    // culprit.
    QTest::newRow("heads and channel-only fixtures named as the console names them")
        << aimed("fixture_id=\"111\" subfixture_id=\"2\"", "10", "20") + aimed("channel_id=\"31\"", "10", "20")
        << aimed("channel_id=\"31\" subfixture_id=\"2\"", "10", "20") + aimed("channel_id=\"31\"", "10", "20")
        << QStringList{"Fixture 111.2 is only in wyg.xml.", "Channel 31.2 is only in corrected.xml."};
    QTest::newRow("a fixture named twice counts once")
        << rig_of(1, 2) + rig_of(1, 1) << rig_of(2, 2) << QStringList{"Fixture 1 is only in wyg.xml."};
    // Exactly at the limit: ten are named and no line counts a rest.
    QTest::newRow("ten culprits, all named")
        << rig_of(1, 5) << rig_of(6, 10)
        << QStringList{"Fixture 1 is only in wyg.xml.",       "Fixture 2 is only in wyg.xml.",
                       "Fixture 3 is only in wyg.xml.",       "Fixture 4 is only in wyg.xml.",
                       "Fixture 5 is only in wyg.xml.",       "Fixture 6 is only in corrected.xml.",
                       "Fixture 7 is only in corrected.xml.", "Fixture 8 is only in corrected.xml.",
                       "Fixture 9 is only in corrected.xml.", "Fixture 10 is only in corrected.xml."};
    // Twelve fixtures on either side make 24 culprits. Ten are named, all from wyg.xml, and 24 -
    // 10 = 14 are counted; none of corrected.xml's gets a line of its own.
    QTest::newRow("more than ten: the rest counted") << rig_of(1, 12) << rig_of(13, 24)
                                                     << QStringList{"Fixture 1 is only in wyg.xml.",
                                                                    "Fixture 2 is only in wyg.xml.",
                                                                    "Fixture 3 is only in wyg.xml.",
                                                                    "Fixture 4 is only in wyg.xml.",
                                                                    "Fixture 5 is only in wyg.xml.",
                                                                    "Fixture 6 is only in wyg.xml.",
                                                                    "Fixture 7 is only in wyg.xml.",
                                                                    "Fixture 8 is only in wyg.xml.",
                                                                    "Fixture 9 is only in wyg.xml.",
                                                                    "Fixture 10 is only in wyg.xml.",
                                                                    "And 14 more."};
}

void TestReportAndMacros::mismatch_culprits()
{
    QFETCH(QList<Value>, wyg);
    QFETCH(QList<Value>, corrected);
    QFETCH(QStringList, culprits);
    const RunOutcome outcome = run_pair(preset_export_by_ids(wyg), preset_export_by_ids(corrected));

    QCOMPARE(outcome.record.end, RunEnd::FixturesDiffer);
    const QStringList entries = outcome.report.entries();
    // If the sentence were missing, indexOf would give -1 and first would be 0. That entry is the
    // opening separator, so the next check fails instead of comparing the wrong lines.
    const qsizetype first = entries.indexOf(mismatch) + 1;
    QVERIFY(entries.at(first).startsWith("First difference: "));
    // One entry more than the culprits is compared, the empty one before the credits, so that a
    // culprit too many is noticed as well.
    QCOMPARE(entries.mid(first + 1, culprits.size() + 1), culprits + QStringList{""});
}

void TestReportAndMacros::load_failure_data()
{
    // The sound export for the other side of a row; some rows also cut or change a copy of it.
    const QByteArray good = preset_export({{"1", "PAN", "1"}});
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // QByteArray() is null and means that the file is not put on the stick. The reason is the
    // system's own text, hence two wordings for it.
    QTest::newRow("wyg.xml missing") << QByteArray() << good << "wyg.xml"
                                     << "wyg.xml: " + os_words("No such file or directory", "File not found.");
    QTest::newRow("corrected.xml missing")
        << good << QByteArray() << "corrected.xml"
        << "corrected.xml: " + os_words("No such file or directory", "File not found.");
    // Without its last four bytes the file ends inside the closing tag of its root element, so the
    // reader runs out of text. The line and column are where it stopped.
    QTest::newRow("corrected.xml not well-formed") << good << good.left(good.size() - 4) << "corrected.xml"
                                                   << "corrected.xml, line 13, column 2: Premature end of document.";
    // An empty array is not a null one: the file is there with no bytes in it, and the reason is
    // the XML reader's instead of the system's.
    QTest::newRow("wyg.xml empty") << QByteArray("") << good << "wyg.xml"
                                   << "wyg.xml, line 1, column 1: No document element found.";
    // A byte order mark is not content: the file fails just as an empty one does, and the mark
    // does not move the column.
    QTest::newRow("wyg.xml only a BOM") << QByteArray("\xef\xbb\xbf") << good << "wyg.xml"
                                        << "wyg.xml, line 1, column 1: No document element found.";
    // replace works in place, so it is done on a copy; good also serves as corrected.xml in this
    // row. The reason names the encoding, not a line and column.
    QTest::newRow("wyg.xml in an encoding not read")
        << QByteArray(good).replace("encoding=\"utf-8\"", "encoding=\"x-klingon\"") << good << "wyg.xml"
        << "wyg.xml: Its declaration names the encoding \"x-klingon\", which is not read; export it from the console "
           "again.";
}

void TestReportAndMacros::load_failure()
{
    QFETCH(QByteArray, wyg);
    QFETCH(QByteArray, corrected);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const Stick& stick = *stick_;
    // A null array stands for a file that is not there at all.
    if (!wyg.isNull())
        QVERIFY(stick.put("wyg.xml", wyg));
    if (!corrected.isNull())
        QVERIFY(stick.put("corrected.xml", corrected));

    // Run directly and not through run_pair, which would put both exports on the stick.
    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));

    // The sentence about the file is the same in all rows, whether it is missing or cannot be
    // read; the "Reason:" entry tells which. The first entry holds three line breaks, so entries
    // and shown lines are not the same count. No credits follow.
    QCOMPARE(outcome.report.entries(), QStringList({"\n\n\n", "GOD DAMN! SOMETHING GONE WRONG!",
                                                    "File " + file
                                                        + " not found! Make sure the file is in the application "
                                                          "folder and restart the process.",
                                                    "Reason: " + reason}));
    QCOMPARE(outcome.button_text, not_completed);
    QCOMPARE(outcome.button_enabled, true);
    QCOMPARE(outcome.record.end, RunEnd::LoadFailed);
    QCOMPARE(outcome.record.failed_file, file);
    QCOMPARE(QDir::currentPath(), stick.show());
}

// A failed load must leave nothing behind that spoils the next run in the same process and folder.
void TestReportAndMacros::retry_after_a_load_failure()
{
    const Stick& stick = *stick_;
    QVERIFY(stick.put("wyg.xml", preset_export({{"1", "PAN", "1"}})));
    QCOMPARE(run_offsets(stick.show()).end, RunEnd::LoadFailed);
    // The missing file is added and wyg.xml stays as it was: the second run reads both anew and
    // gives 2 - 1 = 1.0.
    QVERIFY(stick.put("corrected.xml", preset_export({{"1", "PAN", "2"}})));
    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));
    QCOMPARE(outcome.button_text, QString("Processing Completed. You can close the app"));
    QVERIFY(outcome.report.entries().contains("Fix ID: 1 = 1.0"));
}

// Single values that cannot be read. The message names the file, the line, the attribute and,
// where there is one, the fixture, and quotes the value as written.
void TestReportAndMacros::bad_entry_ends_the_run_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("message");
    const QByteArray channel_pan = "<Channel fixture_id=\"7\" attribute_name=\"PAN\" />";
    QTest::newRow("not a number") << "<PresetValue Value=\"abc\">" + channel_pan + "</PresetValue>"
                                  << "corrected.xml, line 4: the PAN value of fixture 7 is \"abc\", which is not a "
                                     "decimal number; export the preset from the console again.";
    // Many number parsers take "inf" as a number. Only decimal numbers are values here, so it gets
    // the same sentence as "abc".
    QTest::newRow("infinity") << "<PresetValue Value=\"inf\">" + channel_pan + "</PresetValue>"
                              << "corrected.xml, line 4: the PAN value of fixture 7 is \"inf\", which is not a "
                                 "decimal number; export the preset from the console again.";
    // This is a decimal number, but a double ends near 1.8e308, so the sentence is another one.
    // 1e308 would get past this point and be refused as no angle.
    QTest::newRow("beyond the range of a number")
        << "<PresetValue Value=\"1e400\">" + channel_pan + "</PresetValue>"
        << "corrected.xml, line 4: the PAN value of fixture 7 is \"1e400\", which is beyond the range of a number; "
           "export the preset from the console again.";
    // An empty Value is a value that is not a number; the row after it has no Value at all, and
    // the message says so instead of quoting nothing.
    QTest::newRow("empty") << "<PresetValue Value=\"\">" + channel_pan + "</PresetValue>"
                           << "corrected.xml, line 4: the PAN value of fixture 7 is \"\", which is not a decimal "
                              "number; export the preset from the console again.";
    QTest::newRow("no Value") << "<PresetValue>" + channel_pan + "</PresetValue>"
                              << "corrected.xml, line 4: the PAN value of fixture 7 has no Value.";
    // With neither id there is no fixture to name, so the sentence speaks of "a TILT value", and
    // the line number is the only way to find it.
    QTest::newRow("no fixture_id") << QByteArray(
        "<PresetValue Value=\"1\"><Channel attribute_name=\"TILT\" /></PresetValue>")
                                   << "corrected.xml, line 4: a TILT value has no fixture_id and no channel_id.";
    QTest::newRow("a channel without Value")
        << QByteArray("<PresetValue><Channel channel_id=\"31\" subfixture_id=\"2\" attribute_name=\"PAN\" />"
                      "</PresetValue>")
        << "corrected.xml, line 4: the PAN value of channel 31.2 has no Value.";
}

void TestReportAndMacros::bad_entry_ends_the_run()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, message);
    const Stick& stick = *stick_;
    const RunOutcome outcome = run_pair(preset_export({{"6", "PAN", "1"}}),
                                        stick::console_document("\n<Preset><Values><Channels>\n"
                                                                "<PresetValue Value=\"2\"><Channel fixture_id=\"6\" "
                                                                "attribute_name=\"PAN\" /></PresetValue>"
                                                                + entry + "</Channels></Values></Preset>"));

    // Unlike a refused export, the file is listed up to the bad entry: fixture 6 has its line,
    // then comes the message, and the report ends there.
    QCOMPARE(outcome.report.entries(), QStringList({short_separator, "", "Original:", "Fix Id= 6 PAN= 1",
                                                    short_separator, "", "Corrected:", "Fix Id= 6 PAN= 2", message}));
    QCOMPARE(outcome.button_text, not_completed);
    QCOMPARE(outcome.button_enabled, true);
    // Its own kind of end, apart from Refused, though the record names the file in both.
    QCOMPARE(outcome.record.end, RunEnd::BadValue);
    QCOMPARE(outcome.record.failed_file, QString("corrected.xml"));
    QVERIFY(!QFile::exists(stick.macro_file()));
}

// An id ends up in the text of a macro's command line, so only what the console itself would write
// as a number may pass: one to nine plain digits. The rows try what a command line, or a more
// lenient number parser, would take for something else.
void TestReportAndMacros::foreign_ids_are_refused_data()
{
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<bool>("in_wyg");
    QTest::addColumn<QString>("named");
    const QString refused =
        QStringLiteral(", which is not a number the console writes; export the preset from the console again.");
    // The rows are made twice, with the foreign id in wyg.xml and in corrected.xml, as both files
    // must be checked.
    for (const bool in_wyg : {true, false}) {
        const char* file = in_wyg ? "wyg" : "corrected";
        // Takes the variables of the loop by reference and is used only within the same turn. The
        // file's name goes into the row's name, which keeps the names of the two turns apart.
        auto row = [&](const char* name, const QByteArray& ids, const QString& named) {
            QTest::addRow("%s in %s", name, file) << ids << in_wyg << named + refused;
        };
        // In a command the semicolon would end the Assign and begin a command of its own.
        row("a second command", "fixture_id=\"2; Delete Sequence 1 /noconfirm\"",
            "fixture \"2; Delete Sequence 1 /noconfirm\"");
        // "Thru" makes a range in the console's language: one line would then set the offset of a
        // hundred fixtures.
        row("Thru", "fixture_id=\"1 Thru 100\"", "fixture \"1 Thru 100\"");
        row("letters", "fixture_id=\"A1\"", "fixture \"A1\"");
        row("a sign", "fixture_id=\"+2\"", "fixture \"+2\"");
        row("blanks around", "fixture_id=\" 2\"", "fixture \" 2\"");
        row("an exponent", "fixture_id=\"1e2\"", "fixture \"1e2\"");
        // Two digits by Unicode's reckoning, given here as their UTF-8 bytes. A check that asks
        // whether a character is a digit in any script would let them pass.
        row("Arabic-Indic digits", "fixture_id=\"\xd9\xa1\xd9\xa2\"", "fixture \"\u0661\u0662\"");
        // An id that is there but empty is refused by name and not treated as missing.
        row("empty", "fixture_id=\"\"", "fixture \"\"");
        // One digit beyond the longest id taken; nine digits are a row of the test after this one.
        row("10 digits", "fixture_id=\"1234567890\"", "fixture \"1234567890\"");
        // The fixture's own number is fine, so the message names only the part that is not: the
        // head.
        row("a head", "fixture_id=\"2\" subfixture_id=\"2;Off\"", "head \"2;Off\"");
        row("a channel id", "channel_id=\"31 + 32\"", "channel \"31 + 32\"");
        // A line break written as a character reference reaches the program as a real one, where a
        // bare one in an attribute would be read as a blank. The report shows it as it is, within
        // one entry.
        row("a line break", "fixture_id=\"1&#10;2\"", "fixture \"1\n2\"");
    }
}

void TestReportAndMacros::foreign_ids_are_refused()
{
    QFETCH(QByteArray, ids);
    QFETCH(bool, in_wyg);
    QFETCH(QString, named);
    const Stick& stick = *stick_;
    // The fixture before it is listed in neither file: the file is refused
    // where its listing would begin.
    const QByteArray good = preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "1"}, {"fixture_id=\"2\"", "PAN", "1"}});
    // The bad id comes second, after a sound fixture 1, so that a listing begun too early would
    // show.
    const QByteArray bad = preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "1"}, {ids, "PAN", "2"}});
    const RunOutcome outcome = run_pair(in_wyg ? bad : good, in_wyg ? good : bad);

    QStringList expected{short_separator, "", "Original:"};
    // With the bad id in corrected.xml the reference has been read and listed in full before the
    // refusal.
    if (!in_wyg)
        expected << "Fix Id= 1 PAN= 1"
                 << "Fix Id= 2 PAN= 1" << short_separator << ""
                 << "Corrected:";
    expected << (in_wyg ? "wyg.xml names " : "corrected.xml names ") + named;
    QCOMPARE(outcome.report.entries(), expected);
    QCOMPARE(outcome.button_text, not_completed);
    QCOMPARE(outcome.button_enabled, true);
    QCOMPARE(outcome.record.end, RunEnd::Refused);
    QVERIFY(!QFile::exists(stick.macro_file()));
    // Neither of the two macros may be there: the reset macro is built from the same ids.
    QVERIFY(!QFile::exists(stick.macros() + "/Brantel_reset.xml"));
}

void TestReportAndMacros::ids_the_console_writes_are_taken_data()
{
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<QByteArray>("command");
    // Nine digits are the longest id taken. The leading zeros stay in the command, as an id is
    // kept as text and not turned into a number.
    QTest::newRow("nine digits with leading zeros")
        << QByteArray("fixture_id=\"000000101\"") << QByteArray("Assign Fixture 000000101 /panoffset=1.0");
    QTest::newRow("a head") << QByteArray("fixture_id=\"111\" subfixture_id=\"2\"")
                            << QByteArray("Assign Fixture 111.2 /panoffset=1.0");
    QTest::newRow("a channel-only fixture")
        << QByteArray("channel_id=\"31\"") << QByteArray("Assign Channel 31 /panoffset=1.0");
    // The channel id of a fixture with a fixture id is not used.
    QTest::newRow("an unused channel id")
        << QByteArray("fixture_id=\"7\" channel_id=\"x\"") << QByteArray("Assign Fixture 7 /panoffset=1.0");
}

// The counterpart of the refusals: the id must come through unchanged into the file, and the
// commands built for single lines must agree with the file's.
void TestReportAndMacros::ids_the_console_writes_are_taken()
{
    QFETCH(QByteArray, ids);
    QFETCH(QByteArray, command);
    const Stick& stick = *stick_;
    const RunOutcome outcome =
        run_pair(preset_export_by_ids({{ids, "PAN", "1"}}), preset_export_by_ids({{ids, "PAN", "2"}}));

    QCOMPARE(outcome.button_text, QString("Processing Completed. You can close the app"));
    // There is no TILT, so the only PAN offset, 2 - 1 = 1.0, has index 0.
    QCOMPARE(read_bytes(stick.macro_file()), macro_file(macro_line("0", command)));
    // Takes the TILT table first, as write_offset_macro does.
    const QVector<MacroLine> lines = macro_lines(outcome.record.judged.tilt_off, outcome.record.judged.pan_off);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(macro_command(lines.first()).toUtf8(), command);
}

void TestReportAndMacros::no_gma2_folder_on_the_stick()
{
    if (platform::has_drive_letters())
        QSKIP("with drive letters the stick's root is its drive's, gma2 folder or not");
    // A second stick beside the one init made, this one without the gma2 folder. It takes over the
    // working directory, as the last check of this test expects.
    Stick stick(false);
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "1"}}), preset_export({{"1", "PAN", "2"}})));

    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));

    // The offsets were worked out and listed before the search for the folder failed, so the
    // sentence is only the report's last entry. No credits come after it.
    QCOMPARE(outcome.report.entries().last(),
             "No macro folder found: looked for a folder named gma2 in " + QDir::toNativeSeparators(stick.show())
                 + " and in every folder above it. Keep the exports on the console's USB stick, which has one.");
    QCOMPARE(outcome.button_text, not_completed);
    QCOMPARE(outcome.button_enabled, true);
    QCOMPARE(outcome.record.end, RunEnd::MacroNotWritten);
    QCOMPARE(QDir::currentPath(), stick.show());
}

void TestReportAndMacros::show_folder_with_a_non_ascii_name()
{
    const Stick& stick = *stick_;
    // Two letters from Latin-1 and one from outside it, so that a path squeezed through a single
    // 8-bit Western encoding on its way would not survive.
    const QString show = stick.root() + QStringLiteral("/Shows/Th\u00e9\u00e2tre \u03a9");
    QVERIFY(QDir().mkpath(show));
    // The stick's constructor chose its usual show folder; a run starts with its own show folder
    // as the working directory, so it is set by hand here.
    QVERIFY(QDir::setCurrent(show));
    QVERIFY(stick::write_file(show + "/wyg.xml", preset_export({{"1", "PAN", "1"}})));
    QVERIFY(stick::write_file(show + "/corrected.xml", preset_export({{"1", "PAN", "2"}})));

    const RunOutcome outcome = run_texts::rendered(run_offsets(show));

    // The show lies two folders below the stick's root, and the macro still goes into the macro
    // folder at the root.
    QVERIFY(outcome.report.entries().contains("Macro directory: " + QDir::toNativeSeparators(stick.macros())));
    QCOMPARE(outcome.button_text, QString("Processing Completed. You can close the app"));
    QCOMPARE(read_bytes(stick.macro_file()), macro_file(macro_line("0", "Assign Fixture 1 /panoffset=1.0")));
}

void TestReportAndMacros::macro_that_cannot_be_saved_data()
{
    // How the stick is spoiled, relative to its root: "folder:" makes a
    // folder, "file:" a file, "link:" a symbolic link to the target after "=".
    QTest::addColumn<QStringList>("obstacles");
    // "MACROS" stands for the path of the macro folder, which is known only once the stick is
    // made; the test puts it in.
    QTest::addColumn<QString>("line");
    // Whether the reset macro, written first, was saved before the failure.
    QTest::addColumn<bool>("reset_saved");
    // Each step of saving: entering the folder, then for the reset macro and
    // for the macro: creating the partial file, writing it, syncing it to the
    // device, renaming it over the older one.
    QTest::newRow("the macro folder is a file")
        << QStringList{"file:gma2/macros"} << "Cannot enter the macro folder MACROS: Not a directory." << false;
    // The link can be made, as its target is only text then. Following it fails, as 300 characters
    // are more than a file name may have on the usual systems.
    QTest::newRow("the macro folder's path is too long")
        << QStringList{"folder:gma2", "link:gma2/macros=/tmp/" + QString(300, 'x') + "/macros"}
        << "Cannot enter the macro folder MACROS: File name too long." << false;
    // The link leads to nothing, so the folder seems to be missing; making it then fails because
    // the link itself already stands under that name, which gives the reason its odd wording.
    QTest::newRow("the stick was pulled: the macro folder leads nowhere")
        << QStringList{"folder:gma2", "link:gma2/macros=/nonexistent/stick/gma2/macros"}
        << "Cannot enter the macro folder MACROS: File exists." << false;
    // The macros are written under a .part name first and then renamed. A folder under that name
    // cannot be opened for writing, so the reset macro fails at its first step and the offset
    // macro's turn does not come.
    QTest::newRow("reset macro: a folder stands under its partial file's name")
        << QStringList{"folder:gma2/macros/Brantel_reset.xml.part", "file:gma2/macros/Brantel.xml"}
        << "Cannot save the macro file MACROS/Brantel_reset.xml.part: "
               + os_words("Is a directory", "Permission denied") + "."
        << false;
    // /dev/full can be opened but refuses what is written to it for lack of space, which stands
    // for a full stick.
    QTest::newRow("reset macro: the disk is full")
        << QStringList{"folder:gma2/macros", "file:gma2/macros/Brantel.xml",
                       "link:gma2/macros/Brantel_reset.xml.part=/dev/full"}
        << "Cannot save the macro file MACROS/Brantel_reset.xml.part: No space left on device." << false;
    // /dev/null takes the writing but cannot be synced, so this row gets one step further than the
    // one with the full disk.
    QTest::newRow("reset macro: the device cannot sync")
        << QStringList{"folder:gma2/macros", "file:gma2/macros/Brantel.xml",
                       "link:gma2/macros/Brantel_reset.xml.part=/dev/null"}
        << "Cannot save the macro file MACROS/Brantel_reset.xml.part: Invalid argument." << false;
    // The partial file is written and synced, and only the renaming fails, as a file cannot
    // replace a folder. The message names the final file here, not the partial one.
    QTest::newRow("reset macro: Brantel_reset.xml is a folder")
        << QStringList{"folder:gma2/macros/Brantel_reset.xml", "file:gma2/macros/Brantel.xml"}
        << "Cannot save the macro file MACROS/Brantel_reset.xml: " + os_words("Is a directory", "Access denied") + "."
        << false;
    // The reset macro is already complete and stays. The older offset macro must stay as well, as
    // it is replaced only by the renaming at the end.
    QTest::newRow("macro: the disk is full")
        << QStringList{"folder:gma2/macros", "file:gma2/macros/Brantel.xml",
                       "link:gma2/macros/Brantel.xml.part=/dev/full"}
        << "Cannot save the macro file MACROS/Brantel.xml.part: No space left on device." << true;
    // The last step of all fails: both partial files were written, the reset macro was renamed,
    // the offset macro was not.
    QTest::newRow("macro: Brantel.xml is a folder")
        << QStringList{"folder:gma2/macros/Brantel.xml"}
        << "Cannot save the macro file MACROS/Brantel.xml: " + os_words("Is a directory", "Access denied") + "."
        << true;
}

// Spoils the stick as the row says, runs, and then checks that the failure is named with its
// reason, that the run cleaned up after itself and that what was there before is still there.
void TestReportAndMacros::macro_that_cannot_be_saved()
{
    QFETCH(QStringList, obstacles);
    QFETCH(QString, line);
    QFETCH(bool, reset_saved);
    const Stick& stick = *stick_;
    // The new stick has a macro folder, which must go first so that a file or a link can take its
    // name. The gma2 folder above it stays.
    QVERIFY(QDir(stick.macros()).removeRecursively());
    for (const QString& obstacle : obstacles) {
        const QString kind = obstacle.section(':', 0, 0);
        // Takes the text after the first colon and cuts it at the equals sign. From
        // "link:gma2/macros=/nonexistent/stick/gma2/macros" the path is gma2/macros below the
        // stick's root; the rest is the link's target.
        const QString path = stick.root() + '/' + obstacle.section(':', 1).section('=', 0, 0);
        if (kind == "folder") {
            // Makes the folders above it as well, so one obstacle is enough to bring back the
            // macro folder together with the folder inside it.
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "file") {
            QVERIFY(stick::write_file(path, "an older macro"));
        } else {
#ifndef Q_OS_UNIX
            QSKIP("symbolic links and /dev/full are POSIX tricks");
#endif
            const QString target = obstacle.section('=', 1);
            // Not all Unix systems have /dev/full, and without it the link would lead nowhere and
            // test something else.
            if (target.startsWith("/dev") && !QFileInfo::exists(target))
                QSKIP("needs /dev/full");
            QVERIFY(QFile::link(target, path));
        }
    }
    const QByteArray wyg = preset_export({{"1", "PAN", "1"}});
    const QByteArray corrected = preset_export({{"1", "PAN", "2"}});
    QVERIFY(stick.put_exports(wyg, corrected));
    // The links to devices stand for the run's own partial file, which it
    // wrote into and must remove; folders and files were there before it.
    QStringList macro_folder_before;
    // Keeps the names directly inside the macro folder: "file:gma2/macros/Brantel.xml" gives
    // Brantel.xml. "folder:gma2/macros" is the folder itself and does not match, as the slash at
    // the end is missing.
    for (const QString& obstacle : obstacles)
        if (!obstacle.startsWith("link:") && obstacle.section(':', 1).startsWith("gma2/macros/"))
            macro_folder_before << obstacle.section(':', 1).section('/', 2);
    // entryList returns names in sorted order, so the expected list is sorted too, and again when
    // a name is added.
    macro_folder_before.sort();

    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));

    // Only the last entry is compared: the offsets before it were listed as in a completed run.
    // The separators are changed after the folder is put in, so the whole path gets the system's
    // own.
    QCOMPARE(outcome.report.entries().last(),
             QDir::toNativeSeparators(QString(line).replace("MACROS", stick.macros())));
    QCOMPARE(outcome.button_text, not_completed);
    QCOMPARE(outcome.button_enabled, true);
    QCOMPARE(outcome.record.end, RunEnd::MacroNotWritten);
    QCOMPARE(QDir::currentPath(), stick.show());
    // Nothing of the run is left but a reset macro saved whole, and nothing
    // it did not make is gone: the macro folder holds what it held before.
    if (reset_saved) {
        // The offset of 1.0 at index 0 becomes a line with 0 at the same index: the way back is
        // whole even though the macro it belongs to was not saved.
        QCOMPARE(read_bytes(reset_macro_file(stick)), reset_file(macro_line("0", "Assign Fixture 1 /panoffset=0")));
        macro_folder_before << "Brantel_reset.xml";
        macro_folder_before.sort();
    }
    // Where a file or a link stands in the folder's place there is no folder of the stick's to
    // look into. System and Hidden are asked for so that a leftover link to a device is listed as
    // well; an ordinary listing would leave it out.
    if (QFileInfo(stick.macros()).isDir() && !QFileInfo(stick.macros()).isSymLink())
        QCOMPARE(QDir(stick.macros()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
                 macro_folder_before);
    // An older macro survives whole; the exports are never touched.
    if (obstacles.contains("file:gma2/macros/Brantel.xml"))
        QCOMPARE(read_bytes(stick.macro_file()), QByteArray("an older macro"));
    // The exports are compared after a failure too, as the run works on the stick that holds them.
    QCOMPARE(read_bytes(stick.show() + "/wyg.xml"), wyg);
    QCOMPARE(read_bytes(stick.show() + "/corrected.xml"), corrected);
}

// A run of 100,000 fixtures reports every line.
void TestReportAndMacros::run_of_a_hundred_thousand_fixtures()
{
    const Stick& stick = *stick_;
    constexpr int fixtures = 100'000;
    QVERIFY(large_export::write(stick.show() + "/wyg.xml", fixtures, 0));
    // The corrected export is the same rig shifted by 0.25: pan goes up by that much and tilt goes
    // down, as the last offsets below show.
    QVERIFY(large_export::write(stick.show() + "/corrected.xml", fixtures, 0.25));

    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));

    QCOMPARE(outcome.button_text, QString("Processing Completed. You can close the app"));
    const QStringList report = outcome.report.entries();
    // Heading, the two listings, the offsets, the ending: nothing dropped.
    QCOMPARE(report.size(), 3 + 2 * fixtures + 3 + 2 * fixtures + 4 + fixtures + 2 + fixtures + 5 + 7);
    QCOMPARE(report.at(3), "Fix Id= 1 PAN= " + QString::fromLatin1(large_export::pan(1, 0)));
    // The last line of the second listing: three heading entries, 200,000 lines, three more
    // headings and 200,000 lines put it at index 400,005.
    QCOMPARE(report.at(3 + 2 * fixtures + 3 + 2 * fixtures - 1),
             "Fix Id= 100000 TILT= " + QString::fromLatin1(large_export::tilt(fixtures, 0.25)));
    const auto tilt_offsets = report.indexOf("Offset TILT for:");
    // Before the heading come 3 + 200,000 + 3 + 200,000 entries, four for the separator, the empty
    // entry, the verdict and the PAN heading, 100,000 PAN offsets and an empty entry: index
    // 500,011.
    QCOMPARE(tilt_offsets, 3 + 4 * fixtures + 3 + 4 + fixtures + 1);
    // Two back, as an empty entry lies between the last PAN offset and the TILT heading.
    QCOMPARE(report.at(tilt_offsets - 2), QString("Fix ID: 100000 = 0.25"));
    QCOMPARE(report.at(tilt_offsets + fixtures), QString("Fix ID: 100000 = -0.25"));
    // The ending has twelve entries; the first six are those about the macro folder, and the
    // credits after them are checked by their last line only.
    QCOMPARE(report.mid(report.size() - 12, 6), completed_ending(stick).mid(0, 6));
    QCOMPARE(report.last(), long_separator);
    QCOMPARE(outcome.record.judged.fixtures.size(), fixtures);
    // Where the report shows each fixture's offsets, as the report counts them.
    QCOMPARE(outcome.lines.last().pan, tilt_offsets - 2);
    // The line numbers equal the entries' indexes here, as no entry of this report holds a line
    // break. They must still be right at the end of a report of 600,024 entries.
    QCOMPARE(outcome.lines.last().tilt, tilt_offsets + fixtures);
}

// Starts the tests with a QCoreApplication, so no display is needed. The class has Q_OBJECT inside
// a .cpp file, so its generated code must be included after it.
QTEST_GUILESS_MAIN(TestReportAndMacros)
#include "tst_report_and_macros.moc"
