#include "window/offset_picture.h"

#include "window/appearance.h"
#include "words/window_texts.h"

#include <QBitArray>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// The picture's colours on a light ground and on a dark one: the dots and
// the flagged orange at least 3 : 1 against the ground, every number and
// name at least 4.5 : 1, the grid faint, the zero lines clear.
struct PictureColours {
    QColor ground;
    QColor grid;
    QColor axis;
    QColor numbers;
    QColor names;
    QColor plain;
    QColor warning;
};

namespace {

// Draws a round dot of `diameter` pixels at each of `centres` in one call:
// the dot is drawn once into a pixmap at the screen's scale and copied to
// every place, where a wide pen would send each point through the stroker.
void draw_dots(QPainter& painter, const QVector<QPointF>& centres, const QColor& colour, qreal diameter)
{
    if (centres.isEmpty())
        return;
    const qreal scale = painter.device()->devicePixelRatioF();
    const int side = int(std::ceil((diameter + 2) * scale));
    QPixmap dot(side, side);
    dot.fill(Qt::transparent);
    {
        QPainter stamp(&dot);
        stamp.setRenderHint(QPainter::Antialiasing);
        stamp.setPen(Qt::NoPen);
        stamp.setBrush(colour);
        const qreal inset = (side - diameter * scale) / 2;
        stamp.drawEllipse(QRectF(inset, inset, diameter * scale, diameter * scale));
    }
    dot.setDevicePixelRatio(scale);
    QVector<QPainter::PixmapFragment> fragments;
    fragments.reserve(centres.size());
    for (const QPointF& centre : centres)
        fragments << QPainter::PixmapFragment::create(centre, QRectF(0, 0, side, side), 1 / scale, 1 / scale);
    painter.drawPixmapFragments(fragments.constData(), int(fragments.size()), dot);
}

// The plot's square, centred in the widget: as much room on either side as
// the tilt numbers need on the left, above and below as the pan numbers need
// beneath it; the axis names and the note on unnamed fixtures go where the
// square leaves room (above it, and in the column to its right). Measured in
// the widget's font, which grows with the system's.
QRectF plot_area(const QRect& widget, const QFontMetrics& metrics, int widest_label)
{
    const double beside = widest_label + 8;
    const double above_below = metrics.height() + 3;
    // The pan axis's name, one word a line, right of the square: in a narrow
    // picture the square moves left to leave it room.
    double widest_word = 0;
    for (const QString& word : window_texts::pan_axis.split(QLatin1Char(' ')))
        widest_word = std::max<double>(widest_word, metrics.horizontalAdvance(word));
    const double name = widest_word + widest_label / 2.0 + 12;
    const double right = std::max(beside, name);
    const double side = std::max(1.0, std::min(widget.width() - beside - right, widget.height() - 2 * above_below));
    return {std::min((widget.width() - side) / 2, widget.width() - right - side), (widget.height() - side) / 2, side,
            side};
}

QString grid_label(double value)
{
    // Twelve digits hide the binary noise of a step's multiples (0.6, not
    // 0.6000000000000001).
    return QString::number(value, 'g', 12);
}

// How far `point` lies from the nearest edge of `rect`; 0 inside it.
double distance(const QRectF& rect, const QPointF& point)
{
    const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

PictureColours colours_for(const QPalette& palette)
{
    if (is_dark(palette))
        return {palette.color(QPalette::Base), QColor(0x34, 0x34, 0x34), QColor(0x8c, 0x8c, 0x8c),
                QColor(0xd2, 0xd2, 0xd2),      QColor(0xc8, 0xc8, 0xc8), QColor(0x64, 0xa0, 0xeb),
                QColor(0xff, 0x8c, 0x32)};
    return {Qt::white,          QColor(225, 225, 225), QColor(120, 120, 120), QColor(50, 50, 50),
            QColor(60, 60, 60), QColor(40, 70, 120),   QColor(200, 64, 0)};
}

} // namespace

NamePlaces place_names(const QVector<QPointF>& dots, const QVector<QSizeF>& sizes, const QRectF& area,
                       const QVector<QPointF>& others, const QVector<double>& across)
{
    NamePlaces result;
    result.places.reserve(dots.size());
    QVector<QRectF> placed;
    for (int i = 0; i < dots.size(); ++i) {
        const QPointF dot = dots.at(i);
        const double w = sizes.at(i).width();
        const double h = sizes.at(i).height();
        // Beside the dot first, then above or below it; the dot itself stays
        // clear of its name.
        const QPointF corners[] = {
            {dot.x() + 8, dot.y() - h / 2},     {dot.x() - 8 - w, dot.y() - h / 2}, {dot.x() + 4, dot.y() - h - 5},
            {dot.x() + 4, dot.y() + 5},         {dot.x() - 4 - w, dot.y() - h - 5}, {dot.x() - 4 - w, dot.y() + 5},
            {dot.x() - w / 2, dot.y() - h - 5}, {dot.x() - w / 2, dot.y() + 5},
        };
        QRectF found;
        for (const QPointF& corner : corners) {
            const QRectF place(corner, QSizeF(w, h));
            const double own = distance(place, dot);
            if (area.contains(place)
                && std::none_of(placed.begin(), placed.end(),
                                [&](const QRectF& other) { return other.intersects(place); })
                && std::none_of(dots.begin(), dots.end(),
                                [&](const QPointF& other) { return other != dot && distance(place, other) <= own + 2; })
                && std::none_of(others.begin(), others.end(),
                                [&](const QPointF& other) { return distance(place, other) <= own + 2; })
                && std::none_of(across.begin(), across.end(),
                                [&](double line) { return line > place.top() - 1 && line < place.bottom() + 1; })) {
                found = place;
                break;
            }
        }
        if (found.isNull())
            ++result.unnamed;
        else
            placed << found;
        result.places << found;
    }
    return result;
}

QPointF preset_drawn(const OffsetPoint& point, const QPointF& own)
{
    return pair_drawn(point.pan, own);
}

PlotScale plot_scale(const QVector<OffsetPoint>& points)
{
    QVector<ShownOffsets> shown;
    shown.reserve(points.size());
    for (const OffsetPoint& point : points)
        shown << ShownOffsets{point.pan, point.tilt, point.flagged, point.presets};
    return plot_scale(shown);
}

OffsetPicture::OffsetPicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OffsetPicture::show_points(QVector<OffsetPoint> points)
{
    points_ = std::move(points);
    scale_ = plot_scale(points_);
    layout_.reset();
    update();
}

QString OffsetPicture::waiting_text()
{
    return window_texts::picture_waiting();
}

namespace {

int widest_grid_label(const PlotScale& scale, const QFontMetrics& metrics)
{
    const int lines = int(std::lround(scale.extent / scale.step));
    int widest = 0;
    for (int i = -lines; i <= lines; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(grid_label(i * scale.step)));
    return widest;
}

// How close to a dot the pointer must be to name it: the dot's own radius
// and a little more.
constexpr double reach = 6;

} // namespace

const OffsetPicture::Layout& OffsetPicture::layout() const
{
    // Made for the size the picture has now: a hidden widget gets its
    // resize event only when shown.
    if (!layout_ || layout_->size != size())
        layout_ = made_layout();
    return *layout_;
}

int OffsetPicture::Layout::column_of(double x) const
{
    return int(std::clamp(std::floor(x / reach), 0.0, double(columns - 1)));
}

int OffsetPicture::Layout::row_of(double y) const
{
    return int(std::clamp(std::floor(y / reach), 0.0, double(rows - 1)));
}

// The cells by counting: how many dots each holds, where each cell's dots
// begin, then the dots in place; linear in the dots.
void OffsetPicture::Layout::index_dots()
{
    QVector<int> cell_of(dots.size(), -1);
    cell_start.fill(0, qsizetype(columns) * rows + 1);
    for (qsizetype i = 0; i < dots.size(); ++i) {
        const QPointF dot = dots.at(i);
        if (std::isnan(dot.x()))
            continue;
        cell_of[i] = row_of(dot.y()) * columns + column_of(dot.x());
        ++cell_start[cell_of.at(i) + 1];
    }
    for (qsizetype c = 1; c < cell_start.size(); ++c)
        cell_start[c] += cell_start.at(c - 1);
    by_cell.resize(cell_start.last());
    QVector<int> filled = cell_start;
    for (qsizetype i = 0; i < cell_of.size(); ++i)
        if (cell_of.at(i) >= 0)
            by_cell[filled[cell_of.at(i)]++] = int(i);
}

OffsetPicture::Layout OffsetPicture::made_layout() const
{
    Layout made;
    made.size = size();
    made.widest_label = widest_grid_label(scale_, fontMetrics());
    made.plot = plot_area(rect(), fontMetrics(), made.widest_label);
    const double half = made.plot.width() / 2;
    const QPointF middle = made.plot.center();
    made.dots.reserve(points_.size());
    for (const OffsetPoint& point : points_) {
        if (!std::isfinite(point.pan) || !std::isfinite(point.tilt)) {
            made.dots << QPointF(qQNaN(), qQNaN());
            continue;
        }
        // Divided first: an extent near the largest double must not overflow.
        // A fixture the axes do not hold stands at the plot's edge, its dot
        // whole inside it.
        const double edge = std::max(0.0, 1 - 5 / half);
        made.dots << QPointF(middle.x() + std::clamp(point.pan / scale_.extent, -edge, edge) * half,
                             middle.y() - std::clamp(point.tilt / scale_.extent, -edge, edge) * half);
    }
    made.labels = place_grid_labels(scale_, made.plot, fontMetrics());
    const int lines = int(std::lround(scale_.extent / scale_.step));
    for (int i = -lines; i <= lines; ++i)
        made.across << middle.y() - double(i) / lines * half;
    made.columns = std::max(1, int(std::ceil(width() / reach)));
    made.rows = std::max(1, int(std::ceil(height() / reach)));
    made.index_dots();
    return made;
}

OffsetPicture::Near OffsetPicture::points_near(const QPointF& place, int wanted) const
{
    const Layout& at = layout();
    // The nearest, by squared distance and then the show's order, kept
    // sorted: ordinary corrections put thousands of dots on one pixel, and
    // only a few of them are named.
    std::vector<std::pair<double, int>> nearest;
    Near near;
    for (int row = at.row_of(place.y() - reach); row <= at.row_of(place.y() + reach); ++row)
        for (int column = at.column_of(place.x() - reach); column <= at.column_of(place.x() + reach); ++column) {
            const int cell = row * at.columns + column;
            for (int k = at.cell_start.at(cell); k < at.cell_start.at(cell + 1); ++k) {
                const int i = at.by_cell.at(k);
                const double dx = at.dots.at(i).x() - place.x();
                const double dy = at.dots.at(i).y() - place.y();
                const std::pair<double, int> found{dx * dx + dy * dy, i};
                if (found.first > reach * reach)
                    continue;
                ++near.count;
                if (int(nearest.size()) == wanted && !(found < nearest.back()))
                    continue;
                nearest.insert(std::upper_bound(nearest.begin(), nearest.end(), found), found);
                if (int(nearest.size()) > wanted)
                    nearest.pop_back();
            }
        }
    near.nearest.reserve(qsizetype(nearest.size()));
    for (const auto& [apart, index] : nearest)
        near.nearest << index;
    return near;
}

QVector<OffsetPicture::TipLine> OffsetPicture::tooltip_lines(const QPointF& place) const
{
    constexpr int named_at_most = 5;
    const Near near = points_near(place, named_at_most);
    QVector<TipLine> lines;
    for (const int index : near.nearest) {
        const OffsetPoint& point = points_.at(index);
        lines << TipLine{window_texts::dot_offsets(point.fixture, point.pan, point.tilt), false};
        // The fit above, each preset's own offsets beneath it.
        for (int k = 0; k < point.presets.size(); ++k)
            lines << TipLine{window_texts::dot_preset_offsets(k + 1, int(point.presets.size()), point.presets.at(k).x(),
                                                              point.presets.at(k).y()),
                             true};
        if (!point.check.isEmpty())
            lines << TipLine{point.check, true};
    }
    if (near.count > named_at_most)
        lines << TipLine{window_texts::dots_not_named(near.count - named_at_most), false};
    return lines;
}

QString OffsetPicture::tooltip_at(const QPointF& place) const
{
    QStringList lines;
    for (const TipLine& line : tooltip_lines(place))
        lines << (line.indented ? QStringLiteral("  ") + line.text : line.text);
    return lines.join(QLatin1Char('\n'));
}

QString OffsetPicture::tooltip_shown(const QPointF& place) const
{
    // Two em spaces, not two spaces: a proportional font draws a space so
    // narrow that the lines beneath a fixture looked indented by accident.
    const QString indent(2, QChar(0x2003));
    QStringList lines;
    for (const TipLine& line : tooltip_lines(place))
        lines << (line.indented ? indent + line.text : line.text);
    return lines.join(QLatin1Char('\n'));
}

bool OffsetPicture::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = tooltip_shown(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

void OffsetPicture::mousePressEvent(QMouseEvent* event)
{
    const Near near = points_near(event->position(), 1);
    if (!near.nearest.isEmpty() && dot_clicked)
        dot_clicked(points_.at(near.nearest.first()));
    QWidget::mousePressEvent(event);
}

void OffsetPicture::changeEvent(QEvent* event)
{
    // The numbers' room, and so every dot, follows the font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layout_.reset();
    QWidget::changeEvent(event);
}

QRectF OffsetPicture::side_column(const Layout& at) const
{
    const double left = at.plot.right() + at.widest_label / 2.0 + 8;
    return {left, 4, std::max(1.0, width() - 4 - left), height() - 6.0};
}

void OffsetPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const PictureColours colours = colours_for(palette());
    painter.fillRect(rect(), colours.ground);
    draw_whole_frame(painter, rect(), frame_colour(palette()));

    if (points_.isEmpty()) {
        painter.setPen(colours.names);
        painter.drawText(rect().adjusted(40, 40, -40, -40), Qt::AlignCenter | Qt::TextWordWrap, waiting_text());
        return;
    }
    const Layout& at = layout();
    painter.setRenderHint(QPainter::Antialiasing);
    draw_grid(painter, at, colours);
    draw_spread(painter, at, colours);
    draw_flagged(painter, at, colours, draw_plain_dots(painter, at, colours));
}

GridLabels place_grid_labels(const PlotScale& scale, const QRectF& area, const QFontMetrics& metrics)
{
    const int lines = int(std::lround(scale.extent / scale.step));
    const double half = area.width() / 2;
    const QPointF middle = area.center();
    GridLabels placed;
    for (int i = -lines; i <= lines; ++i) {
        const double offset = double(i) / lines * half;
        const double width = metrics.horizontalAdvance(grid_label(i * scale.step));
        placed.pan << QRectF(middle.x() + offset - width / 2, area.bottom() + 2, width, metrics.height());
        placed.tilt << QRectF(area.left() - 4 - width, middle.y() - offset - metrics.height() / 2.0, width,
                              metrics.height());
    }
    // The pan numbers every second one where they would touch (0 always).
    int pan_stride = 1;
    for (int i = 1; i < placed.pan.size(); ++i)
        if (placed.pan.at(i - 1).adjusted(0, 0, 4, 0).intersects(placed.pan.at(i)))
            pan_stride = 2;
    for (int i = -lines; i <= lines; ++i)
        if (i % pan_stride != 0)
            placed.pan[i + lines] = QRectF();
    // No tilt number that would touch a pan number (the lowest, in the
    // corner).
    for (QRectF& tilt : placed.tilt)
        if (std::any_of(placed.pan.begin(), placed.pan.end(),
                        [&](const QRectF& pan) { return !pan.isNull() && pan.adjusted(-2, 0, 2, 0).intersects(tilt); }))
            tilt = QRectF();
    return placed;
}

// The gridlines and their numbers, where the layout placed them, the axes'
// names and the plot's frame.
void OffsetPicture::draw_grid(QPainter& painter, const Layout& at, const PictureColours& colours) const
{
    const int lines = int(std::lround(scale_.extent / scale_.step));
    const QRectF& area = at.plot;
    const double half = area.width() / 2;
    const QPointF middle = area.center();
    for (int i = -lines; i <= lines; ++i) {
        const double offset = double(i) / lines * half;
        painter.setPen(QPen(i == 0 ? colours.axis : colours.grid, i == 0 ? 1.2 : 1));
        painter.drawLine(QPointF(middle.x() + offset, area.top()), QPointF(middle.x() + offset, area.bottom()));
        painter.drawLine(QPointF(area.left(), middle.y() - offset), QPointF(area.right(), middle.y() - offset));
    }
    painter.setPen(colours.numbers);
    for (int i = -lines; i <= lines; ++i) {
        const QString label = grid_label(i * scale_.step);
        if (!at.labels.pan.at(i + lines).isNull())
            painter.drawText(at.labels.pan.at(i + lines), Qt::AlignHCenter | Qt::AlignTop, label);
        if (!at.labels.tilt.at(i + lines).isNull())
            painter.drawText(at.labels.tilt.at(i + lines), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    // The tilt axis's name above the square; the pan axis's name in the
    // column right of the square, at the height of the pan numbers, and on
    // two lines where one does not fit.
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(colours.names);
    painter.drawText(QRectF(area.left(), area.top() - metrics.height() - 2, area.width(), metrics.height()),
                     Qt::AlignLeft, window_texts::tilt_axis);
    painter.drawText(side_column(at), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, window_texts::pan_axis);
    draw_whole_frame(painter, area, frame_colour(palette()));
}

// Thin lines from each fitted offset to its presets' own, beneath the dots,
// so that a spread shows at a glance.
void OffsetPicture::draw_spread(QPainter& painter, const Layout& at, const PictureColours& colours) const
{
    const double half = at.plot.width() / 2;
    const QPointF middle = at.plot.center();
    QVector<QLineF> spread;
    for (int i = 0; i < points_.size(); ++i) {
        const QPointF dot = at.dots.at(i);
        if (std::isnan(dot.x()))
            continue;
        for (const QPointF& own : points_.at(i).presets) {
            const QPointF drawn = preset_drawn(points_.at(i), own);
            if (std::isfinite(drawn.x()) && std::isfinite(drawn.y()))
                spread << QLineF(dot, QPointF(middle.x() + drawn.x() / scale_.extent * half,
                                              middle.y() - drawn.y() / scale_.extent * half));
        }
    }
    if (spread.isEmpty())
        return;
    painter.save();
    painter.setClipRect(at.plot.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(colours.plain, 1));
    painter.drawLines(spread);
    painter.restore();
}

// The plain points in one call. Ordinary corrections crowd into a few
// pixels: a dot already drawn at a pixel is not drawn again, so ten thousand
// fixtures cost about as many dots as there are places on screen.
QVector<QPointF> OffsetPicture::draw_plain_dots(QPainter& painter, const Layout& at,
                                                const PictureColours& colours) const
{
    const int columns = int(std::ceil(at.plot.right())) + 1;
    const int rows = int(std::ceil(at.plot.bottom())) + 1;
    QBitArray drawn(qsizetype(columns) * rows);
    QVector<QPointF> plain;
    for (int i = 0; i < points_.size(); ++i) {
        const QPointF dot = at.dots.at(i);
        if (points_.at(i).flagged || std::isnan(dot.x()))
            continue;
        const int x = int(std::lround(dot.x()));
        const int y = int(std::lround(dot.y()));
        if (x >= 0 && x < columns && y >= 0 && y < rows) {
            if (drawn.testBit(y * columns + x))
                continue;
            drawn.setBit(y * columns + x);
        }
        plain << dot;
    }
    draw_dots(painter, plain, colours.plain, 5);
    return plain;
}

// The flagged points over the plain ones, their names beside them where they
// fit, and how many more are flagged, all in the warning colour.
void OffsetPicture::draw_flagged(QPainter& painter, const Layout& at, const PictureColours& colours,
                                 const QVector<QPointF>& plain) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setClipRect(at.plot.adjusted(-1, -1, 1, 1));
    QVector<QPointF> flagged_dots;
    QStringList names;
    QVector<QSizeF> sizes;
    for (int i = 0; i < points_.size(); ++i) {
        const QPointF dot = at.dots.at(i);
        if (!points_.at(i).flagged || std::isnan(dot.x()))
            continue;
        flagged_dots << dot;
        names << points_.at(i).fixture.console_name();
        sizes << QSizeF(metrics.horizontalAdvance(names.last()), metrics.height());
    }
    draw_dots(painter, flagged_dots, colours.warning, 8);
    painter.setPen(colours.warning);
    // The plain dots, one per pixel, stay clear of the names too.
    const NamePlaces named = place_names(flagged_dots, sizes, at.plot.adjusted(2, 2, -2, -2), plain, at.across);
    for (int i = 0; i < names.size(); ++i)
        if (!named.places.at(i).isNull())
            painter.drawText(named.places.at(i), Qt::AlignLeft | Qt::AlignVCenter, names.at(i));
    painter.setClipping(false);
    // "more" only beside fixtures named in the picture.
    if (named.unnamed > 0)
        painter.drawText(side_column(at), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         window_texts::flagged_not_named(named.unnamed, named.unnamed < names.size()));
}
