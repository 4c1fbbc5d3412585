// The frame and file model shared by every writer: header bytes, CR LF, the
// create-then-append-by-name model and the errors a caller gets.
#include "console_xml/document_frame.h"
#include "console_xml/ma2_camera.h"
#include "console_xml/ma2_group.h"
#include "console_xml/ma2_layout.h"
#include "console_xml/ma2_macro.h"
#include "test_support.h"

#include <QtTest>

#include <functional>

using namespace console_xml;
using test_support::crlf;
using test_support::header;
using test_support::read_bytes;
using test_support::WorkingFolder;

using MakeWriter = std::function<void()>;
// Lets the function object travel in a QVariant, which is how QtTest keeps a column's values until
// QFETCH takes them out.
Q_DECLARE_METATYPE(MakeWriter)

class TestDocumentFrame : public QObject {
    Q_OBJECT

private slots:
    // QtTest does not run a slot ending in _data as a test: it calls it to fill the rows, then
    // runs the slot of the same name once for each row.
    void default_file_names_data();
    void default_file_names();
    void showfile_is_written_unescaped_data();
    void showfile_is_written_unescaped();
    void constructing_empties_an_existing_file();
    void line_feeds_become_crlf_and_nothing_else_changes();
    void appends_follow_the_working_directory();
    void append_recreates_a_deleted_file();
    void missing_folder_is_an_error_naming_the_file();
    void full_disk_is_an_error();
    void non_ascii_folder_names();
};

void TestDocumentFrame::default_file_names_data()
{
    QTest::addColumn<MakeWriter>("make");
    QTest::addColumn<QString>("filename");
    // The writer is constructed inside the lambda, so no file appears while the rows are built,
    // when the test's own folder is not yet in place.
    QTest::newRow("macro") << MakeWriter([] { MA2Macro(); }) << "default_macro_name.xml";
    QTest::newRow("group") << MakeWriter([] { MA2Group(); }) << "default_group_name.xml";
    QTest::newRow("layout") << MakeWriter([] { MA2Layout(); }) << "default_layout_name.xml";
    QTest::newRow("camera") << MakeWriter([] { MA2Camera(); }) << "default_camera_name.xml";
}

void TestDocumentFrame::default_file_names()
{
    QFETCH(MakeWriter, make);
    QFETCH(QString, filename);
    WorkingFolder folder;
    // Must come after the folder is set up, because the default names are relative to the working
    // directory.
    make();
    QCOMPARE(read_bytes(folder.file(filename)), header());
}

void TestDocumentFrame::showfile_is_written_unescaped_data()
{
    QTest::addColumn<QByteArray>("showfile");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("already escaped by the caller") << QByteArray("Rock &amp; Roll");
    // The expected header holds these same bytes, so escaping is left to the caller, as in the row
    // above.
    QTest::newRow("bare markup goes in as given") << QByteArray("a<b & \"c\"");
    QTest::newRow("UTF-8 bytes unchanged") << QByteArray("B\xc3\xbchne");
}

void TestDocumentFrame::showfile_is_written_unescaped()
{
    QFETCH(QByteArray, showfile);
    WorkingFolder folder;
    MA2Group group("g.xml", showfile.toStdString());
    QCOMPARE(read_bytes(folder.file("g.xml")), header(showfile));
}

