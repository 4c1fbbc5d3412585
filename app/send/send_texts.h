// The texts of a session with the console that the user reads in the log:
// how it ended, counted in what its lines did, and the send's own lines
// about the offsets it read, set and checked. The link and the sender say
// what happened as kinds and counts; these words only say it.
#pragma once

#include "console_link.h"
#include "offset_listing.h"
#include "offset_macro.h"

#include <QString>

namespace send_texts {

// How a session that did not answer every line ended, with `tally`, what
// its lines did by then ("3 of 9 offsets set.").
QString ending(const ConsoleLink::Ending& ending, const QString& host, const QString& tally);
QString sent(const QString& host, const QString& tally);
QString taken_back(const QString& host, const QString& tally);
// Why the user name or the password cannot be sent.
QString credential_refused(ConsoleLink::Credential credential);

// What a send or a take back set, of the offsets it had to set.
enum class SetTo : unsigned char { Sums, Zero, WhatTheConsoleHad };
QString offsets_tally(int set, int of, SetTo set_to);

QString attribute(bool pan);
QString offset_not_set(const QString& fixture, bool pan, const QString& value, const QString& error);
QString offset_not_taken_back(const QString& fixture, bool pan, const QString& error);
// Why the console's listing gave no offsets: its own words, or what it lacked.
QString why_not_read(const ListedOffsets& listed);
QString offsets_not_read(const QString& fixture, const QString& why);
QString already_have_offsets(int with_offsets, int read);
QString restore_written(const QString& folder);
QString restore_not_written(const MacroFailure& failure);
QString no_macro_folder();
QString nothing_sent_without_restore(const QString& host);
QString way_back_not_written(const QString& path, const QString& reason);
QString console_shows(const QString& fixture, bool pan, const QString& shown, const QString& sent);
QString replace_unread_question(const QString& why);
QString nothing_sent_unread();

} // namespace send_texts
