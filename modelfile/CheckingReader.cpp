// The checking reader over nlohmann-json's parser events.

#include "CheckingReader.h"

#include "ModelFile.h"
#include "Rules.h"
#include "Spelling.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

namespace VantrelSpace::model_file {

namespace {

using json = nlohmann::json;

// Hands the parser a text a character at a time, and leaves in `read` how far it has got, so that
// the reader can tell where each value starts.
class TrackedInput {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedInput(const char* at, const char** read) : _at(at), _read(read) {}
    reference operator*() const { return *_at; }
    TrackedInput& operator++() {
        *_read = ++_at;
        return *this;
    }
    TrackedInput operator++(int) {
        TrackedInput before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedInput& other) const { return _at == other._at; }

private:
    const char* _at;
    const char** _read;
};

// What a value of the file is to a model: one of its objects, or one of its lists.
enum class Shape : unsigned char { model, table, column, interfaceItem, tables, columns, interfaces };

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isList(Shape s) { return s == Shape::tables || s == Shape::columns || s == Shape::interfaces; }

Shape elementOf(Shape list) {
    switch (list) {
        case Shape::tables: return Shape::table;
        case Shape::columns: return Shape::column;
        default: return Shape::interfaceItem;
    }
}

// A value as the parser's events give it.
struct Value {
    JsonType type = JsonType::null;
    bool isInteger = false;      // of a number: an integer that fits in 64 bits
    bool fitsInt32 = false;      // of an integer
    std::int64_t integer = 0;    // of an integer that fits in 32 bits
    bool boolean = false;
    std::string_view string{};
};

class CheckingReader final : public nlohmann::json_sax<json> {
public:
    CheckingReader(std::string_view text, ModelDescription& described) : _text(text), _read(text.data()), _described(described) {
        // The parser passes over a byte order mark; so does the place of the first value.
        if (text.starts_with("\xEF\xBB\xBF")) _mark = 3;
    }

    std::optional<Refusal> read(std::size_t length) {
        const TrackedInput begin(_text.data(), &_read), end(_text.data() + length, &_read);
        if (!json::sax_parse(begin, end, this) && !_refusal)
            _refusal = Refusal{MODEL_FILE_NOT_JSON, 0, {}, "parse error: stopped"};
        return std::move(_refusal);
    }

    bool null() override { return value({.type = JsonType::null}); }
    bool boolean(bool b) override { return value({.type = JsonType::boolean, .boolean = b}); }
    bool number_integer(number_integer_t n) override { return integer(n, fitsInt32(n)); }
    bool number_unsigned(number_unsigned_t n) override { return integer(static_cast<std::int64_t>(n), fitsInt32(n)); }
    bool number_float(number_float_t, const string_t&) override { return value({.type = JsonType::number}); }
    bool string(string_t& s) override { return value({.type = JsonType::string, .string = s}); }
    bool binary(binary_t&) override { return value({.type = JsonType::string}); }  // never from JSON text
    bool start_object(std::size_t) override { return value({.type = JsonType::object}); }
    bool start_array(std::size_t) override { return value({.type = JsonType::array}); }

    bool key(string_t& name) override {
        Frame& object = top();
        return withMembers(object.shape, [&](auto members) {
            const std::size_t i = memberIndex(members, name);
            if (i == members.size()) return refuse(nextToken(), placeOfTop() / name, unknownKey(members, name));
            if (object.seen & (1u << i)) return refuse(nextToken(), placeOfTop() / name, says::duplicateKey());
            object.seen |= 1u << i;
            object.member = i;
            return marked();
        });
    }

    bool end_object() override {
        const Frame& object = top();
        const bool complete = withMembers(object.shape, [&](auto members) {
            const unsigned missing = requiredMembers(members) & ~object.seen;
            if (missing == 0) return true;
            const std::size_t first = static_cast<std::size_t>(std::countr_zero(missing));
            return refuse(closingBracket(), placeOfTop() / std::string(members[first].key), says::missingKey());
        });
        if (!complete) return false;
        --_depth;
        return marked();
    }

