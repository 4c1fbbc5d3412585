#include "run/preset_document.h"

#include "console_xml/document_frame.h"

#include <QFile>
#include <QStringConverter>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace {

using Kind = PresetDocument::Kind;
using Storage = PresetDocument::Storage;
using FailureKind = LoadFailure::Kind;

// Where the lines of a document begin, found before the parser works on it
// in place: parsing turns line breaks inside attribute values into spaces
// and character references into line breaks, so the text it leaves cannot be
// counted. Offsets fit 32 bits: a larger file is refused as too large.
class LineStarts {
public:
    explicit LineStarts(const QByteArray& text)
        : bom_(text.startsWith("\xef\xbb\xbf") ? 3 : 0), ends_markup_(text.endsWith('>'))
    {
        const char* begin = text.constData();
        const char* end = begin + text.size();
        for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at))));
             ++at)
            breaks_.push_back(std::uint32_t(at - begin));
    }

    // The line (from 1) of `offset`; offsets asked in rising order are found
    // in passing.
    qint64 line_of(std::size_t offset)
    {
        while (next_ < breaks_.size() && breaks_[next_] < offset)
            ++next_;
        return qint64(next_) + 1;
    }

    // The line and the column (both from 1, the column in characters) of
    // `offset` in `text`, for a failure; `text` may be the parsed one, whose
    // line breaks are no longer all there, but whose characters stand where
    // they stood.
    std::pair<qint64, qint64> place_of(const QByteArray& text, std::size_t offset) const
    {
        offset = std::min<std::size_t>(offset, std::size_t(text.size()));
        const auto line = std::size_t(std::lower_bound(breaks_.begin(), breaks_.end(), offset) - breaks_.begin());
        // The byte order mark is no character the user sees.
        const std::size_t bom = std::min(bom_, offset);
        const std::size_t line_start = line == 0 ? bom : breaks_[line - 1] + 1;
        qint64 column = 1;
        // A character is a byte that does not continue a UTF-8 sequence.
        for (std::size_t at = line_start; at < offset; ++at)
            column += (static_cast<unsigned char>(text[qsizetype(at)]) & 0xc0) != 0x80;
        return {qint64(line) + 1, column};
    }

    // Whether the text ended in a ">" before it was parsed: the parser
    // takes its last character away.
    bool ends_markup() const { return ends_markup_; }

private:
    std::size_t bom_;
    bool ends_markup_;
    std::vector<std::uint32_t> breaks_;
    std::size_t next_ = 0;
};

LoadFailure failure_of(const QString& filename, FailureKind kind)
{
    LoadFailure failure;
    failure.file = filename;
    failure.kind = kind;
    return failure;
}

LoadFailure failure_at(const QString& filename, FailureKind kind, const LineStarts& lines, const QByteArray& text,
                       std::size_t offset)
{
    LoadFailure failure = failure_of(filename, kind);
    std::tie(failure.line, failure.column) = lines.place_of(text, offset);
    return failure;
}

// Whether the parser stopped in markup that runs to the end of `text`, or at
// its end with elements open: the file was cut short. (The parser has not
// touched the text after where it stopped, but for its last character.)
bool cut_short(const QByteArray& text, const LineStarts& lines, const pugi::xml_parse_result& parsed)
{
    if (parsed.status == pugi::status_out_of_memory || parsed.status == pugi::status_no_document_element)
        return false;
    const qsizetype after = qsizetype(parsed.offset) + 1;
    if (after >= text.size())
        return true;
    return !lines.ends_markup() && text.indexOf('>', after) < 0;
}

// What the parser found wrong, in the run's own kinds.
FailureKind failure_kind(const pugi::xml_parse_result& parsed)
{
    switch (parsed.status) {
    case pugi::status_out_of_memory:
        return FailureKind::OutOfMemory;
    case pugi::status_no_document_element:
        return FailureKind::NoElement;
    case pugi::status_bad_pi:
        return FailureKind::BadDeclaration;
    case pugi::status_bad_comment:
        return FailureKind::BadComment;
    case pugi::status_bad_cdata:
        return FailureKind::BadCdata;
    case pugi::status_bad_doctype:
        return FailureKind::BadDoctype;
    case pugi::status_bad_pcdata:
        return FailureKind::BadText;
    case pugi::status_bad_start_element:
        return FailureKind::BadStartTag;
    case pugi::status_bad_attribute:
        return FailureKind::BadAttribute;
    case pugi::status_bad_end_element:
        return FailureKind::BadEndTag;
    case pugi::status_end_element_mismatch:
        return FailureKind::TagMismatch;
    default:
        return FailureKind::UnknownMarkup;
    }
}

