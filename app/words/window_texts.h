// The window's own words: its title, the buttons, the console panel's
// labels, the tooltips that say what a field takes or a button does, the
// picture's axes and notes, the report's menu, and why the window cannot be
// made from its form.
#pragma once

#include "form/designer_form.h"
#include "run/fixture_address.h"

#include <QString>

namespace window_texts {

inline const QString title = QStringLiteral("MA2 Fixture Brantel by Telvanor");
inline const QString run_button = QStringLiteral("Run Brantel");

inline const QString console_panel = QStringLiteral("Console");
inline const QString host = QStringLiteral("Host");
inline const QString user = QStringLiteral("User");
inline const QString password = QStringLiteral("Password");
inline const QString reference_preset = QStringLiteral("Reference preset");
inline const QString corrected_preset = QStringLiteral("Corrected preset");
inline const QString send_offsets = QStringLiteral("Send offsets");
inline const QString take_back = QStringLiteral("Take back");
inline const QString stop = QStringLiteral("Stop");
inline const QString take_presets = QStringLiteral("Take presets");
// What a preset field shows while it is empty: a preset as it is typed.
inline const QString preset_example = QStringLiteral("2.14");

inline const QString host_tip = QStringLiteral("name, name:port or [IPv6]:port; port 30000 when none is given. "
                                               "127.0.0.1 is grandMA2 onPC on this computer.");
inline const QString preset_tip = QStringLiteral("pool.number, or the number alone for the position pool 2; a range "
                                                 "as 2.1 Thru 2.3, the same length in both fields");
inline const QString take_presets_tip = QStringLiteral("Has grandMA2 onPC on this computer export both presets, "
                                                       "then runs them as the button does");
// The button's tooltip once it restarts a Take rather than running the files
// beside the tool.
inline const QString take_again_tip = QStringLiteral("Takes the presets from grandMA2 onPC again, as Take presets "
                                                     "does with the Console panel's fields as they are now");

// The switch of the window's appearance, at the right of the status bar.
// "Appearance: Dark", the choice shown.
QString appearance_shown(const QString& choice);
inline const QString appearance_system = QStringLiteral("System");
inline const QString appearance_dark = QStringLiteral("Dark");
inline const QString appearance_light = QStringLiteral("Light");
inline const QString appearance_tip = QStringLiteral("Dark as the desk, light, or as the system is set; "
                                                     "kept for the next start");

// The report's context menu.
inline const QString copy = QStringLiteral("Copy");
inline const QString select_all = QStringLiteral("Select All");

// The picture: its axes, what it shows before a run, a dot's tooltip lines
// and the note on flagged fixtures it has no room to name.
inline const QString tilt_axis = QStringLiteral("tilt offset, degrees");
inline const QString pan_axis = QStringLiteral("pan offset, degrees");
QString picture_waiting();
// "Fixture 101: pan offset 0.25, tilt offset -0.5", numbers as the macro
// writes them.
QString dot_offsets(const FixtureAddress& fixture, double pan, double tilt);
QString dot_preset_offsets(int preset, int presets, double pan, double tilt);
QString dots_not_named(qsizetype more);
// `unnamed` flagged fixtures the picture has no room to name; `beside`
// where it names others.
QString flagged_not_named(int unnamed, bool beside);

// Why the window cannot be made from `form`, found in `folder`; empty where
// it can.
QString form_failure(const QString& folder, const DesignerForm& form);

} // namespace window_texts
