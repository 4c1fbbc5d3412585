// The texts of the run that the user reads: the report's fixed lines, the
// judgement's lines, the refusals and failures, the button's texts, and what
// onPC's exports said in the console log. The run decides; these words only
// say what it decided.
#pragma once

#include "fixture_address.h"

#include <QString>
#include <QStringList>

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

// The report's headings.
QString original();
QString corrected();
QString presets_ok();
QString offset_pan_for();
QString offset_tilt_for();
QString check_before_running();

// An export that could not be loaded: the lines the report ends with.
QStringList load_failure(const QString& filename, const QString& reason);
QString fixtures_differ();
QString first_difference(bool pan, int value, const QString& in_reference, const QString& in_corrected);
QString no_fixture();
QString cannot_enter(const QString& folder);

// A listing line: "Fix Id= 101 PAN= 12.5", the value as exported.
QString listing_line(const FixtureAddress& fixture, bool pan, QStringView value);
QString attribute_name(bool pan);
// Why an export's value cannot be read.
QString no_id(const QString& place, bool pan);
QString no_value(const QString& place, bool pan, const FixtureAddress& fixture);
QString not_a_number(const QString& place, bool pan, const FixtureAddress& fixture, QStringView value,
                     bool beyond_range);
QString value_place(const QString& file, long long line);
// Why an export cannot give one value per fixture.
QString nested_too_deeply(const QString& file, long long steps);
QString several_presets(const QString& file, int presets);
QString shared_positions(const QString& file);
QString no_positions(const QString& file);
QString foreign_id(const QString& file, const QString& what, const QString& id);
QString head_word();

// "Fix ID: 101 = 2.5", with the mark for an offset of 0.
QString offset_line(const FixtureAddress& fixture, double offset);
// What the judgement found, numbers rounded to one place as they are shown.
QString flip(const QString& fixture, double pan_offset, double reference_tilt, double corrected_tilt);
QString whole_turns(const QString& fixture, double moved, double pan_offset);
QString half_turn(const QString& fixture, double pan_offset);
QString large_pan(const QString& fixture, double pan_offset);
QString large_tilt(const QString& fixture, double tilt_offset);
QString flip_advice();

// The macros.
QString macro_directory(const QString& folder);
QString cannot_enter_macro_folder(const QString& folder, const QString& reason);
QString cannot_save_macro(const QString& path, const QString& reason);
QString macro_saved();
QString no_macro_folder(const QString& searched_from);

// onPC's exports, for the console log.
QString exports_in_two_versions(const QString& wyg_folder, const QString& corrected_folder);
QString export_not_whole(const QString& name, const QString& folder, int seconds, const QString& why);
QString no_export(const QString& name, const QString& where, int seconds);
QString cannot_look_into(const QString& folder, const QString& why);
QString unreadable_export(const QString& why);
QString export_xml_error(long long line, const QString& error);

} // namespace run_texts
