// What the console session has to tell the user, and what it asks, as
// values: a send's or take back's events as the sender reports them, why a
// send or take back is refused before anything connects, and the way back
// found at start; beside them, what the Take reports, so that the console
// log holds both. The log's words and the questions' texts are made from
// these above the session.
#pragma once

#include "link/typed_console.h"
#include "send/send_event.h"
#include "send/way_back_file.h"
#include "take/take_event.h"

#include <QString>

#include <variant>

namespace session_event {

// At start: the way back an earlier start left, unusable as a whole.
struct WayBackDamaged {
    QString path;
    WayBackRead read;
};
// At start: what an earlier start left open, taken up: `offsets` may be set
// on the console, of which `unheard` belong to a send cut off (a kill, a
// power cut) whose Assigns the console may not have heard.
struct WayBackReopened {
    int offsets = 0;
    int unheard = 0;
    QString host;
};
// Refusals before anything connects.
using NoConsoleHost = typed_refusal::NoConsoleHost;
using CredentialRefused = typed_refusal::CredentialRefused;
struct OtherConsole {
    QString open_host;
    QString other;
};
struct NothingTakenBack {
    QString host;
};

} // namespace session_event

using SessionEvent = std::variant<SendEvent, TakeEvent, session_event::WayBackDamaged, session_event::WayBackReopened,
                                  session_event::NoConsoleHost, session_event::CredentialRefused,
                                  session_event::OtherConsole, session_event::NothingTakenBack>;

namespace session_question {

// Before a send: the lines to send, to which console; the fixtures the run
// named under its checks; and where offsets sent before are not taken back
// (empty where none are), since a second send adds them once more.
struct Send {
    int lines = 0;
    QString host;
    int checked = 0;
    QString added_on;
};
struct TakeBack {
    int offsets = 0;
    QString host;
};
// In the middle of a send: the console lists no offsets (`unreadable`),
// send the offsets as they are?
struct Replace {
    ListedOffsets unreadable;
};
// Before the window closes: a send or take back under way, which Yes stops
// first; or offsets sent and not taken back.
struct CloseDuringSend {
    QString host;
    int set = 0;
    int offsets = 0;
    QString restore_folder;
};
struct CloseOpen {
    QString host;
    QString restore_folder;
};

} // namespace session_question

using SessionQuestion = std::variant<session_question::Send, session_question::TakeBack, session_question::Replace,
                                     session_question::CloseDuringSend, session_question::CloseOpen>;
