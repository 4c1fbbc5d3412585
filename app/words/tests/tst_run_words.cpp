// The run's words, from values alone: each sentence of a listing, a load
// failure, a refused export, a finding and a macro not written, and where
// the report says it shows its parts. The run's own tests assert the values;
// the end-to-end test the whole report.
#include "words/run_report.h"
#include "words/run_texts.h"

#include <QtTest>

// The data tables below carry these types as cells, and QTest stores a cell and hands it back by
// its meta-type. The declarations stand at file scope, ahead of the first addColumn or QFETCH that
// names the type.
Q_DECLARE_METATYPE(LoadFailure)
Q_DECLARE_METATYPE(ReadStop)
Q_DECLARE_METATYPE(FixtureAddress)
Q_DECLARE_METATYPE(Finding)
Q_DECLARE_METATYPE(MacroFailure)

namespace {

// Makes an address a test can use at once. parse() can refuse an id or a head, and value() then
// throws, so a mistyped address in a row stops the test instead of reaching a sentence as an empty
// fixture. The constants below are made before main, so a refusal there ends the program before a
// test has run.
FixtureAddress address(FixtureAddress::Kind kind, const QString& id, std::optional<QString> head = std::nullopt)
{
    // An absent head goes on as nullopt, not as empty text, which would be a head that is there
    // but blank. The view points into `head`, which lives until parse() has returned.
    return FixtureAddress::parse(kind, id, head ? std::optional<QStringView>(*head) : std::nullopt).value();
}

const FixtureAddress fixture_7 = address(FixtureAddress::Kind::Fixture, "7");
const FixtureAddress head_111_2 = address(FixtureAddress::Kind::Fixture, "111", "2");
const FixtureAddress channel_31 = address(FixtureAddress::Kind::Channel, "31");
const FixtureAddress channel_31_2 = address(FixtureAddress::Kind::Channel, "31", "2");

// Line and column stay 0 for a failure of the file as a whole, whose sentence names no place. The
// system's words and the encoding are not set here: the rows that need them fill them in.
LoadFailure load_failure(const QString& file, LoadFailure::Kind kind, int line = 0, int column = 0)
{
    LoadFailure failure;
    failure.file = file;
    failure.kind = kind;
    failure.line = line;
    failure.column = column;
    return failure;
}

// Sets the kind and the file and leaves the other fields at their defaults. The rows build on it
// and add just the fields their sentence reads.
ReadStop stop(ReadStop::Kind kind, const QString& file = "wyg.xml")
{
    ReadStop made;
    made.kind = kind;
    made.file = file;
    return made;
}

// A value the reading stopped at: on `line`, of `fixture`'s attribute.
ReadStop stop_at(ReadStop::Kind kind, long long line, bool pan, std::optional<FixtureAddress> fixture,
                 const QString& text = {})
{
    // A file other than stop()'s default, so that these rows also show that the name comes from
    // the stop and is not fixed in the sentence.
    ReadStop made = stop(kind, "corrected.xml");
    made.line = line;
    made.pan = pan;
    made.fixture = fixture;
    made.text = text;
    return made;
}

ReadStop foreign_id(ReadStop::IdKind kind, const QString& text)
{
    // Neither line nor fixture is set: the sentence for a foreign id names the file and the
    // refused text, and `id_kind` picks the word before it, "fixture", "head" or "channel".
    ReadStop made = stop(ReadStop::Kind::ForeignId);
    made.id_kind = kind;
    made.text = text;
    return made;
}

} // namespace

// QTest pairs the slots by name: `findings_data` fills the table, then `findings` runs once for
// each of its rows. A renamed slot needs its partner renamed too, or the test runs without its
// rows. The last two slots have no table and run once.
class TestRunWords : public QObject {
    Q_OBJECT

private slots:
    void listing_lines_data();
    void listing_lines();
    void load_reasons_data();
    void load_reasons();
    void read_stops_data();
    void read_stops();
    void findings_data();
    void findings();
    void macro_failures_data();
    void macro_failures();
    void button_texts();
    void report_gives_each_parts_line();
};

