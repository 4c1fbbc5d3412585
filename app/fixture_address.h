// Where a PAN or TILT value belongs on the console. The console patches a
// fixture under a fixture id, a channel id or both; an export names the
// fixture id where there is one, else the channel id, and the heads of a
// multi-head fixture by a subfixture_id (numbered from 2; the main head has
// none). "Fixture 111.2" and "Channel 31" are different things on the console
// even where the numbers meet, so the kind is part of the address.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

struct FixtureAddress {
    enum class Kind : unsigned char { Fixture, Channel };

    Kind kind = Kind::Fixture;
    QString id;                  // as exported: text, never read as a number
    std::optional<QString> head; // the subfixture_id; none for the main head

    // "111" or "111.2": the address as the console types it after the keyword.
    QString number() const;
    // "Fixture" or "Channel", as a macro line addresses it.
    QString keyword() const;
    // "fixture" or "channel", for messages.
    QString kind_word() const;
    // "fixture 111.2" or "channel 31", for messages.
    QString described() const;
    // "Fix Id= 111.2" or "Chan Id= 31": a listing line's start.
    QString listed() const;
    // "Fix ID: 111.2" or "Chan ID: 31": an offset line's start.
    QString offset_label() const;

    friend bool operator==(const FixtureAddress& a, const FixtureAddress& b)
    {
        return a.kind == b.kind && a.id == b.id && a.head == b.head;
    }
    friend bool operator!=(const FixtureAddress& a, const FixtureAddress& b) { return !(a == b); }
};

uint qHash(const FixtureAddress& address, uint seed = 0) noexcept;
