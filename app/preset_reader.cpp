#include "preset_reader.h"

#include "console_xml/document_frame.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

using Kind = PresetDocument::Kind;

const QString console_namespace =
    QString::fromLatin1(console_xml::console_namespace.data(), int(console_xml::console_namespace.size()));

// Far more steps than the largest show needs: one per PAN or TILT value,
// plus one per Preset, Values and Channels element.
constexpr long long max_search_steps = 3'000'000;

std::optional<Kind> kind_of(const QXmlStreamReader& reader)
{
    if (reader.namespaceUri() != console_namespace)
        return std::nullopt;
    const QStringRef name = reader.name();
    if (name == QLatin1String("Preset"))
        return Kind::Preset;
    if (name == QLatin1String("Values"))
        return Kind::Values;
    if (name == QLatin1String("Channels"))
        return Kind::Channels;
    if (name == QLatin1String("PresetValue"))
        return Kind::PresetValue;
    return std::nullopt;
}

// What an element says about the fixture a PresetValue belongs to. Attributes
// are looked up without a namespace: a prefixed "x:fixture_id" is not
// "fixture_id".
struct ChannelAttributes {
    std::optional<QString> fixture_id;
    std::optional<QString> channel_id;
    std::optional<QString> subfixture_id;
    std::optional<QString> attribute_name;

    explicit ChannelAttributes(const QXmlStreamAttributes& attributes)
    {
        for (const QXmlStreamAttribute& a : attributes) {
            if (!a.namespaceUri().isEmpty())
                continue;
            const QStringRef name = a.name();
            if (name == QLatin1String("fixture_id"))
                fixture_id = a.value().toString();
            else if (name == QLatin1String("channel_id"))
                channel_id = a.value().toString();
            else if (name == QLatin1String("subfixture_id"))
                subfixture_id = a.value().toString();
            else if (name == QLatin1String("attribute_name"))
                attribute_name = a.value().toString();
        }
    }

    // The console addresses by fixture id where the fixture has one, and a
    // channel-only fixture by its channel id.
    std::optional<FixtureAddress> address() const
    {
        if (fixture_id)
            return FixtureAddress(FixtureAddress::Kind::Fixture, *fixture_id, subfixture_id);
        if (channel_id)
            return FixtureAddress(FixtureAddress::Kind::Channel, *channel_id, subfixture_id);
        return std::nullopt;
    }
};

std::optional<QString> value_attribute(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.namespaceUri().isEmpty() && a.name() == QLatin1String("Value"))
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
    static PresetLoad read(QIODevice& device, const QString& filename)
    {
        PresetDocument document(filename);
        // An element not yet closed: its number, its kind when it is one the
        // reader searches for, where a Preset, Values or Channels element was
        // recorded, and what a PresetValue carries itself.
        struct Open {
            int number = 0;
            std::optional<Kind> kind;
            std::size_t slot = 0;
            qint64 line = 0;
            std::optional<QString> value;
        };
        std::vector<Open> open;
        // The attributes of the element started last: when a PresetValue
        // ends, that element was the last one of its walk.
        std::optional<ChannelAttributes> last;
        int next_number = 0;
        bool values_in_order = true;

        QXmlStreamReader reader(&device);
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QXmlStreamAttributes attributes = reader.attributes();
                last.emplace(attributes);
                Open element;
                element.number = next_number++;
                element.kind = kind_of(reader);
                if (element.kind == Kind::PresetValue) {
                    element.line = reader.lineNumber();
                    element.value = value_attribute(attributes);
                } else if (element.kind) {
                    auto& list = document.by_kind_[std::size_t(*element.kind)];
                    element.slot = list.size();
                    list.push_back({element.number, 0});
                }
                open.push_back(std::move(element));
            } else if (token == QXmlStreamReader::EndElement) {
                Open& element = open.back();
                if (element.kind == Kind::PresetValue) {
                    const bool pan = last->attribute_name == QLatin1String("PAN");
                    if (pan || last->attribute_name == QLatin1String("TILT")) {
                        auto& list = document.by_kind_[std::size_t(Kind::PresetValue)];
                        // A PresetValue inside another ends first but comes later in document order.
                        if (!list.empty() && list.back().number > element.number)
                            values_in_order = false;
                        list.push_back({element.number, next_number});
                        document.position_values_.push_back(
                            {element.line, pan, std::move(element.value), last->address()});
                    }
                } else if (element.kind) {
                    document.by_kind_[std::size_t(*element.kind)][element.slot].subtree_end = next_number;
                }
                open.pop_back();
            }
        }
        if (reader.hasError())
            return {std::nullopt, QStringLiteral("%1, line %2, column %3: %4")
                                      .arg(filename)
                                      .arg(reader.lineNumber())
                                      .arg(reader.columnNumber())
                                      .arg(reader.errorString())};
        document.root_end_ = next_number;
        if (!values_in_order)
            sort_position_values(document);
        return {std::move(document), QString()};
    }

