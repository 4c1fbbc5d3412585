// The picture of offsets: its axes for any set of points, what it holds after
// each kind of run, and that it paints anything a run can return.
#include "run/tests/stick.h"
#include "tests/event_wait.h"
#include "tests/own_settings.h"
#include "window/dialog.h"
#include "window/offset_picture.h"
#include "window/report_view.h"

#include <QImage>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <limits>

using stick::preset_export;
using stick::Stick;

namespace {

OffsetPoint point(double pan, double tilt, bool flagged = false)
{
    return {*FixtureAddress::parse(FixtureAddress::Kind::Fixture, QStringLiteral("1")),
            pan,
            tilt,
            flagged,
            QString(),
            FixtureLines{},
            {}};
}

// 1, 2 or 5 times a power of ten.
bool round_step(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double multiple = step / power;
    return std::fabs(multiple - 1) < 1e-9 || std::fabs(multiple - 2) < 1e-9 || std::fabs(multiple - 5) < 1e-9;
}

} // namespace

class TestOffsetPicture : public QObject {
    Q_OBJECT

private slots:
    void scale_data();
    void scale();
    void names_never_overlap_data();
    void names_never_overlap();
    void follows_the_runs();
    void dots_named_and_clicked();
    void dots_reached_wherever_they_stand();
    void several_presets_spread_around_the_fit();
    void presets_drawn_the_short_way_data();
    void presets_drawn_the_short_way();
    void a_half_turn_among_focus_corrections();
    void names_clear_of_gridlines();
    void paints_whatever_a_run_returns();
    void dots_and_names_in_their_colours();

private:
    OwnSettings settings_;
};

void TestOffsetPicture::scale_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QVector<QPointF>>("points"); // pan, tilt
    QTest::addColumn<double>("extent");
    QTest::addColumn<double>("step");
    QTest::newRow("no points: a degree each way") << QVector<QPointF>{} << 1.0 << 0.5;
    QTest::newRow("small corrections: still a degree")
        << QVector<QPointF>{{0.25, -0.5}, {-0.1, 0.066667}} << 1.0 << 0.5;
    QTest::newRow("exactly a degree: room beyond it") << QVector<QPointF>{{1, 0}} << 1.5 << 0.5;
    QTest::newRow("tilt decides, symmetric") << QVector<QPointF>{{2, -7.5}} << 10.0 << 5.0;
    QTest::newRow("a stray 40 among offsets of 2") << QVector<QPointF>{{2, 1}, {-1.5, 2}, {40, 0.5}} << 60.0 << 20.0;
    QTest::newRow("half a turn") << QVector<QPointF>{{-180, 0}} << 200.0 << 50.0;
    QTest::newRow("non-finite offsets are left out") << QVector<QPointF>{{inf, 3}, {std::nan(""), -inf}} << 4.0 << 1.0;
}

void TestOffsetPicture::scale()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(double, extent);
    QFETCH(double, step);
    QVector<OffsetPoint> offsets;
    for (const QPointF& p : points)
        offsets << point(p.x(), p.y());
    const PlotScale scale = plot_scale(offsets);
    QCOMPARE(scale.extent, extent);
    QCOMPARE(scale.step, step);
    QVERIFY(round_step(scale.step));
}

