// The window at the display's scaling: the same layout as at 100 %, in a
// window that grows with the scale. BRANTEL_DISPLAY_SCALE names the scale the
// display is set to: CTest sets the offscreen display's to 100 and 150 %
// (QT_FONT_DPI 96 and 144), the Windows stage runs this under Wine on the
// windows platform at 96, 144 and 192 dpi.
#include "dialog.h"
#include "event_wait.h"
#include "report_view.h"
#include "stick.h"

#include <QApplication>
#include <QPushButton>

#include <QtTest>

class TestDisplayScaling : public QObject {
    Q_OBJECT

private slots:
    void window_grows_with_the_display();
    void report_lines_as_designed();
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
    QCOMPARE(window.textBrowser->geometry(), QRect(10, 100, 571, 441));
    // ...and the window covers as many more pixels of the display.
    const QSize device = window.size() * window.devicePixelRatioF();
    QVERIFY2(qAbs(device.width() - 1128 * scale) <= 2 && qAbs(device.height() - 556 * scale) <= 2,
             qPrintable(QStringLiteral("%1 x %2 device pixels").arg(device.width()).arg(device.height())));
}

// The long separator, the widest line of every report, fits the report area
// at any scaling and with any system font, or every separator would leave a
// stray "=====" line under it.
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
    for (int line = 0; line < report->lines().size(); ++line) {
        if (report->lines().at(line) != long_separator)
            continue;
        ++separators;
        QCOMPARE(report->rows_of(line), 1);
    }
    QCOMPARE(separators, 3); // above the macro folder, and around the credits
}

int main(int argc, char* argv[])
{
    enable_display_scaling();
    QApplication application(argc, argv);
    TestDisplayScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display_scaling.moc"
