// Finding PAN and TILT values in an export: the Preset > Values > Channels >
// PresetValue chain, the rule that the last element of a PresetValue names
// fixture and attribute, the exports refused before anything is listed, and
// the conversion of the Value text; as values, the report's words of them
// being the words' test's.
#include "console_xml/value_text.h"
#include "run/position_value.h"
#include "run/preset_reader.h"
#include "run/tests/stick.h"

#include <QtTest>

#include <cmath>

using stick::console_document;

// Test data columns hold their values as QVariant, so the types used in addColumn and QFETCH are
// declared to the meta-type system here.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(ReadStop::Kind)
Q_DECLARE_METATYPE(std::optional<ReadStop::Kind>)
Q_DECLARE_METATYPE(LoadFailure::Kind)

namespace {

// The PresetValue chain around `channels`, in the console's namespace.
QByteArray in_chain(const QByteArray& channels)
{
    return console_document("<Preset><Values><Channels>" + channels + "</Channels></Values></Preset>");
}

// The arguments go into the markup unescaped, and some rows rely on it: the id 111"
// subfixture_id="2 closes the attribute early and adds a second one, which makes head 2 of fixture
// 111.
QByteArray pv(const QByteArray& id, const QByteArray& attribute, const QByteArray& value)
{
    return "<PresetValue Value=\"" + value + "\"><Channel fixture_id=\"" + id + "\" attribute_name=\"" + attribute
           + "\" /></PresetValue>";
}

// "111.2=1.5" for a fixture's head, "C31=1.5" for channel 31.
QStringList table_text(const PositionTable& table)
{
    // One entry per place, in table order, with the stored number written out again: a value
    // exported as "1" shows up as "1=1.0".
    QStringList entries;
    for (int i = 0; i < table.size(); ++i) {
        const FixtureAddress& address = table.address_at(i);
        entries << (address.kind() == FixtureAddress::Kind::Channel ? "C" : "") + address.number() + "="
                       + QString::fromStdString(console_xml::value_text(table.value_at(i)));
    }
    return entries;
}

// A Global preset's value, as the console writes it: per fixture type.
QByteArray per_type(const QByteArray& attribute, const QByteArray& value)
{
    // The attribute's word stands in `attribute` here, not in `attribute_name` as for a single
    // fixture, and there is no id to list the value under.
    return "<PresetValue Value=\"" + value
           + "\"><ChannelType fixture_type=\"Mac Viper Profile Mode 1\" module=\"1\" "
             "attribute=\""
           + attribute + "\" /></PresetValue>";
}

// A Universal preset's value: for every fixture with the attribute.
QByteArray for_all(const QByteArray& attribute, const QByteArray& value)
{
    return "<PresetValue Value=\"" + value + "\"><Attribute name=\"" + attribute + "\" /></PresetValue>";
}

// "111.2 PAN 12.5": what an export lists, entry by entry, the value as
// exported.
QStringList listing_text(const PresetListing& listing)
{
    // Unlike the table's text this keeps repeats and the exported spelling, so "12.50" stays
    // "12.50" here while the table gives 12.5.
    QStringList entries;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const FixtureAddress& address = listing.fixture(i);
        entries << (address.kind() == FixtureAddress::Kind::Channel ? "C" : "") + address.number()
                       + (listing.pan(i) ? " PAN " : " TILT ") + listing.value(i).toString();
    }
    return entries;
}

// What reading an export gave: what its presets list, and why it could not
// be loaded.
struct Read {
    // With `failure` set the other two members stay empty, since reading stops before any preset
    // is looked at.
    QStringList listed;
    PresetPositions positions;
    std::optional<LoadFailure> failure;
};

