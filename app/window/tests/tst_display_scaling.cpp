// The window at the display's scaling: the same layout as at 100 %, in a
// window that grows with the scale. BRANTEL_DISPLAY_SCALE names the scale the
// display is set to: CTest sets the offscreen display's to 100, 125, 150 and
// 200 % (QT_FONT_DPI 96 to 192), and larger text at 100 % (fonts at 144 dpi,
// the display unscaled); the Windows stage runs this under Wine on the
// windows platform at 96, 144 and 192 dpi.
#include "run/tests/stick.h"
#include "tests/event_wait.h"
#include "tests/own_settings.h"
#include "window/appearance.h"
#include "window/console_panel.h"
#include "window/dialog.h"
#include "window/offset_picture.h"
#include "window/report_view.h"
#include "window_pixels.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolTip>

#include <QtTest>

#include <algorithm>

#include <cmath>

class TestDisplayScaling : public QObject {
    Q_OBJECT

private slots:
    void window_grows_with_the_display();
    void report_lines_as_designed();
    void picture_fills_its_frame();
    void fields_never_crowd_their_labels();
    void window_fits_the_screen();
    void frames_whole_data();
    void frames_whole();
    void dark_after_a_run();
    void tooltips_in_the_mode_data();
    void tooltips_in_the_mode();
    void follows_the_system();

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

// A run with a flagged fixture among plain ones, on the stick that `window`
// runs on.
void run_with_a_check(const stick::Stick& stick, MyApp& window)
{
    QVERIFY(stick.put_exports(stick::preset_export({{"101", "PAN", "10"},
                                                    {"101", "TILT", "20"},
                                                    {"102", "PAN", "10"},
                                                    {"102", "TILT", "20"},
                                                    {"103", "PAN", "10"},
                                                    {"103", "TILT", "20"}}),
                              stick::preset_export({{"101", "PAN", "11.5"},
                                                    {"101", "TILT", "19"},
                                                    {"102", "PAN", "9"},
                                                    {"102", "TILT", "21.5"},
                                                    {"103", "PAN", "70"},
                                                    {"103", "TILT", "20"}})));
    window.pushButton->click();
}

// The window's pixels as the platform shows them, one a device pixel: the
// window on Windows' screen; offscreen, whose screen gives only as many
// pixels as the window has logical units, the window painted as into its
// backing store, at the display's scale.
QImage shown(QWidget& widget)
{
    const QPixmap grabbed = QGuiApplication::platformName() == QLatin1String("offscreen")
                                ? widget.grab()
                                : widget.screen()->grabWindow(widget.winId());
    return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
}

// Where BRANTEL_WINDOW_PICTURES names a folder, the window's pixels go
// there too, for a person to look at.
void keep_for_a_look(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("BRANTEL_WINDOW_PICTURES");
    if (!folder.isEmpty())
        image.save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(int(std::lround(display_scale() * 100))));
}

QString shown_name(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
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

void TestDisplayScaling::frames_whole_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::Light;
    QTest::newRow("dark") << Appearance::Dark;
}

// Every control's frame on all four sides, in the pixels of the window as
// shown: at 125 % a frame drawn as a line lost the side that fell between
// two device pixels, while its geometry was whole.
void TestDisplayScaling::frames_whole()
{
    QFETCH(Appearance, appearance);
    settings_.forget();
    keep_appearance(appearance);
    stick::Stick stick;
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    run_with_a_check(stick, window);
    QCOMPARE(is_dark(window.palette()), appearance == Appearance::Dark);
    window.repaint();
    QImage image = shown(window);
    keep_for_a_look(image, QStringLiteral("frames-%1").arg(QLatin1String(QTest::currentDataTag())));
    const double ratio = window.devicePixelRatioF();
    const QVector<QColor> frames{frame_colour(window.palette()), window.palette().color(QPalette::Highlight)};
    const ConsolePanel* panel = window.consolePanel;
    QWidget* const controls[] = {window.pushButton,      window.textBrowser,     window.offsetPicture,
                                 panel->consoleHost,     panel->consoleUser,     panel->consolePassword,
                                 panel->referencePreset, panel->correctedPreset, panel->takePresetsButton,
                                 panel->sendButton,      panel->takeBackButton,  panel->stopButton,
                                 panel->consoleProgress, panel->consoleLog,      window.consolePanel};
    using window_pixels::Side;
    for (QWidget* control : controls) {
        // Where the right column scrolls (larger text on a small screen),
        // it is scrolled to the control, as the user would.
        if (control->visibleRegion().boundingRect() != control->rect()
            && window.rightColumn->widget()->isAncestorOf(control)) {
            window.rightColumn->ensureWidgetVisible(control, 0, 0);
            window.repaint();
            image = shown(window);
        }
        if (control->visibleRegion().boundingRect() != control->rect()) {
            qInfo("%s is larger than the column shows", qPrintable(shown_name(control)));
            continue;
        }
        const QRect logical(control->mapTo(&window, QPoint()), control->size());
        QRect device(QPoint(int(std::lround(logical.left() * ratio)), int(std::lround(logical.top() * ratio))),
                     QPoint(int(std::lround((logical.right() + 1) * ratio)) - 1,
                            int(std::lround((logical.bottom() + 1) * ratio)) - 1));
        // The group box's frame begins at the middle of its title.
        int top_inside = 3;
        if (control == window.consolePanel)
            top_inside = int(std::ceil(control->fontMetrics().height() * ratio)) + 3;
        for (const auto& [side, name] : {std::pair{Side::Top, "top"}, std::pair{Side::Bottom, "bottom"},
                                         std::pair{Side::Left, "left"}, std::pair{Side::Right, "right"}})
            QVERIFY2(window_pixels::side_drawn(image, device, side, frames, side == Side::Top ? top_inside : 3),
                     qPrintable(QStringLiteral("%1: no %2 side at %3 x %4 device pixels from %5,%6")
                                    .arg(shown_name(control), QLatin1String(name))
                                    .arg(device.width())
                                    .arg(device.height())
                                    .arg(device.x())
                                    .arg(device.y())));
    }
}