void TestOffsetPicture::names_never_overlap_data()
{
    QTest::addColumn<QVector<QPointF>>("dots");
    QTest::addColumn<int>("unnamed");
    QTest::addColumn<QVector<QPointF>>("corners"); // where the named ones go, in order
    QTest::addColumn<QVector<QPointF>>("others");  // dots without a name
    // A plot of 200 x 200 at (0, 0), names of 70 x 14.
    QTest::newRow("far apart: each to the right of its dot")
        << QVector<QPointF>{{20, 20}, {20, 100}} << 0 << QVector<QPointF>{{28, 13}, {28, 93}} << QVector<QPointF>{};
    QTest::newRow("at the right edge: to the left")
        << QVector<QPointF>{{190, 50}} << 0 << QVector<QPointF>{{112, 43}} << QVector<QPointF>{};
    QTest::newRow("two close in a column: one above, one below")
        << QVector<QPointF>{{100, 100}, {100, 108}} << 0 << QVector<QPointF>{{104, 81}, {104, 113}}
        << QVector<QPointF>{};
    // Four checks at pan 150 to 180, tilt about 0: the first finds a place,
    // the others would sit beside a neighbour's dot.
    QTest::newRow("four in a row, 6 apart") << QVector<QPointF>{{160, 100}, {166, 100}, {172, 101}, {178, 100}} << 3
                                            << QVector<QPointF>{{82, 93}} << QVector<QPointF>{};
    // Fixture 3 flagged at pan -0.4, fixture 4 unflagged at the origin to
    // its right: the name goes to the left, off fixture 4's dot.
    QTest::newRow("an unnamed dot to the right: to the left")
        << QVector<QPointF>{{80, 100}} << 0 << QVector<QPointF>{{2, 93}} << QVector<QPointF>{{100, 100}};
    QTest::newRow("unnamed dots all around: no name")
        << QVector<QPointF>{{100, 100}} << 1 << QVector<QPointF>{}
        << QVector<QPointF>{{112, 100}, {88, 100}, {100, 88}, {100, 112}, {90, 90}, {110, 90}, {90, 110}, {110, 110}};
}

void TestOffsetPicture::names_never_overlap()
{
    QFETCH(QVector<QPointF>, dots);
    QFETCH(int, unnamed);
    QFETCH(QVector<QPointF>, corners);
    QFETCH(QVector<QPointF>, others);
    const QRectF area(0, 0, 200, 200);
    const NamePlaces placed = place_names(dots, QVector<QSizeF>(dots.size(), QSizeF(70, 14)), area, others);
    QCOMPARE(placed.places.size(), dots.size());
    QCOMPARE(placed.unnamed, unnamed);
    QVector<QPointF> found;
    for (int i = 0; i < dots.size(); ++i) {
        const QRectF place = placed.places.at(i);
        if (place.isNull())
            continue;
        found << place.topLeft();
        QVERIFY(area.contains(place));
        for (int j = 0; j < dots.size(); ++j) {
            if (j != i && !placed.places.at(j).isNull())
                QVERIFY(!place.intersects(placed.places.at(j)));
            if (j != i)
                QVERIFY(!place.contains(dots.at(j)));
        }
        for (const QPointF& other : others)
            QVERIFY(!place.contains(other));
    }
    QCOMPARE(found, corners);
}

void TestOffsetPicture::follows_the_runs()
{
    Stick stick;
    MyApp window;
    QVERIFY(window.offsetPicture->points().isEmpty());
    // Load failure: the run ends before any offset.
    window.pushButton->click();
    QVERIFY(window.offsetPicture->points().isEmpty());

    // A check: the stray fixture stands out, the ordinary one does not.
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "10"}, {"2", "PAN", "10"}}),
                              preset_export({{"1", "PAN", "11.5"}, {"2", "PAN", "50"}})));
    window.pushButton->click();
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    const QVector<OffsetPoint>& points = window.offsetPicture->points();
    QCOMPARE(points.size(), 2);
    QCOMPARE(points[0].flagged, false);
    QCOMPARE(points[1].flagged, true);
    QCOMPARE(points[1].fixture.console_name(), QString("Fixture 2"));
    QCOMPARE(window.offsetPicture->scale().extent, 60.0);
}

// Several presets: the dot sits at the fitted offset, its tooltip gives the
// fit, then each preset's own offsets, then the check the report names.
void TestOffsetPicture::several_presets_spread_around_the_fit()
{
    Stick stick;
    const auto presets = [](const QList<QList<stick::Value>>& each) { return stick::presets_export(each); };
    const QByteArray f1 = "fixture_id=\"1\"";
    QVERIFY(
        stick.put_exports(presets({{{f1, "PAN", "0"}, {f1, "TILT", "90"}}, {{f1, "PAN", "0"}, {f1, "TILT", "89"}}}),
                          presets({{{f1, "PAN", "1"}, {f1, "TILT", "90"}}, {{f1, "PAN", "3"}, {f1, "TILT", "90"}}})));
    MyApp window;
    window.pushButton->click();
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    OffsetPicture* picture = window.offsetPicture;
    QCOMPARE(picture->points().size(), 1);
    QCOMPARE(picture->points().first().presets, QVector<QPointF>({{1, 0}, {3, 1}}));
    QCOMPARE(picture->tooltip_at(picture->dot_at(0)),
             QString("Fixture 1: pan offset 2.0, tilt offset 0.5\n"
                     "  preset 1 of 2: pan offset 1.0, tilt offset 0.0\n"
                     "  preset 2 of 2: pan offset 3.0, tilt offset 1.0\n"
                     "  Fixture 1: one offset fits its 2 presets only to 1.12 degrees, worst in preset 1 of 2."));
}

