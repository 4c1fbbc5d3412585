// Taking presets from onPC on this computer: the preset numbers that may
// reach the command line, where onPC's exports are, which of them is fresh,
// and when a file that onPC still writes is whole.
#include "run/tests/stick.h"
#include "take/export_wait.h"
#include "take/onpc_exports.h"
#include "take/preset_number.h"
#include "take/tests/onpc.h"
#include "tests/event_wait.h"

#include <QtTest>

// Pins down what may be typed as a preset number, where onPC's folder lies, which exported file
// counts, and how ExportWait ends. The plain functions are called directly; ExportWait watches
// real files and needs the event loop, which WAIT_VERIFY keeps turning until its callback has
// filled an optional. A slot ending in _data fills a table, and Qt Test runs the slot it is named
// after once for each row. Files are judged fresh against `sent`, the moment the export was
// ordered. OnpcFolder removes its own version folder, but a second version folder beside it is the
// test's to remove.
class TestOnpcExports : public QObject {
    Q_OBJECT

private slots:
    void preset_numbers_data();
    void preset_numbers();
    void onpc_folder_in_the_wine_prefix();
    void newest_fresh_export_wins();
    void unreadable_onpc_folder();
    void whole_documents_data();
    void whole_documents();
    void waits_for_a_file_written_in_pieces();
    void wait_ends_data();
    void wait_ends();
    void both_files_from_one_version();
};

void TestOnpcExports::preset_numbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("preset"); // empty: refused
    QTest::newRow("pool and number") << "2.14"
                                     << "2.14";
    // A number without a pool gets pool 2, so 14 and 2.14 name the same preset.
    QTest::newRow("number alone is the position pool") << "14"
                                                       << "2.14";
    QTest::newRow("blanks around") << " 3.1\t"
                                   << "3.1";
    // Pool 0 is accepted, while number 0 is refused in the row "number 0": the two halves follow
    // different rules.
    QTest::newRow("pool 0") << "0.7"
                            << "0.7";
    QTest::newRow("leading zeros dropped") << "2.00014"
                                           << "2.14";
    // 99999 is the largest number taken; the next row, 100000, is the first one refused.
    QTest::newRow("five digits") << "9.99999"
                                 << "9.99999";
    QTest::newRow("six digits") << "2.100000" << QString();
    QTest::newRow("number 0") << "2.0" << QString();
    QTest::newRow("zeros") << "000" << QString();
    QTest::newRow("two-digit pool") << "12.1" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("dot alone") << "2." << QString();
    QTest::newRow("second dot") << "2.1.1" << QString();
    // This parser takes one preset only. Ranges such as "1 Thru 3" are typed into the same fields
    // of the Take, but must not slip through as a single number.
    QTest::newRow("a range") << "2.1 Thru 5" << QString();
    // The text ends up inside an Export command, so everything after a valid number has to refuse
    // the whole input rather than be cut off.
    QTest::newRow("a second command") << "2.1; Delete Preset 2.1" << QString();
    QTest::newRow("quote") << "2.1\" /x" << QString();
    QTest::newRow("sign") << "+14" << QString();
    QTest::newRow("comma") << "2,14" << QString();
    // QChar::isDigit() and \d with Unicode properties accept these digits too. The parser has to
    // insist on 0 to 9, or characters the command line was never meant to get would pass as a
    // number.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\xd9\xa1\xd9\xa4") << QString();
    QTest::newRow("full-width digits") << QString::fromUtf8("\xef\xbc\x91\xef\xbc\x94") << QString();
    // White space is dropped at the ends only. A line break in the middle would split the command
    // in two, so it refuses the input instead of being skipped to give 2.14.
    QTest::newRow("line break inside") << "2.1\n4" << QString();
}

void TestOnpcExports::preset_numbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, preset);
    const std::optional<PresetNumber> parsed = parse_preset_number(typed);
    // A refusal turns into a null QString, which equals the empty expected value, so one
    // comparison serves both outcomes. An accepted number is compared in its normal form:
    // "2.00014" has to come back as "2.14".
    QCOMPARE(parsed ? parsed->text() : QString(), preset);
}

