/*
 * Words for what a session reports, what it asks the user, how far it has come and why a send must
 * wait. Events enter through line; take and send events nested in them are visited a second time,
 * and sends get their words from send_texts. Questions are told apart by type as well, once for
 * the box's title and once for its text, while progress and send_waits choose by an enum. Nothing
 * is decided or remembered here: the texts are built from the counts, hosts, presets and folders
 * handed in, and from the restore macro's file name.
 */
#include "words/session_texts.h"

#include "run/offset_macro.h"
#include "words/send_texts.h"

#include <QDir>

namespace {

namespace event = session_event;
namespace take = take_event;
namespace question = session_question;

// Ends in a full stop, because send_texts::ending puts a tally last in its sentences and adds
// none.
QString presets_tally(int exported)
{
    return QStringLiteral("%1 of 2 presets exported.").arg(exported);
}

// What read.detail holds depends on the damage: a reason, a number of bytes or the entry at fault.
// OtherVersion does not use it. The phrases put into why carry no full stop, since the sentence
// around them sets one.
QString said(const event::WayBackDamaged& damaged)
{
    const WayBackRead& read = damaged.read;
    QString why;
    switch (read.damage) {
    case WayBackRead::Damage::Unreadable:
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
    return QStringLiteral("The way back in %1 cannot be read: %2. It is left as it is, and nothing of it is taken "
                          "back; until it is removed, %3 is a send's only way back.")
        .arg(QDir::toNativeSeparators(damaged.path), why, restore_macro_file());
}

// offsets includes the unheard ones, so offsets minus unheard is the least that can be set: 9
// offsets with 3 unheard read "Between 6 and 9 offsets". With none unheard the number is exact and
// the range is dropped.
QString said(const event::WayBackReopened& reopened)
{
    const QString back = QStringLiteral("Take back sets them back to what the console showed before the send.");
    if (reopened.unheard == 0)
        return QStringLiteral("%1 offsets sent to %2 before the tool was closed are not taken back: %3")
            .arg(QString::number(reopened.offsets), reopened.host, back);
    // A send cut off: the console heard some of its last Assigns or none.
    return QStringLiteral("Between %1 and %2 offsets sent to %3 before the tool was closed may be set, and are not "
                          "taken back: the tool was closed during a send. %4")
        .arg(QString::number(reopened.offsets - reopened.unheard), QString::number(reopened.offsets), reopened.host,
             back);
}

QString said(const event::NoConsoleHost& none)
{
    // The quotes keep an empty entry visible, as "", where the sentence would otherwise start with
    // a gap.
    return QStringLiteral("\"%1\" is no console host: type a name, name:port or [IPv6]:port.").arg(none.typed);
}

QString said(const event::CredentialRefused& refused)
{
    return send_texts::credential_refused(refused.credential);
}

// open_host is the console that still has offsets from an earlier send, other the one now asked
// for. Swapped, the text would have the user take back on the wrong console.
QString said(const event::OtherConsole& other)
{
    return QStringLiteral("The offsets sent to %1 are not taken back: take them back before sending to %2.")
        .arg(other.open_host, other.other);
}

QString said(const event::NothingTakenBack& nothing)
{
    return QStringLiteral("Nothing taken back: the offsets sent to %1 stay set.").arg(nothing.host);
}

QString said(const take::NoPresetNumber& none)
{
    return QStringLiteral("\"%1\" is no preset number: type 2.14, or 14 for preset 2.14, or a range such as 2.1 Thru "
                          "2.3.")
        .arg(none.typed);
}

// The event brings the range already turned round, so nothing is parsed here: for "2.3 Thru 2.1",
// right_way is the range from 2.1 to 2.3.
QString said(const take::RangeBackwards& backwards)
{
    return QStringLiteral("\"%1\" runs backwards: type %2.").arg(backwards.typed, backwards.right_way.text());
}

QString said(const take::SamePreset& same)
{
    return QStringLiteral("The reference and the corrected preset are both %1: store the corrected positions into a "
                          "copy.")
        .arg(same.preset.text());
}

// One common preset is enough for this: 2.1 Thru 2.3 and 2.3 Thru 2.5 share 2.3, and a preset
// cannot hold the reference and the corrected positions at once.
QString said(const take::RangesOverlap& overlap)
{
    return QStringLiteral("The reference presets %1 and the corrected presets %2 share preset %3: store the corrected "
                          "positions into copies outside the reference presets.")
        .arg(overlap.reference.text(), overlap.corrected.text(), overlap.shared.text());
}

// Presets are matched by their place in the two ranges, so the lengths must agree: with 3
// reference presets and 2 corrected ones, the third reference would have no partner.
QString said(const take::RangesDiffer& differ)
{
    return QStringLiteral("The reference presets %1 are %2, the corrected presets %3 are %4: take as many of each, in "
                          "the same order.")
        .arg(differ.reference.text(), QString::number(differ.reference.length()), differ.corrected.text(),
             QString::number(differ.corrected.length()));
}

QString said(const take::PresetsFromThisComputerOnly&)
{
    return QStringLiteral("Presets are taken from onPC on this computer only: set the host to 127.0.0.1, or export "
                          "them to the stick on the console.");
}

QString said(const take::NoOnpcFolder& none)
{
    // Qt writes paths with forward slashes; toNativeSeparators shows them with backslashes on
    // Windows, as users know them from there.
    return QStringLiteral("No grandMA2 onPC folder at %1: install onPC on this computer, or export the presets to the "
                          "stick.")
        .arg(QDir::toNativeSeparators(none.folder));
}

QString said(const take::PresetNotExported& refused)
{
    return QStringLiteral("Preset %1 not exported: %2").arg(refused.preset.text(), refused.console_words);
}

QString said(const take::ExportsStopped& stopped)
{
    return QStringLiteral("Stopped: ") + presets_tally(stopped.exported);
}

QString said(const take::NothingRun& nothing)
{
    return QStringLiteral("Nothing run: ") + presets_tally(nothing.exported);
}

// Exports end in the same ways as sends, so they share the sentences and only the tally differs: a
// dropped connection reads "ended: 1 of 2 presets exported."
QString said(const take::ExportsEnded& ended)
{
    return send_texts::ending(ended.ending, ended.host, presets_tally(ended.exported));
}

// The kinds that can say more than that a file is missing return from inside the switch. NoExport
// leaves it for the sentence at the end, which names the file, the folder and the seconds waited.
QString said(const take::ExportsNotTaken& not_taken)
{
    const ExportWait::Result& result = not_taken.result;
    using Kind = ExportWait::Result::Kind;
    switch (result.kind) {
    case Kind::CannotLookInto:
        return QStringLiteral("Cannot look into %1: %2.").arg(result.folder, result.reason);
    case Kind::TwoVersions:
        // folder is where wyg.xml was written and other_folder where corrected.xml was, so their
        // order in arg matters.
        return QStringLiteral("onPC wrote wyg.xml into %1 but corrected.xml into %2: keep one version of onPC "
                              "running and take the presets again.")
            .arg(result.folder, result.other_folder);
    case Kind::NotWhole: {
        const NotWhole& why = result.not_whole;
        const QString reason = why.line == 0 ? QStringLiteral("it could not be read: %1").arg(why.reason)
                                             : QStringLiteral("line %1: %2").arg(QString::number(why.line), why.reason);
        return QStringLiteral("The %1 from onPC in %2 was not a whole XML document within %3 s (%4): take the "
                              "presets again.")
            .arg(result.file, result.folder, QString::number(result.seconds), reason);
    }
    case Kind::NoExport:
    case Kind::Arrived:
        break;
    }
    return QStringLiteral("No %1 from onPC appeared in %2 within %3 s: select the internal drive in onPC and take "
                          "the presets again.")
        .arg(result.file, result.folder, QString::number(result.seconds));
}

QString said(const take::PresetsTaken& taken)
{
    return QStringLiteral("Presets %1 and %2 taken from onPC into %3.")
        .arg(taken.reference.text(), taken.corrected.text(), taken.folder);
}

// Each take event needs its exact overload above this one. Without it, the event would convert
// back to a TakeEvent, and this function would call itself without end.
QString said(const TakeEvent& taking)
{
    return std::visit([](const auto& happened) { return said(happened); }, taking);
}

// Send events keep the words send_texts gives them, so a send's log lines are written in one
// place.
QString said(const SendEvent& sent)
{
    return send_texts::line(sent);
}

// A send adds to what the console has: a run sent twice would move its
// fixtures twice as far, so the question says when one is not taken back.
QString asked(const question::Send& send)
{
    QString text = QStringLiteral("Send %1 offsets to the console at %2? Every cue of these fixtures will move with "
                                  "them.")
                       .arg(QString::number(send.lines), send.host);
    // No sentence is added for 0 fixtures, and 1 takes the singular. Each arg works on its own
    // literal before += joins it to text, so a percent sign in the host already set there is not
    // filled again.
    if (send.checked == 1)
        text += QStringLiteral(" 1 fixture was named under \"Check before running the macro:\".");
    else if (send.checked > 1)
        text += QStringLiteral(" %1 fixtures were named under \"Check before running the macro:\".").arg(send.checked);
    // added_on names the console whose earlier offsets still stand; empty means there are none,
    // and the warning stays out.
    if (!send.added_on.isEmpty())
        text += QStringLiteral(" The offsets already sent to %1 are not taken back: a second send adds them once more.")
                    .arg(send.added_on);
    return text;
}

QString asked(const question::TakeBack& take_back)
{
    return QStringLiteral("Take back %1 offsets on the console at %2? They are set back to what the console showed "
                          "before the send.")
        .arg(QString::number(take_back.offsets), take_back.host);
}

QString asked(const question::Replace& replace)
{
    return send_texts::replace_unread_question(replace.unreadable);
}

// Offsets already set stay on the console when the tool closes. The text therefore names the macro
// and its folder, which work from the console without the tool.
QString asked(const question::CloseDuringSend& close)
{
    return QStringLiteral("A send to %1 is under way: %2 of %3 offsets set. Stop it and close? %4 in %5 "
                          "sets them back from the console.")
        .arg(close.host, QString::number(close.set), QString::number(close.offsets), restore_macro_file(),
             close.restore_folder);
}

// Asked when no send is running, so there are no counts to give, only the way back.
QString asked(const question::CloseOpen& close)
{
    return QStringLiteral("The offsets sent to %1 are not taken back. Close anyway? %2 in %3 sets them "
                          "back from the console.")
        .arg(close.host, restore_macro_file(), close.restore_folder);
}

} // namespace

namespace session_texts {

// The said overloads must stand above this line: they are in an unnamed namespace, which the
// lookup by argument type does not search. A TakeEvent or SendEvent lands in an overload that
// visits once more.
QString line(const SessionEvent& event)
{
    return std::visit([](const auto& happened) { return said(happened); }, event);
}

// Gives one entry per event in the order they came, and an empty list for no events.
QStringList lines(const QVector<SessionEvent>& events)
{
    QStringList log;
    log.reserve(events.size());
    for (const SessionEvent& event : events)
        log << line(event);
    return log;
}

// Send and Replace both reach the last title. A new type of question would get it too without any
// build error, since holds_alternative, unlike visit, does not need every type handled.
QString question_title(const SessionQuestion& asked)
{
    if (std::holds_alternative<question::TakeBack>(asked))
        return QStringLiteral("Take back");
    if (std::holds_alternative<question::CloseDuringSend>(asked) || std::holds_alternative<question::CloseOpen>(asked))
        return QStringLiteral("Close");
    // The question in the middle of a send is asked in its box.
    return QStringLiteral("Send offsets");
}

// The parameter must not be called asked, as it is in question_title: that name would hide the
// asked overloads called in the lambda.
QString question_text(const SessionQuestion& question)
{
    return std::visit([](const auto& one) { return asked(one); }, question);
}

QString progress(const ConsoleProgress& progress)
{
    // Counts in plain digits, as the log, the questions, the report and the
    // console itself write them: a separator would read as a decimal point
    // to half the users ("1,349" is 1.349 in a German show).
    const QString done = QString::number(progress.done);
    const QString of = QString::number(progress.of);
    using Phase = ConsoleProgress::Phase;
    switch (progress.phase) {
    case Phase::None:
        return QString();
    case Phase::Exporting:
        return QStringLiteral("Exporting presets: %1 of %2").arg(done, of);
    case Phase::Reading:
        // The total comes first here, unlike in the other phases: done 5 and of 12 read "Reading
        // 12 fixtures: 5".
        return QStringLiteral("Reading %1 fixtures: %2").arg(of, done);
    case Phase::Setting:
        return QStringLiteral("Setting offsets: %1 of %2").arg(done, of);
    case Phase::SettingBack:
        return QStringLiteral("Taking back offsets: %1 of %2").arg(done, of);
    case Phase::ReadingBack:
        break;
    }
    // ReadingBack leaves the switch to end here; None has already returned an empty text.
    return QStringLiteral("Reading back: %1 of %2").arg(done, of);
}

// An empty text means that nothing holds the send back; otherwise the text is the reason. Only
// OtherConsole uses open_host, so its value does not matter for the rest.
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

} // namespace session_texts
