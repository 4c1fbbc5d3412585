// How long the window is frozen after a click, and where the time goes, for
// shows of 1,000, 10,000 and 100,000 fixtures. Prints medians of several runs
// and the ratios against xmllint parsing the same two files; and, for the
// same files taken from onPC, the time from onPC's last prompt until the
// window shows the completed run, beside the click on them; a hover, a
// press and a paint on the picture of the run; and the group and the layout
// written for the console, beside the click, with the layout file's size.
//
// Usage: bench_offset_run [sizes...]   (default 1000 10000 100000)
#include "control/offset_control.h"
#include "median_seconds.h"
#include "run/console_imports.h"
#include "run/offset_macro.h"
#include "run/offset_run.h"
#include "run/preset_reader.h"
#include "run/tests/large_export.h"
#include "take/export_wait.h"
#include "take/tests/onpc.h"
#include "tests/own_settings.h"
#include "tests/peak_memory.h"
#include "window/console_panel.h"
#include "window/dialog.h"
#include "window/offset_picture.h"
#include "window/report_view.h"
#include "words/run_texts.h"
#include "words/session_texts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// The median and the slowest of several timings.
struct Spread {
    double median = 0;
    double slowest = 0;
};

Spread spread_of(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// What a user waits for on the picture of a completed run: a hover (the
// tooltip event), a press on a dot, a paint.
struct PictureTimes {
    Spread hover;
    Spread press;
    Spread paint;
};

struct Result {
    double xmllint = 0;
    double click = 0;
    double click_peak_bytes = 0;
    qint64 input_bytes = 0;
    PictureTimes picture;
    double click_in_window = 0; // in this process, as the Take's run is timed
    double take = 0;
    // The group and the layout written for the console, part of the click,
    // and the layout file's size.
    double imports = 0;
    qint64 layout_bytes = 0;
};

// The picture of `window`'s run, as the user meets it: hovers and presses at
// dots spread over the show and at empty places, and repaints, each sent
// through Qt's event system to the real widget.
PictureTimes time_picture(MyApp& window)
{
    OffsetPicture& picture = *window.offsetPicture;
    const int count = int(picture.points().size());
    std::vector<QPointF> places;
    places.reserve(50);
    for (int i = 0; i < 40; ++i)
        places.push_back(picture.dot_at(int(qint64(i) * count / 40)));
    for (int i = 0; i < 10; ++i)
        places.emplace_back(2 + i, 2 + i); // the margin: no dot
    const auto time = [](const std::function<void()>& work) {
        QElapsedTimer clock;
        clock.start();
        work();
        return double(clock.nsecsElapsed()) / 1e9;
    };
    std::vector<double> hovers;
    std::vector<double> presses;
    std::vector<double> paints;
    for (const QPointF& place : places) {
        const QPoint at = place.toPoint();
        hovers.push_back(time([&] {
            QHelpEvent hover(QEvent::ToolTip, at, picture.mapToGlobal(at));
            QCoreApplication::sendEvent(&picture, &hover);
        }));
        presses.push_back(time([&] {
            QMouseEvent press(QEvent::MouseButtonPress, place, picture.mapToGlobal(place), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&picture, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, place, picture.mapToGlobal(place), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&picture, &release);
        }));
    }
    QToolTip::hideText();
    paints.reserve(15);
    for (int i = 0; i < 15; ++i)
        paints.push_back(time([&] { picture.repaint(); }));
    return {spread_of(hovers), spread_of(presses), spread_of(paints)};
}

// One click in this process: the window in `show`, clicked once. Prints the
// click's seconds and the process's peak resident bytes.
int click_once(const QString& show)
{
    MyApp window(show);
    window.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    window.pushButton->click();
    QCoreApplication::processEvents();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // A click that does not complete would time a refusal: only a completed
    // run leaves the button disabled.
    if (window.pushButton->isEnabled()) {
        std::fprintf(stderr, "the click did not complete: %s\n",
                     qPrintable(window.textBrowser->toPlainText().right(400)));
        return 1;
    }
    std::printf("%.6f %llu\n", seconds, static_cast<unsigned long long>(peak_resident_bytes()));
    return 0;
}

struct ClickResult {
    double seconds = 0;
    double peak_bytes = 0; // the largest of the runs
};

ClickResult median_click(int runs, const QString& show)
{
    std::vector<double> times;
    ClickResult result;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--click"), show});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the click process failed: %s\n", child.readAllStandardError().constData());
            std::exit(1);
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 2) {
            std::fprintf(stderr, "the click process printed no result\n");
            std::exit(1);
        }
        times.push_back(fields[0].toDouble());
        result.peak_bytes = std::max(result.peak_bytes, fields[1].toDouble());
    }
    std::sort(times.begin(), times.end());
    result.seconds = times[times.size() / 2];
    return result;
}

