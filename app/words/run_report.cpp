/*
 * Keeps a report as a row of parts, each holding either stored text or a function that makes its
 * entries on demand. Entries and lines are counted separately, because a stored entry may span
 * several lines while a made one is a single line. The append methods return line numbers, whereas
 * at() takes an entry number; the two agree once split_lines() has given each line its own entry.
 */
#include "words/run_report.h"

#include <algorithm>

RunReport& RunReport::operator<<(const QString& entry)
{
    // Text joins the last part unless that one is made. Whether `make` is set is what tells the
    // two sorts apart, so append_made needs a callable function.
    if (parts_.empty() || parts_.back().make)
        parts_.push_back({size_, {}, 0, {}});
    parts_.back().fixed << entry;
    ++size_;
    lines_ += entry.count(QLatin1Char('\n')) + 1;
    return *this;
}

RunReport& RunReport::operator<<(const QStringList& entries)
{
    for (const QString& entry : entries)
        *this << entry;
    return *this;
}

qsizetype RunReport::append(const QStringList& entries)
{
    const qsizetype first_line = lines_;
    *this << entries;
    return first_line;
}

qsizetype RunReport::append_made(qsizetype count, Make make)
{
    const qsizetype first_line = lines_;
    // Without this, an empty part would share its first number with the part that follows.
    if (count == 0)
        return first_line;
    parts_.push_back({size_, {}, count, std::move(make)});
    size_ += count;
    lines_ += count;
    return first_line;
}

// `entry` must lie from 0 to size() - 1. With parts starting at 0, 3 and 10, entry 5 falls in the
// part at 3, as its index 2.
QString RunReport::at(qsizetype entry) const
{
    // The last part that starts at or before the entry.
    const auto part = std::prev(std::upper_bound(parts_.begin(), parts_.end(), entry,
                                                 [](qsizetype at, const Part& p) { return at < p.first; }));
    const qsizetype index = entry - part->first;
    return part->make ? part->make(index) : part->fixed.at(index);
}

QStringList RunReport::entries() const
{
    QStringList all;
    all.reserve(size_);
    for (const Part& part : parts_) {
        if (part.make)
            for (qsizetype i = 0; i < part.made; ++i)
                all << part.make(i);
        else
            all << part.fixed;
    }
    return all;
}

RunReport RunReport::split_lines() const
{
    // An entry counts as at least one line, so equal totals mean that none spans several.
    if (lines_ == size_)
        return *this;
    RunReport lines;
    for (const Part& part : parts_) {
        if (part.make)
            lines.append_made(part.made, part.make);
        else
            for (const QString& entry : part.fixed)
                lines << entry.split(QLatin1Char('\n'));
    }
    return lines;
}
