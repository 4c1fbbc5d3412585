// The texts of the console session that the user reads: its log, its
// questions, the progress bar's words and why Send offsets waits. The
// session decides and reports; these words only say what it reported.
#pragma once

#include "send/console_progress.h"
#include "session/console_session.h"
#include "session/session_event.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace session_texts {

// The log's line for what the session reported.
QString line(const SessionEvent& event);
QStringList lines(const QVector<SessionEvent>& events);

// The title of the box that asks `question`, and its text.
QString question_title(const SessionQuestion& question);
QString question_text(const SessionQuestion& question);

// The progress bar's text: "Reading 4500 fixtures: 1200", "Setting
// offsets: 3100 of 8999", "Reading back: 800 of 4500"; empty for no count.
QString progress(const ConsoleProgress& progress);

// Why Send offsets cannot go now, for its tooltip; empty when it can.
QString send_waits(ConsoleSession::SendWait why, const QString& open_host);

} // namespace session_texts