private:
    static void sort_position_values(PresetDocument& document)
    {
        auto& elements = document.by_kind_[std::size_t(Kind::PresetValue)];
        std::vector<std::size_t> order(elements.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return elements[a].number < elements[b].number; });
        std::vector<PresetDocument::Element> sorted_elements;
        std::vector<PresetDocument::PositionValue> sorted_values;
        for (const std::size_t i : order) {
            sorted_elements.push_back(elements[i]);
            sorted_values.push_back(std::move(document.position_values_[i]));
        }
        elements = std::move(sorted_elements);
        document.position_values_ = std::move(sorted_values);
    }
};

std::pair<const PresetDocument::Element*, const PresetDocument::Element*>
PresetDocument::elements_of_kind(Kind kind, int begin, int end) const
{
    const std::vector<Element>& all = by_kind_[std::size_t(kind)];
    auto before = [](const Element& element, int number) { return element.number < number; };
    const Element* first = std::lower_bound(all.data(), all.data() + all.size(), begin, before);
    const Element* last = std::lower_bound(first, all.data() + all.size(), end, before);
    return {first, last};
}

const PresetDocument::PositionValue& PresetDocument::position_value(const Element* element) const
{
    return position_values_[std::size_t(element - by_kind_[std::size_t(Kind::PresetValue)].data())];
}

PresetLoad read_preset(QIODevice& device, const QString& filename)
{
    return PresetDocumentBuilder::read(device, filename);
}

PresetLoad load_preset_file(const QString& filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, filename + QStringLiteral(": ") + file.errorString()};
    return read_preset(file, filename);
}

namespace {

// The power of ten of the first significant digit of a decimal number
// without sign ("0.05" gives -2, "12e3" gives 4), saturated far beyond any
// double's range. Only its sign matters to the caller: an out-of-range
// number below 1 is too small for a double, one above is too large.
long long decimal_magnitude(std::string_view number)
{
    const std::size_t exponent_at = number.find_first_of("eE");
    const std::string_view digits = number.substr(0, exponent_at);
    long long exponent = 0;
    if (exponent_at != std::string_view::npos) {
        std::string_view text = number.substr(exponent_at + 1);
        const bool negative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            text.remove_prefix(1);
        for (const char c : text)
            exponent = std::min(exponent * 10 + (c - '0'), 1LL << 40);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0; // zero is never out of range
    const long long place =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    return place + exponent;
}

} // namespace

ValueReading to_position_value(QStringView text)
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
            return {};
        ascii += char(c.unicode());
    }
    // from_chars would also take "inf" and "nan", and a minus after the "+":
    // a number starts with a digit or a point, after at most one sign.
    const std::size_t start = !plus && !ascii.empty() && ascii[0] == '-' ? 1 : 0;
    if (start >= ascii.size() || !(std::isdigit(static_cast<unsigned char>(ascii[start])) || ascii[start] == '.'))
        return {};

    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto result = std::from_chars(ascii.data(), end, value);
    if (result.ptr != end)
        return {};
    if (result.ec == std::errc::result_out_of_range) {
        if (decimal_magnitude(std::string_view(ascii).substr(start)) < 0)
            return {start == 1 ? -0.0 : 0.0, false};
        return {std::nullopt, true};
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return {};
    return {value, false};
}

