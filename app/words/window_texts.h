// The window's own words: its title, the buttons, the console panel's
// labels and the tooltips that say what a field takes or a button does.
#pragma once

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

inline const QString host_tip = QStringLiteral("name, name:port or [IPv6]:port; port 30000 when none is given. "
                                               "127.0.0.1 is grandMA2 onPC on this computer.");
inline const QString preset_tip = QStringLiteral("pool.number, or the number alone for the position pool 2; a range "
                                                 "as 2.1 Thru 2.3, the same length in both fields");
inline const QString take_presets_tip = QStringLiteral("Has grandMA2 onPC on this computer export both presets, "
                                                       "then runs them as the button does");

} // namespace window_texts