void TestOffsetPicture::presets_drawn_the_short_way_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<double>("own");
    QTest::addColumn<double>("drawn");
    QTest::newRow("beside the fit") << 2.0 << 3.0 << 3.0;
    QTest::newRow("181 reduced to -179, beside a fit of 180") << 180.0 << -179.0 << 181.0;
    QTest::newRow("179 beside a fit of -180") << -180.0 << 179.0 << -181.0;
    QTest::newRow("across zero") << -1.0 << 1.0 << 1.0;
    QTest::newRow("a fit of 170, a pair at -170") << 170.0 << -170.0 << 190.0;
}

// A pair's own offset is drawn within half a turn of the fit, as the fit
// was made: its line to the fit never runs the long way round.
void TestOffsetPicture::presets_drawn_the_short_way()
{
    QFETCH(double, fit);
    QFETCH(double, own);
    QFETCH(double, drawn);
    OffsetPoint fixture = point(fit, 5);
    QCOMPARE(preset_drawn(fixture, QPointF(own, 4)), QPointF(drawn, 4));
}

// Two presets, a fixture hung the other way round (179 in one, 181 in the
// other) among ordinary corrections: its lines are short, the axes fit the
// others, and it stands flagged at the plot's edge in its direction.
void TestOffsetPicture::a_half_turn_among_focus_corrections()
{
    Stick stick;
    const QByteArray f1 = "fixture_id=\"1\"";
    const QByteArray f2 = "fixture_id=\"2\"";
    const QByteArray f3 = "fixture_id=\"3\"";
    const auto preset = [&](const char* one, const char* two, const char* three) {
        return QList<stick::Value>{{f1, "PAN", one},   {f1, "TILT", "40"}, {f2, "PAN", two},
                                   {f2, "TILT", "40"}, {f3, "PAN", three}, {f3, "TILT", "40"}};
    };
    QVERIFY(stick.put_exports(stick::presets_export({preset("0", "10", "20"), preset("0", "10", "20")}),
                              stick::presets_export({preset("1.5", "9", "199"), preset("2", "9.5", "201")})));
    MyApp window;
    window.resize(MyApp::window_size);
    window.pushButton->click();
    OffsetPicture* picture = window.offsetPicture;
    QCOMPARE(picture->points().size(), 3);
    const OffsetPoint& turned = picture->points().at(2);
    QVERIFY(turned.flagged);
    QCOMPARE(std::fabs(turned.pan), 180.0);
    for (const OffsetPoint& fixture : picture->points())
        for (const QPointF& own : fixture.presets)
            QVERIFY2(std::fabs(preset_drawn(fixture, own).x() - fixture.pan) <= 1.0,
                     qPrintable(fixture.fixture.console_name()));
    QCOMPARE(picture->scale().extent, 3.0);
    const QRectF plot = picture->plot_rect();
    QVERIFY(plot.contains(picture->dot_at(2)));
    QVERIFY(picture->dot_at(2).x() > plot.center().x() + plot.width() / 3
            || picture->dot_at(2).x() < plot.center().x() - plot.width() / 3);
    QVERIFY(picture->tooltip_at(picture->dot_at(2)).startsWith("Fixture 3: pan offset "));
}

// A flagged fixture's name lies between gridlines, never across one: on a
// line it looks struck through.
void TestOffsetPicture::names_clear_of_gridlines()
{
    const QRectF area(0, 0, 200, 200);
    const QVector<double> across{50, 100, 150};
    const QVector<QPointF> dots{{40, 100}, {120, 50}, {60, 149}};
    const QVector<QSizeF> sizes(dots.size(), QSizeF(60, 14));
    const NamePlaces named = place_names(dots, sizes, area, {}, across);
    QCOMPARE(named.unnamed, 0);
    for (const QRectF& place : named.places)
        for (const double line : across)
            QVERIFY2(line <= place.top() - 1 || line >= place.bottom() + 1,
                     qPrintable(QStringLiteral("a name from %1 to %2 across the line at %3")
                                    .arg(place.top())
                                    .arg(place.bottom())
                                    .arg(line)));
}