    bool end_array() override {
        --_depth;
        return marked();
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without its bracket,
        // and without the parser's place, which counts bytes: the place is counted here, by
        // characters. A number beyond every number type (1e999) comes without a place.
        if (const std::size_t end = what.find("] "); what.front() == '[' && end != std::string::npos) what.erase(0, end + 2);
        if (const std::size_t end = what.find(": "); what.starts_with("parse error at ") && end != std::string::npos)
            what.erase(0, end + 2);
        // The parser reads a comment's "/" as the start of a word it does not know, and stops there.
        const bool atComment = position > 0 && position < _text.size() && _text[position - 1] == '/' &&
                               (_text[position] == '/' || _text[position] == '*');
        if (atComment) what = says::noComments();
        // A closing bracket right after a comma (white space between) is refused at the comma.
        if (const std::size_t comma = commaBeforeBracket(position); comma != std::string_view::npos) {
            what = says::commaBeforeBracket(_text[position - 1]);
            position = comma + 1;
        }
        _refusal = Refusal{MODEL_FILE_NOT_JSON, position, {}, "parse error at " + positionText(_text, position) + ": " + what};
        return false;
    }

private:
    // An object or a list of the model being read. A model nests five levels deep: model, tables,
    // table, a table's list, its item; anything deeper is a value of the wrong type, refused where
    // it opens.
    struct Frame {
        Shape shape = Shape::model;
        unsigned seen = 0;       // of an object: bit i, member i read
        std::size_t member = 0;  // of an object: the member being read
        std::size_t count = 0;   // of a list: the elements begun
    };
    static constexpr std::size_t kDepth = 5;

    Frame& top() { return _frames[_depth - 1]; }

    // Calls read with the member rules of an object's shape.
    template <typename Read>
    static bool withMembers(Shape object, Read&& read) {
        switch (object) {
            case Shape::model: return read(std::span(kModelMembers));
            case Shape::table: return read(std::span(kTableMembers));
            case Shape::column: return read(std::span(kColumnMembers));
            default: return read(std::span(kInterfaceMembers));
        }
    }

    // What is said of a key that none of members has: what it may be a misspelling of, else the keys.
    template <typename Members>
    static std::string unknownKey(Members members, std::string_view key) {
        std::vector<std::string_view> keys;
        for (const auto& m : members) keys.push_back(m.key);
        const std::vector<std::string_view> meant = spelling::likelyMeant(key, keys);
        return meant.empty() ? says::unknownKey(keyList(members)) : says::unknownKeyMeant(meant);
    }

    // The JSON pointer of what the first `frames` frames hold: the object or list at that depth,
    // or, of all the frames, the value being read.
    json::json_pointer placeOf(std::size_t frames) const {
        json::json_pointer at;
        for (std::size_t i = 0; i < frames; ++i) {
            const Frame& f = _frames[i];
            if (isList(f.shape)) {
                at /= f.count - 1;
            } else {
                withMembers(f.shape, [&](auto members) {
                    at /= std::string(members[f.member].key);
                    return true;
                });
            }
        }
        return at;
    }
    json::json_pointer placeOfTop() const { return placeOf(_depth - 1); }

    // The bytes the parser has read.
    std::size_t read() const { return static_cast<std::size_t>(_read - _text.data()); }

    // Where the token after the last event starts: past white space and a separator. (After a
    // number the parser has read one character more, which may be that separator.) Only what is
    // refused, and the values whose place the checks across records may need, are placed.
    std::size_t nextToken() const {
        std::size_t i = _mark;
        auto skipSpace = [&] {
            while (i < _text.size() && isJsonSpace(_text[i])) ++i;
        };
        skipSpace();
        if (i < _text.size() && (_text[i] == ':' || _text[i] == ',')) {
            ++i;
            skipSpace();
        }
        return i;
    }

    // Of a parse error at a closing bracket, the last character read at `position`: the comma
    // before it, past white space; else npos.
    std::size_t commaBeforeBracket(std::size_t position) const {
        if (position == 0 || position > _text.size() || (_text[position - 1] != ']' && _text[position - 1] != '}'))
            return std::string_view::npos;
        std::size_t i = position - 1;
        while (i > 0 && isJsonSpace(_text[i - 1])) --i;
        return i > 0 && _text[i - 1] == ',' ? i - 1 : std::string_view::npos;
    }

