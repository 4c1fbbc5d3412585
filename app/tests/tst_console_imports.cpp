// The group and the layout a run writes beside its macro for the console to
// import: what they hold for heads, channel-only fixtures and several
// presets, the stale group removed, failures that leave the macro saved, and
// the console's schema.
#include "run/brantel_version.h"
#include "run/console_imports.h"
#include "run/offset_layout.h"
#include "run/offset_run.h"
#include "run/tests/stick.h"
#include "test_support.h"
#include "words/import_texts.h"
#include "words/run_texts.h"

#include <QtTest>

#include <algorithm>

using stick::preset_export_by_ids;
using stick::presets_export;
using stick::Stick;
using stick::Value;
using test_support::read_bytes;

namespace {

// One element of the layout as the file has it.
struct Element {
    QString fixture; // "Fixture 111.2", "Channel 31"
    double x = 0;
    double y = 0;
    QString background;
    QString show_id;
};

// "Fixture 111.2" or "Channel 31" from a Subfixture element.
QString console_name(const QXmlStreamAttributes& attributes)
{
    const bool channel = attributes.hasAttribute(QStringLiteral("cha_id"));
    QString name = (channel ? QStringLiteral("Channel ") : QStringLiteral("Fixture "))
                   + attributes.value(channel ? QStringLiteral("cha_id") : QStringLiteral("fix_id")).toString();
    if (attributes.hasAttribute(QStringLiteral("sub_index")))
        name += QLatin1Char('.') + attributes.value(QStringLiteral("sub_index")).toString();
    return name;
}

// The fixtures a group export selects, in its order.
QStringList group_fixtures(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open ") + path};
    QXmlStreamReader xml(&file);
    QStringList fixtures;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Subfixture"))
            fixtures << console_name(xml.attributes());
    if (xml.hasError())
        fixtures << xml.errorString();
    return fixtures;
}

// The layout's declared fixtures and its elements, in the file's order.
struct Layout {
    QString name;
    QStringList declared;
    QVector<Element> elements;
};

Layout layout_of(const QString& path)
{
    Layout layout;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return layout;
    QXmlStreamReader xml(&file);
    bool in_element = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("LayoutSubFix"))
            in_element = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("Group")) {
            layout.name = a.value(QStringLiteral("name")).toString();
        } else if (xml.name() == QLatin1String("LayoutSubFix")) {
            in_element = true;
            layout.elements << Element{QString(), a.value(QStringLiteral("center_x")).toDouble(),
                                       a.value(QStringLiteral("center_y")).toDouble(),
                                       a.value(QStringLiteral("background_color")).toString(),
                                       a.value(QStringLiteral("show_id")).toString()};
        } else if (xml.name() == QLatin1String("Subfixture")) {
            if (in_element)
                layout.elements.last().fixture = console_name(a);
            else
                layout.declared << console_name(a);
        }
    }
    return layout;
}

// The fixtures the report names under its check heading, each once, in the
// order it first names them: what the group must hold.
QStringList checked_in_report(const RunOutcome& outcome)
{
    const QStringList lines = outcome.report.split_lines().entries();
    const qsizetype heading = lines.indexOf(QStringLiteral("Check before running the macro:"));
    QStringList named;
    for (qsizetype i = heading + 1; heading >= 0 && i < lines.size() && !lines.at(i).isEmpty(); ++i) {
        const QString& line = lines.at(i);
        // "Fixture 111.2: pan offset ..." or "Channel 31: ..."
        const QString fixture = line.left(line.indexOf(QLatin1Char(':')));
        if (!named.contains(fixture))
            named << fixture;
    }
    return named;
}

QString importexport(const Stick& stick)
{
    return stick.root() + QStringLiteral("/gma2/importexport");
}