// The value as exported, never read as a number.
void TestRunWords::listing_lines_data()
{
    // A row's cells follow the order of these columns, and QFETCH finds them by the names given
    // here. Changing a name or a type means changing the test's QFETCH as well.
    QTest::addColumn<FixtureAddress>("fixture");
    QTest::addColumn<bool>("pan");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");
    QTest::newRow("a fixture's PAN") << fixture_7 << true << "12.964128"
                                     << "Fix Id= 7 PAN= 12.964128";
    QTest::newRow("a head's TILT") << head_111_2 << false << "-0.00085999462"
                                   << "Fix Id= 111.2 TILT= -0.00085999462";
    QTest::newRow("a channel-only fixture") << channel_31 << true << "5"
                                            << "Chan Id= 31 PAN= 5";
    // Three zeros after the point stay as they are; a value turned into a number and back would
    // lose them and show 10.
    QTest::newRow("its head, the value as written") << channel_31_2 << false << "10.000"
                                                    << "Chan Id= 31.2 TILT= 10.000";
}

void TestRunWords::listing_lines()
{
    QFETCH(FixtureAddress, fixture);
    QFETCH(bool, pan);
    QFETCH(QString, value);
    QFETCH(QString, line);
    QCOMPARE(run_texts::listing_line(fixture, pan, value), line);
}

// Mostly the parser's own words, after the file and the place.
void TestRunWords::load_reasons_data()
{
    using Kind = LoadFailure::Kind;
    QTest::addColumn<LoadFailure>("failure");
    QTest::addColumn<QString>("reason");
    // The reason is given without a file name or a full stop, and the expected line is the file, a
    // colon and these words unchanged.
    LoadFailure not_opened = load_failure("wyg.xml", Kind::NotOpened);
    not_opened.reason = "No such file or directory";
    QTest::newRow("not opened: the system's words") << not_opened << "wyg.xml: No such file or directory";
    LoadFailure not_read = load_failure("corrected.xml", Kind::NotRead);
    not_read.reason = "Input/output error";
    QTest::newRow("not read: the system's words") << not_read << "corrected.xml: Input/output error";
    // The name of the encoding has a field of its own, apart from `reason`, and is shown in quotes
    // within a sentence that also says what to do.
    LoadFailure encoding = load_failure("wyg.xml", Kind::UnknownEncoding);
    encoding.encoding = "x-klingon";
    QTest::newRow("an encoding not read")
        << encoding
        << "wyg.xml: Its declaration names the encoding \"x-klingon\", which is not read; export it from the console "
           "again.";
    // No field but the file and the kind is set, so the whole sentence has to come from the kind.
    QTest::newRow("too large") << load_failure("wyg.xml", Kind::OutOfMemory)
                               << "wyg.xml: The file is too large to read.";
    const auto at = [](Kind kind, const char* words) {
        QTest::addRow("%s", words) << load_failure("export.xml", kind, 2, 11)
                                   << QString("export.xml, line 2, column 11: ") + words;
    };
    at(Kind::Truncated, "Premature end of document.");
    at(Kind::NoElement, "No document element found.");
    at(Kind::ExtraContent, "Extra content at end of document.");
    at(Kind::UnknownMarkup, "Could not determine tag type.");
    at(Kind::BadDeclaration, "Error parsing document declaration/processing instruction.");
    at(Kind::BadComment, "Error parsing comment.");
    at(Kind::BadCdata, "Error parsing CDATA section.");
    at(Kind::BadDoctype, "Error parsing document type declaration.");
    at(Kind::BadText, "Error parsing PCDATA section.");
    at(Kind::BadStartTag, "Error parsing start element tag.");
    at(Kind::BadAttribute, "Error parsing element attribute.");
    at(Kind::AttributeTwice, "Attribute redefined.");
    at(Kind::BadEndTag, "Error parsing end element tag.");
    at(Kind::TagMismatch, "Start-end tags mismatch.");
}

void TestRunWords::load_reasons()
{
    QFETCH(LoadFailure, failure);
    QFETCH(QString, reason);
    QCOMPARE(run_texts::load_reason(failure), reason);
}