    // The bracket that closes an object or list: the last character read.
    std::size_t closingBracket() const { return read() - 1; }

    bool marked() {
        _mark = read();
        return true;
    }

    bool refuse(std::size_t at, const json::json_pointer& place, std::string message) {
        _refusal = Refusal{MODEL_FILE_INVALID, at, placeText(place.to_string()), std::move(message)};
        return false;
    }

    bool integer(std::int64_t n, bool fits) {
        return value({.type = JsonType::number, .isInteger = true, .fitsInt32 = fits, .integer = fits ? n : 0});
    }

    // Any value: where it goes in the model, if it may be there.
    bool value(const Value& v) {
        if (_depth == 0) {
            if (v.type != JsonType::object) return refuse(nextToken(), json::json_pointer(), says::mustBeAnObject(v.type));
            return open(Shape::model);
        }
        Frame& parent = top();
        if (isList(parent.shape)) {
            ++parent.count;
            if (v.type != JsonType::object) return refuse(nextToken(), placeOf(_depth), says::mustBeAnObject(v.type));
            return open(elementOf(parent.shape));
        }
        switch (parent.shape) {
            case Shape::model: return member(kModelMembers[parent.member], _described, v);
            case Shape::table: return member(kTableMembers[parent.member], *_table, v);
            case Shape::column: return member(kColumnMembers[parent.member], *_column, v);
            default: return member(kInterfaceMembers[parent.member], *_interface, v);
        }
    }

    bool open(Shape shape) {
        switch (shape) {
            case Shape::table: _table = &_described.tables.emplace_back(); break;
            case Shape::column: _column = &_table->columns.emplace_back(); break;
            case Shape::interfaceItem: _interface = &_interfaces->emplace_back(); break;
            default: break;
        }
        _frames[_depth++] = Frame{shape};
        return marked();
    }

    template <typename Record>
    bool member(const MemberRule<Record>& rule, Record& record, const Value& v) {
        if (rule.at) record.*rule.at = static_cast<FileOffset>(nextToken());
        switch (rule.kind) {
            case Kind::tables:
            case Kind::columns:
            case Kind::interfaces:
                if (v.type != JsonType::array) return refuse(nextToken(), placeOf(_depth), says::mustBeAnArray(v.type));
                if constexpr (std::is_same_v<Record, TableDescription>)
                    if (rule.interfaces) _interfaces = &(record.*rule.interfaces);
                return open(rule.kind == Kind::tables ? Shape::tables
                            : rule.kind == Kind::columns ? Shape::columns
                                                         : Shape::interfaces);
            case Kind::int32:
            case Kind::typeCode:
            case Kind::findable: {
                std::string fault = number(rule.kind, v, record.*rule.number);
                if (!fault.empty()) return refuse(nextToken(), placeOf(_depth), std::move(fault));
                if (rule.kind == Kind::typeCode && !defaultSuitsType()) return false;
                return marked();
            }
            default: {
                if (v.type != JsonType::string) return refuse(nextToken(), placeOf(_depth), says::mustBeAString(v.type));
                const TextVerdict verdict = judgeText(rule.kind, v.string, _paraSpecIDs);
                if (!verdict.isFine()) return refuse(nextToken(), placeOf(_depth), textFault(verdict, v.string));
                if (rule.text && !_described.texts.add(v.string, record.*rule.text))
                    return refuse(nextToken(), placeOf(_depth), says::beyondTheTextStore());
                if (rule.kind == Kind::initializer) {
                    _defaultKind = verdict.valueKind;
                    _defaultAt = nextToken();
                    if (!defaultSuitsType()) return false;
                }
                return marked();
            }
        }
    }

    // Whether the default of the column being read suits its type, once both are read: a file may
    // give them in either order. A fault is placed at the default.
    bool defaultSuitsType() {
        constexpr std::span columnRules(kColumnMembers);
        constexpr unsigned both = 1u << memberIndex(columnRules, "type") | 1u << memberIndex(columnRules, "default");
        if ((top().seen & both) != both) return true;
        const TextVerdict verdict = judgeDefaultKind(_defaultKind, _column->dataType);
        return verdict.isFine() || refuse(_defaultAt, placeOfTop() / "default", textFault(verdict, {}));
    }