// A show of heads and channel-only fixtures: two fixtures that overlap on
// the layout, a large pan on a head, a half turn on a channel's head, a
// large tilt on a channel, both on another head, and a fixture without
// offsets.
QByteArray show(bool corrected)
{
    const QList<std::pair<QByteArray, std::pair<const char*, const char*>>> reference = {
        {"fixture_id=\"111\" channel_id=\"40\"", {"10", "20"}},
        {"fixture_id=\"111\" subfixture_id=\"2\" channel_id=\"40\"", {"30", "40"}},
        {"fixture_id=\"111\" subfixture_id=\"3\" channel_id=\"40\"", {"50", "60"}},
        {"channel_id=\"31\"", {"5", "6"}},
        {"fixture_id=\"31\" channel_id=\"77\"", {"7", "8"}},
        {"channel_id=\"31\" subfixture_id=\"2\"", {"1", "1"}},
        {"fixture_id=\"200\" channel_id=\"90\"", {"3", "3"}},
    };
    const QList<std::pair<const char*, const char*>> moved = {{"10.5", "20"}, {"75", "40"},  {"90", "100"}, {"5", "46"},
                                                              {"7.25", "8"},  {"-159", "1"}, {"3", "3"}};
    QList<Value> values;
    for (int i = 0; i < reference.size(); ++i) {
        const auto& [pan, tilt] = corrected ? moved.at(i) : reference.at(i).second;
        values << Value{reference.at(i).first, "PAN", pan} << Value{reference.at(i).first, "TILT", tilt};
    }
    return preset_export_by_ids(values);
}

// Two fixtures that need no check.
QByteArray calm_show(bool corrected)
{
    return preset_export_by_ids({{"fixture_id=\"1\" channel_id=\"1\"", "PAN", corrected ? "1" : "0"},
                                 {"fixture_id=\"1\" channel_id=\"1\"", "TILT", "0"},
                                 {"fixture_id=\"2\" channel_id=\"2\"", "PAN", "0"},
                                 {"fixture_id=\"2\" channel_id=\"2\"", "TILT", corrected ? "-1" : "0"}});
}

} // namespace

class TestConsoleImports : public QObject {
    Q_OBJECT

private slots:
    void importexport_beside_the_macros_data();
    void importexport_beside_the_macros();
    void group_of_the_fixtures_to_check();
    void layout_of_the_offsets();
    void several_presets();
    void nothing_to_check_leaves_no_group();
    void a_group_not_the_tools_is_left_alone();
    void write_failures_leave_the_macro_saved_data();
    void write_failures_leave_the_macro_saved();
    void valid_for_the_consoles_schema();
    void the_projects_examples_data();
    void the_projects_examples();
};

void TestConsoleImports::importexport_beside_the_macros_data()
{
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QString>("importexport");
    QTest::newRow("stick") << "D:\\gma2\\macros"
                           << "D:\\gma2\\importexport";
    QTest::newRow("stick without drive letters") << "/media/me/STICK/gma2/macros"
                                                 << "/media/me/STICK/gma2/importexport";
    QTest::newRow("onPC") << "C:\\ProgramData\\MA Lighting Technologies\\grandma\\gma2_V_3.9.60\\macros"
                          << "C:\\ProgramData\\MA Lighting Technologies\\grandma\\gma2_V_3.9.60\\importexport";
}

void TestConsoleImports::importexport_beside_the_macros()
{
    QFETCH(QString, macros);
    QFETCH(QString, importexport);
    QCOMPARE(importexport_folder(macros), importexport);
}

