// Whatever file lands in the working directory, the run either completes with
// correct figures or ends with its reason and ready for another try: it
// never crashes, hangs, leaks a local file into its record (the report is
// made of the record) or the macro, or leaves a macro behind when it did not
// complete.
#include "run/offset_run.h"
#include "run/tests/stick.h"
#include "test_support.h"

#include <QtTest>

using stick::preset_export;
using stick::Stick;
using test_support::read_bytes;

namespace {

enum class Ending { Completed, LoadFailure, BadEntry };

// The marker planted in files outside the stick. Finding it in a record or a macro would prove
// that the reader had opened one of them.
const QByteArray secret = "local-secret-7f3a";

QByteArray with_doctype(const QByteArray& doctype, const QByteArray& fixture_id)
{
    // The fixture id is written into the XML as given, so an entity reference in it stays a
    // reference for the reader to meet.
    QByteArray document = preset_export({{fixture_id, "PAN", "1"}});
    // The space in "<MA " makes this match the root's start tag alone: neither "</MA>" nor the
    // name in the DOCTYPE contains it. A DOCTYPE has to stand before the root element.
    return document.replace("<MA ", doctype + "\n<MA ");
}

// Every text of a record that a report could show: what was listed, the
// presets' names, the stop's and the failure's texts.
QStringList texts_of(const RunRecord& record)
{
    QStringList texts{
        record.failed_file, record.load_failure.file, record.load_failure.reason, record.load_failure.encoding,
        record.folder,      record.macro.folder};
    if (record.stop)
        texts << record.stop->file << record.stop->text;
    // A list of pointers, because an initializer list cannot hold references and plain values
    // would copy both listings.
    for (const QVector<PresetListing>* listings : {&record.reference_listing, &record.corrected_listing})
        for (const PresetListing& listing : *listings)
            for (qsizetype i = 0; i < listing.size(); ++i)
                texts << listing.fixture(i).number() << listing.value(i).toString();
    // A preset without a name adds an empty string, which cannot match the marker.
    for (const QVector<std::optional<QString>>* names : {&record.reference_names, &record.corrected_names})
        for (const std::optional<QString>& name : *names)
            texts << name.value_or(QString());
    return texts;
}

QByteArray utf16_with_bom(const QByteArray& utf8)
{
    // Expects input that starts with the three-byte UTF-8 mark, as export_file writes it, and cuts
    // it off. The declaration is changed as well, so that it agrees with the new encoding.
    const QString text = QString::fromUtf8(utf8.mid(3)).replace("utf-8", "UTF-16");
    // Two bytes per UTF-16 unit, taken in the machine's own order; the FF FE mark in front
    // announces little-endian, so "<" has to come out as 3C 00.
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// How a run ended, for a failure's message.
QString stop_kind(const RunRecord& record)
{
    // A stop of -1 means that the record has none.
    return QString("ended %1, stop %2").arg(int(record.end)).arg(record.stop ? int(record.stop->kind) : -1);
}

} // namespace

// Lets Qt Test carry Ending in a data column. The macro has to stand at global scope, after the
// namespace is closed.
Q_DECLARE_METATYPE(Ending)

class TestHostileExports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs the slots by name: the one ending in _data fills the table, and its partner
    // then runs once for each row.
    void hostile_export_data();
    void hostile_export();
    void truncated_at_every_point();
    void foreign_ids_are_named_as_text_data();
    void foreign_ids_are_named_as_text();

private:
    // Apart from the Stick, which each test makes afresh, this folder lasts as long as the test
    // object, so the paths in the rows stay valid.
    QTemporaryDir secrets_;
};

void TestHostileExports::initTestCase()
{
    QVERIFY(stick::write_file(secrets_.filePath("secret.txt"), secret));
    // The DTD defines the entity s as the marker. A reader that fetched the DTD would turn "&s;"
    // in a fixture id into the marker, and the id would carry it into the record.
    QVERIFY(stick::write_file(secrets_.filePath("secret.dtd"), "<!ENTITY s \"" + secret + "\">"));
}

