// The window at the display's scaling: the same layout as at 100 %, in a
// window that grows with the scale. BRANTEL_DISPLAY_SCALE names the scale the
// display is set to: CTest sets the offscreen display's to 100, 125, 150 and
// 200 % (QT_FONT_DPI 96 to 192), and larger text at 100 % (fonts at 144 dpi,
// the display unscaled); the Windows stage runs this under Wine on the
// windows platform at 96, 144 and 192 dpi.
#include "run/tests/stick.h"
#include "tests/event_wait.h"
#include "tests/own_settings.h"
#include "window/console_panel.h"
#include "window/dialog.h"
#include "window/offset_picture.h"
#include "window/report_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include <QtTest>

#include <cmath>

class TestDisplayScaling : public QObject {
    Q_OBJECT

private slots:
    void window_grows_with_the_display();
    void report_lines_as_designed();
    void picture_fills_its_frame();
    void fields_never_crowd_their_labels();
    void window_fits_the_screen();

private:
    OwnSettings settings_;
};

namespace {

double display_scale()
{
    bool given = false;
    const double scale = qEnvironmentVariable("BRANTEL_DISPLAY_SCALE").toDouble(&given);
    return given ? scale : 1.0;
}

} // namespace

void TestDisplayScaling::window_grows_with_the_display()
{
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    const double scale = display_scale();
    QCOMPARE(window.devicePixelRatioF(), scale);
    // The widgets keep their places in the window's own units...
    QCOMPARE(window.size(), QSize(1128, 556));
    QCOMPARE(window.textBrowser->geometry(), QRect(10, 100, 571, 426));
    // ...and the window covers as many more pixels of the display.
    const QSize device = window.size() * window.devicePixelRatioF();
    QVERIFY2(qAbs(device.width() - 1128 * scale) <= 2 && qAbs(device.height() - 556 * scale) <= 2,
             qPrintable(QStringLiteral("%1 x %2 device pixels").arg(device.width()).arg(device.height())));
}

// The report's text is never smaller than nine tenths of the text the user
// chose. The long separator, the widest line of every report, fits the
// report area at any scaling, or every separator would leave a stray "====="
// line under it; where the font is too wide for it even at nine tenths
// (larger text, or no font found and each letter a box), it wraps instead
// of shrinking the font further.
void TestDisplayScaling::report_lines_as_designed()
{
    stick::Stick stick;
    const QByteArray show = stick::preset_export({{"101", "PAN", "12.964128"}, {"101", "TILT", "46.847065"}});
    QVERIFY(stick.put_exports(show, show));
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    window.pushButton->click();
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));

    const QString long_separator(59, '=');
    int separators = 0;
    const ReportView* report = window.textBrowser;
    const QStringList lines = report->lines();
    for (int line = 0; line < lines.size(); ++line) {
        if (lines.at(line) != long_separator)
            continue;
        ++separators;
        QVERIFY2(report->rows_of(line) == 1
                     || report->font().pointSizeF() <= 0.9 * QApplication::font().pointSizeF() + 0.25,
                 qPrintable(QStringLiteral("a separator wraps in a font of %1 points, the application's %2")
                                .arg(report->font().pointSizeF())
                                .arg(QApplication::font().pointSizeF())));
    }
    QCOMPARE(separators, 3); // above the macro folder, and around the credits
    const double chosen = QFontInfo(QApplication::font()).pixelSize();
    QVERIFY2(QFontInfo(report->font()).pixelSize() >= 0.9 * chosen - 0.5,
             qPrintable(QStringLiteral("the report's text is %1 pixels, the application's %2")
                            .arg(QFontInfo(report->font()).pixelSize())
                            .arg(chosen)));
}

