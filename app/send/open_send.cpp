#include "send/open_send.h"

#include <algorithm>

std::map<OffsetKey, int> open_places(const OpenSend& open)
{
    std::map<OffsetKey, int> places;
    for (int i = 0; i < open.offsets.size(); ++i)
        places.emplace(offset_key(open.offsets.at(i).line), i);
    return places;
}

OpenSend open_after(const OpenSend& before, const SendConsole& console, SendMode mode,
                    const QVector<SessionOffset>& session, const QString& restore_folder)
{
    if (mode == SendMode::TakeBack) {
        // What was set back is closed; what was not, or may not have been,
        // stays to be taken back, to the same first value.
        OpenSend open = before;
        open.offsets.clear();
        for (const SessionOffset& offset : session)
            if (offset.fate != OffsetFate::Taken)
                open.offsets << OpenOffset{offset.line, offset.first};
        return open.empty() ? OpenSend() : open;
    }
    if (std::none_of(session.begin(), session.end(),
                     [](const SessionOffset& offset) { return possibly_set(offset.fate); }))
        return before;
    OpenSend open = before;
    open.console = console;
    std::map<OffsetKey, int> places = open_places(before);
    for (const SessionOffset& offset : session)
        if (possibly_set(offset.fate) && places.emplace(offset_key(offset.line), int(open.offsets.size())).second)
            open.offsets << OpenOffset{offset.line, offset.first};
    // Offsets sent unread replaced the console's: sent again, they replace
    // them again, and add nothing; no restore macro was written for them.
    if (mode == SendMode::Add) {
        open.added = true;
        open.restore_folder = restore_folder;
    }
    return open;
}