void TestHostileExports::hostile_export_data()
{
    const QByteArray secret_url = "file://" + QUrl::fromLocalFile(secrets_.path()).path().toUtf8();
    QTest::addColumn<QByteArray>("wyg");
    QTest::addColumn<Ending>("ending");

    // No entity of a DTD is expanded, nor any DTD fetched: each reference
    // stays the literal text "&name;", which is no fixture id.
    QByteArray laughs = "<!DOCTYPE MA [<!ENTITY a \"aaaaaaaaaa\">";
    // Each level is ten references to the one before. The entity a has 10 characters, b would have
    // 100, and after the nine levels up to j a full expansion would reach 10,000,000,000
    // characters.
    for (char level = 'b'; level <= 'j'; ++level)
        laughs += QByteArray("<!ENTITY ") + level + " \""
                  + QByteArray("&").append(char(level - 1)).append(';').repeated(10) + "\">";
    laughs += "]>";
    QTest::newRow("billion laughs") << with_doctype(laughs, "&j;") << Ending::BadEntry;
    // No nesting here, only size: 50,000 references to 50,000 characters would expand to
    // 2,500,000,000 from a file of about 200 KB.
    QTest::newRow("quadratic blow-up") << with_doctype("<!DOCTYPE MA [<!ENTITY x \"" + QByteArray(50000, 'A') + "\">]>",
                                                       QByteArray("&x;").repeated(50000))
                                       << Ending::BadEntry;
    QTest::newRow("external entity") << with_doctype(
        "<!DOCTYPE MA [<!ENTITY s SYSTEM \"" + secret_url + "/secret.txt\">]>", "&s;")
                                     << Ending::BadEntry;
    QTest::newRow("external DTD") << with_doctype("<!DOCTYPE MA SYSTEM \"" + secret_url + "/secret.dtd\">", "&s;")
                                  << Ending::BadEntry;
    // Here the DTD would come in through %p; inside the internal subset, another way to the same
    // definition of s.
    QTest::newRow("parameter entity") << with_doctype(
        "<!DOCTYPE MA [<!ENTITY % p SYSTEM \"" + secret_url + "/secret.dtd\"> %p;]>", "&s;")
                                      << Ending::BadEntry;
    // The deep elements stand beside the Channels section, so the PAN value is still there to be
    // read and the run should complete.
    QTest::newRow("100,000 elements deep") << preset_export({{"1", "PAN", "1"}})
                                                  .replace("<Values>", "<Values>" + QByteArray("<a>").repeated(100000)
                                                                           + QByteArray("</a>").repeated(100000))
                                           << Ending::Completed;
    // Both replacements depend on the exact indentation and attributes that stick::preset and
    // stick::section write. If those change, nothing matches, the document stays an ordinary
    // export and the row fails because the run completes.
    QTest::newRow("chains nested 3,000 deep")
        << preset_export({{"1", "PAN", "1"}})
               .replace("<Preset index=\"4\" name=\"Stage\" SpecialUse=\"Normal\">\n\t\t<Values>\n\t\t\t<Channels>",
                        QByteArray("<Preset><Values><Channels>").repeated(3000))
               .replace("</Channels>\n\t\t</Values>\n\t</Preset>",
                        QByteArray("</Channels></Values></Preset>").repeated(3000))
        << Ending::BadEntry;
    QTest::newRow("empty file") << QByteArray("") << Ending::LoadFailure;
    QTest::newRow("only a BOM") << QByteArray("\xef\xbb\xbf") << Ending::LoadFailure;
    QTest::newRow("UTF-16 with BOM") << utf16_with_bom(preset_export({{"1", "PAN", "1"}})) << Ending::Completed;
    QTest::newRow("invalid UTF-8") << preset_export({{"1\xff\xfe", "PAN", "1"}}) << Ending::BadEntry;
    // The octal escape takes three digits, so this is "1", a NUL and "2". The length 3 is needed
    // because a QByteArray made from a plain literal would end at the NUL.
    QTest::newRow("NUL byte") << preset_export({{QByteArray("1\0002", 3), "PAN", "1"}}) << Ending::LoadFailure;
    QTest::newRow("unsupported encoding")
        << preset_export({{"1", "PAN", "1"}}).replace("encoding=\"utf-8\"", "encoding=\"x-klingon\"")
        << Ending::LoadFailure;
    // Texts that a lenient number parser might let through: 1e400 lies beyond the largest double,
    // about 1.8e308, and nan, inf and 0x10 are accepted by C's strtod.
    for (const char* value : {"", "abc", "1e400", "-1e400", "nan", "inf", "0x10", "1,5", "\xd9\xa1\xd9\xa2"})
        QTest::addRow("Value \"%s\"", value) << preset_export({{"1", "PAN", value}}) << Ending::BadEntry;
    // Unlike 1e400, a value too close to zero for a double is no reason to stop.
    QTest::newRow("Value \"1e-400\", too small to tell from zero")
        << preset_export({{"1", "PAN", "1e-400"}}) << Ending::Completed;
    // Three characters and 9,997 zeros make 10,000.
    QTest::newRow("a 10,000-character number")
        << preset_export({{"1", "PAN", "0.5" + QByteArray(9997, '0')}}) << Ending::Completed;
    QTest::newRow("no fixture_id") << stick::console_document("<Preset><Values><Channels><PresetValue Value=\"1\">"
                                                              "<Channel attribute_name=\"PAN\"/></PresetValue>"
                                                              "</Channels></Values></Preset>")
                                   << Ending::BadEntry;
}

