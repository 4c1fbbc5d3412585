// Where a PAN or TILT value belongs on the console. The console patches a
// fixture under a fixture id, a channel id or both; an export names the
// fixture id where there is one, else the channel id, and the heads of a
// multi-head fixture by a subfixture_id (numbered from 2; the main head has
// none). "Fixture 111.2" and "Channel 31" are different things on the console
// even where the numbers meet, so the kind is part of the address.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class FixtureAddress {
public:
    enum class Kind : unsigned char { Fixture, Channel };

    // The address of `id` and `head` (the subfixture_id, none for the main
    // head) as exported: text, never read as numbers. None unless both are
    // console numbers: an address is made only here, so every command line
    // and macro line made of one is one command.
    static std::optional<FixtureAddress> parse(Kind kind, QStringView id,
                                               std::optional<QStringView> head = std::nullopt);
    // The console writes fixture, channel and head ids as plain decimal
    // digits, and nine of them reach beyond any number it accepts. Anything
    // else in an id ("2; Delete Sequence 1", "1 Thru 100") would be read by
    // the console as more command, in the macro and over the console link
    // alike.
    static bool console_number(QStringView id);

    Kind kind() const { return kind_; }
    // "111" or "111.2": the address as the console types it after the keyword.
    const QString& number() const { return number_; }
    // The fixture_id or channel_id as exported ("111").
    QStringView id() const { return head_at_ < 0 ? QStringView(number_) : QStringView(number_).left(head_at_ - 1); }
    // The subfixture_id as exported ("2"); none for the main head.
    std::optional<QStringView> head() const
    {
        return head_at_ < 0 ? std::nullopt : std::optional<QStringView>(QStringView(number_).mid(head_at_));
    }
    // "Fixture" or "Channel", as a macro line addresses it.
    QString keyword() const;
    // "Fixture 111.2" or "Channel 31": the fixture as the console names it.
    QString console_name() const;

    // Kind, id and head alike: fixture "1.2" is not head 2 of fixture 1.
    friend bool operator==(const FixtureAddress& a, const FixtureAddress& b)
    {
        return a.kind_ == b.kind_ && a.head_at_ == b.head_at_ && a.number_ == b.number_;
    }
    friend bool operator!=(const FixtureAddress& a, const FixtureAddress& b) { return !(a == b); }
    // An order in which equal addresses stand together, for finding one
    // among many; not the console's order.
    friend bool operator<(const FixtureAddress& a, const FixtureAddress& b)
    {
        if (a.kind_ != b.kind_)
            return a.kind_ < b.kind_;
        if (a.head_at_ != b.head_at_)
            return a.head_at_ < b.head_at_;
        return a.number_ < b.number_;
    }

private:
    FixtureAddress(Kind kind, QStringView id, std::optional<QStringView> head);

    // Kept as the number the console types, which every text needs: a table
    // of a hundred thousand fixtures holds one string per fixture, shared
    // with the tables, offsets and points made from it.
    QString number_;
    int head_at_ = -1; // where the head starts in number_; -1 for the main head
    Kind kind_ = Kind::Fixture;
};
