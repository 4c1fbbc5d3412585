#include "send/open_send.h"

#include <algorithm>

std::map<OffsetKey, int> open_places(const OpenSend& open)
{
    std::map<OffsetKey, int> places;
    for (int i = 0; i < open.offsets.size(); ++i)
        places.emplace(offset_key(open.offsets.at(i).line), i);
    return places;
}

namespace {

// What the tool knows of the value an open offset holds after `offset`'s
// Assign: the value set, where the console took it and showed it; nothing
// where the console may hold another (an Assign unanswered, or shown
// otherwise); as before where the console refused it or nothing went out.
void follow(OpenOffset& open, const SessionOffset& offset)
{
    switch (offset.fate) {
    case OffsetFate::Taken:
        open.set = offset.target;
        break;
    case OffsetFate::Unanswered:
    case OffsetFate::ShownOtherwise:
        open.set.reset();
        break;
    case OffsetFate::Unsent:
    case OffsetFate::NotRead:
    case OffsetFate::Refused:
        break;
    }
}

} // namespace

OpenSend open_after(const OpenSend& before, const SendConsole& console, SendMode mode,
                    const QVector<SessionOffset>& session, const QString& restore_folder)
{
    std::map<OffsetKey, int> places = open_places(before);
    if (mode == SendMode::TakeBack) {
        // What was set back is closed; what was not, or may not have been,
        // stays to be taken back, to the same first value.
        OpenSend open = before;
        open.offsets.clear();
        for (const SessionOffset& offset : session) {
            if (offset.fate == OffsetFate::Taken)
                continue;
            const auto place = places.find(offset_key(offset.line));
            OpenOffset kept = place == places.end() ? OpenOffset{offset.line, offset.first, std::nullopt}
                                                    : before.offsets.at(place->second);
            follow(kept, offset);
            open.offsets << kept;
        }
        return open.empty() ? OpenSend() : open;
    }
    if (std::none_of(session.begin(), session.end(),
                     [](const SessionOffset& offset) { return possibly_set(offset.fate); }))
        return before;
    OpenSend open = before;
    open.console = console;
    for (const SessionOffset& offset : session) {
        const auto [place, added] = places.emplace(offset_key(offset.line), int(open.offsets.size()));
        if (added && !possibly_set(offset.fate)) {
            places.erase(place);
            continue;
        }
        if (added)
            open.offsets << OpenOffset{offset.line, offset.first, std::nullopt};
        follow(open.offsets[place->second], offset);
    }
    // Offsets sent unread replaced the console's: sent again, they replace
    // them again, and add nothing; no restore macro was written for them.
    if (mode == SendMode::Add) {
        open.added = true;
        open.restore_folder = restore_folder;
    }
    return open;
}