// Hovering a dot names its fixture, its offsets and its check; dots on one
// another are named together, up to five; a click selects the fixture's
// offset lines in the report, one after the other.
void TestOffsetPicture::dots_named_and_clicked()
{
    Stick stick;
    QList<stick::Entry> wyg = {{"1", "PAN", "10"}, {"1", "TILT", "5"}};
    QList<stick::Entry> corrected = {{"1", "PAN", "50"}, {"1", "TILT", "5.5"}};
    // Fixtures 2 to 8 share one offset: their dots lie on one another.
    for (int id = 2; id <= 8; ++id) {
        const QByteArray fixture = QByteArray::number(id);
        wyg << stick::Entry{fixture, "PAN", "10"};
        corrected << stick::Entry{fixture, "PAN", "10.25"};
    }
    QVERIFY(stick.put_exports(preset_export(wyg), preset_export(corrected)));
    MyApp window;
    window.pushButton->click();
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    OffsetPicture* picture = window.offsetPicture;
    const QPointF stray = picture->dot_at(0);
    QCOMPARE(picture->tooltip_at(stray), QString("Fixture 1: pan offset 40.0, tilt offset 0.5\n"
                                                 "  Fixture 1: pan offset 40.0, more than a focus correction."));
    QCOMPARE(picture->tooltip_at(stray + QPointF(3, -2)), picture->tooltip_at(stray));
    QCOMPARE(picture->tooltip_at(picture->dot_at(1)),
             QString("Fixture 2: pan offset 0.25, tilt offset 0.0\nFixture 3: pan offset 0.25, tilt offset 0.0\n"
                     "Fixture 4: pan offset 0.25, tilt offset 0.0\nFixture 5: pan offset 0.25, tilt offset 0.0\n"
                     "Fixture 6: pan offset 0.25, tilt offset 0.0\nand 2 more"));
    QCOMPARE(picture->tooltip_at(picture->plot_rect().topLeft() + QPointF(3, 3)), QString());
    // The hover itself: the help event the widget gets when the pointer rests.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, event_wait::deadline_ms));
    QHelpEvent hover(QEvent::ToolTip, stray.toPoint(), picture->mapToGlobal(stray.toPoint()));
    QCoreApplication::sendEvent(picture, &hover);
    QCOMPARE(QToolTip::text(), picture->tooltip_shown(stray));
    // A fixture's check indented beneath it by a clear margin, in the
    // report's colours.
    QCOMPARE(picture->tooltip_shown(stray), QString("Fixture 1: pan offset 40.0, tilt offset 0.5\n")
                                                + QString(2, QChar(0x2003))
                                                + "Fixture 1: pan offset 40.0, more than a focus correction.");
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), window.textBrowser->palette().color(QPalette::Text));
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), window.textBrowser->palette().color(QPalette::Base));

    QTest::mouseClick(picture, Qt::LeftButton, {}, stray.toPoint());
    QCOMPARE(window.textBrowser->selectedText(), QString("Fix ID: 1 = 40.0"));
    const int pan_line = int(window.textBrowser->lines().indexOf("Fix ID: 1 = 40.0"));
    QVERIFY(window.textBrowser->first_line() <= pan_line);
    QTest::mouseClick(picture, Qt::LeftButton, {}, stray.toPoint());
    QCOMPARE(window.textBrowser->selectedText(), QString("Fix ID: 1 = 0.5"));
    QTest::mouseClick(picture, Qt::LeftButton, {}, stray.toPoint());
    QCOMPARE(window.textBrowser->selectedText(), QString("Fix ID: 1 = 40.0"));
}