void TestConsoleImports::group_of_the_fixtures_to_check()
{
    Stick stick;
    QVERIFY(stick.put_exports(show(false), show(true)));
    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));
    QCOMPARE(outcome.record.end, RunEnd::Completed);

    // Pan checks in PAN order, then the tilt check of a fixture not named
    // yet; the head named once for its pan and its tilt.
    const QStringList expected = {"Fixture 111.2", "Fixture 111.3", "Channel 31.2", "Channel 31"};
    QCOMPARE(checked_in_report(outcome), expected);
    QCOMPARE(group_fixtures(importexport(stick) + "/Brantel_check.xml"), expected);
    QCOMPARE(read_bytes(importexport(stick) + "/Brantel_check.xml"),
             test_support::header("created with brantel " BRANTEL_VERSION)
                 + test_support::crlf("\t<Group index=\"1\" name=\"Brantel check\">\n"
                                      "\t\t<Subfixtures>\n"
                                      "\t\t\t<Subfixture fix_id=\"111\" sub_index=\"2\" />\n"
                                      "\t\t\t<Subfixture fix_id=\"111\" sub_index=\"3\" />\n"
                                      "\t\t\t<Subfixture cha_id=\"31\" sub_index=\"2\" />\n"
                                      "\t\t\t<Subfixture cha_id=\"31\" />\n"
                                      "\t\t</Subfixtures>\n"
                                      "\t</Group>\n")
                 + "</MA>");
    QCOMPARE(outcome.record.imports.checked, 4);
    // Nothing is left under a partial name.
    QCOMPARE(QDir(importexport(stick)).entryList(QDir::Files),
             QStringList({"Brantel_check.xml", "Brantel_offsets.xml"}));

    const QString folder = QDir::toNativeSeparators(importexport(stick));
    QCOMPARE(import_texts::lines(outcome.record),
             QStringList({"Group \"Brantel check\" of the 4 fixtures to check: " + folder + QDir::separator()
                              + "Brantel_check.xml. On the console: Import \"Brantel_check\" At Group 999 (any free "
                                "group number).",
                          "Layout \"Brantel offsets\" of the 6 fixtures with offsets: " + folder + QDir::separator()
                              + "Brantel_offsets.xml. On the console: Import \"Brantel_offsets\" At Layout 999 (any "
                                "free layout number)."}));
    QCOMPARE(import_texts::status_line(outcome.record),
             "On the console: Import \"Brantel_check\" At Group 999 and Import \"Brantel_offsets\" At Layout 999 (any "
             "free numbers), from "
                 + folder + ".");
}

void TestConsoleImports::layout_of_the_offsets()
{
    Stick stick;
    QVERIFY(stick.put_exports(show(false), show(true)));
    run_offsets(stick.show());
    const Layout layout = layout_of(importexport(stick) + "/Brantel_offsets.xml");
    QCOMPARE(layout.name, QStringLiteral("Brantel offsets"));

    // The picture's scale: channel 31.2, flagged 160 degrees out and more
    // than ten times as far as every plain fixture, is not held; the largest
    // held, 45, gives axes of 60 degrees each way, 20 units on the layout,
    // and channel 31.2 stands at the edge. Fixture 111 and fixture 31 would
    // lie on one another (0.17 and 0.08 units right of the middle): they are
    // a unit apart, in their pan order, each moved alike; the others lie at
    // their dots, tilt up, in whole rows.
    const QVector<Element> expected = {
        {"Fixture 111", 0.62, 0, "00000000", "1"},     {"Fixture 111.2", 15, 0, "d64800ff", "1"},
        {"Fixture 111.3", 13.33, 13, "d64800ff", "1"}, {"Channel 31", 0, 13, "d64800ff", "1"},
        {"Fixture 31", -0.38, 0, "00000000", "1"},     {"Channel 31.2", -20, 0, "d64800ff", "1"},
    };
    QCOMPARE(layout.elements.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Element& found = layout.elements.at(i);
        QCOMPARE(found.fixture, expected.at(i).fixture);
        QCOMPARE(found.x, expected.at(i).x);
        QCOMPARE(found.y, expected.at(i).y);
        QCOMPARE(found.background, expected.at(i).background);
        QCOMPARE(found.show_id, expected.at(i).show_id);
    }
    QStringList placed;
    for (const Element& element : expected)
        placed << element.fixture;
    QCOMPARE(layout.declared, placed);
}