// Takes a document the whole way: written to a temporary file, loaded, then searched for
// positions. The directory and its file are removed on return.
Read read(const QByteArray& document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.xml");
    stick::write_file(path, document);
    Read result;
    const PresetLoad load = load_preset_file(path, "export.xml");
    // A document that could not be loaded has nothing to search, so only the reason is handed
    // back.
    if (!load.document) {
        result.failure = load.failure;
        return result;
    }
    result.positions = read_positions(*load.document);
    // The entries of all presets are appended to one flat list, in the order of the presets.
    for (const PresetTables& preset : result.positions.presets)
        result.listed << listing_text(preset.listing);
    return result;
}

} // namespace

// All tests but value_conversion go through read(), which separates two outcomes: a LoadFailure
// when the text is not usable XML, and a ReadStop when the XML is fine but its positions cannot be
// taken. value_conversion calls to_position_value directly.
class TestPresetReader : public QObject {
    Q_OBJECT

private slots:
    void finds_positions_data();
    void finds_positions();
    void encodings_data();
    void encodings();
    void value_conversion_data();
    void value_conversion();
    void prefixed_value_attribute_is_not_value();
    void refusals_data();
    void refusals();
    void load_failures_data();
    void load_failures();
};

void TestPresetReader::finds_positions_data()
{
    // `listed` holds every position in the order met, repeats included; `pan` and `tilt` hold the
    // first preset's tables, where a fixture appears once.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("pan");
    QTest::addColumn<QStringList>("tilt");

    // FOCUS is passed over without a trace, and fixture 2, which has no TILT, takes no place in
    // the tilt table.
    QTest::newRow("console export") << stick::preset_export(
        {{"1", "PAN", "12.964128"}, {"1", "TILT", "46.847065"}, {"1", "FOCUS", "50"}, {"2", "PAN", "-0.00085999462"}})
                                    << QStringList{"1 PAN 12.964128", "1 TILT 46.847065", "2 PAN -0.00085999462"}
                                    << QStringList{"1=12.964128", "2=-0.00085999462"} << QStringList{"1=46.847065"};
    QTest::newRow("value listed as written, stored as number")
        << in_chain(pv("101", "PAN", "12.50")) << QStringList{"101 PAN 12.50"} << QStringList{"101=12.5"}
        << QStringList{};
    // The words are compared as they stand, without folding case or trimming, so even "PAN " with
    // a trailing blank is another attribute.
    QTest::newRow("only the exact upper-case words")
        << in_chain(pv("1", "Pan", "1") + pv("1", "tilt", "1") + pv("1", "PAN ", "1")) << QStringList{} << QStringList{}
        << QStringList{};
    // The missing Value does no harm because the attribute is looked at first; for PAN or TILT the
    // same gap stops the reading with NoValue.
    QTest::newRow("other attributes need neither Value nor fixture_id")
        << in_chain("<PresetValue><Channel attribute_name=\"DIM\" /></PresetValue><PresetValue/>") << QStringList{}
        << QStringList{} << QStringList{};
    // Note is the last element and names no attribute, so the PAN on the PresetValue itself is not
    // fallen back on.
    QTest::newRow("a child without attributes decides")
        << in_chain("<PresetValue Value=\"1\" fixture_id=\"1\" attribute_name=\"PAN\"><Note/></PresetValue>")
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("without children its own attributes count")
        << in_chain("<PresetValue Value=\"5\" fixture_id=\"3\" attribute_name=\"TILT\"/>") << QStringList{"3 TILT 5"}
        << QStringList{} << QStringList{"3=5.0"};
    // In document order the elements are Channel, Sub and Tail. Tail comes last and gives fixture
    // 4 and PAN; only the value 1 is taken from the PresetValue.
    QTest::newRow("the last descendant decides, nothing is inherited")
        << in_chain("<PresetValue Value=\"1\"><Channel fixture_id=\"1\" attribute_name=\"PAN\"><Sub "
                    "attribute_name=\"TILT\" fixture_id=\"9\"/></Channel><Tail attribute_name=\"PAN\" "
                    "fixture_id=\"4\"/></PresetValue>")
        << QStringList{"4 PAN 1"} << QStringList{"4=1.0"} << QStringList{};
    // The listing keeps all three values, while the table ends with fixture 1 still ahead of
    // fixture 2 but holding the later 20.
    QTest::newRow("a fixture given twice keeps its first place")
        << in_chain(pv("1", "PAN", "10") + pv("2", "PAN", "5") + pv("1", "PAN", "20"))
        << QStringList{"1 PAN 10", "2 PAN 5", "1 PAN 20"} << QStringList{"1=20.0", "2=5.0"} << QStringList{};
    QTest::newRow("ids are text") << in_chain(pv("0101", "PAN", "1") + pv("101", "PAN", "2"))
                                  << QStringList{"0101 PAN 1", "101 PAN 2"} << QStringList{"0101=1.0", "101=2.0"}
                                  << QStringList{};
    QTest::newRow("below means at any depth")
        << console_document("<Show><Preset><Wrap><Values><Group><Channels><Deep>" + pv("7", "TILT", "2")
                            + "</Deep></Channels></Group></Values></Wrap></Preset></Show>")
        << QStringList{"7 TILT 2"} << QStringList{} << QStringList{"7=2.0"};
    // Each of the three values lacks one link: fixture 1 has no Channels above it, fixture 2 no
    // Values and fixture 3 no Preset.
    QTest::newRow("outside the chain is ignored")
        << console_document("<Preset><Values>" + pv("1", "PAN", "1") + "</Values><Channels>" + pv("2", "PAN", "1")
                            + "</Channels></Preset><Values><Channels>" + pv("3", "PAN", "1") + "</Channels></Values>")
        << QStringList{} << QStringList{} << QStringList{};
    // The search covers what lies below the root, so a Preset standing as the root itself is not
    // found, even in the right namespace.
    QTest::newRow("the root is never the Preset")
        << QByteArray("<Preset xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\"><Values><Channels>"
                      + pv("1", "PAN", "1") + "</Channels></Values></Preset>")
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("no namespace does not match")
        << QByteArray("<MA><Preset><Values><Channels>" + pv("1", "PAN", "1") + "</Channels></Values></Preset></MA>")
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("another namespace does not match") << console_document(
        "<o:Preset xmlns:o=\"urn:other\"><Values><Channels>" + pv("1", "PAN", "1") + "</Channels></Values></o:Preset>")
                                                      << QStringList{} << QStringList{} << QStringList{};
    // Elements are matched by namespace address and local name, whatever the prefix. The
    // attributes carry no prefix and so belong to no namespace, as in an ordinary export.
    QTest::newRow("a prefix bound to the console namespace matches")
        << QByteArray("<m:MA xmlns:m=\"http://schemas.malighting.de/grandma2/xml/MA\"><m:Preset><m:Values>"
                      "<m:Channels><m:PresetValue Value=\"3\"><m:Channel fixture_id=\"1\" attribute_name=\"PAN\"/>"
                      "</m:PresetValue></m:Channels></m:Values></m:Preset></m:MA>")
        << QStringList{"1 PAN 3"} << QStringList{"1=3.0"} << QStringList{};
    // The Channels lie below both the outer and the inner Values, so the whole run is met once for
    // each: PAN, TILT, PAN, TILT. The tables don't show it, as a repeat only overwrites the same
    // number.
    QTest::newRow("a nested Values visits its values twice")
        << console_document("<Preset><Values><Values><Channels>" + pv("1", "PAN", "1") + pv("1", "TILT", "2")
                            + "</Channels></Values></Values></Preset>")
        << QStringList{"1 PAN 1", "1 TILT 2", "1 PAN 1", "1 TILT 2"} << QStringList{"1=1.0"} << QStringList{"1=2.0"};
    // Fixture 2 stays ahead of fixture 1: the order is that of the document, not of the numbers.
    QTest::newRow("everything of the first Values comes first")
        << console_document("<Preset><Values><Channels>" + pv("2", "PAN", "1") + "</Channels></Values>"
                            + "<Values><Channels>" + pv("1", "PAN", "1") + "</Channels></Values></Preset>")
        << QStringList{"2 PAN 1", "1 PAN 1"} << QStringList{"2=1.0", "1=1.0"} << QStringList{};
    // The main head and heads 2 and 3 each get a place of their own. The tilt table has its own
    // places, so 111.2 stands first there.
    QTest::newRow("heads numbered from 2 beside a main head without subfixture_id")
        << in_chain(pv("111", "PAN", "1") + pv("111\" subfixture_id=\"2", "PAN", "2")
                    + pv("111\" subfixture_id=\"3", "PAN", "3") + pv("111\" subfixture_id=\"2", "TILT", "4"))
        << QStringList{"111 PAN 1", "111.2 PAN 2", "111.3 PAN 3", "111.2 TILT 4"}
        << QStringList{"111=1.0", "111.2=2.0", "111.3=3.0"} << QStringList{"111.2=4.0"};
    // channel_id counts only where fixture_id is absent: the third value has fixture 31 and
    // channel 12 and is listed as fixture 31. That keeps it apart from C31, the channel of the
    // same number.
    QTest::newRow("a channel-only fixture beside one with both ids")
        << in_chain("<PresetValue Value=\"5\"><Channel channel_id=\"31\" attribute_name=\"PAN\" /></PresetValue>"
                    "<PresetValue Value=\"6\"><Channel channel_id=\"31\" subfixture_id=\"2\" "
                    "attribute_name=\"PAN\" /></PresetValue>"
                    + pv("31\" channel_id=\"12", "PAN", "7"))
        << QStringList{"C31 PAN 5", "C31.2 PAN 6", "31 PAN 7"} << QStringList{"C31=5.0", "C31.2=6.0", "31=7.0"}
        << QStringList{};
    // The Channel is the last element below the outer PresetValue as well as the inner one, so
    // both values go to fixture 3. The inner value is met later, and the table keeps 2.
    QTest::newRow("a PresetValue inside another: both values, the inner one later")
        << in_chain("<PresetValue Value=\"1\"><PresetValue Value=\"2\"><Channel fixture_id=\"3\" "
                    "attribute_name=\"PAN\" /></PresetValue></PresetValue>")
        << QStringList{"3 PAN 1", "3 PAN 2"} << QStringList{"3=2.0"} << QStringList{};
    // The inner PresetValue ends in a colour and is dropped. The outer one ends in the TILT
    // channel of head 4.2 and must still give its own -1.5, not the 99 read in between.
    QTest::newRow("a colour inside a position leaves the position's texts whole")
        << in_chain("<PresetValue Value=\"-1.5\"><PresetValue Value=\"99\"><Channel fixture_id=\"8\" "
                    "attribute_name=\"COLORRGB1\" /></PresetValue><Channel fixture_id=\"4\" subfixture_id=\"2\" "
                    "attribute_name=\"TILT\" /></PresetValue>"
                    + pv("5", "PAN", "7"))
        << QStringList{"4.2 TILT -1.5", "5 PAN 7"} << QStringList{"5=7.0"} << QStringList{"4.2=-1.5"};
    // Nothing is filled in from the PresetValue: its fixture 9 and head 2 are ignored, and the
    // Channel's own id gives channel 5 without a head.
    QTest::newRow("the last element's ids decide, a head included")
        << in_chain("<PresetValue Value=\"1\" subfixture_id=\"2\" fixture_id=\"9\"><Channel channel_id=\"5\" "
                    "attribute_name=\"TILT\" /></PresetValue>")
        << QStringList{"C5 TILT 1"} << QStringList{} << QStringList{"C5=1.0"};
}