// The encoding the declaration names, as written; empty where the text
// declares none. The declaration alone is parsed, as a fragment.
std::string declared_encoding(const QByteArray& text)
{
    const qsizetype start = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    if (!QByteArrayView(text).sliced(start).startsWith("<?xml"))
        return {};
    const qsizetype end = text.indexOf("?>", start);
    if (end < 0 || end > start + 1024)
        return {};
    pugi::xml_document declaration;
    if (!declaration.load_buffer(text.constData() + start, std::size_t(end + 2 - start),
                                 pugi::parse_declaration | pugi::parse_fragment, pugi::encoding_utf8))
        return {};
    return declaration.first_child().attribute("encoding").value();
}

// The export as UTF-8, which the parser then reads in place: a file that
// starts as UTF-16 or UTF-32 (by its byte order mark or its first "<") is
// converted, as is one that declares ISO-8859-1; UTF-8 is taken as it is.
// None, and `failure` set, for an encoding that is not read. (Qt's decoders
// put a replacement character for what is not UTF-16 or UTF-32.)
std::optional<QByteArray> as_utf8(QByteArray bytes, const QString& filename, LoadFailure& failure)
{
    const std::optional<QStringConverter::Encoding> started_as = QStringConverter::encodingForData(bytes, u'<');
    if (started_as && *started_as != QStringConverter::Utf8) {
        QStringDecoder decoder(*started_as);
        const QString text = decoder.decode(bytes);
        return text.toUtf8();
    }
    const std::string declared = declared_encoding(bytes);
    if (declared.empty())
        return bytes;
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(declared.c_str());
    if (encoding == QStringConverter::Utf8)
        return bytes;
    if (encoding == QStringConverter::Latin1)
        return QString::fromLatin1(bytes).toUtf8();
    failure = failure_of(filename, FailureKind::UnknownEncoding);
    failure.encoding = QString::fromUtf8(declared.c_str());
    return std::nullopt;
}

// "PAN" or "TILT", exactly: whether the attribute is a position and which.
std::optional<bool> position_attribute(std::string_view attribute)
{
    if (attribute == "PAN")
        return true;
    if (attribute == "TILT")
        return false;
    return std::nullopt;
}

// Which namespace each prefix stands for, while the tree is walked: all that
// matters is whether an element is in the console's namespace. A prefix that
// no open element declares stands for none.
class ConsoleNamespace {
public:
    // Takes the declarations among `element`'s attributes; undone by leave().
    void enter(const pugi::xml_node& element)
    {
        int declared = 0;
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            std::string_view prefix;
            if (name == "xmlns")
                prefix = {};
            else if (name.substr(0, 6) == "xmlns:")
                prefix = name.substr(6);
            else
                continue;
            bound_[prefix].push_back(attribute.value() == console_xml::console_namespace);
            declared_.push_back(prefix);
            ++declared;
        }
        per_element_.push_back(declared);
    }
    void leave()
    {
        for (int i = per_element_.back(); i > 0; --i) {
            bound_[declared_.back()].pop_back();
            declared_.pop_back();
        }
        per_element_.pop_back();
    }
    // The local name of `element` where it is in the console's namespace.
    std::optional<std::string_view> console_name(const pugi::xml_node& element) const
    {
        const std::string_view name = element.name();
        const std::size_t colon = name.find(':');
        const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
        const auto binding = bound_.find(prefix);
        if (binding == bound_.end() || binding->second.empty() || !binding->second.back())
            return std::nullopt;
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }

private:
    std::unordered_map<std::string_view, std::vector<bool>> bound_;
    std::vector<std::string_view> declared_;
    std::vector<int> per_element_;
};