// The dots' places follow the picture's size and font, and a dot is reached
// from every side up to its reach and no further, wherever it stands among
// the cells the picture finds dots by: in the middle, at the plot's edges,
// in a narrow picture and with a larger font.
void TestOffsetPicture::dots_reached_wherever_they_stand()
{
    QVector<OffsetPoint> points;
    for (int i = 0; i < 12; ++i) {
        OffsetPoint spot = point(4 * std::cos(i * M_PI / 6), 4 * std::sin(i * M_PI / 6));
        spot.fixture = *FixtureAddress::parse(FixtureAddress::Kind::Fixture, QString::number(101 + i));
        points << spot;
    }
    OffsetPicture picture;
    picture.resize(531, 531);
    picture.show_points(points);
    const auto check = [&](const char* where) {
        for (int i = 0; i < points.size(); ++i) {
            const QPointF dot = picture.dot_at(i);
            QVERIFY2(picture.plot_rect().contains(dot), where);
            const QString named = QStringLiteral("Fixture %1:").arg(101 + i);
            for (const QPointF within :
                 {QPointF(5.9, 0), QPointF(-5.9, 0), QPointF(0, 5.9), QPointF(0, -5.9), QPointF(4, 4), QPointF(-4, -4)})
                QVERIFY2(picture.tooltip_at(dot + within).contains(named), where);
            for (const QPointF beyond : {QPointF(6.5, 0), QPointF(-6.5, 0), QPointF(0, 6.5), QPointF(0, -6.5)})
                QVERIFY2(!picture.tooltip_at(dot + beyond).contains(named), where);
        }
    };
    check("square");
    const QPointF before = picture.dot_at(0);
    picture.resize(300, 700);
    QVERIFY(picture.dot_at(0) != before);
    check("narrow");
    QFont larger = picture.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    const QPointF narrow = picture.dot_at(0);
    picture.setFont(larger);
    QVERIFY(picture.dot_at(0) != narrow);
    check("larger font");
}

// Ten thousand points, flagged ones near every edge, points beyond any
// screen and non-finite ones: drawn without a crash or a hang.
void TestOffsetPicture::paints_whatever_a_run_returns()
{
    const double huge = std::numeric_limits<double>::max();
    QVector<OffsetPoint> points;
    for (int i = 0; i < 10000; ++i)
        points << point(std::sin(i) * 3, std::cos(i) * 2, i % 1000 == 0);
    points << point(179.9, -45, true) << point(-179.9, 45, true) << point(huge, -huge, true)
           << point(std::numeric_limits<double>::infinity(), 0, true);
    OffsetPicture picture;
    picture.resize(531, 531);
    for (const QVector<OffsetPoint>& shown : {QVector<OffsetPoint>(), points}) {
        picture.show_points(shown);
        QImage image(picture.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        picture.render(&image);
        // Painted over the whole widget: its white ground shows in a corner.
        QCOMPARE(image.pixelColor(3, 3), QColor(Qt::white));
    }
    QVERIFY(std::isfinite(picture.scale().extent));
    // The far flagged ones stand at the edge of axes that fit the others;
    // alone, they are held by axes beyond any screen.
    QVERIFY(picture.scale().extent < 10);
    picture.show_points({point(huge, -huge, true)});
    QVERIFY(std::isfinite(picture.scale().extent));
    QVERIFY(picture.scale().extent >= huge / 2);
}

// The plain dot in the plain colour, the flagged one and its name in the
// warning colour.
void TestOffsetPicture::dots_and_names_in_their_colours()
{
    OffsetPicture picture;
    picture.resize(531, 531);
    picture.show_points({point(-10, -10), point(20, 20, true)});
    QImage image(picture.size(), QImage::Format_ARGB32);
    picture.render(&image);
    const auto near = [](const QColor& colour, const QColor& wanted) {
        return std::abs(colour.red() - wanted.red()) < 24 && std::abs(colour.green() - wanted.green()) < 24
               && std::abs(colour.blue() - wanted.blue()) < 24;
    };
    const QColor plain(40, 70, 120);
    const QColor warning(200, 64, 0);
    const QPoint plain_dot = picture.dot_at(0).toPoint();
    const QPoint flagged_dot = picture.dot_at(1).toPoint();
    QVERIFY(near(image.pixelColor(plain_dot), plain));
    QVERIFY(near(image.pixelColor(flagged_dot), warning));
    // The name: warning-coloured pixels away from the dot.
    int named = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QLineF(QPoint(x, y), flagged_dot).length() > 8 && near(image.pixelColor(x, y), warning))
                ++named;
    QVERIFY2(named > 0, "the flagged fixture's name is not in the warning colour");
}

QTEST_MAIN(TestOffsetPicture)
#include "tst_offset_picture.moc"