void TestOnpcExports::onpc_folder_in_the_wine_prefix()
{
#ifdef Q_OS_WIN
    QSKIP("Windows names its ProgramData folder itself");
#else
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The end of the test relies on that difference to put back exactly what was there.
    const QByteArray previous = qgetenv("WINEPREFIX");
    // The test never makes this prefix: the path is built from the variable alone, and its blank
    // must come through unescaped.
    qputenv("WINEPREFIX", "/srv/wine/show pc");
    QCOMPARE(onpc_folder(), QString("/srv/wine/show pc/drive_c/ProgramData/MA Lighting Technologies/grandma"));
    // Without the variable the answer falls back to Wine's default prefix, .wine in the home
    // folder.
    qunsetenv("WINEPREFIX");
    QCOMPARE(onpc_folder(), QDir::homePath() + "/.wine/drive_c/ProgramData/MA Lighting Technologies/grandma");
    if (!previous.isNull())
        qputenv("WINEPREFIX", previous);
#endif
}

void TestOnpcExports::newest_fresh_export_wins()
{
    OnpcFolder onpc;
    // A sibling version with a lower number than the test's own 9.9.99, outside what OnpcFolder
    // cleans up.
    const QString other = onpc.root() + "/gma2_V_9.9.98-test";
    QVERIFY(QDir().mkpath(other + "/importexport"));
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    // Writes a file and then sets its modification time, so ages are exact and the test needs no
    // sleeping. setFileTime works only on an open file. A QVERIFY that fails in here leaves the
    // lambda, not the test, but still marks the test as failed.
    auto put = [](const QString& path, qint64 seconds_after_sent, const QDateTime& sent) {
        QVERIFY(stick::write_file(path, "<MA/>"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(sent.addSecs(seconds_after_sent), QFileDevice::FileModificationTime));
    };
    // An export from an hour ago is never taken.
    put(onpc.importexport() + "/wyg.xml", -3600, sent);
    QVERIFY(!newest_fresh_export(onpc.root(), "wyg.xml", sent).found);
    // Coarse file times: a file up to 2 s older than the line counts.
    put(onpc.importexport() + "/wyg.xml", -1, sent);
    ExportSearch search = newest_fresh_export(onpc.root(), "wyg.xml", sent);
    QVERIFY(search.found);
    QCOMPARE(search.found->version_folder, onpc.version());
    // The newer of two versions' files.
    put(other + "/importexport/wyg.xml", 1, sent);
    // The test's own file is at sent - 1 s and this one at sent + 1 s. The later time wins
    // although 9.9.98 is the lower version, so the folder's name does not decide.
    search = newest_fresh_export(onpc.root(), "wyg.xml", sent);
    QVERIFY(search.found);
    QCOMPARE(search.found->path, other + "/importexport/wyg.xml");
    QVERIFY(!search.failure);
    // Only version folders count.
    QVERIFY(QDir().mkpath(onpc.root() + "/backup/importexport"));
    // At sent + 5 s this would be the freshest file of all. It has a name not used so far, so no
    // version folder can answer the search in its place.
    put(onpc.root() + "/backup/importexport/corrected.xml", 5, sent);
    QVERIFY(!newest_fresh_export(onpc.root(), "corrected.xml", sent).found);
    QDir(other).removeRecursively();
}

void TestOnpcExports::unreadable_onpc_folder()
{
    test_support::WorkingFolder dir;
    // A plain file stands where the folder is expected, so listing it fails. The search must tell
    // this apart from a folder that merely holds no fresh export: `failure` is set and `found`
    // stays empty.
    QVERIFY(stick::write_file("grandma", "not a folder"));
    const ExportSearch search = newest_fresh_export(QDir::currentPath() + "/grandma", "wyg.xml", QDateTime());
    QVERIFY(!search.found);
    QVERIFY(search.failure);
    QCOMPARE(search.failure->folder, QDir::toNativeSeparators(QDir::currentPath() + "/grandma"));
    QVERIFY(!search.failure->reason.isEmpty());
}

void TestOnpcExports::whole_documents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("export_end"); // ends as onPC ends an export
    const QByteArray whole = stick::preset_export({{"1", "PAN", "1"}});
    // Gives the same document as UTF-16 bytes, with the encoding it names changed to match. size()
    // counts 16-bit units, hence the factor 2, and the QByteArray copies the bytes because `text`
    // ends with the call.
    const auto utf16 = [](const QByteArray& utf8) {
        const QString text = QString::fromUtf8(utf8).replace("utf-8", "utf-16");
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    QTest::newRow("whole") << whole << true << true;
    QTest::newRow("whole, white space and line ends after it") << whole + " \r\n\t\r\n" << true << true;
    // The last byte, the closing bracket, is replaced by a blank and a bracket, which XML allows
    // in an end tag.
    QTest::newRow("white space inside the end tag") << whole.left(whole.size() - 1) + " >" << true << true;
    QTest::newRow("whole, UTF-16") << utf16(whole) << true << true;
    QTest::newRow("half") << whole.left(whole.size() / 2) << false << false;
    QTest::newRow("all but the root's end") << whole.left(whole.size() - 2) << false << false;
    // UTF-16 takes two bytes for each ASCII character, so the length of the UTF-8 text cuts the
    // UTF-16 one in the middle.
    QTest::newRow("half, UTF-16") << utf16(whole).left(whole.size()) << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    // Whole, though not as onPC ends its exports: the wait parses these.
    QTest::newRow("an empty root") << QByteArray("<MA/>") << true << false;
    QTest::newRow("a prefixed root") << QByteArray("<ma:MA xmlns:ma=\"urn:x\"></ma:MA>") << true << false;
    // Its last bytes are "MA>" as in a real export, so a check of the tail has to include the "</"
    // before the name.
    QTest::newRow("another root ending in MA") << QByteArray("<DMA></DMA>") << true << false;
}

void TestOnpcExports::whole_documents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QFETCH(bool, export_end);
    test_support::WorkingFolder dir;
    QVERIFY(stick::write_file("wyg.xml", bytes));
    // Two separate questions are put to the same file: this one looks for onPC's ending,
    // whole_document_failure for a complete document. The last three rows of the table answer them
    // differently.
    QCOMPARE(ends_as_an_export("wyg.xml"), export_end);
    QVERIFY(!ends_as_an_export("gone.xml"));
    // Where the reader stopped in a file that is not whole; line 0 for one
    // that could not be read at all.
    const std::optional<NotWhole> not_whole = whole_document_failure("wyg.xml");
    // The function returns what is wrong, so an empty optional means the file is whole.
    QCOMPARE(!not_whole, whole);
    if (not_whole) {
        QVERIFY(not_whole->line > 0);
        QVERIFY(!not_whole->reason.isEmpty());
    }
    const std::optional<NotWhole> gone = whole_document_failure("gone.xml");
    QVERIFY(gone);
    QCOMPARE(gone->line, 0);
    QVERIFY(!gone->reason.isEmpty());
}