std::optional<Kind> kind_of(std::string_view name)
{
    if (name == "Preset")
        return Kind::Preset;
    if (name == "Values")
        return Kind::Values;
    if (name == "Channels")
        return Kind::Channels;
    if (name == "ChannelTypes")
        return Kind::ChannelTypes;
    if (name == "Attributes")
        return Kind::Attributes;
    if (name == "PresetValue")
        return Kind::PresetValue;
    return std::nullopt;
}

// The attributes of an element the reader looks at, each without a prefix:
// a prefixed "x:fixture_id" is not "fixture_id". An attribute given twice
// leaves it unclear which is meant; the file is refused for it.
struct ElementAttributes {
    const char* value = nullptr;
    const char* name = nullptr;
    const char* fixture_id = nullptr;
    const char* channel_id = nullptr;
    const char* subfixture_id = nullptr;
    const char* attribute_name = nullptr;
    const char* attribute = nullptr;
    bool given_twice = false;

    explicit ElementAttributes(const pugi::xml_node& element)
    {
        for (const pugi::xml_attribute& a : element.attributes()) {
            const std::string_view attribute_of = a.name();
            const char** slot = nullptr;
            if (attribute_of == "Value")
                slot = &value;
            else if (attribute_of == "name")
                slot = &name;
            else if (attribute_of == "fixture_id")
                slot = &fixture_id;
            else if (attribute_of == "channel_id")
                slot = &channel_id;
            else if (attribute_of == "subfixture_id")
                slot = &subfixture_id;
            else if (attribute_of == "attribute_name")
                slot = &attribute_name;
            else if (attribute_of == "attribute")
                slot = &attribute;
            else
                continue;
            given_twice = given_twice || *slot;
            *slot = a.value();
        }
    }
};

// Appends `text` to the document's texts and says where it lies there.
PresetDocument::Text append_text(QString& texts, const char* text)
{
    const qsizetype at = texts.size();
    texts.append(QString::fromUtf8(text, qsizetype(std::strlen(text))));
    return {std::uint32_t(at), std::uint32_t(texts.size() - at)};
}

// What an element says about the value of a PresetValue it closes: the
// attribute, how the value is stored and, for a Selective value, the fixture,
// whose ids are appended to the document's texts.
struct LastElement {
    std::optional<bool> pan; // set when the element names PAN or TILT
    Storage storage = Storage::Selective;
    FixtureAddress::Kind kind = FixtureAddress::Kind::Fixture;
    PresetDocument::Text id;
    PresetDocument::Text head;

    LastElement() = default;
    LastElement(std::optional<std::string_view> console_name, const ElementAttributes& attributes, QString& texts)
    {
        // A Global value names its attribute on a ChannelType, a Universal
        // one on an Attribute; a Selective value on any element (a Channel in
        // the console's exports) by "attribute_name".
        std::optional<bool> shared;
        std::optional<Storage> named_by;
        if (console_name == "ChannelType" && attributes.attribute) {
            named_by = Storage::Global;
            shared = position_attribute(attributes.attribute);
        } else if (console_name == "Attribute" && attributes.name) {
            named_by = Storage::Universal;
            shared = position_attribute(attributes.name);
        }
        if (attributes.attribute_name)
            pan = position_attribute(attributes.attribute_name);
        if (!pan && shared) {
            pan = shared;
            storage = *named_by;
        }
        if (!pan || storage != Storage::Selective)
            return;
        // The console addresses by fixture id where the fixture has one, and
        // a channel-only fixture by its channel id.
        if (!attributes.fixture_id && !attributes.channel_id)
            return;
        kind = attributes.fixture_id ? FixtureAddress::Kind::Fixture : FixtureAddress::Kind::Channel;
        id = append_text(texts, attributes.fixture_id ? attributes.fixture_id : attributes.channel_id);
        if (attributes.subfixture_id)
            head = append_text(texts, attributes.subfixture_id);
    }
};

// Where `node` begins in the text it was parsed from.
std::size_t offset_of(const pugi::xml_node& node)
{
    return std::size_t(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
}

} // namespace

