#include "send_texts.h"

#include <QDir>

#include "run_texts.h"

namespace send_texts {

QString ending(const ConsoleLink::Ending& ending, const QString& host, const QString& tally)
{
    using Kind = ConsoleLink::Ending::Kind;
    // The switch has no default, so a compiler that checks enum switches can point out a new kind
    // without words. The tally goes only into endings that can come after some lines were
    // answered; a refused login or a failed connection gives the reason alone.
    switch (ending.kind) {
    // Done always reads as a send. A take back that ran to its end has to be worded through
    // taken_back instead.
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
        // The console's words close the sentence with no full stop added, so the text used when
        // they are empty brings its own.
        return QStringLiteral("The console at %1 refused the login of %2: %3")
            .arg(host, ending.user,
                 ending.words.isEmpty() ? QStringLiteral("it answered with its prompt alone.") : ending.words);
    case Kind::Unreachable:
        return QStringLiteral("No console answers at %1: %2.").arg(host, ending.words);
    case Kind::NoConnection:
        return QStringLiteral("No console answers at %1: no connection within %2 s.")
            .arg(host, QString::number(ending.seconds));
    case Kind::Dropped:
        return QStringLiteral("The connection to %1 ended: %2").arg(host, tally);
    case Kind::Silent:
        return QStringLiteral("The console at %1 did not answer within %2 s: %3")
            .arg(host, QString::number(ending.seconds), tally);
    }
    // Reached only when kind holds a value outside the cases above; the result is then an empty
    // string.
    return {};
}

QString sent(const QString& host, const QString& tally)
{
    return QStringLiteral("Sent to %1: %2").arg(host, tally);
}

QString taken_back(const QString& host, const QString& tally)
{
    return QStringLiteral("Taken back on %1: %2").arg(host, tally);
}

QString credential_refused(ConsoleLink::Credential credential)
{
    // The password is never shown, not even in this message.
    return QStringLiteral("The %1 holds a \" or a control character, which the console's Login command cannot "
                          "carry; nothing was sent.")
        .arg(credential == ConsoleLink::Credential::User ? QStringLiteral("user name") : QStringLiteral("password"));
}

QString offsets_tally(int set, int of, SetTo set_to)
{
    // The shared start ends in a blank, so each ending is joined on directly: 3 of 9 with Zero
    // gives "3 of 9 offsets set to 0.", and with Sums "3 of 9 offsets set."
    const QString counted = QStringLiteral("%1 of %2 offsets ").arg(QString::number(set), QString::number(of));
    switch (set_to) {
    case SetTo::Sums:
        break;
    case SetTo::Zero:
        return counted + QStringLiteral("set to 0.");
    case SetTo::WhatTheConsoleHad:
        return counted + QStringLiteral("set back to what the console had.");
    }
    return counted + QStringLiteral("set.");
}

QString attribute(bool pan)
{
    return pan ? QStringLiteral("pan") : QStringLiteral("tilt");
}

QString offset_not_set(const QString& fixture, bool pan, const QString& value, const QString& error)
{
    return QStringLiteral("%1: %2 offset %3 not set: %4").arg(fixture, attribute(pan), value, error);
}

QString offset_not_taken_back(const QString& fixture, bool pan, const QString& error)
{
    return QStringLiteral("%1: %2 offset not taken back: %3").arg(fixture, attribute(pan), error);
}

QString why_not_read(const ListedOffsets& listed)
{
    // The result is a fragment without a full stop of its own, since replace_unread_question adds
    // one after it.
    switch (listed.outcome) {
    case ListedOffsets::Outcome::NothingListed:
        return QStringLiteral("the console listed nothing");
    case ListedOffsets::Outcome::NoColumns:
        // Both columns missing is tested first, then pan alone. What is left is named as
        // TiltOffset, so this counts on NoColumns coming with at least one of the two flags false.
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

QString offsets_not_read(const QString& fixture, const QString& why)
{
    return QStringLiteral("%1: offsets not read: %2").arg(fixture, why);
}

QString already_have_offsets(int with_offsets, int read)
{
    return QStringLiteral("%1 of %2 fixtures already have offsets on the console: the offsets sent add to them.")
        .arg(QString::number(with_offsets), QString::number(read));
}

QString restore_written(const QString& folder)
{
    return QStringLiteral("Before this send: Brantel_restore.xml sets these fixtures' offsets back, in %1.")
        .arg(folder);
}

QString restore_not_written(const MacroFailure& failure)
{
    return run_texts::macro_failure(failure);
}

QString no_macro_folder()
{
    return QStringLiteral("No macro folder is known for this run.");
}

QString way_back_not_written(const QString& path, const QString& reason)
{
    // The path is turned to the system's own separators here, while restore_written shows its
    // folder just as the caller passes it.
    return QStringLiteral("Cannot keep the way back in %1: %2.").arg(QDir::toNativeSeparators(path), reason);
}

QString nothing_sent_without_restore(const QString& host)
{
    return QStringLiteral("Nothing sent to %1: the offsets are sent only once the macro that sets them back is "
                          "written.")
        .arg(host);
}

QString console_shows(const QString& fixture, bool pan, const QString& shown, const QString& sent)
{
    // Both values come as text, so the digits stay as they were written: "-2.50" as listed beside
    // "-3.5" as sent.
    return QStringLiteral("%1: the console shows %2 offset %3, not %4.").arg(fixture, attribute(pan), shown, sent);
}

QString replace_unread_question(const QString& why)
{
    return QStringLiteral("The console's offsets could not be read: %1. Send the offsets as they are, replacing the "
                          "offsets set on the console?")
        .arg(why);
}

QString nothing_sent_unread()
{
    return QStringLiteral("Nothing sent: the console's offsets could not be read.");
}

} // namespace send_texts