void TestPresetReader::finds_positions()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, pan);
    QFETCH(QStringList, tilt);
    const Read result = read(document);
    QVERIFY(!result.failure);
    // Where nothing is found, the export is refused as one without positions.
    const std::optional<ReadStop>& stop = result.positions.stop;
    if (listed.isEmpty()) {
        QVERIFY(stop);
        QCOMPARE(stop->kind, ReadStop::Kind::NoPositions);
        QCOMPARE(stop->file, QString("export.xml"));
    } else {
        QVERIFY(!stop);
    }
    QCOMPARE(result.listed, listed);
    // value(0) gives empty tables when there is no preset, so rows without positions compare
    // against empty lists instead of reading past the end.
    QCOMPARE(table_text(result.positions.presets.value(0).pan), pan);
    QCOMPARE(table_text(result.positions.presets.value(0).tilt), tilt);
}

void TestPresetReader::encodings_data()
{
    // The id holds a u with diaeresis, which is one byte in ISO-8859-1 and two in UTF-8, so
    // reading the bytes in the wrong encoding would change the text that comes back.
    const QString body = QStringLiteral("<MA xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\"><Preset><Values>"
                                        "<Channels><PresetValue Value=\"1.5\"><Channel fixture_id=\"B\u00fchne\" "
                                        "attribute_name=\"PAN\"/></PresetValue></Channels></Values></Preset></MA>");
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("UTF-8 with BOM") << "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body.toUtf8();
    QTest::newRow("UTF-8 without declaration") << body.toUtf8();
    const QString utf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body;
    // The bytes are copied from memory in the machine's own order, two for each code unit, and the
    // mark FF FE announces little-endian; the row therefore presumes a little-endian machine.
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xff\xfe")
                                            + QByteArray(reinterpret_cast<const char*>(utf16.utf16()),
                                                         utf16.size() * 2);
    QTest::newRow("ISO-8859-1 declared") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body.toLatin1();
}

