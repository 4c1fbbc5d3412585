#include "preset_reader.h"

#include "console_xml/document_frame.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

const QString console_namespace = QString::fromLatin1(console_xml::console_namespace.data(),
                                                      int(console_xml::console_namespace.size()));

PresetDocument::Kind kind_of(const QXmlStreamReader& reader)
{
    using Kind = PresetDocument::Kind;
    if (reader.namespaceUri() != console_namespace)
        return Kind::Other;
    const QStringRef name = reader.name();
    if (name == QLatin1String("Preset"))
        return Kind::Preset;
    if (name == QLatin1String("Values"))
        return Kind::Values;
    if (name == QLatin1String("Channels"))
        return Kind::Channels;
    if (name == QLatin1String("PresetValue"))
        return Kind::PresetValue;
    return Kind::Other;
}

// Attributes are looked up without a namespace: a prefixed "x:Value" is not "Value".
std::optional<QString> attribute(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.namespaceUri().isEmpty() && a.name() == name)
            return a.value().toString();
    return std::nullopt;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

class PresetDocumentBuilder {
public:
    static PresetLoad load(const QString& filename)
    {
        QFile file(filename);
        if (!file.open(QIODevice::ReadOnly))
            return {std::nullopt, filename + QStringLiteral(": ") + file.errorString()};

        PresetDocument document(filename);
        auto& elements = document.elements_;
        std::vector<int> open; // the elements not yet closed, innermost last
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                PresetDocument::Element element;
                element.kind = kind_of(reader);
                element.line = reader.lineNumber();
                const QXmlStreamAttributes attributes = reader.attributes();
                if (element.kind == PresetDocument::Kind::PresetValue)
                    element.value = attribute(attributes, QLatin1String("Value"));
                element.fixture_id = attribute(attributes, QLatin1String("fixture_id"));
                element.attribute_name = attribute(attributes, QLatin1String("attribute_name"));
                const int index = int(elements.size());
                if (element.kind != PresetDocument::Kind::Other)
                    document.by_kind_[std::size_t(element.kind)].push_back(index);
                elements.push_back(std::move(element));
                open.push_back(index);
                break;
            }
            case QXmlStreamReader::EndElement:
                elements[std::size_t(open.back())].subtree_end = int(elements.size());
                open.pop_back();
                break;
            default:
                break;
            }
        }
        if (reader.hasError())
            return {std::nullopt, QStringLiteral("%1, line %2, column %3: %4")
                                      .arg(filename)
                                      .arg(reader.lineNumber())
                                      .arg(reader.columnNumber())
                                      .arg(reader.errorString())};
        if (elements.empty())
            return {std::nullopt, filename + QStringLiteral(": the file holds no XML document")};
        return {std::move(document), QString()};
    }
};

std::pair<const int*, const int*> PresetDocument::elements_of_kind(Kind kind, int begin, int end) const
{
    const std::vector<int>& all = by_kind_[std::size_t(kind)];
    const int* first = std::lower_bound(all.data(), all.data() + all.size(), begin);
    const int* last = std::lower_bound(first, all.data() + all.size(), end);
    return {first, last};
}

PresetLoad load_preset_file(const QString& filename)
{
    return PresetDocumentBuilder::load(filename);
}

std::optional<double> to_position_value(QStringView text)
{
    // Attribute values arrive with their white space normalised to blanks,
    // but a character reference can still bring a TAB or line break.
    auto is_blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (!text.isEmpty() && is_blank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && is_blank(text.back()))
        text.chop(1);
    const bool plus = text.startsWith(u'+');
    if (plus)
        text = text.mid(1);

    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
        ascii += char(c.unicode());
    }
    // from_chars would also take "inf" and "nan", and a minus after the "+":
    // a number starts with a digit or a point, after at most one sign.
    const std::size_t start = !plus && !ascii.empty() && ascii[0] == '-' ? 1 : 0;
    if (start >= ascii.size() || !(std::isdigit(static_cast<unsigned char>(ascii[start])) || ascii[start] == '.'))
        return std::nullopt;

    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto result = std::from_chars(ascii.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

PresetPositions read_positions(const PresetDocument& document, QStringList& report)
{
    using Kind = PresetDocument::Kind;
    const auto& elements = document.elements();
    PresetPositions positions;

    // One PresetValue; false when it is a PAN or TILT entry that cannot be used.
    auto read_value = [&](int index) {
        const PresetDocument::Element& preset_value = elements[std::size_t(index)];
        // The last element of the PresetValue's walk, its last descendant or
        // itself, carries the fixture id and the attribute name.
        const PresetDocument::Element& last = elements[std::size_t(preset_value.subtree_end - 1)];
        const std::optional<QString>& name = last.attribute_name;
        const bool pan = name == QLatin1String("PAN");
        if (!pan && name != QLatin1String("TILT"))
            return true;

        const QString place = QStringLiteral("%1, line %2: ").arg(document.filename()).arg(preset_value.line);
        if (!last.fixture_id) {
            positions.bad_entry = place + QStringLiteral("a %1 value has no fixture_id.").arg(*name);
            return false;
        }
        const QString& fixture = *last.fixture_id;
        if (!preset_value.value) {
            positions.bad_entry = place + QStringLiteral("the %1 value of fixture %2 has no Value.").arg(*name, fixture);
            return false;
        }
        const std::optional<double> number = to_position_value(*preset_value.value);
        if (!number) {
            positions.bad_entry = place + QStringLiteral("the %1 value of fixture %2 is %3, which is not a decimal number.")
                                              .arg(*name, fixture, quoted(*preset_value.value));
            return false;
        }
        (pan ? positions.pan : positions.tilt).insert(fixture, *number);
        report << QStringLiteral("Fix Id= ") + fixture + QLatin1Char(' ') + *name + QStringLiteral("= ")
                      + *preset_value.value;
        return true;
    };

    // The chain Preset > Values > Channels > PresetValue, each step searching
    // all descendants. Console exports do not nest these elements; where a
    // file does, a PresetValue is reached once per chain and read (and
    // listed) each time, while its table keeps it once.
    const int root_end = elements.front().subtree_end;
    auto [preset, presets_end] = document.elements_of_kind(Kind::Preset, 1, root_end);
    for (; preset != presets_end; ++preset) {
        auto [values, values_end] =
            document.elements_of_kind(Kind::Values, *preset + 1, elements[std::size_t(*preset)].subtree_end);
        for (; values != values_end; ++values) {
            auto [channels, channels_end] =
                document.elements_of_kind(Kind::Channels, *values + 1, elements[std::size_t(*values)].subtree_end);
            for (; channels != channels_end; ++channels) {
                auto [value, value_end] = document.elements_of_kind(Kind::PresetValue, *channels + 1,
                                                                    elements[std::size_t(*channels)].subtree_end);
                for (; value != value_end; ++value)
                    if (!read_value(*value))
                        return positions;
            }
        }
    }
    return positions;
}
