// The window's appearance: the switch at the status bar and what it keeps,
// legible colours in both palettes, the first frame already dark, and the
// picture and the question boxes in the mode's colours, read from pixels.
#include "tests/event_wait.h"
#include "tests/own_settings.h"
#include "window/appearance.h"
#include "window/dialog.h"
#include "window/offset_picture.h"
#include "window/report_view.h"
#include "window_pixels.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Both points of a picture get the same address, 101, so the tests tell them apart by index and
// position only. The parse result is dereferenced unchecked, so the literal must stay one that
// parses.
OffsetPoint point(double pan, double tilt, bool flagged)
{
    return {*FixtureAddress::parse(FixtureAddress::Kind::Fixture, QStringLiteral("101")),
            pan,
            tilt,
            flagged,
            QString(),
            FixtureLines{},
            {}};
}

// Matches on the integer kept in the action's data, not on its text, so rewording the menu leaves
// the tests alone. Callers dereference the result at once: each appearance asked for needs its own
// action in the menu.
QAction* choice(const MyApp& window, Appearance appearance)
{
    for (QAction* action : window.appearanceSwitch->menu()->actions())
        if (action->data().toInt() == int(appearance))
            return action;
    return nullptr;
}

QString mode_name(bool dark)
{
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

} // namespace

// Qt Test runs initTestCase once, then init before each test function and each of its data rows.
class TestWindowAppearance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void switch_kept_and_shown();
    void first_frame_dark();
    void palettes_legible_data();
    void palettes_legible();
    void picture_in_the_mode_data();
    void picture_in_the_mode();
    void question_box_in_the_mode();

private:
    OwnSettings settings_;
};

// A QSettings built without arguments, as in switch_kept_and_shown, finds its store by these two
// names, so they are set before any test function runs.
void TestWindowAppearance::initTestCase()
{
    QCoreApplication::setOrganizationName("Telvanor");
    QCoreApplication::setApplicationName("Brantel");
}

// switch_kept_and_shown expects to begin at System, and both it and first_frame_dark keep a choice
// of their own, so no test may inherit what another kept.
void TestWindowAppearance::init()
{
    settings_.forget();
}

// Chosen at the status bar, an appearance is shown at once and kept for the
// next start; System follows the system again.
void TestWindowAppearance::switch_kept_and_shown()
{
    {
        // The inner scope destroys this window before the next is built, which stands for closing
        // and starting again within one process.
        MyApp window;
        QCOMPARE(window.appearanceSwitch->text(), QString("Appearance: System"));
        QVERIFY(choice(window, Appearance::System)->isChecked());
        // Compared with the system's own answer, not a fixed value, because the machine running
        // the test may be in either mode.
        QCOMPARE(is_dark(window.palette()), system_is_dark());
        choice(window, Appearance::Dark)->trigger();
        QVERIFY(is_dark(window.palette()));
        QVERIFY(is_dark(window.textBrowser->palette()));
        QCOMPARE(window.appearanceSwitch->text(), QString("Appearance: Dark"));
        QCOMPARE(kept_appearance(), Appearance::Dark);
    }
    MyApp again;
    QVERIFY(is_dark(again.palette()));
    QVERIFY(choice(again, Appearance::Dark)->isChecked());
    choice(again, Appearance::Light)->trigger();
    QVERIFY(!is_dark(again.palette()));
    // Reads the stored text itself, past kept_appearance(), which pins the key and the spelling:
    // changing either would orphan choices already kept.
    QCOMPARE(QSettings().value("window/appearance").toString(), QString("light"));
    choice(again, Appearance::System)->trigger();
    QCOMPARE(is_dark(again.palette()), system_is_dark());
    QCOMPARE(kept_appearance(), Appearance::System);
}

// The window is dark before it is shown, and its first frame too: no white
// frame flashes at a dark desk.
void TestWindowAppearance::first_frame_dark()
{
    // Kept before the window is built, since the palette is checked ahead of show().
    keep_appearance(Appearance::Dark);
    MyApp window;
    QVERIFY(is_dark(window.palette()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    const window_pixels::Brightness first = window_pixels::brightness(window.grab().toImage());
    QVERIFY2(first.mean_grey < 60, qPrintable(QString::number(first.mean_grey)));
}

void TestWindowAppearance::palettes_legible_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("least");
    for (const bool dark : {false, true}) {
        const QPalette palette = dark ? dark_palette() : light_palette();
        // Takes both colours from the same group, so disabled text is measured against the
        // disabled ground. The mode goes into the row's name to keep the light and dark rows
        // apart.
        const auto row = [&](const char* name, QPalette::ColorGroup group, QPalette::ColorRole text,
                             QPalette::ColorRole ground, double least) {
            QTest::addRow("%s: %s", qPrintable(mode_name(dark)), name)
                << palette << palette.color(group, text) << palette.color(group, ground) << least;
        };
        row("window text", QPalette::Active, QPalette::WindowText, QPalette::Window, 4.5);
        row("report text", QPalette::Active, QPalette::Text, QPalette::Base, 4.5);
        row("button text", QPalette::Active, QPalette::ButtonText, QPalette::Button, 4.5);
        row("tooltip text", QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase, 4.5);
        row("selected text", QPalette::Active, QPalette::HighlightedText, QPalette::Highlight, 4.5);
        row("a preset field's example", QPalette::Active, QPalette::PlaceholderText, QPalette::Base, 4.5);
        row("disabled window text", QPalette::Disabled, QPalette::WindowText, QPalette::Window, 3);
        row("disabled field text", QPalette::Disabled, QPalette::Text, QPalette::Base, 3);
        row("disabled button text", QPalette::Disabled, QPalette::ButtonText, QPalette::Button, 3);
        if (dark)
            QTest::addRow("dark: a frame on the window")
                << palette << frame_colour(palette) << palette.color(QPalette::Window) << 3.0;
    }
}

// Text at least 4.5 : 1 against its ground, disabled text and the dark
// window's frames at least 3 : 1.
void TestWindowAppearance::palettes_legible()
{
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(double, least);
    const double measured = contrast_ratio(foreground, background);
    // Logged before the check, so a passing row also shows how much room it has above its limit.
    qInfo("%s on %s: %.2f : 1", qPrintable(foreground.name()), qPrintable(background.name()), measured);
    QVERIFY(measured >= least);
}

void TestWindowAppearance::picture_in_the_mode_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::Light;
    QTest::newRow("dark") << Appearance::Dark;
}

