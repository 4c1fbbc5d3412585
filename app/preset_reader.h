// Reads the PAN and TILT values of a console position preset export.
#pragma once

#include "position_table.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// A parsed export, reduced to what finding position values needs: every
// element in document order (each before its children), with its place in the
// tree and the few attributes the reader looks at.
class PresetDocument {
public:
    // The elements the reader searches for, when in the console's namespace.
    enum class Kind : unsigned char { Preset, Values, Channels, PresetValue, Other };

    struct Element {
        Kind kind = Kind::Other;
        int subtree_end = 0; // one past the element's last descendant
        qint64 line = 0;
        std::optional<QString> value;          // "Value"
        std::optional<QString> fixture_id;     // "fixture_id"
        std::optional<QString> attribute_name; // "attribute_name"
    };

    explicit PresetDocument(QString filename) : filename_(std::move(filename)) {}

    const QString& filename() const { return filename_; }
    const std::vector<Element>& elements() const { return elements_; }
    // Elements of `kind` with document positions in [begin, end), in order.
    std::pair<const int*, const int*> elements_of_kind(Kind kind, int begin, int end) const;

private:
    friend class PresetDocumentBuilder;
    QString filename_;
    std::vector<Element> elements_;
    std::array<std::vector<int>, 4> by_kind_;
};

struct PresetLoad {
    std::optional<PresetDocument> document;
    QString failure; // why there is no document: the file, the place and the reason
};

// Loads and parses `filename`, relative to the working directory. Nothing in
// the file can make the parser fetch anything: no external entity or DTD is
// ever loaded.
PresetLoad load_preset_file(const QString& filename);

struct PresetPositions {
    PositionTable pan;
    PositionTable tilt;
    // Empty when every PAN and TILT entry was usable; otherwise why reading
    // stopped at the first one that was not.
    QString bad_entry;
};

// Finds every PresetValue below a Channels below a Values below a Preset and
// keeps its PAN or TILT value, appending "Fix Id= {id} {PAN|TILT}= {Value}"
// to `report` for each value kept.
PresetPositions read_positions(const PresetDocument& document, QStringList& report);

// A Value text as a number: optional blanks around, an optional sign, decimal
// digits with an optional point and exponent; correctly rounded and never
// locale-dependent. Words such as inf or nan, and numbers beyond the range of
// a double, give no value.
std::optional<double> to_position_value(QStringView text);
