// What a send or a take back has to tell the user, as values: an offset the
// console refused or shows otherwise, a fixture whose offsets could not be
// read, the restore macro and the way-back file, and how the session ended,
// with its tally. The log's words are made from these above the send; the
// console's own words travel as data, never as part of a sentence.
#pragma once

#include "link/console_link.h"
#include "run/fixture_address.h"
#include "run/offset_macro.h"
#include "send/offset_listing.h"
#include "send/way_back_file.h"

#include <QString>

#include <variant>

// What a send or a take back set, of the offsets it had to set, and to what:
// the sums, 0, or for a take back what the console listed before the send,
// with its two decimals.
struct SendTally {
    enum class SetTo : unsigned char { Sums, Zero, WhatTheConsoleShowed };
    int set = 0;
    int of = 0;
    SetTo set_to = SetTo::Sums;
    // Besides those set: Assigns that went out and whose answer never came,
    // which the console may have carried out.
    int unanswered = 0;
};

namespace send_event {

// Fewer offsets than planned: the console refused an Assign, in its words.
struct OffsetRefused {
    FixtureAddress fixture;
    bool pan = false;
    bool taking_back = false;
    QString value; // the sum the Assign set, as the command line wrote it
    QString console_words;
};
// A fixture whose offsets the console's listing did not give.
struct OffsetsNotRead {
    FixtureAddress fixture;
    ListedOffsets listed;
};
// Of the fixtures read, those that carry offsets already: the send adds.
struct AlreadyHaveOffsets {
    int with_offsets = 0;
    int read = 0;
};
// Of the fixtures read, those with an offset the tool had not set there
// itself (or that the console no longer shows as set): read as the console
// lists it, to two decimals, so that its sum holds to 0.005 degrees.
struct ReadAsShown {
    int as_shown = 0;
    int read = 0;
};
// The run left no macro folder, so no restore macro can be written.
struct NoMacroFolder {};
struct RestoreNotWritten {
    MacroFailure failure;
};
struct RestoreWritten {
    QString folder; // native form
};
// The way-back file at `path` could not be written.
struct WayBackNotWritten {
    QString path;
    WayBackFailure failure;
};
// Read back after the Assigns, the console shows another value than sent.
struct ShownOtherwise {
    FixtureAddress fixture;
    bool pan = false;
    QString shown; // as the console shows it ("-2.50")
    QString sent;
};
// Every read answered, nothing sent: no restore macro or no way back.
struct NothingSentWithoutRestore {
    QString host;
};
// The user said No to sending over offsets that could not be read.
struct NothingSentUnread {};
// The session's end: `ending` as the link saw it, on `host` as typed.
struct Ended {
    ConsoleLink::Ending ending;
    QString host;
    SendTally tally;
    bool taking_back = false;
};

} // namespace send_event

using SendEvent =
    std::variant<send_event::NoMacroFolder, send_event::NothingSentUnread, send_event::OffsetRefused,
                 send_event::OffsetsNotRead, send_event::AlreadyHaveOffsets, send_event::RestoreNotWritten,
                 send_event::RestoreWritten, send_event::WayBackNotWritten, send_event::ShownOtherwise,
                 send_event::NothingSentWithoutRestore, send_event::Ended, send_event::ReadAsShown>;
