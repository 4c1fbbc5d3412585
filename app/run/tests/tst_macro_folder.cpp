// Where the offset macro goes: an onPC version folder's macros, the
// drive-letter rule on Windows paths, and the search for the stick's gma2
// folder where there are no drive letters.
#include "run/macro_folder.h"

#include <QtTest>

// Checks two rules that work on the text of a path alone, onpc_macro_folder and
// drive_macro_folder, and locate_macro_folder, which tries them in turn and can search real
// folders. An empty optional means that a rule does not apply, and the type is declared here so
// that test tables can carry it. The text rules get paths that need not exist; the search gets a
// folder tree built in a temporary folder. The second argument of locate_macro_folder says whether
// the system has drive letters, so both ways can be tried on one machine.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestMacroFolder : public QObject {
    Q_OBJECT

private slots:
    void onpc_rule_data();
    void onpc_rule();
    void onpc_rule_comes_first_data();
    void onpc_rule_comes_first();
    void drive_letter_rule_data();
    void drive_letter_rule();
    void stick_root_is_found_upwards_data();
    void stick_root_is_found_upwards();
    void no_stick_root();
};

void TestMacroFolder::onpc_rule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<QString>>("folder");
    const QString programdata = "C:\\ProgramData\\MA Lighting Technologies\\grandma\\gma2_V_3.9.60";
    QTest::newRow("the onPC's importexport")
        << programdata + "\\importexport" << std::optional<QString>(programdata + "\\macros");
    QTest::newRow("the version folder itself") << programdata << std::optional<QString>(programdata + "\\macros");
    QTest::newRow("any case, a show subfolder")
        << "D:\\onPC\\GMA2_v_3.3.4\\shows\\tour" << std::optional<QString>("D:\\onPC\\GMA2_v_3.3.4\\macros");
    // Both parts of this path match the rule; the one nearest the end of the path wins, so the
    // macros go beside the importexport the show is in.
    QTest::newRow("the innermost version folder counts")
        << "C:\\gma2_V_3.3.4\\backup\\gma2_V_3.9.60\\importexport"
        << std::optional<QString>("C:\\gma2_V_3.3.4\\backup\\gma2_V_3.9.60\\macros");
    QTest::newRow("a POSIX path") << "/home/me/onpc/gma2_V_3.9.60/importexport"
                                  << std::optional<QString>("/home/me/onpc/gma2_V_3.9.60/macros");
    QTest::newRow("a stick path stays the stick's") << "D:\\gma2\\importexport" << std::optional<QString>();
    QTest::newRow("only at the start of a name") << "D:\\my_gma2_V_3.9.60\\show" << std::optional<QString>();
    // The name begins with gma2_V but has no underscore after the V, so it is not taken for a
    // version folder.
    QTest::newRow("gma2_V_ in full") << "D:\\gma2_Video\\show" << std::optional<QString>();
}

void TestMacroFolder::onpc_rule()
{
    QFETCH(QString, path);
    QFETCH(std::optional<QString>, folder);
    QCOMPARE(onpc_macro_folder(path), folder);
    // On every platform it comes before the drive rule, which holds where it
    // finds nothing: a stick's path keeps its drive's gma2\macros.
    // The located folder is named in the system's own separators.
    const std::optional<QString> located = locate_macro_folder(path, true);
    // Two missing folders compare as two empty strings. For D:\gma2\importexport the onPC rule
    // finds nothing, and the drive rule's D:\gma2\macros is expected.
    QCOMPARE(located.value_or(QString()),
             QDir::toNativeSeparators(folder ? *folder : drive_macro_folder(path).value_or(QString())));
    // Without drive letters a path that the onPC rule leaves alone would be searched for on this
    // machine's disk, so only the rows with a version folder are tried that way.
    if (folder)
        QCOMPARE(locate_macro_folder(path, false), QDir::toNativeSeparators(*folder));
}

void TestMacroFolder::onpc_rule_comes_first_data()
{
    QTest::addColumn<QString>("working_directory");
    QTest::addColumn<bool>("drive_letters");
    QTest::newRow("below a folder that also holds gma2") << "gma2_V_3.9.60/importexport" << false;
    QTest::newRow("with drive letters") << "gma2_V_3.9.60/importexport" << true;
}

