/*
 * Turns what happened in a console session into sentences for the log and for one question. An
 * event enters through line, where its type picks one of the said overloads; an ended session goes
 * on to ending, which chooses the sentence by kind and sets in a tally that offsets_tally has
 * already put into words. The functions keep no state of their own, so they can be called in any
 * order. Tallies bring their own full stop, and the sentences that close with one add none.
 */
#include "words/send_texts.h"

#include "run/offset_macro.h"
#include "words/run_texts.h"

#include <QDir>

namespace {

// Both texts go into one arg call, which fills the places in a single pass: a host typed as "%2"
// stays as typed, while two chained calls would replace it with the tally.
QString sent(const QString& host, const QString& tally)
{
    return QStringLiteral("Sent to %1: %2").arg(host, tally);
}

// A console that does not answer at all: what keeps one from answering.
QString where_to_look()
{
    // The callers join this with + after their own arg call, and end their sentence with a space
    // for it.
    return QStringLiteral(
        "Check that grandMA2 onPC or the console runs, that its Telnet is set to Login Enabled "
        "(Setup, Console, Global Settings), and that Host names it with its port (30000 by default).");
}

QString login_refused(const ConsoleLink::Ending& ending, const QString& host)
{
    // The field is empty at every start, since the password is never kept:
    // the usual refusal after a restart.
    if (ending.password_empty)
        return QStringLiteral("The console at %1 refused the login of %2 with the Password field empty (%3): type "
                              "the password of %2 in Password and try again.")
            .arg(host, ending.user,
                 ending.words.isEmpty() ? QStringLiteral("it answered with its prompt alone") : ending.words);
    // The console's words close this sentence, so the fallback for an empty answer carries its own
    // full stop. In the text above it stands in parentheses and has none.
    return QStringLiteral("The console at %1 refused the login of %2: %3")
        .arg(host, ending.user,
             ending.words.isEmpty() ? QStringLiteral("it answered with its prompt alone.") : ending.words);
}

QString attribute(bool pan)
{
    return pan ? QStringLiteral("pan") : QStringLiteral("tilt");
}

// A take back names no value: it reads "pan offset not taken back", while a send of 1.5 reads "pan
// offset 1.5 not set".
QString said(const send_event::OffsetRefused& refused)
{
    const QString fixture = refused.fixture.console_name();
    if (refused.taking_back)
        return QStringLiteral("%1: %2 offset not taken back: %3")
            .arg(fixture, attribute(refused.pan), refused.console_words);
    return QStringLiteral("%1: %2 offset %3 not set: %4")
        .arg(fixture, attribute(refused.pan), refused.value, refused.console_words);
}

QString said(const send_event::OffsetsNotRead& not_read)
{
    return QStringLiteral("%1: offsets not read: %2")
        .arg(not_read.fixture.console_name(), send_texts::why_not_read(not_read.listed));
}

QString said(const send_event::AlreadyHaveOffsets& already)
{
    // The counts become strings first, because the arg that fills several places takes strings.
    // Given as numbers, arg(3, 12) would take the 12 for a field width and leave %2 unfilled.
    return QStringLiteral("%1 of %2 fixtures already have offsets on the console: the offsets sent add to them.")
        .arg(QString::number(already.with_offsets), QString::number(already.read));
}

// Two decimals put a shown value at most half of 0.01, so 0.005, from the one the console holds:
// 1.23 may stand for 1.225 to 1.235. The sums made from it carry the same bound.
QString said(const send_event::ReadAsShown& shown)
{
    return QStringLiteral("%1 of %2 fixtures' offsets were read as the console shows them, with two decimals: their "
                          "sums hold to 0.005°.")
        .arg(QString::number(shown.as_shown), QString::number(shown.read));
}

QString said(const send_event::RestoreWritten& written)
{
    return QStringLiteral("Before this send: %1 sets these fixtures' offsets back, in %2.")
        .arg(restore_macro_file(), written.folder);
}

QString said(const send_event::RestoreNotWritten& not_written)
{
    return run_texts::macro_failure(not_written.failure);
}

QString said(const send_event::NoMacroFolder&)
{
    return QStringLiteral("No macro folder is known for this run.");
}

// FolderNotMade is told by its folder, any other kind by the reason it brings. The sentence adds
// the full stop, so the folder phrase has none.
QString said(const send_event::WayBackNotWritten& not_written)
{
    const WayBackFailure& failure = not_written.failure;
    const QString why = failure.kind == WayBackFailure::Kind::FolderNotMade
                            ? QStringLiteral("the folder %1 could not be made").arg(failure.folder)
                            : failure.reason;
    return QStringLiteral("Cannot keep the way back in %1: %2.").arg(QDir::toNativeSeparators(not_written.path), why);
}

QString said(const send_event::NothingSentWithoutRestore& nothing)
{
    return QStringLiteral("Nothing sent to %1: the offsets are sent only once the macro that sets them back is "
                          "written.")
        .arg(nothing.host);
}

QString said(const send_event::ShownOtherwise& shown)
{
    return QStringLiteral("%1: the console shows %2 offset %3, not %4.")
        .arg(shown.fixture.console_name(), attribute(shown.pan), shown.shown, shown.sent);
}

QString said(const send_event::NothingSentUnread&)
{
    return QStringLiteral("Nothing sent: the console's offsets could not be read.");
}

// Only a take back that ended whole gets an opening of its own. One cut short goes through ending
// like a send, and the tally's words then tell what the offsets were being set to.
QString said(const send_event::Ended& ended)
{
    const QString tally = send_texts::offsets_tally(ended.tally);
    if (ended.ending.whole() && ended.taking_back)
        return QStringLiteral("Taken back on %1: %2").arg(ended.host, tally);
    return send_texts::ending(ended.ending, ended.host, tally);
}

} // namespace

