// What a user sees of the window, read from its pixels: contrasts as WCAG
// measures them, how bright the window is, and whether a control's frame is
// drawn on each of its sides.
#pragma once

#include "window/appearance.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace window_pixels {

// WCAG's contrast ratio, 1 to 21.
inline double contrast(const QColor& one, const QColor& other)
{
    return contrast_ratio(one, other);
}

inline bool near(const QColor& colour, const QColor& wanted, int tolerance = 40)
{
    return std::abs(colour.red() - wanted.red()) <= tolerance && std::abs(colour.green() - wanted.green()) <= tolerance
           && std::abs(colour.blue() - wanted.blue()) <= tolerance;
}

// The image's mean grey (0 to 255) and the share of its pixels at 230 or
// brighter.
struct Brightness {
    double mean_grey = 0;
    double bright_share = 0;
};

inline Brightness brightness(const QImage& image)
{
    double sum = 0;
    qint64 bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            sum += grey;
            bright += grey >= 230;
        }
    const double pixels = double(image.width()) * image.height();
    return {sum / pixels, double(bright) / pixels};
}

// Whether the pixel at x, y lies inside an area of its colour: the same
// colour runs `reach` pixels from it to each side. A line of text (any
// font's strokes, or the boxes drawn where a font is missing) never does.
inline bool inside_an_area(const QImage& image, int x, int y, int reach = 3)
{
    if (x < reach || y < reach || x >= image.width() - reach || y >= image.height() - reach)
        return false;
    const QRgb colour = image.pixel(x, y);
    for (int step = 1; step <= reach; ++step)
        if (image.pixel(x - step, y) != colour || image.pixel(x + step, y) != colour
            || image.pixel(x, y - step) != colour || image.pixel(x, y + step) != colour)
            return false;
    return true;
}

// How many of the image's pixels lie inside an area of each colour.
inline QHash<QRgb, qint64> area_counts(const QImage& image)
{
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inside_an_area(image, x, y))
                ++counts[image.pixel(x, y) | 0xff000000];
    return counts;
}

// The colours whose areas cover at least `share` of the image; the text
// drawn on them does not count, whichever font draws it.
inline QVector<QColor> area_colours(const QImage& image, double share)
{
    const QHash<QRgb, qint64> counts = area_counts(image);
    QVector<QColor> areas;
    const double pixels = double(image.width()) * image.height();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (double(it.value()) >= share * pixels)
            areas << QColor(it.key());
    return areas;
}

// The colour of the image's largest area: the ground everything else is
// drawn on.
inline QColor ground_colour(const QImage& image)
{
    const QHash<QRgb, qint64> counts = area_counts(image);
    const auto largest = std::max_element(counts.cbegin(), counts.cend());
    return largest == counts.cend() ? QColor() : QColor(largest.key());
}

enum class Side { Top, Bottom, Left, Right };

// Whether a line in one of `colours` runs along `side` of `rect` (device
// pixels): some row or column from `inside` pixels within the side to two
// beyond it holds one of the colours over nine tenths of the side's middle
// (its corners may be rounded, and a child may stand over its ends).
inline bool side_drawn(const QImage& image, const QRect& rect, Side side, const QVector<QColor>& colours,
                       int inside = 3)
{
    const bool across = side == Side::Top || side == Side::Bottom;
    const int length = across ? rect.width() : rect.height();
    const int from = (across ? rect.left() : rect.top()) + length / 5;
    const int to = (across ? rect.left() : rect.top()) + length - length / 5;
    const int edge = side == Side::Top      ? rect.top()
                     : side == Side::Bottom ? rect.bottom()
                     : side == Side::Left   ? rect.left()
                                            : rect.right();
    const int inward = side == Side::Top || side == Side::Left ? 1 : -1;
    for (int k = -2; k <= inside; ++k) {
        const int line = edge + inward * k;
        int hits = 0;
        for (int along = from; along < to; ++along) {
            const QPoint at = across ? QPoint(along, line) : QPoint(line, along);
            if (!image.rect().contains(at))
                continue;
            const QColor pixel = image.pixelColor(at);
            hits +=
                std::any_of(colours.begin(), colours.end(), [&](const QColor& colour) { return near(pixel, colour); });
        }
        if (hits * 10 >= (to - from) * 9)
            return true;
    }
    return false;
}

} // namespace window_pixels
