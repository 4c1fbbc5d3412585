// The texts of a session with the console that the user reads in the log:
// how it ended, counted in what its lines did, and the send's own lines
// about the offsets it read, set and checked. The link and the sender say
// what happened as kinds, counts and the console's own words; these words
// only say it.
#pragma once

#include "link/console_link.h"
#include "send/offset_listing.h"
#include "send/send_event.h"

#include <QString>

namespace send_texts {

// The log's line for what a send or a take back reported.
QString line(const SendEvent& event);

// How a session that did not answer every line ended, with `tally`, what
// its lines did by then ("3 of 9 offsets set.").
QString ending(const ConsoleLink::Ending& ending, const QString& host, const QString& tally);
// What a send or a take back set, of the offsets it had to set.
QString offsets_tally(const SendTally& tally);
// Why the user name or the password cannot be sent.
QString credential_refused(ConsoleLink::Credential credential);
// Why the console's listing gave no offsets: its own words, or what it lacked.
QString why_not_read(const ListedOffsets& listed);
// The question asked in the middle of a send whose console lists no offsets.
QString replace_unread_question(const ListedOffsets& unreadable);

} // namespace send_texts