// Over several presets the group holds the fixture one offset cannot fit,
// and the layout's scale, as the picture's, holds each pair's own offsets.
void TestConsoleImports::several_presets()
{
    Stick stick;
    const QByteArray a = "fixture_id=\"1\" channel_id=\"1\"";
    const QByteArray b = "fixture_id=\"2\" channel_id=\"2\"";
    // Tilted, so that a pan moves the beam.
    QVERIFY(stick.put_exports(
        presets_export({{{a, "PAN", "0"}, {a, "TILT", "45"}, {b, "PAN", "0"}, {b, "TILT", "45"}},
                        {{a, "PAN", "0"}, {a, "TILT", "45"}, {b, "PAN", "0"}, {b, "TILT", "45"}}}),
        presets_export({{{a, "PAN", "1"}, {a, "TILT", "45"}, {b, "PAN", "0"}, {b, "TILT", "45.5"}},
                        {{a, "PAN", "3"}, {a, "TILT", "45"}, {b, "PAN", "0"}, {b, "TILT", "45.5"}}})));
    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));
    QCOMPARE(outcome.record.end, RunEnd::Completed);
    QCOMPARE(checked_in_report(outcome), QStringList({"Fixture 1"}));
    QCOMPARE(group_fixtures(importexport(stick) + "/Brantel_check.xml"), QStringList({"Fixture 1"}));

    // A pair's own pan of 3 degrees sets the axes to 4 degrees each way.
    const Layout layout = layout_of(importexport(stick) + "/Brantel_offsets.xml");
    QCOMPARE(layout.elements.size(), 2);
    const FixtureRecord& fitted = outcome.record.judged.fixtures.at(0);
    QCOMPARE(layout.elements.at(0).fixture, QStringLiteral("Fixture 1"));
    QCOMPARE(layout.elements.at(0).x, std::round(fitted.pan_offset / 4 * 20 * 100) / 100);
    QCOMPARE(layout.elements.at(0).background, QStringLiteral("d64800ff"));
    QCOMPARE(layout.elements.at(1).fixture, QStringLiteral("Fixture 2"));
    QCOMPARE(layout.elements.at(1).y, 3.0); // 0.5 of 4 degrees is 2.5 units, in the row of 3
    QCOMPARE(layout.elements.at(1).background, QStringLiteral("00000000"));
}

void TestConsoleImports::nothing_to_check_leaves_no_group()
{
    Stick stick;
    QVERIFY(stick.put_exports(show(false), show(true)));
    run_offsets(stick.show());
    QVERIFY(QFileInfo::exists(importexport(stick) + "/Brantel_check.xml"));

    QVERIFY(stick.put_exports(calm_show(false), calm_show(true)));
    const RunRecord record = run_offsets(stick.show());
    QCOMPARE(record.end, RunEnd::Completed);
    QCOMPARE(record.imports.checked, 0);
    QVERIFY(record.imports.older_group_removed);
    QVERIFY(!record.imports.group_failure);
    QCOMPARE(QDir(importexport(stick)).entryList(QDir::Files), QStringList({"Brantel_offsets.xml"}));
    QCOMPARE(layout_of(importexport(stick) + "/Brantel_offsets.xml").elements.size(), 2);
    QCOMPARE(import_texts::lines(record).first(),
             "Nothing to check: no group written, and the older "
                 + QDir::toNativeSeparators(importexport(stick) + "/Brantel_check.xml") + " removed.");

    // And again, with no older group to remove.
    const RunRecord again = run_offsets(stick.show());
    QVERIFY(!again.imports.older_group_removed);
    QCOMPARE(import_texts::lines(again).first(), QStringLiteral("Nothing to check: no group written."));
    QCOMPARE(import_texts::status_line(again),
             "On the console: Import \"Brantel_offsets\" At Layout 999 (any free number), from "
                 + QDir::toNativeSeparators(importexport(stick)) + ". Nothing to check: no group written.");
}

void TestConsoleImports::a_group_not_the_tools_is_left_alone()
{
    Stick stick;
    QVERIFY(QDir().mkpath(importexport(stick)));
    const QByteArray console_group = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MA><Info showfile=\"tour\" /></MA>";
    QVERIFY(test_support::write_file(importexport(stick) + "/Brantel_check.xml", console_group));
    QVERIFY(stick.put_exports(calm_show(false), calm_show(true)));
    const RunRecord record = run_offsets(stick.show());
    QVERIFY(!record.imports.older_group_removed);
    QCOMPARE(read_bytes(importexport(stick) + "/Brantel_check.xml"), console_group);
}

void TestConsoleImports::write_failures_leave_the_macro_saved_data()
{
    QTest::addColumn<QString>("in_the_way"); // a file, or a folder ending in "/"
    QTest::addColumn<bool>("group_written");
    QTest::addColumn<QString>("said");
    QTest::newRow("a file where the folder goes") << "gma2/importexport" << false << "Cannot make the folder ";
    QTest::newRow("a folder where the layout goes")
        << "gma2/importexport/Brantel_offsets.xml/" << true << "Cannot save the layout file ";
    QTest::newRow("a folder where the group goes")
        << "gma2/importexport/Brantel_check.xml/" << false << "Cannot save the group file ";
}

