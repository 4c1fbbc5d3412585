// Whether the hand-written report view earns its keep: a run's report of
// 1,000 to 100,000 fixtures shown in it and in Qt's QPlainTextEdit, each in a
// window of the report's size on the offscreen platform. Timed: showing the
// report until it stands painted at its end, as the run leaves it; then
// paging, each page painted: 500 pages down from the top, and 500 from the
// middle, where a text document has laid out all before. Prints medians and
// the time per page.
//
// Usage: bench_report_view [fixtures...]   (default 10000 100000)
#include "median_seconds.h"
#include "run/offset_run.h"
#include "run/tests/large_export.h"
#include "tests/own_settings.h"
#include "window/report_view.h"
#include "words/run_texts.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr QSize report_size{571, 441};

// Paints `view` as the screen would: its pending layout and paint events.
void paint(QWidget& view)
{
    view.repaint();
    QCoreApplication::processEvents();
}

constexpr int pages = 500;

// Pages down from the top and from the middle, painting each page.
void page_through(QAbstractScrollArea& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    for (const int start : {bar->minimum(), (bar->minimum() + bar->maximum()) / 2}) {
        bar->setValue(start);
        paint(view);
        for (int page = 0; page < pages && bar->value() < bar->maximum(); ++page) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            paint(view);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const OwnSettings settings;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {10000, 100000};
    for (const int fixtures : sizes) {
        QTemporaryDir stick;
        QDir root(stick.path());
        root.mkpath(QStringLiteral("show"));
        root.mkpath(QStringLiteral("gma2/macros"));
        const QString show = root.filePath(QStringLiteral("show"));
        large_export::write(show + QStringLiteral("/wyg.xml"), fixtures, 0);
        large_export::write(show + QStringLiteral("/corrected.xml"), fixtures, 0.125);
        const RunOutcome outcome = run_texts::rendered(run_offsets(show));
        const QString text = outcome.report.entries().join(QLatin1Char('\n'));
        const int runs = fixtures >= 100000 ? 3 : 7;

        ReportView ours;
        ours.resize(report_size);
        ours.show();
        QPlainTextEdit plain;
        plain.setReadOnly(true);
        plain.resize(report_size);
        plain.show();
        QCoreApplication::processEvents();

        const double ours_shown = median_seconds(
            runs, [] {},
            [&] {
                ours.show_report(outcome.report);
                paint(ours);
            });
        const double plain_shown = median_seconds(
            runs, [] {},
            [&] {
                plain.setPlainText(text);
                plain.moveCursor(QTextCursor::End);
                plain.ensureCursorVisible();
                paint(plain);
            });
        const double ours_paged = median_seconds(
            runs, [] {}, [&] { page_through(ours); });
        const double plain_paged = median_seconds(
            runs, [] {}, [&] { page_through(plain); });
        std::printf("report of %d fixtures (%lld lines): shown at its end: report view %.3f s | QPlainTextEdit %.3f s "
                    "(%.1f x); %d pages from the top and %d from the middle: report view %.3f s | QPlainTextEdit "
                    "%.3f s (%.2f x)\n",
                    fixtures, static_cast<long long>(ours.lines().size()), ours_shown, plain_shown,
                    plain_shown / ours_shown, pages, pages, ours_paged, plain_paged, plain_paged / ours_paged);
    }
    return 0;
}