void TestOnpcExports::waits_for_a_file_written_in_pieces()
{
    OnpcFolder onpc;
    const QByteArray wyg = stick::preset_export({{"1", "PAN", "1"}});
    const QByteArray corrected = stick::preset_export({{"1", "PAN", "2"}});
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    QVERIFY(stick::write_file(onpc.importexport() + "/wyg.xml", wyg));
    // wyg.xml is complete from the start, so only this 100-byte piece can hold the wait up.
    QVERIFY(stick::write_file(onpc.importexport() + "/corrected.xml", corrected.left(100)));
    ExportWait wait;
    wait.set_limit_ms(event_wait::deadline_ms); // the file is whole when the test says so
    std::optional<ExportWait::Result> result;
    wait.start(onpc.root(), sent, sent, [&result](const ExportWait::Result& r) { result = r; });
    QVERIFY(!result); // never from inside start()
    QVERIFY(wait.waiting());
    // Looked at twice the same, the part is read whole and found wanting,
    // and the wait goes on.
    WAIT_VERIFY(wait.not_whole_yet());
    QVERIFY(!result);
    QVERIFY(wait.waiting());
    // The full document replaces the piece while the wait is running; no second start() is needed
    // for it to be noticed.
    QVERIFY(stick::write_file(onpc.importexport() + "/corrected.xml", corrected));
    WAIT_VERIFY(result);
    QCOMPARE(result->kind, ExportWait::Result::Kind::Arrived);
    QCOMPARE(result->folder, QDir::toNativeSeparators(onpc.importexport()));
    QVERIFY(!wait.waiting());
}