void TestRunWords::read_stops_data()
{
    using Kind = ReadStop::Kind;
    using IdKind = ReadStop::IdKind;
    QTest::addColumn<ReadStop>("stop");
    QTest::addColumn<QString>("words");
    // The count is shown as plain digits: 3'000'000 gives "3000000", without separators between
    // the thousands.
    ReadStop nested = stop(Kind::NestedTooDeeply);
    nested.count = 3'000'000;
    QTest::newRow("nested too deeply")
        << nested
        << "wyg.xml: its Preset, Values and Channels elements are nested so deeply that reading them would take more "
           "than 3000000 steps; a console export nests none of them.";
    QTest::newRow("a Global or Universal preset")
        << stop(Kind::SharedPositions, "corrected.xml")
        << "corrected.xml holds positions stored per fixture type or for all fixtures (a Global or Universal "
           "preset), not per fixture; store them as a Selective preset and export that.";
    QTest::newRow("no positions") << stop(Kind::NoPositions)
                                  << "wyg.xml holds no PAN or TILT values; export the position preset, once as wyg "
                                     "and once as corrected.";
    // The common end of the foreign id rows. In those rows + binds tighter than <<, so the literal
    // and this QString are joined before the cell is added.
    const QString foreign = ", which is not a number the console writes; export the preset from the console again.";
    QTest::newRow("a fixture id that is a second command")
        << foreign_id(IdKind::Fixture, "2; Delete Sequence 1 /noconfirm")
        << "wyg.xml names fixture \"2; Delete Sequence 1 /noconfirm\"" + foreign;
    QTest::newRow("a head id") << foreign_id(IdKind::Head, "2;Off") << "wyg.xml names head \"2;Off\"" + foreign;
    QTest::newRow("a channel id") << foreign_id(IdKind::Channel, "31 + 32")
                                  << "wyg.xml names channel \"31 + 32\"" + foreign;
    // The text goes into the sentence unescaped. Whatever displays the sentence has to treat it as
    // plain text, or the tags would vanish from the id the user is to look for.
    QTest::newRow("an id shown as text, markup and all")
        << foreign_id(IdKind::Fixture, "<b>1</b>") << "wyg.xml names fixture \"<b>1</b>\"" + foreign;
    // The break is kept too, so this one sentence spans two lines when shown.
    QTest::newRow("an id with a line break")
        << foreign_id(IdKind::Fixture, "1\n2") << "wyg.xml names fixture \"1\n2\"" + foreign;
    // Starts with a space and no comma: the comma stands in the rows, right after the fixture.
    const QString no_angle = " which is no angle the console writes; export the preset from the console again.";
    ReadStop pan_beyond = stop(Kind::NoAngle);
    pan_beyond.pan = true;
    pan_beyond.fixture = address(FixtureAddress::Kind::Fixture, "1");
    // Still fits a double, whose largest value is about 1.8e308, so it is a number but no angle.
    // The 1e400 further down does not fit and has a kind of its own, BeyondRange.
    pan_beyond.text = "-1e308";
    QTest::newRow("no angle: a fixture's PAN")
        << pan_beyond << "wyg.xml holds PAN value -1e308 for fixture 1," + no_angle;
    // `pan` is not set here, so the TILT expected below rests on ReadStop's default being false.
    ReadStop tilt_beyond = stop(Kind::NoAngle, "corrected.xml");
    tilt_beyond.fixture = channel_31_2;
    // The leading space belongs to the value and must survive, which is why the expected line has
    // two spaces after "value".
    tilt_beyond.text = " 100000.5";
    QTest::newRow("no angle: a channel's TILT, the text as written")
        << tilt_beyond << "corrected.xml holds TILT value  100000.5 for channel 31.2," + no_angle;
    // With no id there is no fixture to name, hence nullopt; the line number is what leads the
    // user to the place.
    QTest::newRow("no id") << stop_at(Kind::NoId, 4, false, std::nullopt)
                           << "corrected.xml, line 4: a TILT value has no fixture_id and no channel_id.";
    // Here the attribute is missing altogether. An attribute that is there but empty is
    // NotANumber, shown as "" in the rows below.
    QTest::newRow("no Value") << stop_at(Kind::NoValue, 4, true, fixture_7)
                              << "corrected.xml, line 4: the PAN value of fixture 7 has no Value.";
    QTest::newRow("no Value of a channel's head")
        << stop_at(Kind::NoValue, 4, true, channel_31_2)
        << "corrected.xml, line 4: the PAN value of channel 31.2 has no Value.";
    QTest::newRow("not a number") << stop_at(Kind::NotANumber, 4, true, fixture_7, "abc")
                                  << "corrected.xml, line 4: the PAN value of fixture 7 is \"abc\", which is not a "
                                     "decimal number; export the preset from the console again.";
    // A decimal comma, as a spreadsheet in a German or French locale writes
    // it back: the console itself writes every value as a plain decimal, so
    // a new export is the way on.
    QTest::newRow("a decimal comma") << stop_at(Kind::NotANumber, 4, true, fixture_7, "12,5")
                                     << "corrected.xml, line 4: the PAN value of fixture 7 is \"12,5\", which is not a "
                                        "decimal number; export the preset from the console again.";
    QTest::newRow("an empty TILT of a channel's head")
        << stop_at(Kind::NotANumber, 4, false, channel_31_2, "")
        << "corrected.xml, line 4: the TILT value of channel 31.2 is \"\", which is not a decimal number; export the "
           "preset from the console again.";
    QTest::newRow("an empty Value") << stop_at(Kind::NotANumber, 4, true, fixture_7, "")
                                    << "corrected.xml, line 4: the PAN value of fixture 7 is \"\", which is not a "
                                       "decimal number; export the preset from the console again.";
    QTest::newRow("beyond the range of a number")
        << stop_at(Kind::BeyondRange, 4, true, fixture_7, "1e400")
        << "corrected.xml, line 4: the PAN value of fixture 7 is \"1e400\", which is beyond the range of a number; "
           "export the preset from the console again.";
}

