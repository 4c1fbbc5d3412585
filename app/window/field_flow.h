// Rows of groups that flow with the width they are given: a field with its
// label, or a few buttons, is a group that is never split or squeezed under
// its least width. A row takes groups while they fit; a group may start a
// row of its own, and a row's spare room goes to its groups by their
// stretch. The height follows the width (heightForWidth), so larger text or
// a narrower column simply gives more rows.
#pragma once

#include <QLayout>
#include <QVector>

class FieldFlow : public QLayout {
public:
    struct Group {
        QVector<QWidget*> widgets; // side by side, the layout's spacing apart
        // Its share of the spare room of its row, given to its last widget.
        int stretch = 0;
        // Starts a row, and a block of rows, of its own.
        bool starts_row = false;
        // Where it does not fit the row it would end, it may end the last
        // row of the block before instead, rather than take a row alone.
        bool tucks_back = false;
        // The width its last widget would rather have than its least (a
        // field wide enough for a range of presets): the group takes a row of
        // its own before it shrinks, and shrinks only where a row alone is
        // narrower. 0 for its least.
        int wanted = 0;
    };

    // Rows without stretch keep their groups at `spare`'s side: left or
    // right. The layout's spacing() stands between widgets and groups,
    // `row_spacing` between rows.
    FieldFlow(Qt::AlignmentFlag spare, int row_spacing);
    ~FieldFlow() override;

    void add_group(const Group& group);
    // The least width that shows every group whole: the widest group.
    int least_width() const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed {
        QVector<QLayoutItem*> items;
        int stretch = 0;
        bool starts_row = false;
        bool tucks_back = false;
        int wanted = 0;
    };
    int group_width(const Placed& group) const;
    // The group's width with its last widget as wide as it wants.
    int wanted_width(const Placed& group) const;
    int row_height(const QVector<int>& row) const;
    // The groups of each row, for `width` inside the margins.
    QVector<QVector<int>> rows_for(int width) const;
    // How a row shares its width: what its last widgets give up, the spare
    // room, the room beyond its end, its groups' stretch, and where it
    // begins.
    struct RowRoom {
        int shrink = 0;
        int spare = 0;
        int slack = 0;
        int stretch = 0;
        int x = 0;
    };
    RowRoom row_room(const QVector<int>& row, const QRect& inside) const;
    // Places a row's groups in `inside`, its own rectangle.
    void place_row(const QVector<int>& row, const QRect& inside) const;

    Qt::AlignmentFlag spare_;
    int row_spacing_;
    QVector<Placed> groups_;
    QVector<QLayoutItem*> items_; // every group's items, in order
};
