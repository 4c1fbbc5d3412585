// A picture of every fixture's offsets: the cluster of ordinary focus
// corrections around the middle, and whatever lies far from it at a glance.
#pragma once

#include "run/offset_scale.h"
#include "words/run_texts.h"

#include <QFontMetrics>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

// One fixture of the picture, from the run's record. A fixture with only one
// of the two attributes has 0 for the other: it sits on the axis.
struct OffsetPoint {
    FixtureAddress fixture;
    double pan = 0;
    double tilt = 0;
    // Named in the report by a finding: `check` is that line.
    bool flagged = false;
    QString check;
    // Where the report shows it.
    FixtureLines lines;
    // Where the exports hold several presets, each pair's own offsets (pan,
    // tilt), which the fit stands among; empty for one.
    QVector<QPointF> presets;
};

// The scale of the run's rule (run/offset_scale.h), which the layout for the
// console shares. A flagged fixture far out that it does not hold stands at
// the plot's edge in its direction, named there; its tooltip gives its
// offsets.
PlotScale plot_scale(const QVector<OffsetPoint>& points);

// Where a pair's own offsets `own` are drawn for `point`: the short way
// round from its fit (run/offset_scale.h).
QPointF preset_drawn(const OffsetPoint& point, const QPointF& own);

// Where the grid's numbers go for `scale` around the plot's square `area`:
// for each gridline from -extent to +extent, its pan number beneath the
// square (every second one where they would touch, 0 always) and its tilt
// number left of it (but for one that would touch a pan number); an empty
// rectangle where none is drawn.
struct GridLabels {
    QVector<QRectF> pan;
    QVector<QRectF> tilt;
};
GridLabels place_grid_labels(const PlotScale& scale, const QRectF& area, const QFontMetrics& metrics);

// Where the names of flagged fixtures go: each beside its dot, on the first
// side where it overlaps no name placed before it, lies nearer its own dot
// than any other, flagged or among `others`, the dots without a name (a name
// beside another's dot would name the wrong one, and a name over a dot hides
// it), stays inside `area`, and is crossed by none of the horizontal lines
// at `across` (a name on a gridline looks struck through).
// `sizes` are the names' sizes in the picture's font; a name that finds no
// place gets an empty rectangle and is counted in `unnamed`.
struct NamePlaces {
    QVector<QRectF> places;
    int unnamed = 0;
};
NamePlaces place_names(const QVector<QPointF>& dots, const QVector<QSizeF>& sizes, const QRectF& area,
                       const QVector<QPointF>& others = {}, const QVector<double>& across = {});

struct PictureColours;

// Draws the points it is given, pan offset across and tilt offset up; the
// flagged ones in a warning colour with their console name beside them
// where it fits, and how many more are flagged where not all names fit.
// Without points it says what it will show. Paints on demand only: a run of
// ten thousand fixtures costs one drawing when the window is next painted.
class OffsetPicture : public QWidget {
public:
    explicit OffsetPicture(QWidget* parent = nullptr);

    // Empty points: the run ended before it listed offsets.
    void show_points(QVector<OffsetPoint> points);
    const QVector<OffsetPoint>& points() const { return points_; }
    const PlotScale& scale() const { return scale_; }

    // What the picture says while it has no points.
    static QString waiting_text();

    // The plot's square, centred in the picture, with room around it for
    // the numbers and the axis names in the picture's font.
    QRectF plot_rect() const { return layout().plot; }
    // Where point `index`'s dot is drawn.
    QPointF dot_at(int index) const { return layout().dots.at(index); }
    // What hovering at `place` shows: each fixture whose dot lies there, its
    // offsets in the report's number text and the check it falls under; up
    // to five, then how many more. Empty where there is no dot.
    QString tooltip_at(const QPointF& place) const;
    // The same as the tooltip shows it, in plain text (rich text would
    // double a hover's time): the lines of a fixture's presets and its check
    // indented beneath it by a clear, even margin.
    QString tooltip_shown(const QPointF& place) const;

    // What a click on a fixture's dot does.
    std::function<void(const OffsetPoint&)> dot_clicked;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One line of a dot's tooltip; an indented one belongs to the fixture
    // line above it.
    struct TipLine {
        QString text;
        bool indented = false;
    };
    QVector<TipLine> tooltip_lines(const QPointF& place) const;

    // Where everything stands for the picture's points, size and font: made
    // when first needed after any of them changes, so that a hover, a
    // press or a paint over a hundred thousand fixtures finds its dots at
    // once instead of placing every one anew.
    struct Layout {
        QSize size; // the picture's, when made
        QRectF plot;
        int widest_label = 0;
        GridLabels labels;
        // The heights of the horizontal gridlines, the tilt axis among them.
        QVector<double> across;
        // Each point's dot; a point with a non-finite offset has none (NaN).
        QVector<QPointF> dots;
        // The dots by square cells as wide as a dot's reach, row by row: the
        // dots of cell c are by_cell[cell_start[c]] up to by_cell[cell_start[c + 1]].
        int columns = 1;
        int rows = 1;
        QVector<int> cell_start;
        QVector<int> by_cell;

        // The cell of a place, clamped into the grid: a dot off the widget
        // sits in an edge cell, and is still measured exactly.
        int column_of(double x) const;
        int row_of(double y) const;
        void index_dots();
    };
    const Layout& layout() const;
    Layout made_layout() const;

    // The points whose dots lie within reach of `place`: the `wanted`
    // nearest, nearest first, and how many there are in all.
    struct Near {
        QVector<int> nearest;
        qsizetype count = 0;
    };
    Near points_near(const QPointF& place, int wanted) const;

    void draw_grid(QPainter& painter, const Layout& at, const PictureColours& colours) const;
    void draw_spread(QPainter& painter, const Layout& at, const PictureColours& colours) const;
    // The plain dots; returns those drawn, for the names to stay clear of.
    QVector<QPointF> draw_plain_dots(QPainter& painter, const Layout& at, const PictureColours& colours) const;
    void draw_flagged(QPainter& painter, const Layout& at, const PictureColours& colours,
                      const QVector<QPointF>& plain) const;
    // The column right of the plot, for the pan axis's name and the note on
    // unnamed fixtures.
    QRectF side_column(const Layout& at) const;

    QVector<OffsetPoint> points_;
    PlotScale scale_;
    mutable std::optional<Layout> layout_;
};
