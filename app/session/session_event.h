// What the console session has to tell the user, and what it asks, as
// values: a send's or take back's events as the sender reports them, why a
// session is refused before anything connects, what became of a Take, and
// the way back found at start. The log's words and the questions' texts are
// made from these above the session.
#pragma once

#include "link/console_link.h"
#include "send/send_event.h"
#include "send/way_back_file.h"
#include "take/export_wait.h"
#include "take/preset_number.h"

#include <QString>

#include <variant>

namespace session_event {

// At start: the way back an earlier start left, unusable as a whole.
struct WayBackDamaged {
    QString path;
    WayBackRead read;
};
// At start: what an earlier start left open, taken up.
struct WayBackReopened {
    int offsets = 0;
    QString host;
};
// Refusals before anything connects. `typed` is what the user typed, trimmed.
struct NoConsoleHost {
    QString typed;
};
struct CredentialRefused {
    ConsoleLink::Credential credential = ConsoleLink::Credential::User;
};
struct OtherConsole {
    QString open_host;
    QString other;
};
struct NothingTakenBack {
    QString host;
};
struct NoPresetNumber {
    QString typed;
};
struct RangeBackwards {
    QString typed;
    PresetRange right_way;
};
struct SamePreset {
    PresetRange preset;
};
struct RangesOverlap {
    PresetRange reference;
    PresetRange corrected;
    PresetNumber shared;
};
struct RangesDiffer {
    PresetRange reference;
    PresetRange corrected;
};
struct PresetsFromThisComputerOnly {};
struct NoOnpcFolder {
    QString folder; // empty where none is known
};
// A Take: an Export line the console refused, in its words.
struct PresetNotExported {
    PresetRange preset;
    QString console_words;
};
// A Take's endings without both exports: stopped while waiting for the
// files, every line answered but not both exported, or the link's ending.
struct ExportsStopped {
    int exported = 0;
};
struct NothingRun {
    int exported = 0;
};
struct ExportsEnded {
    ConsoleLink::Ending ending;
    QString host;
    int exported = 0;
};
struct ExportsNotTaken {
    ExportWait::Result result;
};
struct PresetsTaken {
    PresetRange reference;
    PresetRange corrected;
    QString folder;
};

} // namespace session_event

using SessionEvent =
    std::variant<session_event::PresetsFromThisComputerOnly, SendEvent, session_event::WayBackDamaged,
                 session_event::WayBackReopened, session_event::NoConsoleHost, session_event::CredentialRefused,
                 session_event::OtherConsole, session_event::NothingTakenBack, session_event::NoPresetNumber,
                 session_event::RangeBackwards, session_event::SamePreset, session_event::RangesOverlap,
                 session_event::RangesDiffer, session_event::NoOnpcFolder, session_event::PresetNotExported,
                 session_event::ExportsStopped, session_event::NothingRun, session_event::ExportsEnded,
                 session_event::ExportsNotTaken, session_event::PresetsTaken>;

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
