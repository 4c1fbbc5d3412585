// What the sends to one console left set there and not yet taken back, as a
// value: the console, and for each offset the value the console had before
// the first send that reached it. What stays open after a session is a pure
// function of what was open, how the session went for each offset, and the
// session's mode; the sender keeps it, the way-back file holds it across a
// restart.
#pragma once

#include "link/console_host.h"
#include "send/send_plan.h"

#include <QString>
#include <QVector>

#include <map>
#include <utility>

// What became of one offset in a session.
enum class OffsetFate : unsigned char {
    Unsent,         // no Assign went out for it, or the session ended first
    NotRead,        // its fixture's offsets could not be read first
    Taken,          // the console took the Assign, and showed the value after
    Refused,        // the console answered the Assign with an error
    ShownOtherwise, // taken, but the console then showed another value
    // The Assign went out and its answer never came (the connection
    // dropped, or the console fell silent): the console may have set it.
    Unanswered,
};

// An offset the console may hold now: taken, or sent without an answer.
constexpr bool possibly_set(OffsetFate fate)
{
    return fate == OffsetFate::Taken || fate == OffsetFate::Unanswered;
}

// The console a send went to, as the user typed it, and who logged in; never
// a password.
struct SendConsole {
    ConsoleHost host;
    QString host_text;
    QString user;
};

struct OpenSend {
    SendConsole console;
    // Where the last Add wrote Brantel_restore.xml, in native form.
    QString restore_folder;
    // In the order they were first set.
    QVector<OpenOffset> offsets;
    // Some were added to what the console had: the same run sent again
    // would add them once more.
    bool added = false;

    bool empty() const { return offsets.isEmpty(); }
};

// One offset of a session: its line, what the console had before the first
// open send that reached it, what became of it, and the value its Assign set.
struct SessionOffset {
    MacroLine line;
    double first = 0;
    OffsetFate fate = OffsetFate::Unsent;
    double target = 0;
};

// What is open after a session in `mode` to `console` whose offsets ended as
// `session` says; `restore_folder` is where an Add wrote its restore macro.
// A take back closes what it set and keeps the rest; a send keeps what was
// open and opens what it may have set; a send that may have set nothing
// leaves it as it was. Each open offset knows the value the tool set where
// the console took and showed it, and no longer where the console may hold
// another.
OpenSend open_after(const OpenSend& before, const SendConsole& console, SendMode mode,
                    const QVector<SessionOffset>& session, const QString& restore_folder);

// An offset's fixture and attribute (pan), which one open offset each holds.
using OffsetKey = std::pair<FixtureAddress, bool>;
inline OffsetKey offset_key(const MacroLine& line)
{
    return {line.fixture, line.pan};
}
// Where each open offset stands in `open.offsets`.
std::map<OffsetKey, int> open_places(const OpenSend& open);