class PresetDocumentBuilder {
public:
    static PresetLoad read(QByteArray bytes, const QString& filename)
    {
        LoadFailure failure;
        std::optional<QByteArray> utf8 = as_utf8(std::move(bytes), filename, failure);
        if (!utf8)
            return {std::nullopt, failure};
        if (std::size_t(utf8->size()) >= std::numeric_limits<std::uint32_t>::max())
            return {std::nullopt, failure_of(filename, FailureKind::OutOfMemory)};
        LineStarts lines(*utf8);
        // Parsed in place: the tree's names and values are the text's own
        // bytes, and the text is the only copy of the file.
        pugi::xml_document tree;
        const std::size_t size = std::size_t(utf8->size());
        const pugi::xml_parse_result parsed =
            tree.load_buffer_inplace(utf8->data(), size, pugi::parse_default, pugi::encoding_utf8);
        if (!parsed) {
            // A file cut short is named so where it ends, whatever markup it ends in.
            if (cut_short(*utf8, lines, parsed))
                return {std::nullopt, failure_at(filename, FailureKind::Truncated, lines, *utf8, size)};
            return {std::nullopt, failure_at(filename, failure_kind(parsed), lines, *utf8, std::size_t(parsed.offset))};
        }
        // One element holds the document; a second beside it is not XML,
        // though the parser takes it. (Text beside it the parser drops.)
        bool element_seen = false;
        for (const pugi::xml_node& child : tree.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (element_seen)
                return {std::nullopt, failure_at(filename, FailureKind::ExtraContent, lines, *utf8, offset_of(child))};
            element_seen = true;
        }
        PresetDocument document(filename);
        if (const std::optional<Refusal> refused = walk(tree, lines, document))
            return {std::nullopt, failure_at(filename, refused->kind, lines, *utf8, refused->offset)};
        return {std::move(document), {}};
    }

private:
    // Why a parsed tree is refused, and where in its text.
    struct Refusal {
        FailureKind kind;
        std::size_t offset;
    };

