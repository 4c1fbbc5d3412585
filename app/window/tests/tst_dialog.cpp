// The window as a user meets it: widgets, texts and geometry, one run per
// click, the report as plain text, and the form check at start-up.
#include "control/offset_control.h"
#include "form/designer_form.h"
#include "run/tests/stick.h"
#include "tests/event_wait.h"
#include "tests/own_settings.h"
#include "window/dialog.h"
#include "words/window_texts.h"

#include "window/offset_picture.h"
#include "window/report_view.h"
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>

#include <QClipboard>
#include <QtTest>

using stick::preset_export;
using stick::Stick;

class TestDialog : public QObject {
    Q_OBJECT

private slots:
    void window_as_started();
    void one_click_is_one_completed_run();
    void report_is_plain_text_with_leading_empty_lines();
    void failed_run_can_be_clicked_again();
    void shows_the_controller_it_is_given();
    void report_is_selected_and_copied();
    void designer_form_data();
    void designer_form();
    void shipped_form_is_usable();

private:
    OwnSettings settings_;
};

void TestDialog::window_as_started()
{
    MyApp window;
    QCOMPARE(window.objectName(), QString("MainWindow"));
    QCOMPARE(window.size(), QSize(1128, 556));
    // On a smaller screen it may open smaller, never larger.
    QCOMPARE(window.minimumSize(), QSize(480, 320));
    QCOMPARE(window.maximumSize(), QSize(1128, 556));
    QCOMPARE(window.windowTitle(), QString("MA2 Fixture Brantel by Telvanor"));
    // The icon at every size that a title bar, a task bar and Explorer ask for.
    QCOMPARE(window.windowIcon().availableSizes(),
             QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    QCOMPARE(window.centralWidget(), window.centralwidget);
    QCOMPARE(window.centralwidget->objectName(), QString("centralwidget"));
    QCOMPARE(window.pushButton->objectName(), QString("pushButton"));
    QCOMPARE(window.pushButton->parentWidget(), window.centralwidget);
    QCOMPARE(window.pushButton->geometry(), QRect(10, 10, 571, 81));
    QCOMPARE(window.pushButton->text(), QString("Run Brantel"));
    QVERIFY(window.pushButton->isEnabled());
    QCOMPARE(window.textBrowser->objectName(), QString("textBrowser"));
    QCOMPARE(window.textBrowser->parentWidget(), window.centralwidget);
    // Its designed 441 would end under the status bar: it ends with the
    // console panel beside it.
    QCOMPARE(window.textBrowser->geometry(), QRect(10, 100, 571, 426));
    QCOMPARE(window.textBrowser->toPlainText(), QString());
    QCOMPARE(window.statusBar(), window.statusbar);
    QCOMPARE(window.statusbar->objectName(), QString("statusbar"));
    QCOMPARE(window.statusbar->currentMessage(), QString());
}

void TestDialog::one_click_is_one_completed_run()
{
    Stick stick;
    // Enough fixtures for a report longer than the view.
    QList<stick::Entry> wyg{{"1", "PAN", "10"}};
    QList<stick::Entry> corrected{{"1", "PAN", "12.5"}};
    for (int id = 2; id <= 30; ++id) {
        wyg << stick::Entry{QByteArray::number(id), "PAN", "0"};
        corrected << stick::Entry{QByteArray::number(id), "PAN", "0"};
    }
    QVERIFY(stick.put_exports(preset_export(wyg), preset_export(corrected)));
    MyApp window;
    window.show();
    QTest::mouseClick(window.pushButton, Qt::LeftButton);
    // A second run would have looked for the exports in the macro folder and
    // failed; the completed report shows the click ran exactly once.
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    QVERIFY(!window.pushButton->isEnabled());
    const QStringList lines = window.textBrowser->toPlainText().split('\n');
    QCOMPARE(lines.mid(0, 4), QStringList({QString(52, '='), "", "Original:", "Fix Id= 1 PAN= 10"}));
    QVERIFY(lines.contains("Fix ID: 1 = 2.5"));
    QCOMPARE(lines.last(), QString(59, '='));
    QVERIFY(QFile::exists(stick.macro_file()));
    // The button's completed run leaves the macro folder as the working
    // directory, as users know it; the button still runs beside the tool.
    QCOMPARE(QDir::currentPath(), stick.macros());
    // As with appends line by line, the view ends at the outcome.
    QScrollBar* scroll = window.textBrowser->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QCOMPARE(scroll->value(), scroll->maximum());
}

void TestDialog::report_is_plain_text_with_leading_empty_lines()
{
    Stick stick;
    MyApp window;
    window.pushButton->click();
    const QStringList& report = window.textBrowser->lines();
    QCOMPARE(report.size(), 7);
    for (int empty = 0; empty < 4; ++empty)
        QCOMPARE(report.at(empty), QString());
    QCOMPARE(report.at(4), QString("GOD DAMN! SOMETHING GONE WRONG!"));

    QVERIFY(stick.put_exports(preset_export({{"&lt;b&gt;1&lt;/b&gt;", "PAN", "1"}}),
                              preset_export({{"&lt;b&gt;1&lt;/b&gt;", "PAN", "1"}})));
    window.pushButton->click();
    QVERIFY(window.textBrowser->toPlainText().contains("wyg.xml names fixture \"<b>1</b>\""));
}

void TestDialog::failed_run_can_be_clicked_again()
{
    Stick stick;
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "1"}}), preset_export({{"2", "PAN", "1"}})));
    MyApp window;
    window.pushButton->click();
    QCOMPARE(window.pushButton->text(), QString("Processing not completed. Restart the process"));
    QVERIFY(window.pushButton->isEnabled());
    QVERIFY(stick.put("corrected.xml", preset_export({{"1", "PAN", "3"}})));
    window.pushButton->click();
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
}

