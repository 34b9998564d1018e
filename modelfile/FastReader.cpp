// The fast reader over simdjson's On-Demand parser.

#include "FastReader.h"

#include "Rules.h"

#include <simdjson.h>

#include <iterator>

namespace VantrelSpace::model_file {

static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING);

namespace {

namespace od = simdjson::ondemand;

class FastReader {
public:
    FastReader(std::string_view text, ModelDescription& model) : _text(text), _model(model) {}

    // From `from` on: past a byte order mark, which simdjson does not take.
    bool read(std::size_t from) {
        od::document document;
        od::object root;
        if (!iterate({from, _text.size()}, document) || document.get_object().get(root)) return false;
        if (!members(root, std::span(kModelMembers), _model)) return false;
        return atEnd(document);
    }

    // The record of one table, from its "{" to its "}": a document of its own, read after the tables
    // of the model read so far.
    bool readTable(Span record) {
        od::document document;
        od::object object;
        if (!iterate(record, document) || document.get_object().get(object)) return false;
        _table = &_model.tables.emplace_back();
        return members(object, std::span(kTableMembers), *_table) && atEnd(document);
    }

    // A member of the model object other than its tables, its value a string: a document of its own.
    // seen as in members().
    bool readFrameMember(const FrameMember& m, unsigned& seen) {
        const std::span rules(kModelMembers);
        const std::size_t i = memberIndex(rules, m.key);
        if (i == rules.size() || (seen & (1u << i))) return false;
        seen |= 1u << i;
        const MemberRule<ModelDescription>& rule = rules[i];
        od::document document;
        std::string_view s;
        if (!iterate(m.value, document) || document.get_string().get(s)) return false;
        if (rule.kind == Kind::anyString) return true;
        if (!rule.text) return false;  // of a kind that is not a string
        if (rule.at) _model.*rule.at = static_cast<FileOffset>(m.value.begin);
        const std::string_view written = _text.substr(m.value.begin + 1, m.value.end - m.value.begin - 2);
        const bool plain = written.find('\\') == std::string_view::npos;
        return keptText(rule.kind, plain ? written : s, plain, _model.*rule.text);
    }

private:
    // Each member of an object of the model, read by its rule; false at an unknown or a duplicate
    // key, at a missing required one, or at a value its rule refuses.
    template <typename Record, std::size_t N>
    bool members(od::object object, std::span<const MemberRule<Record>, N> rules, Record& record) {
        unsigned seen = 0;
        std::size_t next = 0;  // the key after the last one, which most files write next
        for (auto item : object) {
            od::field field;
            if (std::move(item).get(field)) return false;
            const std::size_t i = keyOf(field, rules, next);
            next = i + 1;
            if (i == rules.size() || (seen & (1u << i))) return false;
            seen |= 1u << i;
            od::value value = field.value();
            if (!member(rules[i], record, value)) return false;
        }
        const unsigned required = requiredMembers(rules);
        return (seen & required) == required;
    }

    template <typename Record, std::size_t N>
    bool object(od::value& value, std::span<const MemberRule<Record>, N> rules, Record& record) {
        od::object o;
        return !value.get_object().get(o) && members(o, rules, record);
    }

    template <typename Record>
    bool member(const MemberRule<Record>& rule, Record& record, od::value& value) {
        if (rule.at) record.*rule.at = static_cast<FileOffset>(value.raw_json_token().data() - _text.data());
        switch (rule.kind) {
            case Kind::tables:
                return elements(value, [&](od::value& table) {
                    _table = &_model.tables.emplace_back();
                    return object(table, std::span(kTableMembers), *_table);
                });
            case Kind::columns: {
                _columns.clear();
                if (!elements(value, [&](od::value& column) {
                        ColumnDescription& read = _columns.emplace_back();
                        _defaultKind = wrapper_texts::ValueKind::none;
                        return object(column, std::span(kColumnMembers), read) &&
                               judgeDefaultKind(_defaultKind, read.dataType).isFine();
                    }))
                    return false;
                // Exactly as many as there are: a model's columns are most of its records.
                _table->columns = std::vector<ColumnDescription>(std::make_move_iterator(_columns.begin()),
                                                          std::make_move_iterator(_columns.end()));
                return true;
            }
            case Kind::interfaces:
                if constexpr (std::is_same_v<Record, TableDescription>) {
                    std::vector<InterfaceDescription>& list = record.*rule.interfaces;
                    return elements(value, [&](od::value& item) {
                        return object(item, std::span(kInterfaceMembers), list.emplace_back());
                    });
                }
                return false;
            case Kind::int32: return int32(value, record.*rule.number);
            case Kind::typeCode: return typeCode(value, record.*rule.number);
            case Kind::findable: {
                bool set = false;
                if (value.get_bool().get(set)) return int32(value, record.*rule.number);
                record.*rule.number = set ? 1 : 0;
                return true;
            }
            case Kind::anyString: {
                std::string_view s;
                return !value.get_string().get(s);
            }
            default: return text(value, rule.kind, record.*rule.text);
        }
    }

    // Starts reading the bytes of span as a document; the text's padding lies after them.
    bool iterate(Span span, od::document& document) {
        const std::size_t length = span.end - span.begin;
        const std::size_t room = _text.size() - span.begin + kReadPadding;
        return !_parser.iterate(_text.data() + span.begin, length, room).get(document);
    }