void TestPresetReader::encodings()
{
    QFETCH(QByteArray, document);
    const Read result = read(document);
    QVERIFY(!result.failure);
    // The id is no number, and the refusal names it as decoded.
    const std::optional<ReadStop>& stop = result.positions.stop;
    QVERIFY(stop);
    // A refused id serves as the probe here, because the stop carries the id's text and so shows
    // how the file was decoded.
    QCOMPARE(stop->kind, ReadStop::Kind::ForeignId);
    QCOMPARE(stop->id_kind, ReadStop::IdKind::Fixture);
    QCOMPARE(stop->text, QString("B\u00fchne"));
}

void TestPresetReader::value_conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("value");
    // Tells a number too large for a double from a text that is no number; neither has a value.
    QTest::addColumn<bool>("beyond_range");
    QTest::newRow("12.5") << "12.5" << std::optional<double>(12.5) << false;
    QTest::newRow("-3") << "-3" << std::optional<double>(-3) << false;
    QTest::newRow("1e-3") << "1e-3" << std::optional<double>(1e-3) << false;
    QTest::newRow("plus and exponent") << "+2.5E+2" << std::optional<double>(250) << false;
    QTest::newRow("blanks around") << " \t0.75\n " << std::optional<double>(0.75) << false;
    QTest::newRow("correctly rounded") << "0.1" << std::optional<double>(0.1) << false;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. It lies halfway between 2^53 and
    // 2^53 + 2, and the tie goes to the neighbour with the even significand, 2^53.
    QTest::newRow("halfway digits round to even")
        << "9007199254740993" << std::optional<double>(9007199254740992.0) << false;
    QTest::newRow("leading point") << ".5" << std::optional<double>(0.5) << false;
    QTest::newRow("negative zero") << "-0" << std::optional<double>(-0.0) << false;
    // Ten thousand ones moved 9990 places to the right leave ten digits before the point. The
    // length of the text alone must not make it out of range.
    QTest::newRow("10,000 digits") << QString(10000, '1') + "e-9990" << std::optional<double>(1111111111.1111111)
                                   << false;
    QTest::newRow("empty") << "" << std::optional<double>() << false;
    QTest::newRow("blank") << "  " << std::optional<double>() << false;
    QTest::newRow("word") << "abc" << std::optional<double>() << false;
    // Common number parsers accept these words. Here they are no numbers, and not beyond the range
    // either, since no digits were given that could exceed it.
    QTest::newRow("inf") << "inf" << std::optional<double>() << false;
    QTest::newRow("Infinity") << "+Infinity" << std::optional<double>() << false;
    QTest::newRow("nan") << "nan" << std::optional<double>() << false;
    QTest::newRow("beyond a double") << "1e400" << std::optional<double>() << true;
    QTest::newRow("beyond a double, negative") << "-1e400" << std::optional<double>() << true;
    // Falling below the smallest double is not an error, unlike exceeding the largest: the result
    // is zero, and the next row expects it to keep its minus sign.
    QTest::newRow("too small to tell from zero") << "1e-400" << std::optional<double>(0.0) << false;
    QTest::newRow("too small to tell from zero, negative") << "-1e-400" << std::optional<double>(-0.0) << false;
    QTest::newRow("too small in many digits") << "0." + QString(400, '0') + "1" << std::optional<double>(0.0) << false;
    // A 1 followed by 400 zeros, so the size comes from the digits alone, with no exponent to
    // judge it by.
    QTest::newRow("beyond a double in many digits")
        << "1" + QString(400, '0') + ".5" << std::optional<double>() << true;
    // The exponent does not fit a signed 64-bit integer either, yet the text is a well-formed
    // number and must be reported as out of range, not as malformed.
    QTest::newRow("beyond a double, huge exponent") << "1e99999999999999999999" << std::optional<double>() << true;
    // Below the smallest normal double, about 2.2e-308, but still representable with fewer bits,
    // so it must not turn into zero.
    QTest::newRow("subnormal") << "1e-320" << std::optional<double>(1e-320) << false;
    QTest::newRow("hexadecimal") << "0x10" << std::optional<double>() << false;
    // The point is the only decimal sign, whatever the locale; otherwise "1,5" could be read as
    // 1.5 or as 15.
    QTest::newRow("decimal comma") << "1,5" << std::optional<double>() << false;
    QTest::newRow("Arabic-Indic digits") << "\u0661\u0662" << std::optional<double>() << false;
    QTest::newRow("two signs") << "+-1" << std::optional<double>() << false;
    QTest::newRow("dangling exponent") << "1e" << std::optional<double>() << false;
    QTest::newRow("inner blank") << "1 2" << std::optional<double>() << false;
}