// The window shows the controller it is handed, whoever asks it for a run:
// its folder, not the working one, is what runs.
void TestDialog::shows_the_controller_it_is_given()
{
    Stick stick;
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "10"}}), preset_export({{"1", "PAN", "12.5"}})));
    OffsetControl control(stick.show());
    QVERIFY(QDir::setCurrent(stick.root()));
    MyApp window(control, QString());
    QCOMPARE(window.control, &control);
    control.run();
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    QVERIFY(window.textBrowser->lines().contains("Fix ID: 1 = 2.5"));
    QCOMPARE(window.offsetPicture->points().size(), 1);
}

// Read-only: keys do not change it. Select all and copy give the whole
// report, as the click scripts and users take it out of the window; a drag
// selects from where it starts to where it ends, across lines.
void TestDialog::report_is_selected_and_copied()
{
    Stick stick;
    // A report longer than the view.
    QList<stick::Entry> values;
    for (int id = 1; id <= 30; ++id)
        values << stick::Entry{QByteArray::number(id), "PAN", QByteArray::number(id * 10)};
    QVERIFY(stick.put_exports(preset_export(values), preset_export(values)));
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    window.pushButton->click();
    ReportView* report = window.textBrowser;
    const QString whole = report->toPlainText();
    QVERIFY(whole.startsWith(QString(52, '=') + "\n\nOriginal:\nFix Id= 1 PAN= 10\nFix Id= 2 PAN= 20\n"));

    report->setFocus();
    QTest::keyClicks(report, "abc");
    QTest::keyClick(report, Qt::Key_Delete);
    QCOMPARE(report->toPlainText(), whole);
    QTest::keySequence(report, QKeySequence::SelectAll);
    QTest::keySequence(report, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), whole);

    // Dragged from the start of fixture 1's line, scrolled to the top of the
    // view, to the view's last corner: that line, its break and the lines
    // below.
    report->verticalScrollBar()->setValue(3);
    QCOMPARE(report->first_line(), 3);
    const QPoint start(2, 5);
    const QPoint corner(report->viewport()->width() - 2, report->viewport()->height() - 2);
    QTest::mousePress(report->viewport(), Qt::LeftButton, {}, start);
    // A move with the button held, which QTest::mouseMove cannot send.
    QMouseEvent drag(QEvent::MouseMove, corner, report->viewport()->mapToGlobal(corner), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(report->viewport(), &drag);
    QTest::mouseRelease(report->viewport(), Qt::LeftButton, {}, corner);
    QVERIFY2(report->selectedText().startsWith("Fix Id= 1 PAN= 10\nFix Id= 2 PAN= 20\nFix Id= 3 PAN= 30\n"),
             qPrintable(report->selectedText()));
}

void TestDialog::designer_form_data()
{
    using Problem = DesignerForm::Problem;
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QString>("top_level_class");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("why"); // as the start-up message gives it
    QTest::newRow("main window") << QByteArray("<ui version=\"4.0\"><class>X</class><widget class=\"QMainWindow\" "
                                               "name=\"MainWindow\"><widget class=\"QWidget\"/></widget></ui>")
                                 << "QMainWindow" << int(Problem::None) << "";
    QTest::newRow("a dialog") << QByteArray("<ui><widget class=\"QDialog\"/></ui>") << "QDialog" << int(Problem::None)
                              << "its top-level widget is a QDialog, and this window needs a QMainWindow";
    QTest::newRow("missing") << QByteArray() << "" << int(Problem::Missing) << "it does not exist";
    QTest::newRow("not XML") << QByteArray("QMainWindow") << "" << int(Problem::NotXml)
                             << "it is not a Qt Designer form (line 1, column 1: Start tag expected.)";
    QTest::newRow("another root") << QByteArray("<MA><widget class=\"QMainWindow\"/></MA>") << ""
                                  << int(Problem::OtherRoot)
                                  << "it is not a Qt Designer form (its root element is <MA>, not <ui>)";
    QTest::newRow("no widget") << QByteArray("<ui><class>MainWindow</class></ui>") << "" << int(Problem::NoWidget)
                               << "it is not a Qt Designer form (it has no top-level widget)";
    QTest::newRow("truncated") << QByteArray("<ui><widget class=\"QMainWindow\">") << "" << int(Problem::NotXml)
                               << "it is not a Qt Designer form (line 1, column 32: Premature end of document.)";
}

// What the form holds, and the start-up message that names the file, the
// folder and the reason.
void TestDialog::designer_form()
{
    QFETCH(QByteArray, form);
    QFETCH(QString, top_level_class);
    QFETCH(int, problem);
    QFETCH(QString, why);
    QTemporaryDir dir;
    if (!form.isNull())
        QVERIFY(stick::write_file(dir.filePath("dialog.ui"), form));
    const DesignerForm read = read_designer_form(designer_form_path(dir.path()));
    QCOMPARE(read.top_level_class, top_level_class);
    QCOMPARE(int(read.problem), problem);
    QCOMPARE(window_texts::form_failure(dir.path(), read),
             why.isEmpty() ? QString()
                           : "Cannot start: the form dialog.ui in the working directory "
                                 + QDir::toNativeSeparators(dir.path()) + " cannot be used: " + why
                                 + ". Put the dialog.ui that comes with the tool beside wyg.xml and corrected.xml.");
}

void TestDialog::shipped_form_is_usable()
{
    QVERIFY(read_designer_form(designer_form_path(QStringLiteral(SHIPPED_FORM_FOLDER))).usable());
}

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
