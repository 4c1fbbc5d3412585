/*
 * Paints a text report, wraps it at the view's width and lets the user select and copy from it.
 * The vertical scroll bar counts report lines, not pixels, so its value is the index of the line
 * drawn at the top. Painting, hit testing and the scroll range each lay lines out anew through one
 * shared helper and stack them by the height of the layout's bounding rectangle, so the three must
 * keep measuring alike. A selection is the pair of anchor and cursor, in either order, and equal
 * places mean none. Whatever changes the text or the view's size has to recompute the scroll range
 * before it moves the scroll bar.
 */
#include "window/report_view.h"

#include "words/window_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

// The room around the text, as a text browser leaves it.
constexpr qreal margin = 4;

} // namespace

ReportView::FrameOnTop::FrameOnTop(QWidget* view) : QWidget(view)
{
    // This widget covers the whole view, so without this it would take the clicks and drags meant
    // for the text and the scroll bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReportView::FrameOnTop::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    // Takes the state and palette from the view, so that the frame is drawn for the view's focus
    // and not for this widget's.
    frame.initFrom(parentWidget());
    frame.rect = rect();
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = 1;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, parentWidget());
}

ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the wrapping width, and with it the row counts from
    // which the scroll range is worked out.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    frame_on_top_ = new FrameOnTop(this);
    verticalScrollBar()->setSingleStep(1);
}

void ReportView::show_report(const RunReport& report)
{
    // Entries are lines but for the odd message of several; the lines of a
    // large show's listing are made when they come on screen.
    lines_ = report.split_lines();
    // Places in the old text may lie past the end of the new one, so the selection goes before
    // anything paints.
    anchor_ = cursor_ = Place{};
    selecting_ = false;
    update_scroll_range();
    // Works only after the range is updated: the old maximum belongs to the previous report.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

qreal ReportView::text_width() const
{
    // A viewport narrower than its two margins would give a negative width: 6 pixels less 8 is -2,
    // which becomes 1.
    return std::max<qreal>(1, viewport()->width() - 2 * margin);
}

void ReportView::lay_out(int line, QTextLayout& layout) const
{
    QTextOption option;
    // Breaks inside a word too long for a row, such as a path; with no horizontal scroll bar its
    // end could not be reached otherwise.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(lines_.at(line));
    layout.setFont(font());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal height = 0;
    const qreal leading = fontMetrics().leading();
    // createLine() returns an invalid row once the text is used up, which ends the loop.
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(text_width());
        row.setPosition(QPointF(0, height));
        height += leading + row.height();
    }
    layout.endLayout();
}

int ReportView::rows_of(int line) const
{
    QTextLayout layout;
    lay_out(line, layout);
    return layout.lineCount();
}

int ReportView::first_line() const
{
    return verticalScrollBar()->value();
}

// The range ends where the last lines just fill the view: only those are laid
// out, from the end upwards.
void ReportView::update_scroll_range()
{
    const qreal room = viewport()->height() - 2 * margin;
    qreal filled = 0;
    int last_first = int(lines_.size());
    while (last_first > 0) {
        QTextLayout layout;
        lay_out(last_first - 1, layout);
        const qreal height = layout.boundingRect().height();
        // The last line is counted even when it alone is taller than the view. With room for 100
        // pixels and 12 lines of 20, five lines fill it, the sixth would make 120, and the range
        // becomes 0 to 7 with a page of 5.
        if (filled + height > room && last_first < lines_.size())
            break;
        filled += height;
        --last_first;
    }
    const int visible = std::max(1, int(lines_.size()) - last_first);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, last_first);
}

void ReportView::fit_font_to(const QString& line)
{
    // The viewport gets its size only when the view is shown: the room is
    // the view's less its frame, the scroll bar and the margins.
    const qreal room = contentsRect().width() - verticalScrollBar()->sizeHint().width() - 2 * margin - 1;
    QFont smaller = font();
    if (smaller.pointSizeF() <= 0) // sized in pixels: nothing to step down
        return;
    // Never below nine tenths of the text the user chose: with larger text
    // the line wraps instead.
    const double smallest = 0.9 * QApplication::font().pointSizeF();
    // Steps down by a quarter point, the last step cut off at the limit: with an application font
    // of 10 points, 9.75, 9.5, 9.25 and then 9, where it stops even if the line is still too wide.
    while (QFontMetricsF(smaller).horizontalAdvance(line) > room && smaller.pointSizeF() > smallest)
        smaller.setPointSizeF(std::max(smallest, smaller.pointSizeF() - 0.25));
    setFont(smaller);
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    frame_on_top_->setGeometry(rect());
    frame_on_top_->raise();
    // Read before the range changes, since a new range can move the value or the maximum and hide
    // that the report stood at its end.
    const bool at_end = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    update_scroll_range();
    if (at_end)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ReportView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    // The cursor lies before the anchor after a drag upwards, so both ends are put in text order
    // first.
    const Place from = std::min(anchor_, cursor_);
    const Place to = std::max(anchor_, cursor_);
    qreal y = margin;
    for (int line = first_line(); line < lines_.size() && y < viewport()->height(); ++line) {
        QTextLayout layout;
        lay_out(line, layout);
        QVector<QTextLayout::FormatRange> selection;
        if (has_selection() && from.line <= line && line <= to.line) {
            const int start = line == from.line ? from.column : 0;
            // A line selected through its end shows its break as a space.
            const int end = line == to.line ? to.column : int(lines_.at(line).size()) + 1;
            // With 8 characters in the first line and a selection from column 3 into the next
            // line, the range starts at 3 and is 6 long: five characters and the break.
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = end - start;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection << range;
        }
        painter.setPen(palette().color(QPalette::Text));
        layout.draw(&painter, QPointF(margin, y), selection);
        y += layout.boundingRect().height();
    }
}

