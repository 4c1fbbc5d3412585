// The texts of the console session that the user reads: its questions, why
// it refuses to start, what became of a Take, and why Send offsets waits.
// The session decides; these words only say what it decided.
#pragma once

#include "console_session.h"
#include "way_back_file.h"

#include <QString>

namespace session_texts {

// The title of the box that asks `question`.
QString question_title(ConsoleSession::Question question);

// A send adds to what the console has: a run sent twice would move its
// fixtures twice as far, so the question says when one is not taken back.
QString send_question(int lines, const QString& host, int checked, const QString& added_on);
QString take_back_question(int offsets, const QString& host);
QString nothing_taken_back(const QString& host);
QString other_console(const QString& open_host, const QString& other);
QString close_question(const QString& host, const QString& folder);
QString close_during_send(const QString& host, int set, int offsets, const QString& folder);
// What an earlier start of the tool left open, taken up; and a way-back
// file that cannot be used.
QString way_back_reopened(int offsets, const QString& host);
QString way_back_damaged(const QString& path, const WayBackRead& read);

// Why onPC's exports were not taken, for the console log.
QString exports_not_taken(const ExportWait::Result& result);

// The progress bar's text: "Reading 4,500 fixtures: 1,200", "Setting
// offsets: 3,100 of 8,999", "Reading back: 800 of 4,500"; empty for no count.
QString progress(const ConsoleProgress& progress);

// Why Send offsets cannot go now, for its tooltip; empty when it can.
QString send_waits(ConsoleSession::SendWait why, const QString& open_host);

QString no_console_host(const QString& typed);
QString no_preset_number(const QString& typed);
QString same_preset(const QString& preset);
QString ranges_overlap(const QString& reference, const QString& corrected, const QString& shared);
QString range_backwards(const QString& typed, const QString& right_way);
QString ranges_differ(const QString& reference, int reference_length, const QString& corrected, int corrected_length);
QString presets_from_this_computer_only();
QString no_onpc_folder(const QString& folder);
QString preset_not_exported(const QString& preset, const QString& error);
QString nothing_run(int exported);
QString exports_stopped(int exported);
// "1 of 2 presets exported.": what a Take's Export lines did.
QString presets_tally(int exported);
QString presets_taken(const QString& reference, const QString& corrected, const QString& folder);

} // namespace session_texts
