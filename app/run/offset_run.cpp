#include "offset_run.h"

#include "offset_macro.h"
#include "preset_reader.h"
#include "run_texts.h"

#include <QDir>

#include <algorithm>

namespace {

RunOutcome not_completed(RunEnd end, QStringList report, QVector<OffsetPoint> points = {}, int pan_lines_at = -1,
                         int tilt_lines_at = -1)
{
    RunOutcome outcome;
    outcome.end = end;
    outcome.report = std::move(report);
    outcome.button_text = run_texts::not_completed;
    outcome.button_enabled = true;
    outcome.points = std::move(points);
    outcome.pan_lines_at = pan_lines_at;
    outcome.tilt_lines_at = tilt_lines_at;
    return outcome;
}

// The lines the report's entries stand for: an entry holding line breaks
// stands for several.
int lines_in(const QStringList& report)
{
    int lines = 0;
    for (const QString& entry : report)
        lines += int(entry.count(QLatin1Char('\n'))) + 1;
    return lines;
}

// An export that was loaded stopped the reading: refused whole, or at a
// value that cannot be used.
RunOutcome stopped_at(const QString& filename, const PresetPositions& positions, QStringList& report)
{
    report << *positions.bad_entry;
    RunOutcome outcome = not_completed(positions.refused ? RunEnd::Refused : RunEnd::BadValue, report);
    outcome.failed_file = filename;
    return outcome;
}

// An export could not be loaded.
RunOutcome load_failure(const QString& filename, const QString& reason)
{
    RunOutcome outcome = not_completed(RunEnd::LoadFailed, run_texts::load_failure(filename, reason));
    outcome.failed_file = filename;
    return outcome;
}

// Names the first fixture that differs between the exports, PAN before TILT,
// so that the user need not compare hundreds of listed lines by eye.
QString first_difference(const PresetPositions& wyg, const PresetPositions& cor)
{
    const bool pan = !wyg.pan.same_fixtures(cor.pan);
    const PositionTable& reference = pan ? wyg.pan : wyg.tilt;
    const PositionTable& corrected = pan ? cor.pan : cor.tilt;
    const int place = reference.first_difference(corrected);
    auto fixture_at = [place](const PositionTable& table) {
        return place < table.size() ? table.address_at(place).described() : run_texts::no_fixture();
    };
    return run_texts::first_difference(pan, place + 1, fixture_at(reference), fixture_at(corrected));
}

} // namespace

RunOutcome run_offsets()
{
    // One export's document at a time: the reference is read, and its
    // document dropped, before the corrected export is loaded. With a
    // hundred thousand fixtures a document is tens of megabytes. The report
    // is the same as if both had been loaded first: a corrected export that
    // cannot be loaded is reported alone, whatever the reference held.
    QStringList report;
    report << run_texts::short_separator << QString() << run_texts::original();
    PresetPositions wyg;
    {
        const PresetLoad reference = load_preset_file(QStringLiteral("wyg.xml"));
        if (!reference.document)
            return load_failure(QStringLiteral("wyg.xml"), reference.failure);
        wyg = read_positions(*reference.document, report);
    }
    PresetPositions cor;
    {
        const PresetLoad corrected = load_preset_file(QStringLiteral("corrected.xml"));
        if (!corrected.document)
            return load_failure(QStringLiteral("corrected.xml"), corrected.failure);
        if (wyg.bad_entry)
            return stopped_at(QStringLiteral("wyg.xml"), wyg, report);
        report << run_texts::short_separator << QString() << run_texts::corrected();
        cor = read_positions(*corrected.document, report);
    }
    if (cor.bad_entry)
        return stopped_at(QStringLiteral("corrected.xml"), cor, report);

    report << run_texts::short_separator << QString();
    if (!wyg.pan.same_fixtures(cor.pan) || !wyg.tilt.same_fixtures(cor.tilt)) {
        report << run_texts::fixtures_differ() << first_difference(wyg, cor) << QString() << run_texts::credits;
        return not_completed(RunEnd::FixturesDiffer, report);
    }

    const OffsetJudgement judged = judge_offsets(wyg.pan, cor.pan, wyg.tilt, cor.tilt);
    // Room for the offset lines and all that may follow them (headings, the
    // macro folder's lines and the credits take fewer than 16), made at once:
    // grown by appending, a large show's report would hold room for as many
    // lines again.
    report.reserve(report.size() + judged.pan_lines.size() + judged.tilt_lines.size() + judged.flips.size()
                   + judged.checks.size() + 16);
    report << run_texts::presets_ok() << run_texts::offset_pan_for();
    const int pan_lines_at = lines_in(report);
    report << judged.pan_lines << QString() << run_texts::offset_tilt_for();
    const int tilt_lines_at = pan_lines_at + int(judged.pan_lines.size()) + 2;
    report << judged.tilt_lines;

    if (!judged.flips.isEmpty()) {
        report << QString() << judged.flips << run_texts::flip_advice() << QString() << run_texts::credits;
        return not_completed(RunEnd::Flipped, report, judged.points, pan_lines_at, tilt_lines_at);
    }
    if (!judged.checks.isEmpty())
        report << QString() << run_texts::check_before_running() << judged.checks;

    QString macro_folder;
    if (!write_offset_macro(judged.tilt_off, judged.pan_off, report, macro_folder))
        return not_completed(RunEnd::MacroNotWritten, report, judged.points, pan_lines_at, tilt_lines_at);

    report << QString() << run_texts::credits;
    RunOutcome completed;
    completed.report = report;
    completed.button_text = run_texts::completed;
    completed.end = RunEnd::Completed;
    completed.points = judged.points;
    completed.pan_lines_at = pan_lines_at;
    completed.tilt_lines_at = tilt_lines_at;
    completed.tilt_off = judged.tilt_off;
    completed.pan_off = judged.pan_off;
    completed.macro_folder = macro_folder;
    for_each_macro_line(judged.tilt_off, judged.pan_off,
                        [&](long long, const MacroLine&) { ++completed.macro_line_count; });
    completed.checked_fixtures = int(std::count_if(judged.points.begin(), judged.points.end(),
                                                   [](const OffsetPoint& point) { return point.flagged; }));
    return completed;
}

RunOutcome run_offsets_in(const QString& folder)
{
    const QString before = QDir::currentPath();
    if (!QDir::setCurrent(folder))
        return not_completed(RunEnd::FolderNotEntered, {run_texts::cannot_enter(QDir::toNativeSeparators(folder))});
    RunOutcome outcome = run_offsets();
    QDir::setCurrent(before);
    return outcome;
}
