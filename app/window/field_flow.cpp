#include "window/field_flow.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// An explicit minimum width replaces the widget's hint in the item's minimumSize, even when it is
// smaller; taking the larger of the two keeps the text from being cut.
int least_width_of(const QLayoutItem* item)
{
    return std::max(item->minimumSize().width(), item->widget() ? item->widget()->minimumSizeHint().width() : 0);
}

} // namespace

FieldFlow::FieldFlow(Qt::AlignmentFlag spare, int row_spacing) : spare_(spare), row_spacing_(row_spacing) {}

FieldFlow::~FieldFlow()
{
    // Only items_ is deleted through, as the groups hold the same pointers. The widgets belong to
    // their parent widget, not to their items.
    qDeleteAll(items_);
}

void FieldFlow::add_group(const Group& group)
{
    Placed placed{{}, group.stretch, group.starts_row, group.tucks_back, group.wanted};
    for (QWidget* widget : group.widgets) {
        addChildWidget(widget);
        auto* item = new QWidgetItem(widget);
        placed.items << item;
        items_ << item;
    }
    groups_ << placed;
    invalidate();
}

void FieldFlow::addItem(QLayoutItem* item)
{
    // Items come as groups; one added on its own is a group of its own.
    groups_ << Placed{{item}, 0, false, false, 0};
    items_ << item;
    invalidate();
}

int FieldFlow::count() const
{
    return int(items_.size());
}

QLayoutItem* FieldFlow::itemAt(int index) const
{
    // Qt walks a layout by counting up until it gets null, so an index past the end must be
    // answered, not asserted.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FieldFlow::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    // The item now belongs to the caller, so no group may keep its pointer. A group left empty
    // goes too, or it would still take up a gap or a row.
    for (Placed& group : groups_)
        group.items.removeOne(item);
    groups_.erase(
        std::remove_if(groups_.begin(), groups_.end(), [](const Placed& group) { return group.items.isEmpty(); }),
        groups_.end());
    invalidate();
    return item;
}

int FieldFlow::group_width(const Placed& group) const
{
    int width = spacing() * std::max(0, int(group.items.size()) - 1);
    for (const QLayoutItem* item : group.items)
        width += least_width_of(item);
    return width;
}

int FieldFlow::wanted_width(const Placed& group) const
{
    const int least = group_width(group);
    if (group.items.isEmpty())
        return least;
    return least + std::max(0, group.wanted - least_width_of(group.items.last()));
}

int FieldFlow::least_width() const
{
    int widest = 0;
    for (const Placed& group : groups_)
        widest = std::max(widest, group_width(group));
    const QMargins margins = contentsMargins();
    return widest + margins.left() + margins.right();
}

QVector<QVector<int>> FieldFlow::rows_for(int width) const
{
    QVector<QVector<int>> rows;
    QVector<int> widths;
    int block_end = -1; // the last row of the block before the current one
    for (int i = 0; i < groups_.size(); ++i) {
        const Placed& group = groups_.at(i);
        const int needed = wanted_width(group);
        if (group.starts_row && !rows.isEmpty())
            block_end = int(rows.size()) - 1;
        const bool fits = !rows.isEmpty() && !group.starts_row && widths.last() + spacing() + needed <= width;
        if (fits) {
            rows.last() << i;
            widths.last() += spacing() + needed;
        } else if (group.tucks_back && !group.starts_row && block_end >= 0 && block_end < rows.size() - 1
                   && widths.at(block_end) + spacing() + needed <= width) {
            rows[block_end] << i;
            widths[block_end] += spacing() + needed;
        } else {
            rows << QVector<int>{i};
            widths << needed;
        }
    }
    return rows;
}

int FieldFlow::row_height(const QVector<int>& row) const
{
    int height = 0;
    for (const int i : row)
        for (const QLayoutItem* item : groups_.at(i).items)
            height = std::max(height, item->sizeHint().height());
    return height;
}

int FieldFlow::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const QVector<QVector<int>> rows = rows_for(width - margins.left() - margins.right());
    int height = margins.top() + margins.bottom() + row_spacing_ * std::max(0, int(rows.size()) - 1);
    for (const QVector<int>& row : rows)
        height += row_height(row);
    return height;
}