void TestHostileExports::hostile_export()
{
    QFETCH(QByteArray, wyg);
    QFETCH(Ending, ending);
    Stick stick;
    // The corrected export is the same file, with the value moved where the
    // file is UTF-8, so that completed runs write a macro line.
    QByteArray corrected = wyg;
    // The first pattern includes the closing quote, so that "1e400" and "1,5" stay untouched. The
    // second leaves it out to match the start of the 10,000-character number. Either way the
    // corrected value is 0.5 higher, and an offset other than 0 is what the macro needs.
    corrected.replace("Value=\"1\"", "Value=\"1.5\"").replace("Value=\"0.5", "Value=\"1.0");
    QVERIFY(stick.put_exports(wyg, corrected));

    const RunRecord record = run_offsets(stick.show());

    // The two searches for the marker come before the switch, so they apply to every row whatever
    // its ending.
    QVERIFY(!texts_of(record).join('\n').contains(QString::fromLatin1(secret)));
    QVERIFY(!read_bytes(stick.macro_file()).contains(secret));
    switch (ending) {
    case Ending::Completed:
        QCOMPARE(record.end, RunEnd::Completed);
        QVERIFY(QFile::exists(stick.macro_file()));
        break;
    case Ending::LoadFailure:
        QCOMPARE(record.end, RunEnd::LoadFailed);
        QCOMPARE(record.load_failure.file, QString("wyg.xml"));
        QVERIFY(!QFile::exists(stick.macro_file()));
        break;
    case Ending::BadEntry:
        QVERIFY2(record.end == RunEnd::Refused || record.end == RunEnd::BadValue, qPrintable(stop_kind(record)));
        // QVERIFY leaves the function when it fails, so the stop is not read below unless there is
        // one.
        QVERIFY(record.stop);
        QCOMPARE(record.stop->file, QString("wyg.xml"));
        QVERIFY(!QFile::exists(stick.macro_file()));
        break;
    }
    if (ending != Ending::Completed) {
        QVERIFY(record.can_run_again());
        QCOMPARE(QDir::currentPath(), stick.show());
    }
    // The run must leave its input as it was, byte for byte.
    QCOMPARE(read_bytes(stick.show() + "/wyg.xml"), wyg);
}

void TestHostileExports::truncated_at_every_point()
{
    Stick stick;
    const QByteArray whole = preset_export({{"101", "PAN", "12.5"}, {"101", "TILT", "-3"}});
    QVERIFY(stick.put("corrected.xml", whole));
    // Tries each proper prefix, from the empty file to the one that lacks only the last ">". All
    // of them must fail to load because export_file ends right at "</MA>"; with a newline after
    // it, the longest prefix would be a whole document.
    for (int cut = 0; cut < whole.size(); ++cut) {
        QVERIFY(stick.put("wyg.xml", whole.left(cut)));
        const RunRecord record = run_offsets(stick.show());
        // The cut serves as the message, to show which length went wrong.
        QVERIFY2(record.end == RunEnd::LoadFailed, qPrintable(QString::number(cut)));
        QCOMPARE(record.failed_file, QString("wyg.xml"));
        QVERIFY(record.can_run_again());
    }
    // One look after the loop is enough: the runs share one stick, and none of them should have
    // written a macro.
    QVERIFY(!QFile::exists(stick.macro_file()));
}

void TestHostileExports::foreign_ids_are_named_as_text_data()
{
    QTest::addColumn<QByteArray>("xml_id");
    QTest::addColumn<QString>("shown");
    QTest::newRow("markup") << QByteArray("&lt;b&gt;1&lt;/b&gt;") << "<b>1</b>";
    // Inside an attribute delimited by double quotes, a double quote can only be written as a
    // reference.
    QTest::newRow("quotes") << QByteArray("&quot;1&apos;") << "\"1'";
    QTest::newRow("ampersand") << QByteArray("A&amp;B") << "A&B";
    QTest::newRow("non-ASCII") << QByteArray("B\xc3\xbchne \xe8\x88\x9e") << "B\u00fchne \u821e";
    // The TAB is written as a character reference because XML turns a literal one in an attribute
    // into a space.
    QTest::newRow("TAB") << QByteArray("1&#9;2") << "1\t2";
}

void TestHostileExports::foreign_ids_are_named_as_text()
{
    QFETCH(QByteArray, xml_id);
    QFETCH(QString, shown);
    Stick stick;
    // Both exports carry the same id, so the fixtures agree and the id itself is the only thing to
    // object to.
    QVERIFY(stick.put_exports(preset_export({{xml_id, "PAN", "1"}}), preset_export({{xml_id, "PAN", "2"}})));

    const RunRecord record = run_offsets(stick.show());

    QCOMPARE(record.end, RunEnd::Refused);
    QVERIFY(record.stop);
    QCOMPARE(record.stop->kind, ReadStop::Kind::ForeignId);
    QCOMPARE(record.stop->file, QString("wyg.xml"));
    QCOMPARE(record.stop->id_kind, ReadStop::IdKind::Fixture);
    // The record holds the id as decoded text, with no escapes and no quotes around it;
    // run_texts::foreign_id adds the quotes for display.
    QCOMPARE(record.stop->text, shown);
    QVERIFY(!QFile::exists(stick.macro_file()));
}

// Runs on a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHostileExports)
#include "tst_hostile_exports.moc"