void TestPresetReader::value_conversion()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, value);
    QFETCH(bool, beyond_range);
    const ValueReading reading = to_position_value(text);
    const std::optional<double>& converted = reading.number;
    QCOMPARE(reading.beyond_range, beyond_range);
    QCOMPARE(converted.has_value(), value.has_value());
    if (value) {
        QCOMPARE(*converted, *value);
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own; the rows "-0" and
        // "-1e-400" depend on it.
        QCOMPARE(std::signbit(*converted), std::signbit(*value));
    }
}

// An attribute with a prefix belongs to that prefix's namespace, so x:Value is not the Value
// looked for. The PAN is then left without one, and the stop says which attribute of which fixture
// lacks it.
void TestPresetReader::prefixed_value_attribute_is_not_value()
{
    const Read result = read(in_chain("<PresetValue xmlns:x=\"urn:x\" x:Value=\"1\"><Channel fixture_id=\"1\" "
                                      "attribute_name=\"PAN\"/></PresetValue>"));
    const std::optional<ReadStop>& stop = result.positions.stop;
    QVERIFY(stop);
    QCOMPARE(stop->kind, ReadStop::Kind::NoValue);
    QVERIFY(stop->pan);
    QCOMPARE(stop->fixture->console_name(), QString("Fixture 1"));
}