// The dark window after a run, as the desk is: its largest areas no
// brighter than #2b2b2b (a button's gradient a shade over it), and what it
// measures.
void TestDisplayScaling::dark_after_a_run()
{
    settings_.forget();
    keep_appearance(Appearance::Dark);
    stick::Stick stick;
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    run_with_a_check(stick, window);
    window.repaint();
    const QImage image = shown(window);
    keep_for_a_look(image, QStringLiteral("dark-after-a-run"));
    const window_pixels::Brightness measured = window_pixels::brightness(image);
    qInfo("the dark window after a run: mean grey %.1f of 255, %.2f %% of its pixels at 230 or brighter",
          measured.mean_grey, 100 * measured.bright_share);
    QVERIFY(measured.mean_grey < 60);
    for (const QColor& area : window_pixels::area_colours(image, 0.02))
        QVERIFY2(std::max({area.red(), area.green(), area.blue()}) <= 0x30,
                 qPrintable(QStringLiteral("an area of %1").arg(area.name())));
}

void TestDisplayScaling::tooltips_in_the_mode_data()
{
    frames_whole_data();
}

// A field's tooltip and a dot's in the mode's colours, under Wine too (the
// Windows style gave them the theme's grey text on white).
void TestDisplayScaling::tooltips_in_the_mode()
{
    QFETCH(Appearance, appearance);
    settings_.forget();
    keep_appearance(appearance);
    stick::Stick stick;
    MyApp window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    run_with_a_check(stick, window);
    const QColor ground = window.textBrowser->palette().color(QPalette::Base);
    const QColor text = window.textBrowser->palette().color(QPalette::Text);
    const auto tip_shown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                return widget;
        return static_cast<QWidget*>(nullptr);
    };
    QWidget* const host = window.consolePanel->consoleHost;
    const QPoint dot = window.offsetPicture->dot_at(2).toPoint();
    for (const auto& [widget, at, tip] :
         {std::tuple{host, QPoint(4, 4), host->toolTip()},
          std::tuple{static_cast<QWidget*>(window.offsetPicture), dot, window.offsetPicture->tooltip_shown(dot)}}) {
        QToolTip::showText(widget->mapToGlobal(at), tip, widget);
        QVERIFY(event_wait::until([&] { return tip_shown() && tip_shown()->isVisible(); }));
        QWidget* label = tip_shown();
        QVERIFY(QTest::qWaitForWindowExposed(label, event_wait::deadline_ms));
        label->repaint();
        const QImage image = shown(*label);
        const QColor middle_ground = image.pixelColor(image.width() / 2, 2);
        QVERIFY2(window_pixels::near(middle_ground, ground, 8),
                 qPrintable(QStringLiteral("a tooltip's ground %1, not %2").arg(middle_ground.name(), ground.name())));
        double best = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                best = std::max(best, window_pixels::contrast(image.pixelColor(x, y), middle_ground));
        qInfo("a tooltip in %s: ground %s, its text at %.1f : 1", is_dark(window.palette()) ? "dark" : "light",
              qPrintable(middle_ground.name()), best);
        QVERIFY(best >= 4.5);
        QVERIFY(window_pixels::contrast(text, ground) >= 4.5);
        QToolTip::hideText();
        QVERIFY(event_wait::until([&] { return !tip_shown(); }));
    }
}

// Where the user chose nothing, the window follows the system: the Windows
// stage sets the dark app mode and BRANTEL_SYSTEM_DARK=1.
void TestDisplayScaling::follows_the_system()
{
    settings_.forget();
    MyApp window;
    QCOMPARE(kept_appearance(), Appearance::System);
    QCOMPARE(is_dark(window.palette()), system_is_dark());
    if (qEnvironmentVariableIsSet("BRANTEL_SYSTEM_DARK"))
        QCOMPARE(system_is_dark(), qEnvironmentVariableIntValue("BRANTEL_SYSTEM_DARK") == 1);
}

int main(int argc, char* argv[])
{
    enable_display_scaling();
    QApplication application(argc, argv);
    TestDisplayScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display_scaling.moc"