void TestConsoleImports::write_failures_leave_the_macro_saved()
{
    QFETCH(QString, in_the_way);
    QFETCH(bool, group_written);
    QFETCH(QString, said);
    Stick stick;
    QVERIFY(stick.put_exports(show(false), show(true)));
    // The report of the same run where nothing is in the way.
    const QStringList report = run_texts::rendered(run_offsets(stick.show())).report.entries();
    QVERIFY(QDir(importexport(stick)).removeRecursively());

    const QString blocked = stick.root() + QLatin1Char('/') + in_the_way;
    if (blocked.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(blocked + "inside"));
    else
        QVERIFY(test_support::write_file(blocked, "not a folder"));
    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));

    QCOMPARE(outcome.record.end, RunEnd::Completed);
    QCOMPARE(outcome.report.entries(), report);
    QVERIFY(QFileInfo::exists(stick.macro_file()));
    QCOMPARE(outcome.button_text, run_texts::completed);
    QCOMPARE(QFileInfo(importexport(stick) + "/Brantel_check.xml").isFile(), group_written);
    const QStringList lines = import_texts::lines(outcome.record);
    const auto failure =
        std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(said); });
    QVERIFY2(failure != lines.end(), qPrintable(lines.join('\n')));
    // The reason and that the macro stands.
    QVERIFY(failure->endsWith(QStringLiteral(". The macro is saved all the same.")));
    QVERIFY(failure->contains(QStringLiteral(": ")));
    QVERIFY(import_texts::status_line(outcome.record).startsWith(*failure));
}

void TestConsoleImports::valid_for_the_consoles_schema()
{
#ifndef XMLLINT
    QSKIP("xmllint was not found when the build was configured");
#else
    Stick stick;
    QVERIFY(stick.put_exports(show(false), show(true)));
    QCOMPARE(run_offsets(stick.show()).end, RunEnd::Completed);
    const QStringList files = {stick.macro_file(), stick.macros() + "/Brantel_reset.xml",
                               importexport(stick) + "/Brantel_check.xml",
                               importexport(stick) + "/Brantel_offsets.xml"};
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral(XMLLINT),
                  QStringList({"--noout", "--schema", QStringLiteral(CONSOLE_SCHEMA)}) + files);
    QVERIFY(xmllint.waitForFinished(-1));
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAll().constData());
#endif
}

void TestConsoleImports::the_projects_examples_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("checked");
    QTest::newRow("the demo") << "show" << 0;
    QTest::newRow("heads and channels") << "theatre" << 0;
    QTest::newRow("checks") << "checks" << 2;
    QTest::newRow("several presets") << "presets" << 1;
}

// The examples the demo stick and the README show: the group holds exactly
// the fixtures the report names, the layout every fixture with a macro line,
// the checked ones in their colour.
void TestConsoleImports::the_projects_examples()
{
    QFETCH(QString, example);
    QFETCH(int, checked);
    Stick stick;
    const QString from = QCoreApplication::applicationDirPath() + "/examples/" + example;
    QVERIFY(stick.put_exports(read_bytes(from + "/wyg.xml"), read_bytes(from + "/corrected.xml")));
    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));
    QCOMPARE(outcome.record.end, RunEnd::Completed);

    const QStringList named = checked_in_report(outcome);
    QCOMPARE(named.size(), checked);
    const QString group = importexport(stick) + "/Brantel_check.xml";
    QCOMPARE(QFileInfo::exists(group), checked > 0);
    if (checked > 0)
        QCOMPARE(group_fixtures(group), named);

    QStringList with_lines;
    for (const FixtureRecord& fixture : outcome.record.judged.fixtures)
        if (fixture.pan_offset != 0 || fixture.tilt_offset != 0)
            with_lines << fixture.fixture.console_name();
    const Layout layout = layout_of(importexport(stick) + "/Brantel_offsets.xml");
    QStringList placed;
    for (const Element& element : layout.elements) {
        placed << element.fixture;
        QCOMPARE(element.background,
                 named.contains(element.fixture) ? QStringLiteral("d64800ff") : QStringLiteral("00000000"));
    }
    QCOMPARE(placed, with_lines);
}

QTEST_GUILESS_MAIN(TestConsoleImports)
#include "tst_console_imports.moc"
