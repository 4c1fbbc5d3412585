#include "preset_document.h"

#include "console_xml/document_frame.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

using Kind = PresetDocument::Kind;
using Storage = PresetDocument::Storage;

const QString console_namespace =
    QString::fromLatin1(console_xml::console_namespace.data(), int(console_xml::console_namespace.size()));

std::optional<Kind> kind_of(const QXmlStreamReader& reader)
{
    if (reader.namespaceUri() != console_namespace)
        return std::nullopt;
    const QStringView name = reader.name();
    if (name == QLatin1String("Preset"))
        return Kind::Preset;
    if (name == QLatin1String("Values"))
        return Kind::Values;
    if (name == QLatin1String("Channels"))
        return Kind::Channels;
    if (name == QLatin1String("ChannelTypes"))
        return Kind::ChannelTypes;
    if (name == QLatin1String("Attributes"))
        return Kind::Attributes;
    if (name == QLatin1String("PresetValue"))
        return Kind::PresetValue;
    return std::nullopt;
}

// "PAN" or "TILT", exactly: whether the attribute is a position and which.
std::optional<bool> position_attribute(QStringView attribute)
{
    if (attribute == QLatin1String("PAN"))
        return true;
    if (attribute == QLatin1String("TILT"))
        return false;
    return std::nullopt;
}

// Appends `text` to the document's texts and says where it lies there.
PresetDocument::Text append_text(QString& texts, QStringView text)
{
    const PresetDocument::Text where{texts.size(), text.size()};
    texts.append(text);
    return where;
}

// What an element says about the value of a PresetValue it closes: the
// attribute, how the value is stored and, for a Selective value, the fixture,
// whose ids are appended to the document's texts. Attributes are looked up
// without a namespace: a prefixed "x:fixture_id" is not "fixture_id".
struct LastElement {
    std::optional<bool> pan; // set when the element names PAN or TILT
    Storage storage = Storage::Selective;
    FixtureAddress::Kind kind = FixtureAddress::Kind::Fixture;
    PresetDocument::Text id;
    PresetDocument::Text head;

    LastElement() = default;
    LastElement(const QXmlStreamReader& reader, const QXmlStreamAttributes& attributes, QString& texts)
    {
        // A Global value names its attribute on a ChannelType, a Universal
        // one on an Attribute; a Selective value on any element (a Channel in
        // the console's exports) by "attribute_name".
        std::optional<Storage> named_by;
        if (reader.namespaceUri() == console_namespace) {
            if (reader.name() == QLatin1String("ChannelType"))
                named_by = Storage::Global;
            else if (reader.name() == QLatin1String("Attribute"))
                named_by = Storage::Universal;
        }
        std::optional<bool> shared;
        std::optional<QStringView> fixture_id;
        std::optional<QStringView> channel_id;
        std::optional<QStringView> subfixture_id;
        for (const QXmlStreamAttribute& a : attributes) {
            if (!a.namespaceUri().isEmpty())
                continue;
            const QStringView name = a.name();
            if (name == QLatin1String("fixture_id"))
                fixture_id = a.value();
            else if (name == QLatin1String("channel_id"))
                channel_id = a.value();
            else if (name == QLatin1String("subfixture_id"))
                subfixture_id = a.value();
            else if (name == QLatin1String("attribute_name"))
                pan = position_attribute(a.value());
            else if ((named_by == Storage::Global && name == QLatin1String("attribute"))
                     || (named_by == Storage::Universal && name == QLatin1String("name")))
                shared = position_attribute(a.value());
        }
        if (!pan && shared) {
            pan = shared;
            storage = *named_by;
        }
        if (!pan || storage != Storage::Selective)
            return;
        // The console addresses by fixture id where the fixture has one, and
        // a channel-only fixture by its channel id.
        if (!fixture_id && !channel_id)
            return;
        kind = fixture_id ? FixtureAddress::Kind::Fixture : FixtureAddress::Kind::Channel;
        id = append_text(texts, fixture_id ? *fixture_id : *channel_id);
        if (subfixture_id)
            head = append_text(texts, *subfixture_id);
    }
};

std::optional<QStringView> unprefixed_attribute(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.namespaceUri().isEmpty() && a.name() == name)
            return a.value();
    return std::nullopt;
}

} // namespace