    // Whether nothing follows the value the document was read for.
    static bool atEnd(od::document& document) {
        const char* rest = nullptr;
        return document.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
    }

    template <typename Read>
    static bool elements(od::value& value, Read&& read) {
        od::array array;
        if (value.get_array().get(array)) return false;
        for (auto item : array) {
            od::value element;
            if (std::move(item).get(element) || !read(element)) return false;
        }
        return true;
    }

    // The index of a member's key among rules, or rules.size(); rules[expected] is tried first. A
    // key is compared as written; only one that is none of them as written (it may be escaped) is
    // decoded.
    template <typename Record, std::size_t N>
    static std::size_t keyOf(od::field& field, std::span<const MemberRule<Record>, N> rules, std::size_t expected) {
        const char* written = field.key().raw();  // followed by its closing quote and the padding at least
        // Keys are a few bytes long: compared in place, without a call.
        auto isWritten = [written](std::string_view key) {
            for (std::size_t i = 0; i < key.size(); ++i)
                if (written[i] != key[i]) return false;
            return written[key.size()] == '"';
        };
        if (expected < rules.size() && isWritten(rules[expected].key)) return expected;
        for (std::size_t i = 0; i < rules.size(); ++i)
            if (isWritten(rules[i].key)) return i;
        std::string_view key;
        if (field.unescaped_key().get(key)) return rules.size();
        return memberIndex(rules, key);
    }

    bool text(od::value& value, Kind kind, Text& into) {
        std::string_view s;
        const bool written = writtenText(value, s);
        if (!written && value.get_string().get(s)) return false;
        return keptText(kind, s, written, into);
    }

    // A string's text into `into`, and whether it is one of its kind: s as written in the text when
    // written (it has no escapes), else decoded, which goes into the model's texts.
    bool keptText(Kind kind, std::string_view s, bool written, Text& into) {
        if (written) {
            into = _model.texts.written(s);
        } else {
            if (!_model.texts.add(s, into)) return false;
            s = _model.texts(into);
        }
        const TextVerdict verdict = judgeText(kind, s, _paraSpecIDs);
        if (kind == Kind::initializer) _defaultKind = verdict.valueKind;
        return verdict.isFine();
    }

    // A string without escapes as written in the text, which spares decoding it into the parser's
    // buffer (most of the strings of a model, and memory that would grow with the file).
    static bool writtenText(od::value& value, std::string_view& s) {
        const std::string_view token = value.raw_json_token();  // from the opening quote to the spaces after the closing one
        if (!token.starts_with('"')) return false;
        const std::size_t close = token.rfind('"');
        if (close == 0 || token.substr(1, close - 1).find('\\') != std::string_view::npos) return false;
        od::raw_json_string consumed;
        if (value.get_raw_json_string().get(consumed)) return false;
        s = token.substr(1, close - 1);
        return true;
    }

    static bool int32(od::value& value, std::int32_t& into) {
        std::int64_t n = 0;
        if (value.get_int64().get(n) || !fitsInt32(n)) return false;  // not even 1.0 or 1e2
        into = static_cast<std::int32_t>(n);
        return true;
    }

    static bool typeCode(od::value& value, std::int32_t& into) {
        std::string_view name;
        if (!value.get_string().get(name)) into = typeNamed(name);
        else if (!int32(value, into)) return false;
        return isTypeCode(into);
    }

    const std::string_view _text;
    ModelDescription& _model;
    od::parser _parser;  // kept for its room from one record to the next
    TableDescription* _table = nullptr;             // the table being read
    std::vector<ColumnDescription> _columns;        // of the table being read; kept for its room
    std::vector<std::int32_t> _paraSpecIDs;  // of the paraSpec being read; kept for its room
    wrapper_texts::ValueKind _defaultKind{};  // of the column being read: judged against its type at its end
};

}  // namespace

bool readFast(std::string_view text, ModelDescription& described) {
    if (text.size() > Texts::kMostBytes) return false;
    described.texts.setSource(text);
    // A byte order mark may start a text, as the checking reader allows.
    return FastReader(text, described).read(text.starts_with("\xEF\xBB\xBF") ? 3 : 0);
}

bool readFastFrame(std::string_view text, std::span<const FrameMember> frame, ModelDescription& described) {
    if (text.size() > Texts::kMostBytes) return false;
    described.texts.setSource(text);
    FastReader reader(text, described);
    const std::span rules(kModelMembers);
    unsigned seen = 1u << memberIndex(rules, "tables");
    for (const FrameMember& m : frame)
        if (!reader.readFrameMember(m, seen)) return false;
    return (seen & requiredMembers(rules)) == requiredMembers(rules);
}

bool readFastTables(std::string_view text, std::span<const Span> records, ModelDescription& part) {
    if (text.size() > Texts::kMostBytes) return false;
    part.texts.setSource(text);
    part.tables.reserve(part.tables.size() + records.size());
    FastReader reader(text, part);
    for (const Span& record : records)
        if (!reader.readTable(record)) return false;
    return true;
}

}  // namespace VantrelSpace::model_file