void TestPresetReader::refusals_data()
{
    // Building blocks for the rows: a position for one fixture, a value that is no position, and a
    // position shared by a fixture type.
    const QByteArray positions = "<Values><Channels>" + pv("1", "PAN", "1") + "</Channels></Values>";
    const QByteArray dimmer = "<Values><Channels>" + pv("1", "DIM", "1") + "</Channels></Values>";
    const QByteArray global = "<Values><ChannelTypes>" + per_type("PAN", "12.5") + "</ChannelTypes></Values>";
    using Refusal = std::optional<ReadStop::Kind>;
    // Left empty, it stands for an export that is not refused.
    const Refusal none;
    const Refusal shared = ReadStop::Kind::SharedPositions;
    const Refusal no_positions = ReadStop::Kind::NoPositions;
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<int>("presets"); // the position presets it holds
    QTest::newRow("two presets with positions")
        << console_document("<Preset>" + positions + "</Preset><Preset>" + positions + "</Preset>") << none << 2;
    // The inner preset's values lie below the outer Preset too, at any depth being enough, so both
    // count as position presets.
    QTest::newRow("a Preset inside the Preset")
        << console_document("<Preset><Preset>" + positions + "</Preset></Preset>") << none << 2;
    QTest::newRow("presets without positions do not count")
        << console_document("<Preset>" + dimmer + "</Preset><Preset>" + positions + "</Preset><Preset/>") << none << 1;
    // With 3000 chains inside one another, the innermost value can be reached by any Preset, a
    // Values inside it and a Channels inside that: some 4.5 billion ways. The walk has to give up,
    // and it does so before any preset is counted.
    QTest::newRow("nested too deeply is refused first")
        << console_document(QByteArray("<Preset><Values><Channels>").repeated(3000) + pv("1", "PAN", "1")
                            + QByteArray("</Channels></Values></Preset>").repeated(3000))
        << Refusal(ReadStop::Kind::NestedTooDeeply) << 0;
    QTest::newRow("Global: per fixture type") << console_document("<Preset>" + global + "</Preset>") << shared << 1;
    QTest::newRow("Universal: for all fixtures")
        << console_document("<Preset><Values><Attributes>" + for_all("TILT", "-3") + "</Attributes></Values></Preset>")
        << shared << 1;
    // One shared TILT is enough to refuse the whole export, although the PAN of fixture 1 could be
    // listed by itself.
    QTest::newRow("Global beside per-fixture values")
        << console_document("<Preset><Values><Channels>" + pv("1", "PAN", "1") + "</Channels><ChannelTypes>"
                            + per_type("TILT", "4") + "</ChannelTypes></Values></Preset>")
        << shared << 1;
    // Presets are counted even when the export is refused, so the count here is 2 and not 0.
    QTest::newRow("a pool of Global presets")
        << console_document("<Preset>" + global + "</Preset><Preset>" + global + "</Preset>") << shared << 2;
    // Shared values matter only when they are positions; the two DIM entries name neither PAN nor
    // TILT and leave the export usable.
    QTest::newRow("a Global dimmer beside Selective positions") << console_document(
        "<Preset><Values><Channels>" + pv("1", "PAN", "1") + "</Channels><ChannelTypes>" + per_type("DIM", "100")
        + "</ChannelTypes><Attributes>" + for_all("DIM", "100") + "</Attributes></Values></Preset>")
                                                                << none << 1;
    // The two attributes are swapped here: ChannelType is asked for `attribute` and Attribute for
    // `name`, so neither value is seen as a PAN.
    QTest::newRow("the attribute belongs to ChannelType, the name to Attribute")
        << console_document("<Preset><Values><ChannelTypes><PresetValue Value=\"1\"><ChannelType name=\"PAN\"/>"
                            "</PresetValue></ChannelTypes><Attributes><PresetValue Value=\"1\"><Attribute "
                            "attribute=\"PAN\"/></PresetValue></Attributes></Values></Preset>")
        << no_positions << 0;
    QTest::newRow("a colour preset") << console_document("<Preset><Values><Channels>" + pv("1", "COLORRGB1", "100")
                                                         + "</Channels></Values></Preset>")
                                     << no_positions << 0;
    // The same containers hold positions here, but under Fades instead of Values, so neither the
    // fixture's PAN nor the shared TILT is found.
    QTest::newRow("positions only under Fades")
        << console_document("<Preset><Fades><Channels>" + pv("1", "PAN", "2") + "</Channels><ChannelTypes>"
                            + per_type("TILT", "2") + "</ChannelTypes></Fades></Preset>")
        << no_positions << 0;
    QTest::newRow("no Preset at all") << console_document("") << no_positions << 0;
}