class PresetDocumentBuilder {
public:
    static PresetLoad read(QIODevice& device, const QString& filename)
    {
        PresetDocument document(filename);
        QString& texts = document.texts_;
        // Texts before this belong to position values or to PresetValues not
        // yet closed; after it lie the ids of the element started last,
        // dropped when the next element starts unless a position value took
        // them.
        qsizetype kept = 0;
        // An element not yet closed: its number, its kind when it is one the
        // reader searches for, where a Preset, Values or container element
        // was recorded, and what a PresetValue carries itself.
        struct Open {
            int number = 0;
            std::optional<Kind> kind;
            std::size_t slot = 0;
            qint64 line = 0;
            PresetDocument::Text value;
        };
        std::vector<Open> open;
        // The element started last: when a PresetValue ends, that element
        // was the last one of its walk (an end always follows a start).
        LastElement last;
        int next_number = 0;
        bool values_in_order = true;

        QXmlStreamReader reader(&device);
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                texts.truncate(kept);
                const QXmlStreamAttributes attributes = reader.attributes();
                Open element;
                element.number = next_number++;
                element.kind = kind_of(reader);
                if (element.kind == Kind::PresetValue) {
                    element.line = reader.lineNumber();
                    if (const std::optional<QStringView> value =
                            unprefixed_attribute(attributes, QLatin1String("Value"))) {
                        element.value = append_text(texts, *value);
                        kept = texts.size();
                    }
                } else if (element.kind) {
                    auto& list = document.by_kind_[std::size_t(*element.kind)];
                    element.slot = list.size();
                    list.push_back({element.number, 0});
                    // A Preset's name heads its listing in the report.
                    if (*element.kind == Kind::Preset) {
                        PresetDocument::Text name;
                        if (const std::optional<QStringView> named =
                                unprefixed_attribute(attributes, QLatin1String("name"))) {
                            name = append_text(texts, *named);
                            kept = texts.size();
                        }
                        document.preset_names_.push_back(name);
                    }
                }
                last = LastElement(reader, attributes, texts);
                open.push_back(element);
            } else if (token == QXmlStreamReader::EndElement) {
                const Open& element = open.back();
                if (element.kind == Kind::PresetValue) {
                    if (last.pan) {
                        auto& list = document.by_kind_[std::size_t(Kind::PresetValue)];
                        // A PresetValue inside another ends first but comes later in document order.
                        if (!list.empty() && list.back().number > element.number)
                            values_in_order = false;
                        list.push_back({element.number, next_number});
                        document.position_values_.push_back(
                            {element.line, *last.pan, last.storage, last.kind, last.id, last.head, element.value});
                        kept = texts.size();
                    } else if (element.value.at >= 0 && element.value.at + element.value.size == kept) {
                        // A value of another attribute, such as a colour, is not kept.
                        kept = element.value.at;
                    }
                } else if (element.kind) {
                    document.by_kind_[std::size_t(*element.kind)][element.slot].subtree_end = next_number;
                }
                open.pop_back();
            }
        }
        if (reader.hasError())
            return {std::nullopt, {filename, reader.lineNumber(), reader.columnNumber(), reader.errorString()}};
        texts.truncate(kept);
        texts.squeeze();
        document.root_end_ = next_number;
        if (!values_in_order)
            sort_position_values(document);
        return {std::move(document), {}};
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
            sorted_values.push_back(document.position_values_[i]);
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

std::optional<QStringView> PresetDocument::preset_name(const Element* element) const
{
    return text(preset_names_[std::size_t(element - by_kind_[std::size_t(Kind::Preset)].data())]);
}

const PresetDocument::PositionValue& PresetDocument::position_value(const Element* element) const
{
    return position_values_[std::size_t(element - by_kind_[std::size_t(Kind::PresetValue)].data())];
}

std::optional<QStringView> PresetDocument::text(Text text) const
{
    if (text.at < 0)
        return std::nullopt;
    return QStringView(texts_).mid(text.at, text.size);
}

std::optional<FixtureAddress> PresetDocument::address(const PositionValue& value) const
{
    const std::optional<QStringView> id = text(value.id);
    if (!id)
        return std::nullopt;
    return FixtureAddress::parse(value.kind, *id, text(value.head));
}

PresetLoad read_preset(QIODevice& device, const QString& filename)
{
    return PresetDocumentBuilder::read(device, filename);
}

PresetLoad load_preset_file(const QString& path, const QString& filename)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, {filename, 0, 0, file.errorString()}};
    return read_preset(file, filename);
}