void TestRunWords::read_stops()
{
    // The column's name makes a local variable that hides the helper stop() within this function.
    QFETCH(ReadStop, stop);
    QFETCH(QString, words);
    QCOMPARE(run_texts::read_stop(stop), words);
}

// Numbers rounded to one place as they are shown, the fit's to two; a
// pair's own finding names its preset where there are several.
void TestRunWords::findings_data()
{
    // `presets` is how many presets the run compared, while the preset inside a Finding counts
    // from 0. The sentence adds one, and names the preset of a flip or of whole turns just where
    // `presets` is above 1.
    QTest::addColumn<FixtureAddress>("fixture");
    QTest::addColumn<double>("pan_offset"); // what the macro sets
    QTest::addColumn<Finding>("found");
    QTest::addColumn<int>("presets");
    QTest::addColumn<QString>("line");
    const FixtureAddress fixture_1 = address(FixtureAddress::Kind::Fixture, "1");
    QTest::newRow("a flip") << fixture_1 << 180.0 << Finding::flip(180, 46.847065, -46.847065, 0) << 1
                            << "Fixture 1 was focused through the other side: pan offset 180.0, tilt from 46.8 to "
                               "-46.8.";
    // Index 1 of 2 presets reads "preset 2 of 2". 31.25 lies exactly between two tenths and is
    // expected as 31.2, not 31.3.
    QTest::newRow("a flip of a head in a later preset")
        << head_111_2 << 0.0 << Finding::flip(-179.4, -30, 31.25, 1) << 2
        << "Fixture 111.2 was focused through the other side in preset 2 of 2: pan offset -179.4, tilt from -30.0 to "
           "31.2.";
    // The first number is the offset within one turn, the second the one measured: -721.25 is
    // -1.25 less two turns of 360. The next row is one turn apart, 362 = 2 + 360.
    QTest::newRow("whole turns") << address(FixtureAddress::Kind::Fixture, "2") << -1.25
                                 << Finding::whole_turns(-1.25, -721.25, 0) << 1
                                 << "Fixture 2: pan moved by -721.2, the same direction as -1.2; the macro sets -1.2.";
    QTest::newRow("whole turns in one of several presets")
        << address(FixtureAddress::Kind::Fixture, "4") << 2.0 << Finding::whole_turns(2, 362, 0) << 3
        << "Fixture 4: pan moved by 362.0 in preset 1 of 3, the same direction as 2.0; the macro sets 2.0.";
    QTest::newRow("half a turn") << fixture_1 << 180.0 << Finding::half_turn(180) << 1
                                 << "Fixture 1: pan offset 180.0, about half a turn: is the fixture hung the other way "
                                    "round?";
    // No exact tie, unlike 31.25 above: the double nearest to 30.05 lies slightly above it, so one
    // place gives 30.1, here with the minus sign.
    QTest::newRow("a large pan, -0.05 rounded away from zero")
        << address(FixtureAddress::Kind::Fixture, "4") << -30.05 << Finding::large_pan(-30.05) << 1
        << "Fixture 4: pan offset -30.1, more than a focus correction.";
    QTest::newRow("a large tilt of a channel") << channel_31 << 0.0 << Finding::large_tilt(30.5) << 1
                                               << "Channel 31: tilt offset 30.5, more than a focus correction.";
    // The fixture's own presets and the run's are counted apart: it is in 2 of the 3, and index 0
    // makes the worst one "preset 1 of 3". Two places would give 1.00, but the trailing zero is
    // dropped and one digit after the point stays, so it reads 1.0.
    QTest::newRow("one offset cannot fit")
        << channel_31 << 0.0 << Finding::unfit(1.0000004, 0, 2) << 3
        << "Channel 31: one offset fits its 2 presets only to 1.0 degrees, worst in preset 1 of 3.";
    QTest::newRow("the fit to two places") << fixture_1 << 180.0 << Finding::unfit(2.3333333, 1, 3) << 3
                                           << "Fixture 1: one offset fits its 3 presets only to 2.33 degrees, worst in "
                                              "preset 2 of 3.";
}

