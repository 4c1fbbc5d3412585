// The texts of the run that the user reads: the report's fixed lines, the
// judgement's lines, the refusals and failures, the button's texts, and what
// onPC's exports said in the console log. The run decides; these words only
// say what it decided.
#pragma once

#include "run/offset_run.h"
#include "words/run_report.h"

#include <QString>
#include <QStringList>

// Where the report shows a fixture, as the report view counts lines: its PAN
// and TILT offset lines and the line of its first finding the report shows
// (its flip when the run refused flips, else its first check); -1 where it
// has none.
struct FixtureLines {
    int pan = -1;
    int tilt = -1;
    int finding = -1;
};

// A run as the user reads it: its record, the report rendered from it, where
// the report shows each of the record's fixtures, and the button.
struct RunOutcome {
    RunRecord record;
    // One entry per line or block of lines; an entry holding line breaks
    // stands for several lines, so "\n\n\n" is four empty lines. Its listing
    // and offset lines are made from the record when they are shown.
    RunReport report;
    // For each of record.judged.fixtures, in its order: its lines, and the
    // text of its first finding as the report shows it (empty for none).
    QVector<FixtureLines> lines;
    QStringList first_findings;
    QString button_text;
    bool button_enabled = false;
};

namespace run_texts {

inline const QString short_separator(52, QLatin1Char('='));
inline const QString long_separator(59, QLatin1Char('='));

inline const QString processing = QStringLiteral("Processing");
inline const QString not_completed = QStringLiteral("Processing not completed. Restart the process");
inline const QString completed = QStringLiteral("Processing Completed. You can close the app");

// Closes the mismatch ending and a completed run.
inline const QStringList credits = {
    long_separator,
    QStringLiteral("Developed by Telvanor"),
    QStringLiteral("telvanor@example.com"),
    QStringLiteral("Feel free to write if You like/dislike this app ar You have some ideas how to improve it."),
    QStringLiteral("You can also make donation, using my email on PayPal"),
    long_separator,
};

// The whole report of a run, rendered from its record.
RunOutcome rendered(RunRecord record);
QString button_text(RunEnd end);

// "Fix Id= 101 PAN= 12.5", the value as exported: a listing line.
QString listing_line(const FixtureAddress& fixture, bool pan, QStringView value);
// Why an export could not be loaded: its file, the place and the reason.
QString load_reason(const LoadFailure& failure);
// Why an export cannot give one value per fixture.
QString read_stop(const ReadStop& stop);
// A line of what the judgement found, numbers rounded to one place as they
// are shown.
QString finding(const FixtureRecord& fixture, const Finding& found, int presets);
// Why a macro was not written.
QString macro_failure(const MacroFailure& failure);

} // namespace run_texts