ReportView::Place ReportView::place_at(const QPoint& point) const
{
    if (lines_.isEmpty())
        return {};
    qreal y = margin;
    int line = first_line();
    for (; line < lines_.size(); ++line) {
        QTextLayout layout;
        lay_out(line, layout);
        const qreal height = layout.boundingRect().height();
        // A point below the text falls to the last line, and within a line to its last row; one
        // above the text falls to the first row on screen. A drag outside the text thus still
        // gives a valid place.
        if (point.y() < y + height || line == lines_.size() - 1) {
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine row = layout.lineAt(i);
                if (point.y() < y + row.y() + row.height() || i == layout.lineCount() - 1)
                    return {line, row.xToCursor(point.x() - margin)};
            }
        }
        y += height;
    }
    return {int(lines_.size()) - 1, int(lines_.at(lines_.size() - 1).size())};
}

void ReportView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    anchor_ = cursor_ = place_at(event->pos());
    selecting_ = true;
    viewport()->update();
}

void ReportView::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_)
        return;
    // Dragging past the view's edge scrolls it.
    if (event->pos().y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (event->pos().y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Comes after the scrolling, because places are counted from the line now at the top.
    cursor_ = place_at(event->pos());
    viewport()->update();
}

void ReportView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        // Offered once when the drag ends, not at each move, which would join the selected text
        // again and again.
        offer_selection();
    }
}

void ReportView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event->key() == Qt::Key_Home && event->modifiers() & Qt::ControlModifier) {
        verticalScrollBar()->setValue(0);
    } else if (event->key() == Qt::Key_End && event->modifiers() & Qt::ControlModifier) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    QAction* copy_action = menu.addAction(window_texts::copy, [this] { copy(); });
    // Greyed out without a selection, when copying would do nothing.
    copy_action->setEnabled(has_selection());
    menu.addAction(window_texts::select_all, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

QString ReportView::selectedText() const
{
    if (!has_selection())
        return {};
    const Place from = std::min(anchor_, cursor_);
    const Place to = std::max(anchor_, cursor_);
    if (from.line == to.line)
        return lines_.at(from.line).mid(from.column, to.column - from.column);
    // From column 2 of "abcd" through "ef" to column 1 of "ghij" gives "cd", "ef" and "g", joined
    // by line breaks. Wrapped rows add no breaks of their own.
    QStringList parts;
    parts.reserve(to.line - from.line + 1);
    parts << lines_.at(from.line).mid(from.column);
    for (int line = from.line + 1; line < to.line; ++line)
        parts << lines_.at(line);
    parts << lines_.at(to.line).left(to.column);
    return parts.join(QLatin1Char('\n'));
}

void ReportView::selectAll()
{
    if (lines_.isEmpty())
        return;
    anchor_ = Place{};
    cursor_ = Place{int(lines_.size()) - 1, int(lines_.at(lines_.size() - 1).size())};
    offer_selection();
    viewport()->update();
}

void ReportView::select_line(int line)
{
    if (line < 0 || line >= lines_.size())
        return;
    anchor_ = Place{line, 0};
    cursor_ = Place{line, int(lines_.at(line).size())};
    QScrollBar* scroll = verticalScrollBar();
    if (line < scroll->value() || line >= scroll->value() + scroll->pageStep())
        scroll->setValue(std::max(0, line - scroll->pageStep() / 3));
    offer_selection();
    viewport()->update();
}

void ReportView::copy() const
{
    // Without a selection the clipboard keeps what it holds.
    if (has_selection())
        QApplication::clipboard()->setText(selectedText());
}

void ReportView::offer_selection() const
{
    QClipboard* clipboard = QApplication::clipboard();
    if (has_selection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}