// A real folder tree: the version folder sits where the stick rule would
// find a gma2 folder above it, and beside one inside it.
void TestMacroFolder::onpc_rule_comes_first()
{
    QFETCH(QString, working_directory);
    QFETCH(bool, drive_letters);
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath("gma2/macros"));
    QVERIFY(root.mkpath("gma2_V_3.9.60/gma2"));
    QVERIFY(root.mkpath(working_directory));
    // The search for a gma2 folder, had it come first, would have met one of the two made above
    // and given a different folder.
    QCOMPARE(locate_macro_folder(root.filePath(working_directory), drive_letters),
             QDir::toNativeSeparators(root.filePath("gma2_V_3.9.60/macros")));
}

void TestMacroFolder::drive_letter_rule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<QString>>("folder");
    QTest::newRow("show folder") << "D:\\Shows\\Tour" << std::optional<QString>("D:\\gma2\\macros");
    QTest::newRow("drive root") << "C:\\" << std::optional<QString>("C:\\gma2\\macros");
    QTest::newRow("case as shown") << "e:\\show" << std::optional<QString>("e:\\gma2\\macros");
    // The second colon, in b:c, must not be taken for a drive's.
    QTest::newRow("the first match counts") << "C:\\a\\b:c" << std::optional<QString>("C:\\gma2\\macros");
    QTest::newRow("any script") << "\u00c4:\\show" << std::optional<QString>("\u00c4:\\gma2\\macros");
    QTest::newRow("UNC path") << "\\\\server\\share\\show" << std::optional<QString>();
    QTest::newRow("POSIX path") << "/media/me/STICK/show" << std::optional<QString>();
}

void TestMacroFolder::drive_letter_rule()
{
    QFETCH(QString, path);
    QFETCH(std::optional<QString>, folder);
    QCOMPARE(drive_macro_folder(path), folder);
}

void TestMacroFolder::stick_root_is_found_upwards_data()
{
    QTest::addColumn<QString>("working_directory");
    QTest::addColumn<bool>("drive_letters");
    QTest::newRow("the stick's root itself") << "" << false;
    QTest::newRow("a show folder") << "show" << false;
    QTest::newRow("deeper down") << "show/tour/day1" << false;
    QTest::newRow("the macro folder itself") << "gma2/macros" << false;
    QTest::newRow("no drive letter in the path, with drive letters") << "show" << true;
}

void TestMacroFolder::stick_root_is_found_upwards()
{
    QFETCH(QString, working_directory);
    QFETCH(bool, drive_letters);
    // With a drive letter in the temporary folder's path the answer would be the drive's
    // gma2\macros and not the folder made below.
    if (drive_letters && QDir::toNativeSeparators(QDir::tempPath()).contains(':'))
        QSKIP("the temporary folder has a drive letter here; paths without one are in drive_letter_rule");
    QTemporaryDir stick;
    QDir root(stick.path());
    // In most rows gma2 has no macros folder inside: the search needs gma2 alone, and the path it
    // gives may name a folder that does not exist yet.
    QVERIFY(root.mkpath("gma2"));
    // mkpath refuses an empty path, so the root itself is asked for as a dot.
    QVERIFY(root.mkpath(working_directory.isEmpty() ? "." : working_directory));
    QCOMPARE(locate_macro_folder(root.filePath(working_directory), drive_letters),
             QDir::toNativeSeparators(root.filePath("gma2/macros")));
}

void TestMacroFolder::no_stick_root()
{
    QTemporaryDir dir;
    // A temporary folder has no gma2 folder above it on a sound machine.
    if (QFileInfo::exists("/gma2") || QFileInfo::exists(QDir::tempPath() + "/gma2"))
        QSKIP("this machine has a gma2 folder above the temporary folder");
    QCOMPARE(locate_macro_folder(dir.path(), false), std::nullopt);
}

QTEST_APPLESS_MAIN(TestMacroFolder)
#include "tst_macro_folder.moc"