// The median click on a fresh window in `folder`, in this process; the
// last window stays in `window`.
double click_in_window(int runs, const QString& folder, std::unique_ptr<MyApp>& window)
{
    return median_seconds(
        runs,
        [&] {
            window = std::make_unique<MyApp>(folder);
            window->show();
            QCoreApplication::processEvents();
        },
        [&] {
            window->pushButton->click();
            QCoreApplication::processEvents();
        });
}

Result bench(int fixtures)
{
    QTemporaryDir stick;
    QDir root(stick.path());
    root.mkpath(QStringLiteral("show"));
    root.mkpath(QStringLiteral("gma2/macros"));
    const QString show = root.filePath(QStringLiteral("show"));
    const QString wyg = show + QStringLiteral("/wyg.xml");
    const QString corrected = show + QStringLiteral("/corrected.xml");
    large_export::write(wyg, fixtures, 0);
    large_export::write(corrected, fixtures, 0.125);
    Result result;
    result.input_bytes = QFileInfo(wyg).size() + QFileInfo(corrected).size();
    const int runs = fixtures >= 100000 ? 3 : 7;

    result.xmllint = median_seconds(
        runs, [] {},
        [&] {
            QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), wyg, corrected});
        });

    std::optional<PresetDocument> reference;
    std::optional<PresetDocument> correction;
    const double load = median_seconds(
        runs, [] {},
        [&] {
            reference = load_preset_file(wyg, QStringLiteral("wyg.xml")).document;
            correction = load_preset_file(corrected, QStringLiteral("corrected.xml")).document;
        });
    PresetPositions ref_positions;
    PresetPositions cor_positions;
    const double read = median_seconds(
        runs, [] {},
        [&] {
            ref_positions = read_positions(*reference);
            cor_positions = read_positions(*correction);
        });
    PositionTable pan_off;
    PositionTable tilt_off;
    const double offsets = median_seconds(
        runs, [] {},
        [&] {
            const PresetTables& reference = ref_positions.presets.first();
            const PresetTables& corrected = cor_positions.presets.first();
            OffsetJudgement judged =
                judge_offsets({PresetPair{reference.pan, corrected.pan, reference.tilt, corrected.tilt}});
            pan_off = std::move(judged.pan_off);
            tilt_off = std::move(judged.tilt_off);
        });
    const double macro = median_seconds(
        runs, [] {}, [&] { write_offset_macro(show, tilt_off, pan_off); });
    // The group and the layout beside the macro, from the same offsets: one
    // cluster of ordinary corrections, so every fixture's element is moved
    // apart from the others.
    const PresetTables& first_reference = ref_positions.presets.first();
    const PresetTables& first_corrected = cor_positions.presets.first();
    const OffsetJudgement judged = judge_offsets(
        {PresetPair{first_reference.pan, first_corrected.pan, first_reference.tilt, first_corrected.tilt}});
    const QString macros = QDir::toNativeSeparators(root.filePath(QStringLiteral("gma2/macros")));
    result.imports = median_seconds(
        runs, [] {}, [&] { write_console_imports(macros, judged); });
    result.layout_bytes = QFileInfo(root.filePath(QStringLiteral("gma2/importexport/Brantel_offsets.xml"))).size();
    const double run = median_seconds(
        runs, [] {}, [&] { run_offsets(show); });
    // The whole click on the real window, each in a process of its own as a
    // user has it: from the click until the handler has returned and one
    // round of events has drawn the window; and that process's peak memory.
    const ClickResult click = median_click(runs, show);
    result.click = click.seconds;
    result.click_peak_bytes = click.peak_bytes;
    std::unique_ptr<MyApp> window;
    // The same click where every offset is zero: the run reads and lists as
    // much but writes a macro without lines, so the difference is the cost
    // of the macro lines on this machine's disk.
    const QString same = root.filePath(QStringLiteral("same"));
    root.mkpath(QStringLiteral("same"));
    large_export::write(same + QStringLiteral("/wyg.xml"), fixtures, 0);
    large_export::write(same + QStringLiteral("/corrected.xml"), fixtures, 0);
    // The same files written by onPC: from the moment its last prompt
    // came back (the files already whole) until the window shows the run.
    OnpcFolder onpc;
    // The Export lines went out just before onPC wrote the files. (A copy
    // would keep the older time of its source on Windows.)
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    large_export::write(onpc.importexport() + QStringLiteral("/wyg.xml"), fixtures, 0);
    large_export::write(onpc.importexport() + QStringLiteral("/corrected.xml"), fixtures, 0.125);
    const double take = median_seconds(
        runs,
        [&] {
            window = std::make_unique<MyApp>();
            window->show();
            QCoreApplication::processEvents();
        },
        [&] {
            ExportWait wait;
            bool shown = false;
            wait.start(onpc.root(), sent, sent, [&](const ExportWait::Result& arrived) {
                if (arrived.kind != ExportWait::Result::Kind::Arrived) {
                    std::fprintf(stderr, "the exports were not taken: %s\n",
                                 qPrintable(session_texts::line(TakeEvent(take_event::ExportsNotTaken{arrived}))));
                    std::exit(1);
                }
                window->control->run_taken(arrived.folder);
                shown = true;
            });
            while (!shown)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents();
        });
    // The same click in this process, each on a fresh window: the Take's
    // run is timed so, and the two compare as the user feels them.
    result.click_in_window = click_in_window(runs, show, window);
    result.picture = time_picture(*window);
    result.take = take;
    const double click_without_lines = click_in_window(runs, same, window);
    std::printf("%7d fixtures, %6.1f MB in: xmllint %.3f s | load %.3f s, read %.3f s, offsets %.3f s, macro %.3f s, "
                "run %.3f s | click %.3f s (%.2f times xmllint; peak %.1f MB), without macro lines %.3f s | "
                "taken from onPC: last prompt to run shown %.3f s | group and layout %.3f s, layout %.1f MB\n",
                fixtures, double(result.input_bytes) / 1e6, result.xmllint, load, read, offsets, macro, run,
                result.click, result.click / result.xmllint, result.click_peak_bytes / 1e6, click_without_lines, take,
                result.imports, double(result.layout_bytes) / 1e6);
    std::fflush(stdout);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const OwnSettings settings; // the window remembers its fields
    if (argc == 3 && QByteArray(argv[1]) == "--click")
        return click_once(QString::fromLocal8Bit(argv[2]));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 10000, 100000};

    std::map<int, Result> results;
    for (const int fixtures : sizes)
        results[fixtures] = bench(fixtures);

    std::printf("peak resident memory of the benchmark itself: %.1f MB\n", double(peak_resident_bytes()) / 1e6);
    // The click beside xmllint on the same two files, size by size.
    std::printf("\n| fixtures | both exports | xmllint --noout | click | click / xmllint | click's peak memory |\n"
                "|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [fixtures, result] : results)
        std::printf("| %d | %.1f MB | %.3f s | %.3f s | %.2f | %.1f MB |\n", fixtures, double(result.input_bytes) / 1e6,
                    result.xmllint, result.click, result.click / result.xmllint, result.click_peak_bytes / 1e6);
    std::printf("\nThe picture after the click, through the real window (median and slowest of 50 hovers and "
                "presses, of 15 paints):\n"
                "| fixtures | hover | press | paint |\n|---:|---:|---:|---:|\n");
    for (const auto& [fixtures, result] : results)
        std::printf("| %d | %.2f ms (slowest %.2f) | %.2f ms (slowest %.2f) | %.1f ms (slowest %.1f) |\n", fixtures,
                    result.picture.hover.median * 1e3, result.picture.hover.slowest * 1e3,
                    result.picture.press.median * 1e3, result.picture.press.slowest * 1e3,
                    result.picture.paint.median * 1e3, result.picture.paint.slowest * 1e3);
    std::printf("\nThe Take beside the click on the same files, both in this process on a fresh window:\n"
                "| fixtures | click | onPC's last prompt to run shown | Take / click |\n|---:|---:|---:|---:|\n");
    for (const auto& [fixtures, result] : results)
        std::printf("| %d | %.3f s | %.3f s | %.2f |\n", fixtures, result.click_in_window, result.take,
                    result.take / result.click_in_window);
    std::printf("\nThe group and the layout for the console, written within the click, beside it:\n"
                "| fixtures | click | group and layout | of the click | layout file |\n|---:|---:|---:|---:|---:|\n");
    for (const auto& [fixtures, result] : results)
        std::printf("| %d | %.3f s | %.3f s | %.0f %% | %.1f MB |\n", fixtures, result.click, result.imports,
                    100 * result.imports / result.click, double(result.layout_bytes) / 1e6);
    std::printf("\n");
    if (results.count(10000))
        std::printf("click at 10,000 fixtures / xmllint on both files: %.2f (target 1.0)\n",
                    results[10000].click / results[10000].xmllint);
    if (results.count(10000) && results.count(100000))
        std::printf("click at 100,000 / click at 10,000: %.2f (target 11)\n",
                    results[100000].click / results[10000].click);
    if (results.count(100000))
        std::printf("peak memory of the click's process at 100,000 fixtures: %.1f MB (target 120 MB)\n",
                    results[100000].click_peak_bytes / 1e6);
    return 0;
}