void TestRunWords::findings()
{
    QFETCH(FixtureAddress, fixture);
    QFETCH(double, pan_offset);
    QFETCH(Finding, found);
    QFETCH(int, presets);
    QFETCH(QString, line);
    // Just the address and the pan offset are filled in, the two things these sentences take from
    // the record; the measured values come with the finding.
    FixtureRecord record(fixture);
    record.pan_offset = pan_offset;
    QCOMPARE(run_texts::finding(record, found, presets), line);
}

void TestRunWords::macro_failures_data()
{
    QTest::addColumn<MacroFailure>("failure");
    QTest::addColumn<QString>("words");
    // The path is where the search began, not a folder that failed, and there is no system error
    // to quote, so the last field stays empty.
    QTest::newRow("no macro folder")
        << MacroFailure{MacroFailure::Kind::NoFolder, "/media/stick/Shows", {}}
        << "No macro folder found: looked for a folder named gma2 in /media/stick/Shows and in every folder above it. "
           "Keep the exports on the console's USB stick, which has one.";
    // The system's words come without a full stop; the sentence adds it.
    QTest::newRow("cannot enter") << MacroFailure{MacroFailure::Kind::CannotEnter, "/media/stick/gma2/macros",
                                                  "Not a directory"}
                                  << "Cannot enter the macro folder /media/stick/gma2/macros: Not a directory.";
    QTest::newRow("cannot save") << MacroFailure{MacroFailure::Kind::CannotSave,
                                                 "/media/stick/gma2/macros/Brantel.xml.part", "No space left on device"}
                                 << "Cannot save the macro file /media/stick/gma2/macros/Brantel.xml.part: No space "
                                    "left on device.";
}

void TestRunWords::macro_failures()
{
    QFETCH(MacroFailure, failure);
    QFETCH(QString, words);
    QCOMPARE(run_texts::macro_failure(failure), words);
}

void TestRunWords::button_texts()
{
    QCOMPARE(run_texts::button_text(RunEnd::Completed), QString("Processing Completed. You can close the app"));
    // The listed ends share one text, so the button does not tell them apart. A RunEnd added later
    // is tested here once it is put in this list.
    for (const RunEnd end : {RunEnd::LoadFailed, RunEnd::Refused, RunEnd::FixturesDiffer, RunEnd::Flipped,
                             RunEnd::MacroNotWritten, RunEnd::FolderNotEntered})
        QCOMPARE(run_texts::button_text(end), QString("Processing not completed. Restart the process"));
}

// Each part's line as the report view counts lines: a block of lines counts
// each of them, a part of made lines one line each.
void TestRunWords::report_gives_each_parts_line()
{
    RunReport report;
    QCOMPARE(report.append({"\n\n\n", "GOD DAMN!"}), 0);
    QCOMPARE(report.append_made(3, [](qsizetype i) { return QString::number(i); }), 5);
    QCOMPARE(report.append_made(0, [](qsizetype) { return QString(); }), 8);
    QCOMPARE(report.append({"last"}), 8);
    QCOMPARE(report.line_count(), 9);
    QCOMPARE(report.split_lines().at(8), QString("last"));
    QCOMPARE(report.at(3), QString("1"));
}

// Runs the tests under a QCoreApplication, so no display is needed. A test that makes a widget
// would need another main.
QTEST_GUILESS_MAIN(TestRunWords)
#include "tst_run_words.moc"
