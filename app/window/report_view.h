// The run's report: read-only text that the user scrolls, selects and
// copies, one report line per line, long lines wrapped at the view's width.
#pragma once

#include "words/run_report.h"

#include <QAbstractScrollArea>
#include <QStringList>
#include <QWidget>

class QTextLayout;

// Lays out only the lines on screen. A run of 10,000 fixtures reports some
// 40,000 lines, nearly all of which nobody scrolls to; a text document would
// lay out and keep every one of them (a tenth of a second and tens of
// megabytes more per 10,000 fixtures). The view scrolls by report line.
class ReportView : public QAbstractScrollArea {
public:
    explicit ReportView(QWidget* parent = nullptr);

    // Shows the report, one entry per append: an entry holding line breaks
    // stands for several lines. The view ends at the report's end, where the
    // run's outcome stands; any selection is gone.
    void show_report(const RunReport& report);
    void show_report(const QStringList& entries) { show_report(RunReport(entries)); }
    void clear() { show_report(RunReport()); }

    // The report's lines, one per line on screen.
    const RunReport& report() const { return lines_; }
    QStringList lines() const { return lines_.entries(); }
    QString toPlainText() const { return lines().join(QLatin1Char('\n')); }
    // The rows that line `line` takes at the view's width.
    int rows_of(int line) const;
    // The first line on screen.
    int first_line() const;
    // Where the font is too wide for `line` to fit the view unwrapped, takes
    // a smaller size of it, down to nine tenths of the application's font.
    void fit_font_to(const QString& line);

    QString selectedText() const;
    void selectAll();
    // Selects line `line` whole and scrolls it into view, a third of the way
    // down where the report runs on beyond it.
    void select_line(int line);
    // Copies the selection to the clipboard.
    void copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A place in the text: a line and a character in it.
    struct Place {
        int line = 0;
        int column = 0;
        friend bool operator<(const Place& a, const Place& b)
        {
            return a.line < b.line || (a.line == b.line && a.column < b.column);
        }
        friend bool operator==(const Place& a, const Place& b) { return a.line == b.line && a.column == b.column; }
    };

    // Lays out line `line` at the view's width; the layout's height is its rows.
    void lay_out(int line, QTextLayout& layout) const;
    qreal text_width() const;
    void update_scroll_range();
    Place place_at(const QPoint& point) const;
    bool has_selection() const { return !(anchor_ == cursor_); }
    // Publishes the selection where X11 keeps the last selected text.
    void offer_selection() const;

    // The frame again, over the viewport and the scroll bar: at a scale
    // such as 125 % their pixels, rounded outward, covered the frame's
    // right or bottom side (the log's and the report's vanished).
    class FrameOnTop : public QWidget {
    public:
        explicit FrameOnTop(QWidget* view);

    protected:
        void paintEvent(QPaintEvent* event) override;
    };
    FrameOnTop* frame_on_top_ = nullptr;
    RunReport lines_;
    Place anchor_;
    Place cursor_;
    bool selecting_ = false;
};