// How a wait for corrected.xml ends: at once for an export that ends as
// onPC ends one (the run then reports whatever is broken before its end),
// once it has stayed the same for a whole file that ends otherwise, and
// refused with its reason for one never whole.
void TestOnpcExports::wait_ends_data()
{
    using Kind = ExportWait::Result::Kind;
    QTest::addColumn<QByteArray>("corrected");
    QTest::addColumn<Kind>("kind");
    const QByteArray whole = stick::preset_export({{"1", "PAN", "2"}});
    QTest::newRow("an export") << whole << Kind::Arrived;
    QTest::newRow("an empty root") << QByteArray("<MA/>") << Kind::Arrived;
    // <a> is still open when </MA> comes, so a full parse would fail. Arrived here shows that the
    // ending alone settles it.
    QTest::newRow("ends like an export, broken before") << QByteArray("<MA><a></MA>") << Kind::Arrived;
    QTest::newRow("half an export") << whole.left(whole.size() / 2) << Kind::NotWhole;
}

void TestOnpcExports::wait_ends()
{
    QFETCH(QByteArray, corrected);
    QFETCH(ExportWait::Result::Kind, kind);
    OnpcFolder onpc;
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    // The reference file is whole in each row, so the outcome depends on corrected.xml alone.
    QVERIFY(stick::write_file(onpc.importexport() + "/wyg.xml", stick::preset_export({{"1", "PAN", "1"}})));
    QVERIFY(stick::write_file(onpc.importexport() + "/corrected.xml", corrected));
    ExportWait wait;
    // Short where the wait must run out; else as long as a busy machine needs.
    wait.set_limit_ms(kind == ExportWait::Result::Kind::NotWhole ? 1000 : event_wait::deadline_ms);
    std::optional<ExportWait::Result> result;
    wait.start(onpc.root(), sent, sent, [&result](const ExportWait::Result& r) { result = r; });
    WAIT_VERIFY(result);
    QCOMPARE(result->kind, kind);
    // The result names corrected.xml when the files arrived as well, not only when it was refused.
    QCOMPARE(result->file, QString("corrected.xml"));
    QCOMPARE(result->folder, QDir::toNativeSeparators(onpc.importexport()));
    if (kind == ExportWait::Result::Kind::NotWhole)
        QVERIFY(result->not_whole.line > 0);
}

void TestOnpcExports::both_files_from_one_version()
{
    OnpcFolder onpc;
    const QString other = onpc.root() + "/gma2_V_9.9.98-test";
    QVERIFY(QDir().mkpath(other + "/importexport"));
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    QVERIFY(stick::write_file(onpc.importexport() + "/wyg.xml", "<MA/>"));
    // Both files are fresh and whole, but they lie in different versions' folders, so they must
    // not be paired as one export.
    QVERIFY(stick::write_file(other + "/importexport/corrected.xml", "<MA/>"));
    ExportWait wait;
    std::optional<ExportWait::Result> result;
    wait.start(onpc.root(), sent, sent, [&result](const ExportWait::Result& r) { result = r; });
    WAIT_VERIFY(result);
    QCOMPARE(result->kind, ExportWait::Result::Kind::TwoVersions);
    // Here the result gives version folders, not their importexport folders as in the other
    // outcomes: first the one with wyg.xml, then the one with corrected.xml.
    QCOMPARE(result->folder, QDir::toNativeSeparators(onpc.version()));
    QCOMPARE(result->other_folder, QDir::toNativeSeparators(other));
    QDir(other).removeRecursively();
}

QTEST_MAIN(TestOnpcExports)
#include "tst_onpc_exports.moc"