// The plot's square in the middle of its frame, as large as the numbers and
// axis names around it allow, and never too small to read.
void TestDisplayScaling::picture_fills_its_frame()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}, {"101", "TILT", "20"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}, {"101", "TILT", "19"}})));
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    window.pushButton->click();
    const OffsetPicture* picture = window.offsetPicture;
    QVERIFY(!picture->points().isEmpty());
    const double device = window.devicePixelRatioF();
    const QRectF plot = picture->plot_rect();
    const QRectF frame = picture->rect();
    const QPointF off = (plot.center() - frame.center()) * device;
    QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2,
             qPrintable(QStringLiteral("the square is %1, %2 device pixels off the middle").arg(off.x()).arg(off.y())));
    QCOMPARE(plot.width(), plot.height());
    // Large enough to read, whatever font the machine gives: the five
    // numbers along its tilt axis fit its side one above the other, each in
    // a line of its own.
    const int line = picture->fontMetrics().lineSpacing();
    qInfo("the picture's font: %s, %d pixels a line; the square's side %g of the frame's %g x %g",
          qPrintable(QFontInfo(picture->font()).family()), line, plot.width(), frame.width(), frame.height());
    QVERIFY2(plot.width() >= 5 * line,
             qPrintable(QStringLiteral("the square's side is %1, less than five lines of its text of %2")
                            .arg(QString::number(plot.width()), QString::number(line))));
}

// Each label beside its field and whole, each field as wide as what it
// usually holds, in its own font.
void TestDisplayScaling::fields_never_crowd_their_labels()
{
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    const ConsolePanel* panel = window.consolePanel;
    const std::tuple<const char*, QLineEdit*, const char*> fields[] = {
        {"Host", panel->consoleHost, "127.0.0.1:36259"},
        {"User", panel->consoleUser, "administrator"},
        {"Reference preset", panel->referencePreset, "2.150"},
        {"Corrected preset", panel->correctedPreset, "2.150"},
        {"Password", panel->consolePassword, ""},
    };
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    for (const auto& [text, field, usual] : fields) {
        const QLatin1String name(text);
        const auto label =
            std::find_if(labels.begin(), labels.end(), [&name](const QLabel* l) { return l->text() == name; });
        QVERIFY2(label != labels.end(), text);
        const QRect label_place = (*label)->geometry();
        QVERIFY2(!label_place.intersects(field->geometry()), text);
        const int text_width = (*label)->fontMetrics().horizontalAdvance(QLatin1String(text));
        QVERIFY2(label_place.width() >= text_width,
                 qPrintable(QStringLiteral("%1: %2 wide for its text of %3, in a panel of %4")
                                .arg(QLatin1String(text))
                                .arg(label_place.width())
                                .arg(text_width)
                                .arg(panel->contentsRect().width())));
        const int needed = field->fontMetrics().horizontalAdvance(QLatin1String(usual));
        QVERIFY2(field->width() - 8 >= needed,
                 qPrintable(QStringLiteral("%1: %2 wide for %3").arg(text).arg(field->width()).arg(needed)));
        // A preset field shows a range whole, unless even a row of its own,
        // its label and it alone, is too narrow for that.
        if (field == panel->referencePreset || field == panel->correctedPreset) {
            const int range = field->fontMetrics().horizontalAdvance(QStringLiteral("2.21 Thru 2.23"));
            const QRect inside = panel->contentsRect();
            const bool alone =
                label_place.left() <= inside.left() + 12 && field->geometry().right() >= inside.right() - 12;
            QVERIFY2(
                field->width() - 8 >= range || alone,
                qPrintable(QStringLiteral("%1: %2 wide for a range of %3, beside other fields")
                               .arg(QLatin1String(text), QString::number(field->width()), QString::number(range))));
        }
    }
    // The log shows three lines whole, unless the picture above has already
    // given up all it can (as where no font is found and each letter is a
    // box as high as the text); the picture stands above the panel, both
    // above the status bar.
    const ReportView* log = panel->consoleLog;
    QVERIFY2(window.offsetPicture->height() <= MyApp::picture_least_height
                 || log->viewport()->height() >= 3 * log->fontMetrics().lineSpacing(),
             qPrintable(QStringLiteral("the log is %1 high for lines of %2")
                            .arg(log->viewport()->height())
                            .arg(log->fontMetrics().lineSpacing())));
    QVERIFY(window.offsetPicture->geometry().bottom() < panel->geometry().top());
    QVERIFY(window.rightColumn->geometry().bottom() < window.statusbar->mapTo(&window, QPoint()).y());
    QVERIFY(window.rightColumn->widget()->rect().contains(panel->geometry()));
    // Every control of the panel inside it, none on another.
    QList<QWidget*> controls;
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            controls << child;
    for (int i = 0; i < controls.size(); ++i) {
        const QRect place = controls.at(i)->geometry();
        QVERIFY2(panel->rect().contains(place),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5, out of the panel's %6 x %7")
                                .arg(controls.at(i)->objectName())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(panel->width())
                                .arg(panel->height())));
        for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls.at(i)->geometry().intersects(controls.at(j)->geometry()),
                     qPrintable(controls.at(i)->objectName() + " / " + controls.at(j)->objectName()));
    }
}

