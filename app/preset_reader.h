// Reads the PAN and TILT values of a console position preset export.
#pragma once

#include "fixture_address.h"
#include "position_table.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;

// A parsed export, reduced to what finding position values needs: where the
// Preset, Values, Channels and PresetValue elements stand in the tree, and
// what each PAN or TILT PresetValue says. Elements are numbered in document
// order, each before its children, so the descendants of an element are the
// numbers after its own and before its `subtree_end`. Other elements and
// other attributes are not kept, which keeps a large export small in memory.
class PresetDocument {
public:
    enum class Kind : unsigned char { Preset, Values, Channels, PresetValue };

    struct Element {
        int number = 0;
        int subtree_end = 0; // one past the number of its last descendant
    };

    // A PresetValue whose last element (its last descendant, or itself when
    // it has none) names the attribute "PAN" or "TILT".
    struct PositionValue {
        qint64 line = 0;
        bool pan = false;             // else TILT
        std::optional<QString> value; // the PresetValue's own "Value"
        // From the last element's "fixture_id", else its "channel_id", with
        // its "subfixture_id" as the head; none when it has neither id.
        std::optional<FixtureAddress> address;
    };

    explicit PresetDocument(QString filename) : filename_(std::move(filename)) {}

    const QString& filename() const { return filename_; }
    int root_end() const { return root_end_; }
    // The elements of `kind` numbered within [begin, end), in document order.
    // For PresetValue only those naming PAN or TILT are kept.
    std::pair<const Element*, const Element*> elements_of_kind(Kind kind, int begin, int end) const;
    // What the PresetValue `element` (from elements_of_kind) says.
    const PositionValue& position_value(const Element* element) const;

private:
    friend class PresetDocumentBuilder;
    QString filename_;
    int root_end_ = 0;
    std::array<std::vector<Element>, 4> by_kind_;
    std::vector<PositionValue> position_values_; // parallel to by_kind_[PresetValue]
};

struct PresetLoad {
    std::optional<PresetDocument> document;
    QString failure; // why there is no document: the file, the place and the reason
};

// Loads and parses `filename`, relative to the working directory.
PresetLoad load_preset_file(const QString& filename);

// Parses an export from `device`, named `filename` in messages. The parser
// fetches nothing: no external entity or DTD is ever loaded, and entity
// expansion is bounded.
PresetLoad read_preset(QIODevice& device, const QString& filename);

struct PresetPositions {
    PositionTable pan;
    PositionTable tilt;
    // Empty when every PAN and TILT entry was usable; otherwise why reading
    // stopped.
    QString bad_entry;
};

// Finds every PresetValue below a Channels below a Values below a Preset and
// keeps its PAN or TILT value, appending "Fix Id= {id} {PAN|TILT}= {Value}"
// (or "Chan Id= ...") to `report` for each value kept. An export whose
// position values come from more than one Preset is refused before anything
// is listed: a pool gives each fixture once per preset, and no single value
// would be the right one.
PresetPositions read_positions(const PresetDocument& document, QStringList& report);

// A Value text read as a number.
struct ValueReading {
    std::optional<double> number; // none when the text cannot be used
    bool beyond_range = false;    // a decimal number too large for a double
};

// A Value text as a number: optional blanks around, an optional sign, decimal
// digits with an optional point and exponent; correctly rounded and never
// locale-dependent. A number too small to tell from zero (1e-400) reads as a
// zero of its sign, as correct rounding has it. Words such as inf or nan give
// no number; a number beyond the range of a double (1e400) gives none either,
// as it would write "inf" into the macro, and says so.
ValueReading to_position_value(QStringView text);
