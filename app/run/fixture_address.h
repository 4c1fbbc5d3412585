// Where a PAN or TILT value belongs on the console. The console patches a
// fixture under a fixture id, a channel id or both; an export names the
// fixture id where there is one, else the channel id, and the heads of a
// multi-head fixture by a subfixture_id (numbered from 2; the main head has
// none). "Fixture 111.2" and "Channel 31" are different things on the console
// even where the numbers meet, so the kind is part of the address.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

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
    QString number() const { return QString::fromLatin1(digits_.data(), size_); }
    // The same in ASCII, for the bytes of a macro file.
    std::string_view digits() const { return text(); }
    // The fixture_id or channel_id as exported ("111").
    QString id() const { return QString::fromLatin1(digits_.data(), head_at_ < 0 ? size_ : head_at_ - 1); }
    // The subfixture_id as exported ("2"); none for the main head.
    std::optional<QString> head() const
    {
        if (head_at_ < 0)
            return std::nullopt;
        return QString::fromLatin1(digits_.data() + head_at_, size_ - head_at_);
    }
    // "Fixture" or "Channel", as a macro line addresses it.
    QString keyword() const { return QString::fromLatin1(keyword_ascii().data(), qsizetype(keyword_ascii().size())); }
    std::string_view keyword_ascii() const { return kind_ == Kind::Fixture ? "Fixture" : "Channel"; }
    // "Fixture 111.2" or "Channel 31": the fixture as the console names it.
    QString console_name() const;

    // Kind, id and head alike: fixture "1.2" is not head 2 of fixture 1.
    friend bool operator==(const FixtureAddress& a, const FixtureAddress& b)
    {
        return a.kind_ == b.kind_ && a.head_at_ == b.head_at_ && a.text() == b.text();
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
        return a.text() < b.text();
    }

private:
    FixtureAddress(Kind kind, QStringView id, std::optional<QStringView> head);

    std::string_view text() const { return {digits_.data(), size_}; }

    // The number the console types, in place: at most nine digits, a point
    // and nine more. Tables of a hundred thousand fixtures then hold no
    // string of their own for each address.
    std::array<char, 19> digits_{};
    unsigned char size_ = 0;
    signed char head_at_ = -1; // where the head starts in digits_; -1 for the main head
    Kind kind_ = Kind::Fixture;
};