    // Numbers the elements in document order and keeps the Preset, Values,
    // container and position PresetValue elements, as pugixml's walker
    // visits them: depth first and without recursion, for a file may nest
    // elements a hundred thousand deep. An element ends where the next
    // element at its depth or above begins, or where the walk ends.
    class ElementWalk : public pugi::xml_tree_walker {
    public:
        ElementWalk(LineStarts& lines, PresetDocument& document)
            : lines_(lines), document_(document), texts_(document.texts_)
        {
        }

        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() != pugi::node_element)
                return true;
            close_to(depth());
            refused_ = open_element(node);
            return !refused_;
        }

        // Closes what is still open and settles the document; the refusal
        // instead, where the tree was refused.
        std::optional<Refusal> finish()
        {
            if (refused_)
                return refused_;
            close_to(0);
            texts_.truncate(kept_);
            texts_.squeeze();
            document_.root_end_ = next_number_;
            if (!values_in_order_)
                sort_position_values(document_);
            return std::nullopt;
        }

    private:
        // An element not yet closed: its number, its kind when it is one the
        // reader searches for, where a Preset, Values or container element
        // was recorded, and what a PresetValue carries itself.
        struct Open {
            int number = 0;
            std::optional<Kind> kind;
            std::size_t slot = 0;
            std::uint32_t line = 0;
            PresetDocument::Text value;
        };

        void close_to(int depth)
        {
            while (int(open_.size()) > depth)
                close_element();
        }

        std::optional<Refusal> open_element(const pugi::xml_node& node)
        {
            texts_.truncate(kept_);
            namespaces_.enter(node);
            const ElementAttributes attributes(node);
            if (attributes.given_twice)
                return Refusal{FailureKind::AttributeTwice, offset_of(node)};
            const std::optional<std::string_view> console_name = namespaces_.console_name(node);
            Open element;
            element.number = next_number_++;
            element.kind = console_name ? kind_of(*console_name) : std::nullopt;
            if (element.kind == Kind::PresetValue) {
                element.line = std::uint32_t(lines_.line_of(offset_of(node)));
                element.value = kept_text(attributes.value);
            } else if (element.kind) {
                record(element, attributes);
            }
            last_ = LastElement(console_name, attributes, texts_);
            open_.push_back(element);
            return std::nullopt;
        }

        // A Preset, Values or container element, where its subtree begins;
        // a Preset's name heads its listing in the report.
        void record(Open& element, const ElementAttributes& attributes)
        {
            auto& list = document_.by_kind_[std::size_t(*element.kind)];
            element.slot = list.size();
            list.push_back({element.number, 0});
            if (*element.kind == Kind::Preset)
                document_.preset_names_.push_back(kept_text(attributes.name));
        }

        // `text` appended to the document's texts and kept there; absent
        // where the element has none.
        PresetDocument::Text kept_text(const char* text)
        {
            if (!text)
                return {};
            const PresetDocument::Text appended = append_text(texts_, text);
            kept_ = texts_.size();
            return appended;
        }

        void close_element()
        {
            const Open& element = open_.back();
            if (element.kind == Kind::PresetValue)
                end_value(element);
            else if (element.kind)
                document_.by_kind_[std::size_t(*element.kind)][element.slot].subtree_end = next_number_;
            open_.pop_back();
            namespaces_.leave();
        }

        // A PresetValue ends: the element started last was the last one of
        // its walk (an end always follows a start), and says whether it is
        // a position value and whose.
        void end_value(const Open& element)
        {
            if (last_.pan) {
                auto& list = document_.by_kind_[std::size_t(Kind::PresetValue)];
                // A PresetValue inside another ends first but comes later in document order.
                if (!list.empty() && list.back().number > element.number)
                    values_in_order_ = false;
                list.push_back({element.number, next_number_});
                document_.position_values_.push_back(
                    {element.line, *last_.pan, last_.storage, last_.kind, last_.id, last_.head, element.value});
                kept_ = texts_.size();
            } else if (element.value.at != PresetDocument::Text::absent
                       && qsizetype(element.value.at) + element.value.size == kept_) {
                // A value of another attribute, such as a colour, is not kept.
                kept_ = element.value.at;
            }
        }

        LineStarts& lines_;
        PresetDocument& document_;
        QString& texts_;
        // Texts before this belong to position values or to PresetValues not
        // yet closed; after it lie the ids of the element started last,
        // dropped when the next element starts unless a position value took
        // them.
        qsizetype kept_ = 0;
        std::vector<Open> open_;
        ConsoleNamespace namespaces_;
        LastElement last_;
        int next_number_ = 0;
        bool values_in_order_ = true;
        std::optional<Refusal> refused_;
    };

    // The elements of `tree` into `document`; none where the tree is refused.
    static std::optional<Refusal> walk(pugi::xml_document& tree, LineStarts& lines, PresetDocument& document)
    {
        // Room for as many position values as the tree has PresetValues:
        // grown one by one, the list would be copied while the tree is
        // still held. (The room beyond those kept is never touched.)
        reserve_position_values(tree, document);
        ElementWalk walk(lines, document);
        tree.traverse(walk);
        return walk.finish();
    }

    // Every PresetValue element of the tree, in any namespace.
    static void reserve_position_values(const pugi::xml_document& tree, PresetDocument& document)
    {
        std::size_t values = 0;
        for (pugi::xml_node node = tree.document_element(); node;) {
            const std::string_view name = node.name();
            values += name.size() >= 11 && name.substr(name.size() - 11) == "PresetValue";
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            while (node && !node.next_sibling())
                node = node.parent();
            if (node)
                node = node.next_sibling();
        }
        document.by_kind_[std::size_t(Kind::PresetValue)].reserve(values);
        document.position_values_.reserve(values);
    }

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
    if (text.at == Text::absent)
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

PresetLoad read_preset(QByteArray bytes, const QString& filename)
{
    return PresetDocumentBuilder::read(std::move(bytes), filename);
}

PresetLoad load_preset_file(const QString& path, const QString& filename)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadFailure failure = failure_of(filename, FailureKind::NotOpened);
        failure.reason = file.errorString();
        return {std::nullopt, failure};
    }
    // Read at its size in one piece: read in growing chunks, a large
    // export would be copied as it grows.
    QByteArray bytes(qsizetype(file.size()), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read != bytes.size() || file.error() != QFileDevice::NoError) {
        LoadFailure failure = failure_of(filename, FailureKind::NotRead);
        failure.reason = file.errorString();
        return {std::nullopt, failure};
    }
    return read_preset(std::move(bytes), filename);
}