void TestPresetReader::refusals()
{
    QFETCH(QByteArray, document);
    QFETCH(std::optional<ReadStop::Kind>, refusal);
    QFETCH(int, presets);
    const Read result = read(document);
    QVERIFY(!result.failure);
    const std::optional<ReadStop>& stop = result.positions.stop;
    // Brings the stop down to its kind, or to nothing, so that a missing refusal and a wrong one
    // both fail in this one comparison.
    QCOMPARE(stop ? std::optional<ReadStop::Kind>(stop->kind) : std::nullopt, refusal);
    if (stop) {
        QVERIFY(stop->refused());
        QCOMPARE(stop->file, QString("export.xml"));
        // The steps the walk took before it gave up.
        if (stop->kind == ReadStop::Kind::NestedTooDeeply)
            QCOMPARE(stop->count, 3'000'000);
    }
    QCOMPARE(result.positions.presets_held, presets);
    // A refused export is refused before anything of it is listed.
    QCOMPARE(result.listed.isEmpty(), refusal.has_value());
}

void TestPresetReader::load_failures_data()
{
    using Kind = LoadFailure::Kind;
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column"); // in characters from 1
    QTest::newRow("empty") << QByteArray("") << Kind::NoElement << 1 << 1;
    // The text has seven characters and no element begins in it, so the fault is placed at the
    // last of them.
    QTest::newRow("not XML") << QByteArray("PAN=1.0") << Kind::NoElement << 1 << 7;
    QTest::newRow("tags mismatch") << QByteArray("<MA>\n<Preset></MA>") << Kind::TagMismatch << 2 << 11;
    // The second root opens at column 6; the place given is that of its name, one further on.
    QTest::newRow("two roots") << QByteArray("<MA/><MA/>") << Kind::ExtraContent << 1 << 7;
    // The second line ends after 17 characters, so the column points just past the end of the
    // text.
    QTest::newRow("cut inside a tag") << QByteArray("<MA>\n<Preset name=\"Sta") << Kind::Truncated << 2 << 18;
    // The place is the start of the element's name, after a blank and "<", and not that of the
    // second Value.
    QTest::newRow("an attribute given twice")
        << QByteArray("<MA>\n <PresetValue Value=\"1\" Value=\"2\"/></MA>") << Kind::AttributeTwice << 2 << 3;
    QTest::newRow("a line break in an attribute before the fault")
        << QByteArray("<MA a=\"1\n2\">\n<Preset></MA>") << Kind::TagMismatch << 3 << 11;
    // The mark takes three bytes but no column: "<MA></" is six characters, and the wrong name
    // begins at 7.
    QTest::newRow("after a BOM") << QByteArray("\xef\xbb\xbf<MA></Preset>") << Kind::TagMismatch << 1 << 7;
}

void TestPresetReader::load_failures()
{
    QFETCH(QByteArray, document);
    QFETCH(LoadFailure::Kind, kind);
    QFETCH(int, line);
    QFETCH(int, column);
    const Read result = read(document);
    // Must come before the comparisons, which dereference the failure; QVERIFY leaves the test if
    // there is none.
    QVERIFY(result.failure);
    QCOMPARE(result.failure->file, QString("export.xml"));
    QCOMPARE(result.failure->kind, kind);
    QCOMPARE(result.failure->line, line);
    QCOMPARE(result.failure->column, column);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPresetReader)
#include "tst_preset_reader.moc"
