// A console preset export, parsed into what finding position values needs,
// and the search along its Preset > Values > ... > PresetValue chains.
#pragma once

#include "run/fixture_address.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// A parsed export, reduced to where the Preset, Values, value containers and
// PresetValue elements stand in the tree, and what each PAN or TILT
// PresetValue says. Elements are numbered in document order, each before its
// children, so the descendants of an element are the numbers after its own
// and before its `subtree_end`. Other elements and other attributes are not
// kept, which keeps a large export small in memory.
class PresetDocument {
public:
    // ChannelTypes and Attributes hold the values of a Global and a Universal
    // preset, the way Channels holds a Selective preset's.
    enum class Kind : unsigned char { Preset, Values, Channels, ChannelTypes, Attributes, PresetValue };

    // How the console stored a value: per fixture (Selective, the default),
    // per fixture type (Global) or for every fixture with the attribute
    // (Universal).
    enum class Storage : unsigned char { Selective, Global, Universal };

    struct Element {
        int number = 0;
        int subtree_end = 0; // one past the number of its last descendant
    };

    // Where an attribute's text lies among the document's texts; `at` is
    // `absent` where the attribute is. 32 bits suffice: a file of 4 GiB or
    // more is not read, and its texts are shorter than the file.
    struct Text {
        static constexpr std::uint32_t absent = 0xffffffff;
        std::uint32_t at = absent;
        std::uint32_t size = 0;
    };

    // A PresetValue whose last element (its last descendant, or itself when
    // it has none) names the attribute "PAN" or "TILT": by its
    // "attribute_name" (a Channel, Selective), or as a ChannelType by its
    // "attribute" (Global) or as an Attribute by its "name" (Universal).
    struct PositionValue {
        std::uint32_t line = 0;
        bool pan = false; // else TILT
        Storage storage = Storage::Selective;
        // Selective only: the last element's "fixture_id" (kind Fixture),
        // else its "channel_id" (kind Channel), with its "subfixture_id" as
        // the head; `id` is absent when it has neither.
        FixtureAddress::Kind kind = FixtureAddress::Kind::Fixture;
        Text id;
        Text head;
        Text value; // the PresetValue's own "Value"
    };

    explicit PresetDocument(QString filename) : filename_(std::move(filename)) {}

    const QString& filename() const { return filename_; }
    int root_end() const { return root_end_; }
    // The elements of `kind` numbered within [begin, end), in document order.
    // For PresetValue only those naming PAN or TILT are kept.
    std::pair<const Element*, const Element*> elements_of_kind(Kind kind, int begin, int end) const;
    // The "name" the Preset `element` (from elements_of_kind) carries, as
    // exported; none where it has none.
    std::optional<QStringView> preset_name(const Element* element) const;
    // What the PresetValue `element` (from elements_of_kind) says.
    const PositionValue& position_value(const Element* element) const;
    // The text as exported; none where the attribute is absent.
    std::optional<QStringView> text(Text text) const;
    // The fixture a position value names; none when it names neither id,
    // or an id that is no console number (which the reader refuses first).
    std::optional<FixtureAddress> address(const PositionValue& value) const;

private:
    friend class PresetDocumentBuilder;
    QString filename_;
    int root_end_ = 0;
    std::array<std::vector<Element>, 6> by_kind_;
    std::vector<PositionValue> position_values_; // parallel to by_kind_[PresetValue]
    std::vector<Text> preset_names_;             // parallel to by_kind_[Preset]
    // The texts of the position values, one after another: one string for
    // the whole export rather than two or three for each of a hundred
    // thousand values.
    QString texts_;
};

// Why an export could not be loaded: the file, the place in it where it
// stopped being XML (line 0 where it could not even be opened or read, or
// where its encoding is refused), and what was wrong, which run_texts puts
// into words.
struct LoadFailure {
    enum class Kind : unsigned char {
        NotOpened,       // `reason`: the system's words
        NotRead,         // `reason`: the system's words
        OutOfMemory,     // the document does not fit into memory
        UnknownEncoding, // the declaration names `encoding`, which is not read
        Truncated,       // the file ends before its elements are closed
        NoElement,       // the file holds no element at all
        ExtraContent,    // more after the document's element
        UnknownMarkup,   // a "<" that begins no markup known
        BadDeclaration,  // a declaration or processing instruction
        BadComment,
        BadCdata,
        BadDoctype,
        BadText,
        BadStartTag,
        BadAttribute,
        AttributeTwice, // an attribute the reader reads, given twice on one element
        BadEndTag,
        TagMismatch, // an end tag that closes another element than the one open
    };
    QString file;
    Kind kind = Kind::NotOpened;
    qint64 line = 0;
    qint64 column = 0; // counted in characters from 1
    QString reason;
    QString encoding;
};

struct PresetLoad {
    std::optional<PresetDocument> document;
    LoadFailure failure; // why there is no document
};

// Loads and parses the file at `path`, named `filename` in messages.
PresetLoad load_preset_file(const QString& path, const QString& filename);

// Parses the export `bytes`, named `filename` in messages. The parser
// fetches nothing and expands no entity but XML's own five and character
// references: a DTD's entities stay the literal text "&name;".
PresetLoad read_preset(QByteArray bytes, const QString& filename);

// Calls `visit(preset, value)` for every position value reached through a
// chain Preset > Values > container > PresetValue whose container matches
// the value's storage (Channels for Selective, ChannelTypes for Global,
// Attributes for Universal), each step searching all descendants. A Preset's
// values come together, Selective before Global before Universal within each
// Values, in nested order. Stops when `visit` returns false, or after
// `max_steps` steps; returns whether every chain was followed.
template <typename Visit>
bool follow_chains(const PresetDocument& document, long long max_steps, Visit visit)
{
    using Kind = PresetDocument::Kind;
    using Storage = PresetDocument::Storage;
    static constexpr std::pair<Kind, Storage> containers[] = {
        {Kind::Channels, Storage::Selective},
        {Kind::ChannelTypes, Storage::Global},
        {Kind::Attributes, Storage::Universal},
    };
    long long steps = 0;
    // The root element itself is never the Preset.
    for (auto [preset, presets_end] = document.elements_of_kind(Kind::Preset, 1, document.root_end());
         preset != presets_end; ++preset) {
        if (++steps > max_steps)
            return false;
        for (auto [values, values_end] =
                 document.elements_of_kind(Kind::Values, preset->number + 1, preset->subtree_end);
             values != values_end; ++values) {
            if (++steps > max_steps)
                return false;
            for (const auto& [container_kind, storage] : containers) {
                for (auto [container, container_end] =
                         document.elements_of_kind(container_kind, values->number + 1, values->subtree_end);
                     container != container_end; ++container) {
                    if (++steps > max_steps)
                        return false;
                    for (auto [value, value_end] = document.elements_of_kind(Kind::PresetValue, container->number + 1,
                                                                             container->subtree_end);
                         value != value_end; ++value) {
                        if (++steps > max_steps)
                            return false;
                        const PresetDocument::PositionValue& entry = document.position_value(value);
                        if (entry.storage == storage && !visit(preset, entry))
                            return false;
                    }
                }
            }
        }
    }
    return true;
}