void TestDocumentFrame::constructing_empties_an_existing_file()
{
    WorkingFolder folder;
    {
        // The inner scope closes the old file, and so flushes it, before the writer opens the same
        // name.
        QFile old(folder.file("m.xml"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than the header, so a file overwritten in place without being emptied would
        // show a tail of x.
        old.write(QByteArray(10000, 'x'));
    }
    MA2Macro macro("m.xml");
    QCOMPARE(read_bytes(folder.file("m.xml")), header());
}

void TestDocumentFrame::line_feeds_become_crlf_and_nothing_else_changes()
{
    WorkingFolder folder;
    write_document_header("d.xml", "s");
    append_to_document("d.xml", "a\nb\r\nc\rd\n");
    write_document_close("d.xml");
    // Each line feed gains a carriage return, even one that already had it: "b\r\nc" becomes
    // "b\r\r\nc". The lone carriage return stays as it is, and the closing tag gets no line end.
    QCOMPARE(read_bytes(folder.file("d.xml")), header("s") + "a\r\nb\r\r\nc\rd\r\n</MA>");
}

void TestDocumentFrame::appends_follow_the_working_directory()
{
    WorkingFolder first;
    MA2Macro macro("m.xml");
    macro.macro_start();
    {
        // Moves the working directory until the end of this block, where its destructor restores
        // the first folder.
        WorkingFolder second;
        // The writer holds a relative name, so this append creates a new m.xml in the second
        // folder, without a header.
        macro.macro_end();
        QCOMPARE(read_bytes(second.file("m.xml")), crlf("\t</Macro>\n"));
    }
    // The first file still ends with the start tag, which shows that the end tag went to the other
    // folder alone.
    QCOMPARE(read_bytes(first.file("m.xml")), header() + crlf("\t<Macro index=\"1\" name=\"default_macro_name\">\n"));
}

void TestDocumentFrame::append_recreates_a_deleted_file()
{
    WorkingFolder folder;
    MA2Camera camera("c.xml");
    QVERIFY(QFile::remove(folder.file("c.xml")));
    camera.close_file();
    // An append creates the missing file but does not write the header again, so the closing tag
    // is all there is.
    QCOMPARE(read_bytes(folder.file("c.xml")), QByteArray("</MA>"));
}

void TestDocumentFrame::missing_folder_is_an_error_naming_the_file()
{
    WorkingFolder folder;
    try {
        MA2Macro macro("no such folder/m.xml");
        // Reached only if the constructor did not throw; without it, a silent success would pass
        // the test.
        QFAIL("constructing in a missing folder must throw");
    } catch (const FileError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Cannot create \"no such folder/m.xml\": No such file or directory"));
        QCOMPARE(QString::fromStdString(error.filename()), QStringLiteral("no such folder/m.xml"));
    }

    // Constructed with a good name and then renamed, so that the append fails and not the
    // creation, which has its own wording.
    MA2Macro macro("m.xml");
    macro.set_filename("no such folder/m.xml");
    try {
        macro.macro_line(3, "abc");
        QFAIL("appending in a missing folder must throw");
    } catch (const FileError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Cannot open for appending \"no such folder/m.xml\": No such file or directory"));
    }
    // The fields are stored before the file is opened.
    QCOMPARE(macro.get_linenumber(), std::string("3"));
    // A caller can thus still ask which line failed after catching the error.
    QCOMPARE(macro.get_macroline(), std::string("abc"));
}

void TestDocumentFrame::full_disk_is_an_error()
{
    if (!QFile::exists("/dev/full"))
        QSKIP("needs /dev/full, a device that is always full");
    // The device opens without trouble and refuses the bytes, so the header written by the
    // constructor is what fails.
    QVERIFY_EXCEPTION_THROWN(MA2Group("/dev/full"), FileError);
    try {
        append_to_document("/dev/full", "\t</Group>\n");
        QFAIL("a full disk must throw");
    } catch (const FileError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Cannot write \"/dev/full\": No space left on device"));
    }
}

void TestDocumentFrame::non_ascii_folder_names()
{
    WorkingFolder folder;
    const QString stage = QStringLiteral("B\u00fchne \u821e\u53f0");
    QVERIFY(QDir(folder.path()).mkdir(stage));
    // toStdString encodes as UTF-8, so this passes the writer a UTF-8 name and looks for the file
    // under the matching QString.
    const std::string name = (stage + QStringLiteral("/m.xml")).toStdString();
    MA2Macro macro(name);
    macro.close_file();
    QCOMPARE(read_bytes(folder.file(stage + QStringLiteral("/m.xml"))), header() + "</MA>");
}

QTEST_APPLESS_MAIN(TestDocumentFrame)
#include "tst_document_frame.moc"
