// What a Take has to tell the user, as values: why it is refused before
// anything connects, an Export line the console refused, how it ended
// without both exports, and the presets taken. The log's words are made
// from these above the Take.
#pragma once

#include "link/console_link.h"
#include "link/typed_console.h"
#include "take/export_wait.h"
#include "take/preset_number.h"

#include <QString>

#include <variant>

namespace take_event {

// Refusals before anything connects. `typed` is what the user typed, trimmed.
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
// An Export line the console refused, in its words.
struct PresetNotExported {
    PresetRange preset;
    QString console_words;
};
// The endings without both exports: stopped while waiting for the files,
// every line answered but not both exported, or the link's ending.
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

} // namespace take_event

using TakeEvent =
    std::variant<take_event::PresetsFromThisComputerOnly, typed_refusal::NoConsoleHost,
                 typed_refusal::CredentialRefused, take_event::NoPresetNumber, take_event::RangeBackwards,
                 take_event::SamePreset, take_event::RangesOverlap, take_event::RangesDiffer, take_event::NoOnpcFolder,
                 take_event::PresetNotExported, take_event::ExportsStopped, take_event::NothingRun,
                 take_event::ExportsEnded, take_event::ExportsNotTaken, take_event::PresetsTaken>;