QSize FieldFlow::sizeHint() const
{
    return minimumSize();
}

QSize FieldFlow::minimumSize() const
{
    // The height is the one needed at the least width, so the two hold together.
    const int width = least_width();
    return {width, heightForWidth(width)};
}

namespace {

// At a display scale such as 125 %, a widget whose right edge falls between
// two device pixels is painted without the last column of its frame: a
// button at the end of its row looked cut. Where its row has room to spare
// (`slack`, what is left of it, taken as used), the widget moves right by a pixel or few to
// end on a whole device pixel. `offset`: where the layout's widget stands in
// its window, whose backing store the device pixels are of.
int on_whole_device_pixel(int x, int width, int& slack, int offset, qreal ratio)
{
    for (int moved = 0; moved < 4 && moved <= slack; ++moved) {
        const qreal end = (offset + x + moved + width) * ratio;
        if (std::abs(end - std::round(end)) < 0.01) {
            slack -= moved;
            return x + moved;
        }
    }
    return x;
}

} // namespace

void FieldFlow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inside = rect.marginsRemoved(contentsMargins());
    int y = inside.top();
    for (const QVector<int>& row : rows_for(inside.width())) {
        const int height = row_height(row);
        place_row(row, QRect(inside.left(), y, inside.width(), height));
        y += height + row_spacing_;
    }
}

FieldFlow::RowRoom FieldFlow::row_room(const QVector<int>& row, const QRect& inside) const
{
    RowRoom room;
    int used = spacing() * (int(row.size()) - 1);
    for (const int i : row) {
        used += wanted_width(groups_.at(i));
        room.stretch += groups_.at(i).stretch;
    }
    // Only a group alone in its row is ever wider than the row: its last
    // widget gives up what it wanted beyond its least.
    room.shrink = std::max(0, used - inside.width());
    // The spare room goes to the stretching groups by their shares, the
    // last of them taking what the division leaves; without stretch it
    // stays at the spare side.
    room.spare = std::max(0, inside.width() - used);
    room.x = inside.left() + (room.stretch == 0 && spare_ == Qt::AlignRight ? room.spare : 0);
    // The room right of the row's last widget: none where the spare room
    // goes to stretching groups or to the row's left.
    room.slack = room.stretch == 0 && spare_ != Qt::AlignRight ? room.spare : 0;
    return room;
}

void FieldFlow::place_row(const QVector<int>& row, const QRect& inside) const
{
    const QWidget* const owner = parentWidget();
    const qreal ratio = owner ? owner->devicePixelRatioF() : 1.0;
    const int offset = owner ? owner->mapTo(owner->window(), QPoint()).x() : 0;
    RowRoom room = row_room(row, inside);
    int shares_left = room.stretch;
    for (const int i : row) {
        const Placed& group = groups_.at(i);
        int extra = 0;
        if (group.stretch > 0 && shares_left > 0) {
            extra = group.stretch == shares_left ? room.spare : room.spare * group.stretch / shares_left;
            room.spare -= extra;
            shares_left -= group.stretch;
        }
        for (int k = 0; k < group.items.size(); ++k) {
            QLayoutItem* item = group.items.at(k);
            int width = least_width_of(item);
            if (k == group.items.size() - 1) {
                const int more = std::max(0, group.wanted - width);
                const int given_up = std::min(more, room.shrink);
                room.shrink -= given_up;
                width += more - given_up + extra;
            }
            const int item_height =
                std::min(inside.height(), std::max(item->minimumSize().height(), item->sizeHint().height()));
            // The room it may move by: the row's slack, or where the row
            // stretches, what the later stretching groups are still to get.
            int& movable = room.stretch == 0 ? room.slack : room.spare;
            room.x = on_whole_device_pixel(room.x, width, movable, offset, ratio);
            item->setGeometry(QRect(room.x, inside.top() + (inside.height() - item_height) / 2, width, item_height));
            room.x += width + spacing();
        }
    }
}