    // Reads a number of its kind into `into`; what is wrong with it, or nothing.
    static std::string number(Kind kind, const Value& v, std::int32_t& into) {
        const bool isNumber = v.type == JsonType::number;
        if (kind == Kind::findable && v.type == JsonType::boolean) {
            into = v.boolean ? 1 : 0;
            return {};
        }
        if (kind == Kind::typeCode && !isNumber) {
            into = v.type == JsonType::string ? typeNamed(v.string) : 0;
            return isTypeCode(into) ? std::string() : says::mustBeATypeCode();
        }
        if (!v.isInteger) return kind == Kind::findable ? says::mustBeAnIntegerOrABoolean(v.type) : says::mustBeAnInteger(v.type);
        if (!v.fitsInt32) return says::mustFitIn32Bits();
        into = static_cast<std::int32_t>(v.integer);
        if (kind == Kind::typeCode && !isTypeCode(into)) return says::mustBeATypeCode();
        return {};
    }

    const std::string_view _text;
    const char* _read;      // how far the parser has read
    std::size_t _mark = 0;  // how far it had read at the end of the last event
    ModelDescription& _described;
    std::array<Frame, kDepth> _frames;
    std::size_t _depth = 0;
    TableDescription* _table = nullptr;                      // the table being read
    ColumnDescription* _column = nullptr;                    // the column being read
    std::vector<InterfaceDescription>* _interfaces = nullptr;  // the list of interfaces being read
    InterfaceDescription* _interface = nullptr;              // the interface being read
    std::vector<std::int32_t> _paraSpecIDs;           // of the paraSpec being read; kept for its room
    wrapper_texts::ValueKind _defaultKind{};  // of the column being read, once its default is read
    std::size_t _defaultAt = 0;               // where that default starts
    std::optional<Refusal> _refusal;
};

}  // namespace

namespace {

// The encoding of a text that is UTF-16 or UTF-32, told by its byte order mark or else by where the
// NUL bytes of its first four are (JSON text starts with two ASCII characters); none when it is not
// one of them.
const char* otherEncodingOf(std::string_view text) {
    // A byte beyond the text is no NUL.
    const auto byteAt = [text](std::size_t i) -> unsigned char { return i < text.size() ? static_cast<unsigned char>(text[i]) : 1; };
    const std::array<unsigned char, 4> b{byteAt(0), byteAt(1), byteAt(2), byteAt(3)};
    if (b[0] == 0xFF && b[1] == 0xFE) return b[2] == 0 && b[3] == 0 ? "UTF-32 (little-endian)" : "UTF-16 (little-endian)";
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return "UTF-32 (big-endian)";
    if (b[0] == 0xFE && b[1] == 0xFF) return "UTF-16 (big-endian)";
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0) return "UTF-32 (big-endian)";
    if (b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) return "UTF-32 (little-endian)";
    if (b[0] == 0 && b[1] != 0 && b[2] == 0) return "UTF-16 (big-endian)";
    if (b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0) return "UTF-16 (little-endian)";
    return nullptr;
}

}  // namespace

std::optional<Refusal> readChecking(std::string_view text, ModelDescription& described) {
    if (const char* encoding = otherEncodingOf(text))
        return Refusal{MODEL_FILE_NOT_JSON, 0, {}, "parse error at " + positionText(text, 1) + ": " + says::otherEncoding(encoding)};
    // A NUL byte outside a string would end the text for the parser. What comes before the first
    // one is read, and the NUL is the fault unless one comes before it.
    const void* nulAt = std::memchr(text.data(), '\0', text.size());
    const std::size_t nul = nulAt ? static_cast<std::size_t>(static_cast<const char*>(nulAt) - text.data()) : text.size();
    std::optional<Refusal> refusal = CheckingReader(text, described).read(nul);
    if (nul == text.size() || (refusal && (refusal->code == MODEL_FILE_INVALID || refusal->offset <= nul)))
        return refusal;
    return Refusal{MODEL_FILE_NOT_JSON, nul, {}, says::nulByte(text, nul)};
}

}  // namespace VantrelSpace::model_file
