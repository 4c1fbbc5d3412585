// The fixed texts of the run report and the button.
#pragma once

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

} // namespace run_texts