namespace {

// Calls `visit` with the Preset and the PresetValue for every PresetValue
// reached through a chain Preset > Values > Channels > PresetValue, each step
// searching all descendants, in nested order. Stops when `visit` returns
// false, or after `max_steps` steps; returns whether every chain was followed.
template <typename Visit>
bool follow_chains(const PresetDocument& document, long long max_steps, Visit visit)
{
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
            for (auto [channels, channels_end] =
                     document.elements_of_kind(Kind::Channels, values->number + 1, values->subtree_end);
                 channels != channels_end; ++channels) {
                if (++steps > max_steps)
                    return false;
                for (auto [value, value_end] =
                         document.elements_of_kind(Kind::PresetValue, channels->number + 1, channels->subtree_end);
                     value != value_end; ++value) {
                    if (++steps > max_steps || !visit(preset, document.position_value(value)))
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace

PresetPositions read_positions(const PresetDocument& document, QStringList& report)
{
    PresetPositions positions;

    // Console exports do not nest Preset, Values or Channels elements; where
    // a file does, a PresetValue is reached once per chain. Deep nesting
    // could ask for billions of reads and as many report lines, so the chains
    // are measured first and such a file is refused before anything is
    // listed. The same walk counts the presets that hold position values.
    int presets = 0;
    const PresetDocument::Element* last_preset = nullptr;
    const bool measured = follow_chains(
        document, max_search_steps, [&](const PresetDocument::Element* preset, const PresetDocument::PositionValue&) {
            // Each Preset's values come together, in nested order.
            if (preset != last_preset)
                ++presets;
            last_preset = preset;
            return true;
        });
    if (!measured) {
        positions.bad_entry = QStringLiteral("%1: its Preset, Values and Channels elements are nested so deeply that "
                                             "reading them would take more than %2 steps; a console export nests "
                                             "none of them.")
                                  .arg(document.filename())
                                  .arg(max_search_steps);
        return positions;
    }
    if (presets > 1) {
        positions.bad_entry = QStringLiteral("%1 holds position values of %2 presets; export only the position "
                                             "preset, once as wyg and once as corrected.")
                                  .arg(document.filename())
                                  .arg(presets);
        return positions;
    }

    follow_chains(
        document, max_search_steps, [&](const PresetDocument::Element*, const PresetDocument::PositionValue& entry) {
            const QString name = entry.pan ? QStringLiteral("PAN") : QStringLiteral("TILT");
            const QString place = QStringLiteral("%1, line %2: ").arg(document.filename()).arg(entry.line);
            if (!entry.address) {
                positions.bad_entry =
                    place + QStringLiteral("a %1 value has no fixture_id and no channel_id.").arg(name);
                return false;
            }
            const FixtureAddress& address = *entry.address;
            if (!entry.value) {
                positions.bad_entry =
                    place + QStringLiteral("the %1 value of %2 has no Value.").arg(name, address.described());
                return false;
            }
            const ValueReading reading = to_position_value(*entry.value);
            if (!reading.number) {
                const QString what = reading.beyond_range ? QStringLiteral("which is beyond the range of a number")
                                                          : QStringLiteral("which is not a decimal number");
                positions.bad_entry = place
                                      + QStringLiteral("the %1 value of %2 is %3, %4.")
                                            .arg(name, address.described(), quoted(*entry.value), what);
                return false;
            }
            (entry.pan ? positions.pan : positions.tilt).insert(address, *reading.number);
            report << address.listed() + QLatin1Char(' ') + name + QStringLiteral("= ") + *entry.value;
            return true;
        });
    return positions;
}
