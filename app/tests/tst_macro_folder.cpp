// Where the offset macro goes: the drive-letter rule on Windows paths, and the
// search for the stick's gma2 folder where there are no drive letters.
#include "macro_folder.h"

#include <QtTest>

// Makes the optional known to Qt's meta-type system, through which the rows of the `folder` column
// are stored and fetched by type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestMacroFolder : public QObject {
    Q_OBJECT

private slots:
    void drive_letter_rule_data();
    void drive_letter_rule();
    void stick_root_is_found_upwards_data();
    void stick_root_is_found_upwards();
    void no_stick_root();
};

// The rows are text alone: none of these folders is created. An optional without a value means
// that the path names no drive, which is not the same as an empty folder.
void TestMacroFolder::drive_letter_rule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<QString>>("folder");
    QTest::newRow("show folder") << "D:\\Shows\\Tour" << std::optional<QString>("D:\\gma2\\macros");
    QTest::newRow("drive root") << "C:\\" << std::optional<QString>("C:\\gma2\\macros");
    QTest::newRow("case as shown") << "e:\\show" << std::optional<QString>("e:\\gma2\\macros");
    // Two colons here: the one after C decides, so the folder is on C: and the later "b:c" changes
    // nothing.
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

// Each row's folder is made beneath a temporary stick root that holds gma2. From show/tour/day1
// the search has to climb three levels to reach it.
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
    // With drive letters in use, a colon in the temporary path would bring in the drive rule, and
    // the folder expected below would be the wrong one.
    if (drive_letters && QDir::toNativeSeparators(QDir::tempPath()).contains(':'))
        QSKIP("the temporary folder has a drive letter here; paths without one are in drive_letter_rule");
    QTemporaryDir stick;
    QDir root(stick.path());
    QVERIFY(root.mkpath("gma2"));
    // QDir::mkpath refuses an empty name, so the row for the root itself passes "." instead.
    QVERIFY(root.mkpath(working_directory.isEmpty() ? "." : working_directory));
    const MacroFolder folder = locate_macro_folder(root.filePath(working_directory), drive_letters);
    // Except in the row that starts inside it, gma2/macros has not been created: finding gma2 is
    // enough, and the path is given all the same.
    QCOMPARE(folder.path, QDir::toNativeSeparators(root.filePath("gma2/macros")));
    QCOMPARE(folder.failure, QString());
}

void TestMacroFolder::no_stick_root()
{
    QTemporaryDir dir;
    // A temporary folder has no gma2 folder above it on a sound machine.
    if (QFileInfo::exists("/gma2") || QFileInfo::exists(QDir::tempPath() + "/gma2"))
        QSKIP("this machine has a gma2 folder above the temporary folder");
    // Passing false keeps the drive rule out, so a temporary folder on a lettered drive also ends
    // in the failure text.
    const MacroFolder folder = locate_macro_folder(dir.path(), false);
    QCOMPARE(folder.path, QString());
    QCOMPARE(folder.failure, "No macro folder found: looked for a folder named gma2 in "
                                 + QDir::toNativeSeparators(dir.path())
                                 + " and in every folder above it. Keep the exports on the console's USB stick, "
                                   "which has one.");
}

QTEST_APPLESS_MAIN(TestMacroFolder)
#include "tst_macro_folder.moc"