namespace send_texts {

// The overload is picked at compile time, so a new kind of event needs its said above before this
// builds.
QString line(const SendEvent& event)
{
    return std::visit([](const auto& happened) { return said(happened); }, event);
}

// The tally must be a finished sentence, of offsets or, from session_texts, of presets. TelnetOff,
// LoginRefused, Unreachable and NoConnection leave it out and say what to set, type or check
// instead, or what the console answered.
QString ending(const ConsoleLink::Ending& ending, const QString& host, const QString& tally)
{
    using Kind = ConsoleLink::Ending::Kind;
    switch (ending.kind) {
    case Kind::Done:
        return sent(host, tally);
    case Kind::Stopped:
        return QStringLiteral("Stopped: ") + tally;
    case Kind::TelnetOff:
        return QStringLiteral("The console at %1 takes no remote commands: set Telnet to Login Enabled in Setup, "
                              "Console, Global Settings.")
            .arg(host);
    case Kind::Flood:
        return QStringLiteral("The console at %1 sent more than 1 MB without a prompt: %2").arg(host, tally);
    case Kind::LoginRefused:
        return login_refused(ending, host);
    case Kind::Unreachable:
        return QStringLiteral("No console answers at %1: %2. ").arg(host, ending.words) + where_to_look();
    case Kind::NoConnection:
        return QStringLiteral("No console answers at %1: no connection within %2 s. ")
                   .arg(host, QString::number(ending.seconds))
               + where_to_look();
    case Kind::Dropped:
        return QStringLiteral("The connection to %1 ended: %2").arg(host, tally);
    case Kind::Silent:
        return QStringLiteral("The console at %1 did not answer within %2 s: %3")
            .arg(host, QString::number(ending.seconds), tally);
    }
    return {};
}

QString credential_refused(ConsoleLink::Credential credential)
{
    // The password is never shown, not even in this message.
    return QStringLiteral("The %1 holds a \" or a control character, which the console's Login command cannot "
                          "carry; nothing was sent.")
        .arg(credential == ConsoleLink::Credential::User ? QStringLiteral("user name") : QStringLiteral("password"));
}

// With 7 set of 9, one unanswered and SetTo::Sums, this gives "7 of 9 offsets set; 1 more may be
// set: the console did not answer its Assign."
QString offsets_tally(const SendTally& tally)
{
    QString counted = QStringLiteral("%1 of %2 offsets ").arg(QString::number(tally.set), QString::number(tally.of));
    switch (tally.set_to) {
    case SendTally::SetTo::Sums:
        counted += QStringLiteral("set");
        break;
    case SendTally::SetTo::Zero:
        counted += QStringLiteral("set to 0");
        break;
    case SendTally::SetTo::WhatTheConsoleShowed:
        counted += QStringLiteral("set back to what the console showed before the send, to two decimals");
        break;
    }
    // Unanswered Assigns are counted beside the set ones, not among them, since nobody knows
    // whether the console carried them out.
    if (tally.unanswered > 0)
        counted += QStringLiteral("; %1 more may be set: the console did not answer its Assign")
                       .arg(QString::number(tally.unanswered));
    return counted + QLatin1Char('.');
}

QString why_not_read(const ListedOffsets& listed)
{
    switch (listed.outcome) {
    case ListedOffsets::Outcome::NothingListed:
        return QStringLiteral("the console listed nothing");
    case ListedOffsets::Outcome::NoColumns:
        // Both columns are tested first, so that a listing lacking both names both; with only
        // pan_column false the text names PanOffset alone.
        return QStringLiteral("its listing has no %1 column")
            .arg(!listed.pan_column && !listed.tilt_column ? QStringLiteral("PanOffset and TiltOffset")
                 : !listed.pan_column                      ? QStringLiteral("PanOffset")
                                                           : QStringLiteral("TiltOffset"));
    case ListedOffsets::Outcome::Read:
    case ListedOffsets::Outcome::NotRead:
        break;
    }
    return listed.console_words;
}

QString replace_unread_question(const ListedOffsets& unreadable)
{
    return QStringLiteral("The console's offsets could not be read: %1. Send the offsets as they are, replacing the "
                          "offsets set on the console?")
        .arg(why_not_read(unreadable));
}

} // namespace send_texts
