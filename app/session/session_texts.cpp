/*
 * Turns values the session and a Take hand over (counts, host texts, folders, enum values, small
 * result structs) into finished English sentences. The functions are free and keep no state: what
 * they return depends on their arguments alone, so they can be called in any order. Where a kind
 * or reason decides the wording, a switch picks the sentence, and the fields it reads must be
 * filled for that kind. Ranges and counts are put in as given, unchecked. Only exports_stopped
 * builds on another function here, presets_tally.
 */
#include "session_texts.h"

#include <QDir>
#include <QLocale>

namespace session_texts {

QString question_title(ConsoleSession::Question question)
{
    switch (question) {
    case ConsoleSession::Question::Send:
        return QStringLiteral("Send offsets");
    case ConsoleSession::Question::TakeBack:
        return QStringLiteral("Take back");
    case ConsoleSession::Question::Close:
        return QStringLiteral("Close");
    }
    return {};
}

QString send_question(int lines, const QString& host, int checked, const QString& added_on)
{
    // The counts become strings first because the arg overload that takes several values at once
    // accepts only strings. It fills all markers in one pass, so a host that itself holds "%2"
    // stays as typed; chained arg calls would search the inserted text again.
    QString text = QStringLiteral("Send %1 offsets to the console at %2? Every cue of these fixtures will move with "
                                  "them.")
                       .arg(QString::number(lines), host);
    // One fixture needs its own wording, so 1 and more than 1 are separate cases. With 0 neither
    // sentence is added: 3 lines and 0 checked give just the question and its warning.
    if (checked == 1)
        text += QStringLiteral(" 1 fixture was named under \"Check before running the macro:\".");
    else if (checked > 1)
        text += QStringLiteral(" %1 fixtures were named under \"Check before running the macro:\".").arg(checked);
    // An empty added_on means that no earlier send is open. The arg call fills only this new
    // sentence before it is appended, so the text already built is not searched for markers.
    if (!added_on.isEmpty())
        text += QStringLiteral(" The offsets already sent to %1 are not taken back: a second send adds them once more.")
                    .arg(added_on);
    return text;
}

QString take_back_question(int offsets, const QString& host)
{
    return QStringLiteral("Take back %1 offsets on the console at %2? They are set back to what the console had "
                          "before the send.")
        .arg(QString::number(offsets), host);
}

QString nothing_taken_back(const QString& host)
{
    return QStringLiteral("Nothing taken back: the offsets sent to %1 stay set.").arg(host);
}

QString other_console(const QString& open_host, const QString& other)
{
    return QStringLiteral("The offsets sent to %1 are not taken back: take them back before sending to %2.")
        .arg(open_host, other);
}

QString close_question(const QString& host, const QString& folder)
{
    // The folder goes in unchanged, so the caller passes it in the form the user should see; the
    // session's tests expect native separators in it already.
    return QStringLiteral("The offsets sent to %1 are not taken back. Close anyway? Brantel_restore.xml in %2 sets "
                          "them back from the console.")
        .arg(host, folder);
}

QString close_during_send(const QString& host, int set, int offsets, const QString& folder)
{
    // The arguments follow the markers: host, set, total, folder. With 2 set of 3 it reads "2 of 3
    // offsets set".
    return QStringLiteral("A send to %1 is under way: %2 of %3 offsets set. Stop it and close? Brantel_restore.xml "
                          "in %4 sets them back from the console.")
        .arg(host, QString::number(set), QString::number(offsets), folder);
}

QString way_back_reopened(int offsets, const QString& host)
{
    return QStringLiteral("%1 offsets sent to %2 before the tool was closed are not taken back: Take back sets them "
                          "back to what the console had.")
        .arg(QString::number(offsets), host);
}

// Works in two steps: the kind of damage picks a reason, then the reason is set into the sentence
// shared by all kinds. What read.detail holds depends on the kind: a full reason, a byte count, a
// parse message or the name of an entry.
QString way_back_damaged(const QString& path, const WayBackRead& read)
{
    QString why;
    switch (read.damage) {
    case WayBackRead::Damage::Unreadable:
        // Used without further words, so the detail must read well straight after "cannot be
        // read:".
        why = read.detail;
        break;
    case WayBackRead::Damage::TooLarge:
        why = QStringLiteral("it holds %1 bytes, more than any way back").arg(read.detail);
        break;
    case WayBackRead::Damage::NotJson:
        why = QStringLiteral("it is not whole (%1)").arg(read.detail);
        break;
    case WayBackRead::Damage::OtherVersion:
        why = QStringLiteral("it was written by another version of the tool");
        break;
    case WayBackRead::Damage::BadEntry:
        why = QStringLiteral("its entry %1 is missing or not what it must be").arg(read.detail);
        break;
    }
    // The path is converted for display only. Both values go in together, so a percent sign in the
    // path or in the reason is not taken for a marker.
    return QStringLiteral("The way back in %1 cannot be read: %2. It is left as it is, and nothing of it is taken "
                          "back; until it is removed, Brantel_restore.xml is a send's only way back.")
        .arg(QDir::toNativeSeparators(path), why);
}

QString progress(const ConsoleProgress& progress)
{
    // Counts as the log's readers count them, grouped in thousands whatever
    // the system's language: the log's other words are English too.
    const QLocale english(QLocale::English);
    const QString done = english.toString(progress.done);
    const QString of = english.toString(progress.of);
    using Phase = ConsoleProgress::Phase;
    switch (progress.phase) {
    case Phase::None:
        // Returns before the shared sentence at the end, which would otherwise show a count where
        // there is none.
        return QString();
    case Phase::Exporting:
        return QStringLiteral("Exporting presets: %1 of %2").arg(done, of);
    case Phase::Reading:
        // The total comes first in this wording, so the two arguments are swapped compared with
        // the other phases.
        return QStringLiteral("Reading %1 fixtures: %2").arg(of, done);
    case Phase::Setting:
        return QStringLiteral("Setting offsets: %1 of %2").arg(done, of);
    case Phase::SettingBack:
        return QStringLiteral("Taking back offsets: %1 of %2").arg(done, of);
    // Leaves the switch for the return at the end of the function, which also serves as its value
    // on every path not returned above.
    case Phase::ReadingBack:
        break;
    }
    return QStringLiteral("Reading back: %1 of %2").arg(done, of);
}

// Only OtherConsole reads open_host; for every other reason it may be empty.
QString send_waits(ConsoleSession::SendWait why, const QString& open_host)
{
    switch (why) {
    case ConsoleSession::SendWait::Ready:
        return {};
    case ConsoleSession::SendWait::NoRun:
        return QStringLiteral("No run yet: Send offsets sends the offsets of a completed run.");
    case ConsoleSession::SendWait::RunNotCompleted:
        return QStringLiteral("The last run did not complete: there is no macro to send.");
    case ConsoleSession::SendWait::TakeNotCompleted:
        return QStringLiteral("The last Take presets did not complete: there is no run of those presets to send.");
    case ConsoleSession::SendWait::NoOffsets:
        return QStringLiteral("No offset of the last run differs from 0: there is nothing to send.");
    case ConsoleSession::SendWait::Running:
        return QStringLiteral("A session with the console is running: wait for its end, or press Stop.");
    case ConsoleSession::SendWait::OtherConsole:
        return QStringLiteral("The offsets sent to %1 are not taken back, and Host names another console: take them "
                              "back first.")
            .arg(open_host);
    }
    return {};
}

QString no_console_host(const QString& typed)
{
    // The quotes keep odd input visible: an empty field reads as "" and stray spaces can be seen.
    return QStringLiteral("\"%1\" is no console host: type a name, name:port or [IPv6]:port.").arg(typed);
}

QString no_preset_number(const QString& typed)
{
    return QStringLiteral("\"%1\" is no preset number: type 2.14, or 14 for preset 2.14, or a range such as 2.1 Thru "
                          "2.3.")
        .arg(typed);
}

QString same_preset(const QString& preset)
{
    return QStringLiteral("The reference and the corrected preset are both %1: store the corrected positions into a "
                          "copy.")
        .arg(preset);
}

QString ranges_overlap(const QString& reference, const QString& corrected, const QString& shared)
{
    // The shared preset is found by the caller. For 2.1 Thru 2.3 against 2.3 Thru 2.5 it would be
    // 2.3.
    return QStringLiteral("The reference presets %1 and the corrected presets %2 share preset %3: store the corrected "
                          "positions into copies outside the reference presets.")
        .arg(reference, corrected, shared);
}

QString range_backwards(const QString& typed, const QString& right_way)
{
    // Nothing is reversed here: the caller passes the corrected range. Typed "2.3 Thru 2.1" goes
    // with right_way "2.1 Thru 2.3".
    return QStringLiteral("\"%1\" runs backwards: type %2.").arg(typed, right_way);
}

QString presets_from_this_computer_only()
{
    return QStringLiteral("Presets are taken from onPC on this computer only: set the host to 127.0.0.1, or export "
                          "them to the stick on the console.");
}

QString no_onpc_folder(const QString& folder)
{
    return QStringLiteral("No grandMA2 onPC folder at %1: install onPC on this computer, or export the presets to the "
                          "stick.")
        .arg(QDir::toNativeSeparators(folder));
}

QString ranges_differ(const QString& reference, int reference_length, const QString& corrected, int corrected_length)
{
    // Each range is followed by its own length, so texts and numbers alternate: 2.1 Thru 2.3 with
    // 3, then 2.11 Thru 2.12 with 2.
    return QStringLiteral("The reference presets %1 are %2, the corrected presets %3 are %4: take as many of each, in "
                          "the same order.")
        .arg(reference, QString::number(reference_length), corrected, QString::number(corrected_length));
}

QString preset_not_exported(const QString& preset, const QString& error)
{
    return QStringLiteral("Preset %1 not exported: %2").arg(preset, error);
}

QString nothing_run(int exported)
{
    // Has its own copy of the tally's words, so a change to presets_tally does not reach this
    // sentence.
    return QStringLiteral("Nothing run: %1 of 2 presets exported.").arg(exported);
}

QString exports_stopped(int exported)
{
    // Takes its count from presets_tally, so the two texts stay alike; with 1 exported it reads
    // "Stopped: 1 of 2 presets exported."
    return QStringLiteral("Stopped: ") + presets_tally(exported);
}

QString presets_tally(int exported)
{
    // The total of 2 is part of the text, so exported is meant to run from 0 to 2.
    return QStringLiteral("%1 of 2 presets exported.").arg(exported);
}

QString presets_taken(const QString& reference, const QString& corrected, const QString& folder)
{
    return QStringLiteral("Presets %1 and %2 taken from onPC into %3.").arg(reference, corrected, folder);
}

// Each kind reads its own fields of the result: other_folder only for TwoVersions, not_whole only
// for NotWhole, reason only for CannotLookInto. The folder is used by all of them.
QString exports_not_taken(const ExportWait::Result& result)
{
    using Kind = ExportWait::Result::Kind;
    switch (result.kind) {
    case Kind::CannotLookInto:
        return QStringLiteral("Cannot look into %1: %2.").arg(result.folder, result.reason);
    // The order matters: folder is where wyg.xml was found and other_folder where corrected.xml
    // was.
    case Kind::TwoVersions:
        return QStringLiteral("onPC wrote wyg.xml into %1 but corrected.xml into %2: keep one version of onPC "
                              "running and take the presets again.")
            .arg(result.folder, result.other_folder);
    // The braces are needed: without them the later case labels would jump past the initialisation
    // of these locals, which C++ does not allow.
    case Kind::NotWhole: {
        const NotWhole& why = result.not_whole;
        const QString reason = why.line == 0 ? QStringLiteral("it could not be read: %1").arg(why.reason)
                                             : QStringLiteral("line %1: %2").arg(QString::number(why.line), why.reason);
        return QStringLiteral("The %1 from onPC in %2 was not a whole XML document within %3 s (%4): take the "
                              "presets again.")
            .arg(result.file, result.folder, QString::number(result.seconds), reason);
    }
    case Kind::NoExport:
    // Arrived is no failure, yet it would get the "No ... appeared" sentence below, so callers
    // must check the kind before they ask for this text.
    case Kind::Arrived:
        break;
    }
    return QStringLiteral("No %1 from onPC appeared in %2 within %3 s: select the internal drive in onPC and take "
                          "the presets again.")
        .arg(result.file, result.folder, QString::number(result.seconds));
}

} // namespace session_texts