// The window on the screen it opens on: within the screen's available area,
// the designed window wherever that fits, and every control within reach,
// the right column scrolled to it where it must be.
void TestDisplayScaling::window_fits_the_screen()
{
    stick::Stick stick;
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"}, {"102", "TILT", "20"}}),
                              stick::preset_export({{"101", "PAN", "12.5"}, {"102", "TILT", "19"}})));
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    window.pushButton->click();
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("the window's frame %1,%2 %3 x %4 on a screen of %5 x %6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(room.width())
                                                  .arg(room.height())));
    const QSize designed_frame = MyApp::window_size + (frame.size() - window.size());
    if (designed_frame.width() <= room.width() && designed_frame.height() <= room.height())
        QCOMPARE(window.size(), MyApp::window_size);

    const ConsolePanel* panel = window.consolePanel;
    QWidget* const controls[] = {window.pushButton,      window.textBrowser,     window.offsetPicture,
                                 panel->consoleHost,     panel->consoleUser,     panel->consolePassword,
                                 panel->referencePreset, panel->correctedPreset, panel->takePresetsButton,
                                 panel->sendButton,      panel->takeBackButton,  panel->stopButton,
                                 panel->consoleProgress, panel->consoleLog};
    // A button that ends between two device pixels is drawn without its
    // right border (at 125 %, Stop's): the buttons' rows have the room to
    // end each on a whole one.
    for (const QWidget* button : {panel->sendButton, panel->takeBackButton, panel->stopButton}) {
        const double end = (button->mapTo(&window, QPoint()).x() + button->width()) * window.devicePixelRatioF();
        QVERIFY2(std::abs(end - std::round(end)) < 0.01,
                 qPrintable(QStringLiteral("%1 ends at device pixel %2").arg(button->objectName()).arg(end)));
    }
    for (QWidget* control : controls) {
        if (window.rightColumn->widget()->isAncestorOf(control))
            window.rightColumn->ensureWidgetVisible(control, 0, 0);
        QCoreApplication::processEvents();
        // Whole, its frame and its scroll bars too: nothing of it under the
        // status bar or beyond its column's edge. Where the right column
        // scrolls (a window smaller than designed, larger text), the panel's
        // controls need only be within reach; the picture is always seen
        // whole, never under the column's scroll bar. (A control's
        // children's places are not its own to paint: the region has holes,
        // its bounds are whole.)
        const QRect seen = control->visibleRegion().boundingRect();
        const bool scrolls = panel->isAncestorOf(control)
                             && (window.rightColumn->verticalScrollBar()->isVisible()
                                 || window.rightColumn->horizontalScrollBar()->isVisible());
        const bool whole = scrolls ? seen.width() >= 10 && seen.height() >= 10 : seen == control->rect();
        const QRect on_screen(control->mapToGlobal(seen.topLeft()), seen.size());
        QVERIFY2(whole && room.contains(on_screen),
                 qPrintable(QStringLiteral("%1: %2 x %3, of it seen %4,%5 %6 x %7, at %8,%9 on the screen")
                                .arg(control->objectName())
                                .arg(control->width())
                                .arg(control->height())
                                .arg(seen.x())
                                .arg(seen.y())
                                .arg(seen.width())
                                .arg(seen.height())
                                .arg(on_screen.x())
                                .arg(on_screen.y())));
    }
}

int main(int argc, char* argv[])
{
    enable_display_scaling();
    QApplication application(argc, argv);
    TestDisplayScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display_scaling.moc"