// The picture's ground in the mode's colour, the dots and the flagged orange
// at least 3 : 1 against it, its numbers and the flagged name at least
// 4.5 : 1, as drawn.
void TestWindowAppearance::picture_in_the_mode()
{
    QFETCH(Appearance, appearance);
    // Applied before the picture is built, so the picture has the mode's palette from its first
    // painting.
    apply_appearance(appearance);
    OffsetPicture picture;
    picture.resize(531, 300);
    picture.show_points({point(-10, -10, false), point(20, 20, true)});
    // The image starts with undefined pixels; render() draws the widget's background as well as
    // its content, and the sizes are equal, so the whole image is covered.
    QImage image(picture.size(), QImage::Format_RGB32);
    picture.render(&image);
    // Taken from the drawn pixels, so the ratios below compare what was painted, not what the
    // palette promises.
    const QColor ground = window_pixels::ground_colour(image);
    QCOMPARE(is_dark(picture.palette()), appearance == Appearance::Dark);
    QCOMPARE(ground.lightness() < 128, appearance == Appearance::Dark);
    const double plain = contrast_ratio(image.pixelColor(picture.dot_at(0).toPoint()), ground);
    const double flagged = contrast_ratio(image.pixelColor(picture.dot_at(1).toPoint()), ground);
    // The strongest pixel of the pan numbers beneath the square, and of the
    // name beside the flagged dot.
    const auto strongest = [&](const QRect& area) {
        // Glyph edges are blended with the ground, so the pixel of highest contrast comes closest
        // to the pen's colour. A ratio of 1 is a colour against itself: an area with nothing drawn
        // returns 1 and fails the 4.5 limit.
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.rect().contains(x, y))
                    best = std::max(best, contrast_ratio(image.pixelColor(x, y), ground));
        return best;
    };
    const QRectF plot = picture.plot_rect();
    // A strip as wide as the plot and 10 pixels high, starting 3 pixels below it to stay off the
    // plot's lower edge. Parts outside the image are skipped by the lambda.
    const double numbers = strongest(QRectF(plot.left(), plot.bottom() + 3, plot.width(), 10).toRect());
    const QPoint dot = picture.dot_at(1).toPoint();
    // The name's place is not asked for but searched: pixels more than 8 away from the dot's
    // centre, so not the dot itself, yet within 12 of its colour. If none is found the ratio stays
    // 1 and the last check fails.
    double name = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QLineF(QPoint(x, y), dot).length() > 8
                && window_pixels::near(image.pixelColor(x, y), image.pixelColor(dot), 12))
                name = std::max(name, contrast_ratio(image.pixelColor(x, y), ground));
    // Logged ahead of the checks because the first failing QVERIFY leaves the function, and the
    // other ratios would go unseen.
    qInfo("the picture in %s: ground %s; dots %.2f : 1, flagged %.2f : 1, numbers %.2f : 1, flagged name %.2f : 1",
          qPrintable(mode_name(appearance == Appearance::Dark)), qPrintable(ground.name()), plain, flagged, numbers,
          name);
    QVERIFY(plain >= 3);
    QVERIFY(flagged >= 3);
    QVERIFY(numbers >= 4.5);
    QVERIFY(name >= 4.5);
}

// A question box in the dark: its ground as the window's.
void TestWindowAppearance::question_box_in_the_mode()
{
    // The box has no parent to inherit a palette from, so the mode must reach it through the
    // application.
    apply_appearance(Appearance::Dark);
    QMessageBox box(QMessageBox::Question, "Send offsets", "Send 5 offsets to the console at 127.0.0.1?",
                    QMessageBox::Yes | QMessageBox::No);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, event_wait::deadline_ms));
    const QImage image = box.grab().toImage();
    // The brightest channel is limited to 48 of 255, not the average: a ground of (20, 20, 90)
    // averages 43 but is still rejected as too blue.
    for (const QColor& area : window_pixels::area_colours(image, 0.2))
        QVERIFY2(std::max({area.red(), area.green(), area.blue()}) <= 0x30, qPrintable(area.name()));
    // Dark text on a dark ground would pass the loop above, so the contrast is checked too.
    QVERIFY(contrast_ratio(box.palette().color(QPalette::WindowText), box.palette().color(QPalette::Window)) >= 4.5);
}

// The moc file is included after this because the Q_OBJECT class is declared in a source file, not
// a header.
QTEST_MAIN(TestWindowAppearance)
#include "tst_window_appearance.moc"
