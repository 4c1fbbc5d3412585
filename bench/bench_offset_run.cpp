// How long the window is frozen after a click, and where the time goes, for
// shows of 1,000, 10,000 and 100,000 fixtures. Prints medians of several runs
// and the ratios against xmllint parsing the same two files.
//
// Usage: bench_offset_run [sizes...]   (default 1000 10000 100000)
#include "dialog.h"
#include "large_export.h"
#include "offset_macro.h"
#include "offset_run.h"
#include "platform.h"
#include "preset_reader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

double median_seconds(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Result {
    double xmllint = 0;
    double click = 0;
    qint64 input_bytes = 0;
};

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
    auto in_show = [&] { QDir::setCurrent(show); };

    result.xmllint = median_seconds(
        runs, [] {},
        [&] {
            QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), wyg, corrected});
        });

    std::optional<PresetDocument> reference;
    std::optional<PresetDocument> correction;
    const double load = median_seconds(runs, in_show, [&] {
        reference = load_preset_file(QStringLiteral("wyg.xml")).document;
        correction = load_preset_file(QStringLiteral("corrected.xml")).document;
    });
    PresetPositions ref_positions;
    PresetPositions cor_positions;
    const double read = median_seconds(
        runs, [] {},
        [&] {
            QStringList report;
            ref_positions = read_positions(*reference, report);
            cor_positions = read_positions(*correction, report);
        });
    PositionTable pan_off;
    PositionTable tilt_off;
    const double offsets = median_seconds(
        runs, [] {},
        [&] {
            OffsetJudgement judged =
                judge_offsets(ref_positions.pan, cor_positions.pan, ref_positions.tilt, cor_positions.tilt);
            pan_off = std::move(judged.pan_off);
            tilt_off = std::move(judged.tilt_off);
        });
    const double macro = median_seconds(runs, in_show, [&] {
        QStringList report;
        write_offset_macro(tilt_off, pan_off, report);
    });
    const double run = median_seconds(runs, in_show, [] { run_offsets(); });
    // The whole click on the real window, from the click until the handler
    // has returned and one round of events has laid out the report.
    std::unique_ptr<MyApp> window;
    result.click = median_seconds(
        runs,
        [&] {
            window = std::make_unique<MyApp>();
            window->show();
            QCoreApplication::processEvents();
            in_show();
        },
        [&] {
            window->pushButton->click();
            QCoreApplication::processEvents();
        });
    // The same click where every offset is zero: the run reads and lists as
    // much but writes a macro without lines, so the difference is the cost
    // of the macro lines on this machine's disk.
    const QString same = root.filePath(QStringLiteral("same"));
    root.mkpath(QStringLiteral("same"));
    large_export::write(same + QStringLiteral("/wyg.xml"), fixtures, 0);
    large_export::write(same + QStringLiteral("/corrected.xml"), fixtures, 0);
    const double click_without_lines = median_seconds(
        runs,
        [&] {
            window = std::make_unique<MyApp>();
            window->show();
            QCoreApplication::processEvents();
            QDir::setCurrent(same);
        },
        [&] {
            window->pushButton->click();
            QCoreApplication::processEvents();
        });
    std::printf("%7d fixtures, %6.1f MB in: xmllint %.3f s | load %.3f s, read %.3f s, offsets %.3f s, macro %.3f s, "
                "run %.3f s | click %.3f s, without macro lines %.3f s (%.2f)\n",
                fixtures, double(result.input_bytes) / 1e6, result.xmllint, load, read, offsets, macro, run,
                result.click, click_without_lines, result.click / click_without_lines);
    std::fflush(stdout);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 10000, 100000};

    std::map<int, Result> results;
    for (const int fixtures : sizes)
        results[fixtures] = bench(fixtures);

    std::printf("peak resident memory: %.1f MB\n", double(platform::peak_resident_bytes()) / 1e6);
    if (results.count(10000))
        std::printf("click at 10,000 fixtures / xmllint on both files: %.2f (target 1.5)\n",
                    results[10000].click / results[10000].xmllint);
    if (results.count(10000) && results.count(100000))
        std::printf("click at 100,000 / click at 10,000: %.2f (target 11)\n",
                    results[100000].click / results[10000].click);
    if (results.count(100000))
        std::printf("peak memory with the 100,000-fixture run: %.1f MB, %.2f times its input (target 200 MB)\n",
                    double(platform::peak_resident_bytes()) / 1e6,
                    double(platform::peak_resident_bytes()) / double(results[100000].input_bytes));
    return 0;
}
