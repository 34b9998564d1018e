#include "ModelFile.h"

#include "LargeBlock.h"

#include "WrapperMembers.h"

#include <nlohmann/json.hpp>
#if WRAPGEN_FAST_MODEL_READER
#include <simdjson.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <sys/stat.h>
#if defined(_WIN32)
#  include <io.h>
#endif

namespace VantrelSpace {

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

// Where a value sits in the file: a chain of steps back to the top level. Making one costs
// nothing; it becomes a JSON pointer only when a message needs it. A place refers to its parent,
// so it must not outlive the expression or scope that made the parent.
class Place {
public:
    Place() = default;  // the top level
    Place operator/(std::string_view key) const { return Place(this, key, true, 0); }
    Place operator/(std::size_t index) const { return Place(this, {}, false, index); }

    Pointer pointer() const {
        if (!_parent) return Pointer();
        return _isKey ? _parent->pointer() / std::string(_key) : _parent->pointer() / _index;
    }

private:
    Place(const Place* parent, std::string_view key, bool isKey, std::size_t index)
        : _parent(parent), _key(key), _isKey(isKey), _index(index) {}

    const Place* _parent = nullptr;
    std::string_view _key;  // of an object member (which may hold any character, NUL too)
    bool _isKey = false;    // else an array element
    std::size_t _index = 0;
};

// A refusal of the file: the place in it and what is wrong there.
struct ModelError {
    std::string place;
    std::string message;
};

// A text as a message shows it: a long one (a key or name of a hostile file can be a megabyte) is
// cut to its start and its end, between UTF-8 characters.
std::string shown(std::string_view s) {
    constexpr std::size_t kEnds = 60;
    if (s.size() <= 2 * kEnds + 20) return std::string(s);
    auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    std::size_t head = kEnds, tail = s.size() - kEnds;
    while (head > 0 && isContinuation(head)) --head;
    while (tail < s.size() && isContinuation(tail)) ++tail;
    return std::string(s.substr(0, head)) + "..." + std::string(s.substr(tail));
}

// A JSON pointer as shown in messages: cut to a readable length, and control characters in keys
// spelt out so that a message stays on one line.
std::string placeOf(const Pointer& at) {
    if (at.empty()) return "(top level)";
    std::string shownPlace;
    for (const char c : shown(at.to_string())) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            shownPlace += escaped;
        } else {
            shownPlace += c;
        }
    }
    return shownPlace;
}

std::string placeOf(const Place& at) { return placeOf(at.pointer()); }

[[noreturn]] void refuse(const Place& at, const std::string& message) {
    throw ModelError{placeOf(at), message};
}

std::string found(const json& value) { return std::string(" (found ") + value.type_name() + ")"; }

// "line 3, column 5" of the character that ends the first `count` bytes of text, counted as the
// parser counts in its messages: lines from 1, columns from 1, a line break at column 0 of the
// line it starts.
std::string positionText(std::string_view text, std::size_t count) {
    const std::string_view read = text.substr(0, count);
    const std::size_t lineStart = read.rfind('\n') == std::string_view::npos ? 0 : read.rfind('\n') + 1;
    const auto lines = std::count(read.begin(), read.end(), '\n');
    return "line " + std::to_string(lines + 1) + ", column " + std::to_string(read.size() - lineStart);
}

// The rules of a model, which both readers below apply (the fast one to accept a file, the
// checking one to word what is wrong with it), and the checks across records that follow either.

// The bytes after a text that the fast path may read: simdjson's padding, in a build that has it.
// A build without simdjson reads valid files with the parser's events instead.
#if WRAPGEN_FAST_MODEL_READER
constexpr std::size_t kReadPadding = simdjson::SIMDJSON_PADDING;
#else
constexpr std::size_t kReadPadding = 0;
#endif

// No model nests deeper than its columns' and interfaces' objects (5 levels); a file nested much
// deeper is refused at once, before its depth costs anything.
constexpr std::size_t kMaxNesting = 16;

// The members of each object of a model, in the order that messages list them.
// A model file may name its JSON schema, for editors; the loader ignores it.
constexpr std::string_view kModelKeys[] = {"name", "tables", "$schema"};
constexpr std::string_view kTableKeys[] = {"name", "whiteBoxSet", "columns", "findInterfaces", "delInterfaces"};
constexpr std::string_view kColumnKeys[] = {"id", "name", "type", "default", "remark", "findable"};
constexpr std::string_view kInterfaceKeys[] = {"name", "paraSpec"};

// The place of each key in its list, for the readers that switch on a key's index. They inherit
// this, so that the names stand unqualified there and clash with nothing else of this file.
struct KeyIndexes {
    enum ModelKey : std::size_t { modelName, tables, schemaName, modelKeys };
    enum TableKey : std::size_t { tableName, whiteBoxSet, columns, findInterfaces, delInterfaces, tableKeys };
    enum ColumnKey : std::size_t { id, columnName, type, defaultValue, remark, findable, columnKeys };
    enum InterfaceKey : std::size_t { interfaceName, paraSpec, interfaceKeys };
};
static_assert(KeyIndexes::modelKeys == std::size(kModelKeys) && KeyIndexes::tableKeys == std::size(kTableKeys) &&
              KeyIndexes::columnKeys == std::size(kColumnKeys) &&
              KeyIndexes::interfaceKeys == std::size(kInterfaceKeys));

// What a value of the file is to a model: one of its objects, one of its lists, or any other value.
enum class Shape : unsigned char { other, model, tables, table, columns, column, interfaces, interfaceItem };

// The shape of an object's member, or of an array's element, when it is an object or an array.
Shape memberShape(Shape object, std::string_view key) {
    if (object == Shape::model && key == "tables") return Shape::tables;
    if (object == Shape::table && key == "columns") return Shape::columns;
    if (object == Shape::table && (key == "findInterfaces" || key == "delInterfaces")) return Shape::interfaces;
    return Shape::other;
}

Shape elementShape(Shape array) {
    switch (array) {
        case Shape::tables: return Shape::table;
        case Shape::columns: return Shape::column;
        case Shape::interfaces: return Shape::interfaceItem;
        default: return Shape::other;
    }
}

bool isObjectShape(Shape s) {
    return s == Shape::model || s == Shape::table || s == Shape::column || s == Shape::interfaceItem;
}

struct ObjectRules {
    std::span<const std::string_view> keys;  // no other key may be there
    unsigned required;                       // bit i: keys[i] must be there
};

// Of an object of the model: the model, a table, a column or an interface.
const ObjectRules& rulesOf(Shape object) {
    static const ObjectRules model{kModelKeys, 0b10};        // tables
    static const ObjectRules table{kTableKeys, 0b1};         // name
    static const ObjectRules column{kColumnKeys, 0b111};     // id, name, type
    static const ObjectRules interfaceItem{kInterfaceKeys, 0b1};  // name
    switch (object) {
        case Shape::model: return model;
        case Shape::table: return table;
        case Shape::column: return column;
        default: return interfaceItem;
    }
}

// The index of key in keys, or keys.size().
std::size_t keyIndex(std::span<const std::string_view> keys, std::string_view key) {
    return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

std::string unknownKeyMessage(std::span<const std::string_view> known) {
    std::string expected;
    for (const std::string_view key : known) expected += (expected.empty() ? "" : ", ") + std::string(key);
    return "unknown key; expected one of " + expected;
}

// Where a string has a control character other than tab, if it has one: a line break in a remark or
// a default value would end the comment or line of generated code that it is written into.
// Eight bytes at a time are passed over while none of them is below 0x20.
std::size_t controlCharacterIn(std::string_view s) {
    constexpr std::uint64_t ones = 0x0101010101010101, highBits = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (((word - 0x20 * ones) & ~word & highBits) != 0) break;  // a byte below 0x20 (a tab maybe)
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) < 0x20 && s[i] != '\t') return i;
    return std::string_view::npos;
}

[[maybe_unused]] bool isText(std::string_view s) { return controlCharacterIn(s) == std::string_view::npos; }

bool isLetterOrUnderscore(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordCharacter(char c) { return isLetterOrUnderscore(c) || isDigit(c); }

// Column names become member names after a "_".
bool onlyWordCharacters(std::string_view s) {
    for (const char c : s)
        if (!isWordCharacter(c)) return false;
    return !s.empty();
}

// Table and interface names become C++ class and method names.
bool isIdentifier(std::string_view s) { return onlyWordCharacters(s) && isLetterOrUnderscore(s.front()); }

bool fitsInt32(std::int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }
bool fitsInt32(std::uint64_t n) { return n <= static_cast<std::uint64_t>(INT32_MAX); }

bool isTypeCode(std::int32_t code) { return code >= TYPE_INT && code <= TYPE_DOUBLES; }

// The type code of a type name, or 0 for a name that is none.
std::int32_t typeNamed(std::string_view name) {
    constexpr std::string_view names[] = {"int", "text", "double", "bytes", "doubles"};  // codes 1..5
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return TYPE_INT + static_cast<std::int32_t>(i);
    return 0;
}

// A table's files are named after it, and Windows and macOS file names ignore case.
std::string foldedCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// A paraSpec's column IDs, in parameter order, or what is wrong with it. Its items are separated
// by "#" (empty items are skipped, as the generator skips them); each is a decimal 32-bit column
// ID, optionally followed by "," and a note. The generator reads any text as an ID (an item "x"
// would name the column 0), so the loader refuses what is none, and a column named twice, which
// would be two parameters of one name.

bool decimalInt32(std::string_view text, std::int32_t& id) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return false;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) value = -value;
    if (!fitsInt32(value)) return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

// The lowest ID that ids holds twice, if any. A method has a few key columns: those are compared
// in place, more are sorted.
std::optional<std::int32_t> idTwice(const std::vector<std::int32_t>& ids) {
    constexpr std::size_t kComparedInPlace = 16;
    std::optional<std::int32_t> twice;
    if (ids.size() <= kComparedInPlace) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j)
                if (ids[i] == ids[j] && (!twice || ids[i] < *twice)) twice = ids[i];
        return twice;
    }
    std::vector<std::int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    if (const auto at = std::adjacent_find(sorted.begin(), sorted.end()); at != sorted.end()) twice = *at;
    return twice;
}

// Fills ids (the caller's, so that its room serves many paraSpecs) and returns what is wrong with
// the paraSpec, or an empty text when it is fine.
std::string readParaSpec(std::string_view paraSpec, std::vector<std::int32_t>& ids) {
    ids.clear();
    for (std::size_t start = 0; start <= paraSpec.size();) {
        const std::size_t end = std::min(paraSpec.find('#', start), paraSpec.size());
        const std::string_view item = paraSpec.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        std::int32_t id = 0;
        if (!decimalInt32(item.substr(0, item.find(',')), id))
            return "item \"" + shown(item) +
                   "\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note";
        ids.push_back(id);
    }
    if (const std::optional<std::int32_t> twice = idTwice(ids))
        return "names the column " + std::to_string(*twice) + " twice; a method takes each key column once";
    return {};
}

// The checking reader's steps: each refuses what breaks a rule, with the message for it. Unknown
// and duplicate keys are refused before, as the file is parsed (see ParsePass).

void expectObject(const json& value, const Place& at) {
    if (!value.is_object()) refuse(at, "must be an object" + found(value));
}

const json* member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& requiredMember(const json& object, const Place& at, const char* key) {
    const json* value = member(object, key);
    if (!value) refuse(at / key, "missing; it is required");
    return *value;
}

std::string text(const json& value, const Place& at) {
    if (!value.is_string()) refuse(at, "must be a string" + found(value));
    const std::string& s = value.get_ref<const std::string&>();
    if (const std::size_t i = controlCharacterIn(s); i != std::string_view::npos) {
        char shownCode[8];
        std::snprintf(shownCode, sizeof shownCode, "U+%04X", static_cast<unsigned>(static_cast<unsigned char>(s[i])));
        refuse(at, std::string("contains the control character ") + shownCode +
                       "; line breaks and control characters other than tab are not allowed");
    }
    return s;
}

std::string optionalText(const json& object, const Place& at, const char* key) {
    const json* value = member(object, key);
    return value ? text(*value, at / key) : std::string();
}

std::string identifier(const json& value, const Place& at) {
    std::string name = text(value, at);
    if (!isIdentifier(name)) refuse(at, "must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)");
    return name;
}

std::int32_t int32(const json& value, const Place& at) {
    if (!value.is_number_integer()) refuse(at, "must be an integer" + found(value));
    const bool inRange = value.is_number_unsigned() ? fitsInt32(value.get<std::uint64_t>())
                                                    : fitsInt32(value.get<std::int64_t>());
    if (!inRange) refuse(at, "must fit in 32 bits (" + std::to_string(INT32_MIN) + ".." + std::to_string(INT32_MAX) + ")");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

std::int32_t typeCode(const json& value, const Place& at) {
    std::int32_t code = 0;
    if (value.is_number()) code = int32(value, at);  // 1.0 or 1e0 too: an integer is written as one
    else if (value.is_string()) code = typeNamed(value.get_ref<const std::string&>());
    if (!isTypeCode(code)) refuse(at, "must be 1..5 or one of int, text, double, bytes, doubles");
    return code;
}

std::int32_t findable(const json& value, const Place& at) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_number_integer()) refuse(at, "must be an integer or a boolean" + found(value));
    return int32(value, at);
}

std::string paraSpec(const json& value, const Place& at) {
    std::string written = text(value, at);
    std::vector<std::int32_t> ids;
    if (const std::string problem = readParaSpec(written, ids); !problem.empty()) refuse(at, problem);
    return written;
}

const json& array(const json& value, const Place& at) {
    if (!value.is_array()) refuse(at, "must be an array" + found(value));
    return value;
}

const json& optionalArray(const json& object, const Place& at, const char* key) {
    static const json empty = json::array();
    const json* value = member(object, key);
    return value ? array(*value, at / key) : empty;
}

// What the file describes, checked in full before any of it enters a work database.
// A text of a model that was read: where it sits in the model's Texts.
struct Text {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The texts of a model that was read: each as written in the model text, which most are (those
// without escapes), or decoded into a store of its own. Offsets into that store have their top bit
// set, so neither may reach 2 GiB. A model's records hold no strings of their own: a model is
// mostly its columns, each of three texts.
class Texts {
public:
    static constexpr std::size_t kMostBytes = (std::size_t{1} << 31) - 1;

    // The model text that written texts are views of; it must outlive them.
    void setSource(std::string_view source) { _source = source; }

    // A copy of text, with kReadPadding bytes after it, as the source; the copy's address stays when
    // the texts are moved (it is on the heap, being larger than any string kept in place).
    std::string_view ownSource(std::string_view text) {
        _ownSource.reserve(text.size() + std::max<std::size_t>(kReadPadding, 32));
        _ownSource.assign(text);
        _source = _ownSource;
        return _source;
    }

    Text written(std::string_view s) const {
        return {static_cast<std::uint32_t>(s.data() - _source.data()), static_cast<std::uint32_t>(s.size())};
    }

    // False when the store is full.
    bool add(std::string_view s, Text& t) {
        if (s.size() > kMostBytes - _decoded.size()) return false;
        t = {kDecoded | static_cast<std::uint32_t>(_decoded.size()), static_cast<std::uint32_t>(s.size())};
        _decoded.append(s);
        return true;
    }

    // Whether t is a view of the source, not yet in the store.
    static bool isWritten(Text t) { return !(t.offset & kDecoded); }

    // Room in the store for that many bytes more.
    void reserveMore(std::size_t bytes) { _decoded.reserve(_decoded.size() + bytes); }

    // Copies a written text into the store, so that the source is not needed for it; false when the
    // store is full.
    bool own(Text& t) {
        if (t.offset & kDecoded) return true;
        const std::string_view written = _source.substr(t.offset, t.size);
        return add(written, t);
    }

    // The bytes of the texts in the store of its own: all of them once they are owned.
    std::size_t ownedBytes() const { return _decoded.size(); }

    std::string_view operator()(Text t) const {
        if (t.offset & kDecoded) return std::string_view(_decoded).substr(t.offset & ~kDecoded, t.size);
        return _source.substr(t.offset, t.size);
    }

private:
    static constexpr std::uint32_t kDecoded = std::uint32_t{1} << 31;
    std::string_view _source;
    // Large, and filled once: in huge pages where the system has them.
    std::pmr::string _ownSource{largeStoreResource()};
    std::pmr::string _decoded{largeStoreResource()};
};

struct InterfaceSpec {
    Text name, paraSpec;
};

struct ColumnSpec {
    std::int32_t id = 0;
    std::int32_t dataType = 0;
    std::int32_t findable = 0;
    Text name, defaultValue, remark;
};

struct TableSpec {
    Text name, whiteBoxSet;
    std::vector<ColumnSpec> columns;
    std::vector<InterfaceSpec> findInterfaces;
    std::vector<InterfaceSpec> delInterfaces;
};

struct ModelSpec {
    Texts texts;
    Text name;
    std::vector<TableSpec> tables;
};

// Calls visit with every text of a model (a ModelSpec, const or not), in file order.
template <typename Model, typename Visit>
void forEachText(Model& model, Visit&& visit) {
    visit(model.name);
    for (auto& t : model.tables) {
        visit(t.name);
        visit(t.whiteBoxSet);
        for (auto& c : t.columns) {
            visit(c.name);
            visit(c.defaultValue);
            visit(c.remark);
        }
        for (auto* list : {&t.findInterfaces, &t.delInterfaces})
            for (auto& i : *list) {
                visit(i.name);
                visit(i.paraSpec);
            }
    }
}

// Reads the values of a parsed model, each against the rules of its member.
class ModelReader {
public:
    ModelSpec read(const json& root) {
        const Place at;
        expectObject(root, at);
        ModelSpec model;
        _texts = &model.texts;
        model.name = keep(optionalText(root, at, "name"), at / "name");
        const json& tables = array(requiredMember(root, at, "tables"), at / "tables");
        for (std::size_t t = 0; t < tables.size(); ++t) model.tables.push_back(readTable(tables[t], at / "tables" / t));
        if (const json* schema = member(root, "$schema"); schema && !schema->is_string())
            refuse(at / "$schema", "must be a string" + found(*schema));
        return model;
    }

private:
    Text keep(const std::string& s, const Place& at) {
        Text t;
        if (!_texts->add(s, t)) refuse(at, "is beyond the 2 GiB of texts that a model may have");
        return t;
    }

    TableSpec readTable(const json& value, const Place& at) {
        expectObject(value, at);
        TableSpec table;
        table.name = keep(identifier(requiredMember(value, at, "name"), at / "name"), at / "name");
        table.whiteBoxSet = keep(optionalText(value, at, "whiteBoxSet"), at / "whiteBoxSet");
        const json& columns = optionalArray(value, at, "columns");
        for (std::size_t c = 0; c < columns.size(); ++c) table.columns.push_back(readColumn(columns[c], at / "columns" / c));
        table.findInterfaces = readInterfaces(value, at, "findInterfaces");
        table.delInterfaces = readInterfaces(value, at, "delInterfaces");
        return table;
    }

    ColumnSpec readColumn(const json& value, const Place& at) {
        expectObject(value, at);
        ColumnSpec column;
        column.id = int32(requiredMember(value, at, "id"), at / "id");
        const Place nameAt = at / "name";
        const std::string name = text(requiredMember(value, at, "name"), nameAt);
        if (!onlyWordCharacters(name)) refuse(nameAt, "must be non-empty, of letters, digits and _ only");
        column.name = keep(name, nameAt);
        column.dataType = typeCode(requiredMember(value, at, "type"), at / "type");
        column.defaultValue = keep(optionalText(value, at, "default"), at / "default");
        column.remark = keep(optionalText(value, at, "remark"), at / "remark");
        if (const json* f = member(value, "findable")) column.findable = findable(*f, at / "findable");
        return column;
    }

    std::vector<InterfaceSpec> readInterfaces(const json& table, const Place& at, const char* key) {
        std::vector<InterfaceSpec> list;
        const json& interfaces = optionalArray(table, at, key);
        for (std::size_t i = 0; i < interfaces.size(); ++i) list.push_back(readInterface(interfaces[i], at / key / i));
        return list;
    }

    InterfaceSpec readInterface(const json& value, const Place& at) {
        expectObject(value, at);
        InterfaceSpec iface;
        iface.name = keep(identifier(requiredMember(value, at, "name"), at / "name"), at / "name");
        std::string written;
        if (const json* p = member(value, "paraSpec")) written = paraSpec(*p, at / "paraSpec");
        iface.paraSpec = keep(written, at / "paraSpec");
        return iface;
    }

    Texts* _texts = nullptr;
};

// The checks across records, after either reader: names and IDs that must be unique, and the
// members of each table's wrapper class, which must not clash. Refuses the first fault, in file
// order: tables, each with its columns, then the tables' members.
class AcrossRecords {
public:
    // threads: at most that many judge the tables' members; 0, one for each processor.
    AcrossRecords(const ModelSpec& model, const WorkDatabase& db, unsigned threads)
        : _model(model), _db(db), _threads(threads ? threads : std::max(1u, std::thread::hardware_concurrency())) {}

    void check() {
        indexColumns();
        // Sorting finds whether a table name or column ID is there twice; only then is the first
        // duplicate looked for. Two columns of one name in a table are two data members of one name,
        // which the check of the members finds: then the first duplicate is looked for too.
        if (!allUnique()) refuseFirstDuplicate();
        checkMembers();
    }

private:
    static std::string tablePlace(std::size_t t) { return "/tables/" + std::to_string(t); }
    static std::string columnPlace(std::size_t t, std::size_t c) {
        return tablePlace(t) + "/columns/" + std::to_string(c);
    }
    [[noreturn]] static void refuse(const std::string& place, const std::string& message) {
        throw ModelError{place, message};
    }

    struct ColumnAt {
        std::int32_t id;
        std::size_t table;
        std::size_t column;
    };

    // The model's columns by ID; of equal IDs, the first in the file comes first.
    void indexColumns() {
        std::size_t columns = 0;
        for (const TableSpec& table : _model.tables) columns += table.columns.size();
        _byID.reserve(columns);
        for (std::size_t t = 0; t < _model.tables.size(); ++t)
            for (std::size_t c = 0; c < _model.tables[t].columns.size(); ++c)
                _byID.push_back({_model.tables[t].columns[c].id, t, c});
        // Most models number their columns in file order, which is sorted already.
        const auto byID = [](const ColumnAt& a, const ColumnAt& b) { return a.id < b.id; };
        if (!std::is_sorted(_byID.begin(), _byID.end(), byID)) std::stable_sort(_byID.begin(), _byID.end(), byID);
    }

    static bool noneTwice(std::vector<std::string>& names) {
        std::sort(names.begin(), names.end());
        return std::adjacent_find(names.begin(), names.end()) == names.end();
    }

    bool allUnique() const {
        const auto sameID = [](const ColumnAt& a, const ColumnAt& b) { return a.id == b.id; };
        if (std::adjacent_find(_byID.begin(), _byID.end(), sameID) != _byID.end()) return false;
        std::int32_t type = 0;
        std::string_view name;
        for (const ColumnAt& c : _byID)
            if (_db.peekColumn(c.id, type, name)) return false;
        std::vector<std::string> tableNames;
        tableNames.reserve(_model.tables.size());
        for (const TableSpec& table : _model.tables) tableNames.push_back(foldedCase(text(table.name)));
        return noneTwice(tableNames);
    }

    // Refuses the first name or ID that must be unique and is not, in file order: each table's name,
    // then its columns' IDs and names.
    void refuseFirstDuplicate() const {
        std::unordered_map<std::string, std::size_t> tablesByFoldedName;
        std::unordered_map<std::int32_t, ColumnAt> columnsByID;
        for (std::size_t t = 0; t < _model.tables.size(); ++t) {
            const TableSpec& table = _model.tables[t];
            const std::string_view tableName = text(table.name);
            const auto [first, isNew] = tablesByFoldedName.try_emplace(foldedCase(tableName), t);
            if (!isNew) {
                const std::string_view earlier = text(_model.tables[first->second].name);
                const std::string firstPlace = tablePlace(first->second) + "/name";
                refuse(tablePlace(t) + "/name",
                       earlier == tableName
                           ? "duplicate table name \"" + shown(tableName) + "\"; it is used at " + firstPlace + " already"
                           : "table name \"" + shown(tableName) + "\" differs from \"" + shown(earlier) + "\" at " +
                                 firstPlace + " only in case; on Windows and macOS their files would be the same files");
            }
            std::unordered_map<std::string_view, std::size_t> namesInTable;
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                const ColumnSpec& column = table.columns[c];
                // Column IDs are global: an interface of one table may name a column of any table.
                const auto [seen, isNewID] = columnsByID.try_emplace(column.id, ColumnAt{column.id, t, c});
                if (!isNewID)
                    refuse(columnPlace(t, c) + "/id", "duplicate column ID " + std::to_string(column.id) + "; it is used at " +
                                                          columnPlace(seen->second.table, seen->second.column) + "/id already");
                std::int32_t type = 0;
                std::string_view inDatabase;
                if (_db.peekColumn(column.id, type, inDatabase))
                    refuse(columnPlace(t, c) + "/id", "column ID " + std::to_string(column.id) + " is in the work database already");
                // Two columns of one name would be two members of one name in the wrapper class.
                const auto [same, isNewName] = namesInTable.try_emplace(text(column.name), c);
                if (!isNewName)
                    refuse(columnPlace(t, c) + "/name", "duplicate column name \"" + shown(text(column.name)) + "\"; it is used at " +
                                                            columnPlace(t, same->second) + "/name already");
            }
        }
    }

    std::string_view text(Text t) const { return _model.texts(t); }

    // The type and name of the column an interface's ID names: in this file, or already in the
    // database. False when there is none.
    bool column(std::int32_t id, std::int32_t& type, std::string_view& name) const {
        const auto it = std::lower_bound(_byID.begin(), _byID.end(), id,
                                         [](const ColumnAt& c, std::int32_t wanted) { return c.id < wanted; });
        if (it == _byID.end() || it->id != id) return _db.peekColumn(id, type, name);
        const ColumnSpec& c = _model.tables[it->table].columns[it->column];
        type = c.dataType;
        name = text(c.name);
        return true;
    }

    // The key columns of an interface, unless the generator would refuse to declare its method; ids
    // is room for its paraSpec's IDs.
    std::optional<std::vector<wrapper_members::KeyColumn>> keysOf(const InterfaceSpec& iface,
                                                                  std::vector<std::int32_t>& ids) const {
        std::vector<wrapper_members::KeyColumn> keys;
        readParaSpec(text(iface.paraSpec), ids);  // read before, and fine
        keys.reserve(ids.size());
        for (const std::int32_t id : ids) {
            std::int32_t type = 0;
            std::string_view name;
            if (!column(id, type, name) || type < TYPE_INT || type > TYPE_DOUBLE) return std::nullopt;
            keys.push_back({type, name});
        }
        return keys;
    }

    std::optional<wrapper_members::Clash> clashIn(std::size_t t, std::vector<std::int32_t>& ids) const {
        const TableSpec& described = _model.tables[t];
        wrapper_members::Table table{tablePlace(t), text(described.name), {}, {}, {}};
        table.columns.reserve(described.columns.size());
        for (const ColumnSpec& c : described.columns) table.columns.push_back({text(c.name), c.dataType, c.findable != 0});
        for (const InterfaceSpec& i : described.findInterfaces) table.finds.push_back({text(i.name), keysOf(i, ids)});
        for (const InterfaceSpec& i : described.delInterfaces) table.dels.push_back({text(i.name), keysOf(i, ids)});
        return wrapper_members::firstClash(table);
    }

    // Refuses the first table whose wrapper's members clash. The tables are independent here, so a
    // large model's are judged on several threads, a piece of tables at a time in file order; a
    // table after one found to clash is not judged, one before it is, so the clash refused is the
    // first in the file, as a judgement table by table would find.
    void checkMembers() const {
        const std::size_t count = _model.tables.size();
        constexpr std::size_t kPiece = 64;        // tables a thread takes at once
        constexpr std::size_t kTablesAThread = 256;  // fewer would not pay for starting the thread
        std::atomic<std::size_t> nextPiece{0};
        std::atomic<std::size_t> stopAt{count};  // the first table found to clash, or 0 on a failure
        std::mutex found;
        std::optional<wrapper_members::Clash> clash;
        std::exception_ptr failure;
        auto judge = [&] {
            try {
                std::vector<std::int32_t> ids;
                for (std::size_t from = kPiece * nextPiece++; from < stopAt; from = kPiece * nextPiece++)
                    for (std::size_t t = from; t < std::min(from + kPiece, count) && t < stopAt; ++t)
                        if (std::optional<wrapper_members::Clash> c = clashIn(t, ids)) {
                            const std::lock_guard<std::mutex> lock(found);
                            if (t < stopAt) {
                                stopAt = t;
                                clash = std::move(c);
                            }
                        }
            } catch (...) {
                const std::lock_guard<std::mutex> lock(found);
                if (!failure) failure = std::current_exception();
                stopAt = 0;
            }
        };
        {
            std::vector<std::jthread> helpers;
            const std::size_t wanted = std::min<std::size_t>(_threads, count / kTablesAThread);
            try {
                for (std::size_t h = 1; h < wanted; ++h) helpers.emplace_back(judge);
            } catch (const std::system_error&) {
                // No more threads: the tables are shared among those there are.
            }
            judge();
        }
        if (failure) std::rethrow_exception(failure);
        if (!clash) return;
        refuseFirstDuplicate();  // a duplicate column name, which comes first
        refuse(clash->place, clash->message);
    }

    const ModelSpec& _model;
    const WorkDatabase& _db;
    std::vector<ColumnAt> _byID;
    unsigned _threads;
};

// The first pass of the checking path, over the parser's events: it refuses a JSON fault with its
// line and column (a number too large for any type too), nesting deeper than kMaxNesting, and, in
// file order, a key twice in one object and a key that an object of the model does not have.
// Nesting is bounded, so its frames, and a pointer made of them, stay small.
class ParsePass final : public nlohmann::json_sax<json> {
public:
    explicit ParsePass(std::string_view text) : _text(text) {}

    // The refusal, after a parse that stopped: its code and its message without the file name.
    const ResultMsg& fault() const { return _fault; }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Frame& object = _frames[_depth - 1];
        object.key = name;
        if (isObjectShape(object.shape)) {
            const ObjectRules& rules = rulesOf(object.shape);
            const std::size_t i = keyIndex(rules.keys, name);
            if (i == rules.keys.size()) return refuseAtKey(unknownKeyMessage(rules.keys));
            if (object.seen & (1u << i)) return refuseAtKey("duplicate key");
            object.seen |= 1u << i;
        } else if (!object.otherKeys.insert(name).second) {
            return refuseAtKey("duplicate key");
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without its bracket.
        if (const std::size_t end = what.find("] "); what.front() == '[' && end != std::string::npos) what.erase(0, end + 2);
        // A number beyond every number type (1e999) comes without its place.
        if (what.rfind("parse error", 0) != 0) what = "parse error at " + positionText(_text, position) + ": " + what;
        _fault = {MODEL_FILE_NOT_JSON, what};
        return false;
    }

private:
    struct Frame {
        Shape shape = Shape::other;
        bool isObject = false;
        unsigned seen = 0;                            // of an object of the model: bit i, keys[i] read
        std::unordered_set<std::string> otherKeys;    // of any other object: the keys read
        std::string key;                              // of an object: the key being read
        std::size_t index = 0;                        // of an array: elements begun so far
    };

    bool value() {
        if (_depth > 0 && !_frames[_depth - 1].isObject) ++_frames[_depth - 1].index;
        return true;
    }

    bool open(bool isObject) {
        if (_depth == kMaxNesting) {
            _fault = {MODEL_FILE_NOT_JSON, "parse error at " + positionText(_text, deepOpeningEnd()) +
                                               ": nested deeper than " + std::to_string(kMaxNesting) + " levels"};
            return false;
        }
        value();
        Shape expected = Shape::model;
        if (_depth > 0) {
            const Frame& parent = _frames[_depth - 1];
            expected = parent.isObject ? memberShape(parent.shape, parent.key) : elementShape(parent.shape);
        }
        Frame& frame = _frames[_depth++];
        frame.shape = expected != Shape::other && isObjectShape(expected) == isObject ? expected : Shape::other;
        frame.isObject = isObject;
        frame.seen = 0;
        frame.otherKeys.clear();
        frame.index = 0;
        return true;
    }

    bool close() {
        --_depth;
        return true;
    }

    bool refuseAtKey(const std::string& message) {
        Pointer at;
        for (std::size_t i = 0; i < _depth; ++i) {
            const Frame& f = _frames[i];
            at = f.isObject ? at / f.key : at / (f.index - 1);
        }
        _fault = {MODEL_FILE_INVALID, placeOf(at) + ": " + message};
        return false;
    }

    // The bytes up to the bracket that opens the level beyond kMaxNesting. The parser has read the
    // text up to there without a fault, so counting brackets outside strings finds it.
    std::size_t deepOpeningEnd() const {
        std::size_t depth = 0;
        bool inString = false;
        for (std::size_t i = 0; i < _text.size(); ++i) {
            const char c = _text[i];
            if (inString) {
                if (c == '\\') ++i;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > kMaxNesting) return i + 1;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return _text.size();
    }

    const std::string_view _text;
    std::array<Frame, kMaxNesting> _frames;
    std::size_t _depth = 0;
    ResultMsg _fault{MODEL_FILE_NOT_JSON, "parse error: stopped"};
};

// The checking path: the parse pass, the whole document, ModelReader over it, and the checks across
// records. It is the one source of the messages, and of the order in which a file's faults are
// found: a fault of the parse pass first, in file order (the parse pass ends at the first fault,
// whatever follows it), then the reader's fixed order of members, then the checks across records.
ResultMsg readChecked(std::string_view text, const std::string& fileName, const WorkDatabase& db,
                      ModelSpec& described, unsigned threads) {
    ParsePass pass(text);
    if (!json::sax_parse(text, &pass)) return {pass.fault().rCode, fileName + ": " + pass.fault().rMsg};
    try {
        const json root = json::parse(text);
        described = ModelReader().read(root);
        AcrossRecords(described, db, threads).check();
    } catch (const ModelError& e) {
        return {MODEL_FILE_INVALID, fileName + ": " + e.place + ": " + e.message};
    }
    return {};
}

#if WRAPGEN_FAST_MODEL_READER
// The fast path: simdjson's On-Demand parser over the padded text, its values straight into a
// ModelSpec, with no document in between. It applies every rule ModelReader applies, but words
// nothing: at the first thing that no valid model has, a JSON fault included, it gives up, and the
// caller has the checking path read the text again to say what is wrong. Files are seldom refused,
// and the messages stay in one place. The checks across records follow it as they follow the
// checking path.
class FastModelReader : KeyIndexes {
public:
    // Whether text is a valid model as far as its values go; if so, described holds it. The
    // kReadPadding bytes after the text must be readable.
    static bool read(std::string_view text, ModelSpec& described) {
        namespace od = simdjson::ondemand;
        // A byte order mark may start a text, as the checking path's parser allows; simdjson does not.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        if (text.size() > Texts::kMostBytes) return false;
        described.texts.setSource(text);
        od::parser parser;
        od::document document;
        od::object root;
        if (parser.iterate(text.data(), text.size(), text.size() + kReadPadding).get(document) ||
            document.get_object().get(root))
            return false;
        FastModelReader reader(described.texts);
        if (!reader.readModel(root, described)) return false;
        const char* rest = nullptr;
        return document.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;  // nothing follows the model
    }

private:
    using Value = simdjson::ondemand::value;

    explicit FastModelReader(Texts& texts) : _texts(texts) {}

    bool readModel(simdjson::ondemand::object root, ModelSpec& model) {
        return members(root, Shape::model, [&](std::size_t key, Value& value) {
            switch (key) {
                case modelName: return text(value, model.name, isText);
                case tables: return elements(value, [&](Value& table) { return readTable(table, model.tables.emplace_back()); });
                default: {
                    std::string_view schema;
                    return !value.get_string().get(schema);
                }
            }
        });
    }

    bool readTable(Value& value, TableSpec& table) {
        return object(value, Shape::table, [&](std::size_t key, Value& member) {
            switch (key) {
                case tableName: return text(member, table.name, isIdentifier);
                case whiteBoxSet: return text(member, table.whiteBoxSet, isText);
                case columns: {
                    _columns.clear();
                    if (!elements(member, [&](Value& column) { return readColumn(column, _columns.emplace_back()); }))
                        return false;
                    // Exactly as many as there are: a model's columns are most of its records.
                    table.columns = std::vector<ColumnSpec>(std::make_move_iterator(_columns.begin()),
                                                            std::make_move_iterator(_columns.end()));
                    return true;
                }
                case findInterfaces: return interfaces(member, table.findInterfaces);
                default: return interfaces(member, table.delInterfaces);
            }
        });
    }

    bool readColumn(Value& value, ColumnSpec& column) {
        return object(value, Shape::column, [&](std::size_t key, Value& member) {
            switch (key) {
                case id: return int32(member, column.id);
                case columnName: return text(member, column.name, onlyWordCharacters);
                case type: return typeCode(member, column.dataType);
                case defaultValue: return text(member, column.defaultValue, isText);
                case remark: return text(member, column.remark, isText);
                default: {
                    bool set = false;
                    if (member.get_bool().get(set)) return int32(member, column.findable);
                    column.findable = set ? 1 : 0;
                    return true;
                }
            }
        });
    }

    bool interfaces(Value& value, std::vector<InterfaceSpec>& list) {
        return elements(value, [&](Value& item) {
            InterfaceSpec& iface = list.emplace_back();
            return object(item, Shape::interfaceItem, [&](std::size_t key, Value& member) {
                if (key == interfaceName) return text(member, iface.name, isIdentifier);
                return text(member, iface.paraSpec, isText) && readParaSpec(_texts(iface.paraSpec), _paraSpecIDs).empty();
            });
        });
    }

    // Each member of an object of the model, with the index of its key in the object's key list;
    // false at an unknown or a duplicate key, at a missing required one, or when read refuses a value.
    template <typename Read>
    static bool members(simdjson::ondemand::object object, Shape shape, Read&& read) {
        const ObjectRules& rules = rulesOf(shape);
        unsigned seen = 0;
        std::size_t next = 0;  // the key after the last one, which most files write next
        for (auto item : object) {
            simdjson::ondemand::field field;
            if (std::move(item).get(field)) return false;
            const std::size_t i = keyOf(field, rules.keys, next);
            next = i + 1;
            if (i == rules.keys.size() || (seen & (1u << i))) return false;
            seen |= 1u << i;
            if (!read(i, field.value())) return false;
        }
        return (seen & rules.required) == rules.required;
    }

    template <typename Read>
    static bool object(Value& value, Shape shape, Read&& read) {
        simdjson::ondemand::object o;
        return !value.get_object().get(o) && members(o, shape, std::forward<Read>(read));
    }

    template <typename Read>
    static bool elements(Value& value, Read&& read) {
        simdjson::ondemand::array array;
        if (value.get_array().get(array)) return false;
        for (auto item : array) {
            Value element;
            if (std::move(item).get(element) || !read(element)) return false;
        }
        return true;
    }

    // The index of a member's key in keys, or keys.size(); keys[expected] is tried first. A key is
    // compared as written; only one that is none of them as written (it may be escaped) is decoded.
    static std::size_t keyOf(simdjson::ondemand::field& field, std::span<const std::string_view> keys, std::size_t expected) {
        const char* written = field.key().raw();  // followed by its closing quote and the padding at least
        // Keys are a few bytes long: compared in place, without a call.
        auto isWritten = [written](std::string_view key) {
            for (std::size_t i = 0; i < key.size(); ++i)
                if (written[i] != key[i]) return false;
            return written[key.size()] == '"';
        };
        if (expected < keys.size() && isWritten(keys[expected])) return expected;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (isWritten(keys[i])) return i;
        std::string_view key;
        if (field.unescaped_key().get(key)) return keys.size();
        return keyIndex(keys, key);
    }

    bool text(Value& value, Text& into, bool (*valid)(std::string_view)) {
        std::string_view s;
        if (writtenText(value, s)) {
            into = _texts.written(s);
            return valid(s);
        }
        return !value.get_string().get(s) && valid(s) && _texts.add(s, into);
    }

    // A string without escapes as written in the text, which spares decoding it into the parser's
    // buffer (most of the strings of a model, and memory that would grow with the file).
    static bool writtenText(Value& value, std::string_view& s) {
        const std::string_view token = value.raw_json_token();  // from the opening quote to the spaces after the closing one
        if (!token.starts_with('"')) return false;
        const std::size_t close = token.rfind('"');
        if (close == 0 || token.substr(1, close - 1).find('\\') != std::string_view::npos) return false;
        simdjson::ondemand::raw_json_string consumed;
        if (value.get_raw_json_string().get(consumed)) return false;
        s = token.substr(1, close - 1);
        return true;
    }

    static bool int32(Value& value, std::int32_t& into) {
        std::int64_t n = 0;
        if (value.get_int64().get(n) || !fitsInt32(n)) return false;  // not even 1.0 or 1e2
        into = static_cast<std::int32_t>(n);
        return true;
    }

    static bool typeCode(Value& value, std::int32_t& into) {
        std::string_view name;
        if (!value.get_string().get(name)) into = typeNamed(name);
        else if (!int32(value, into)) return false;
        return isTypeCode(into);
    }

    Texts& _texts;
    std::vector<ColumnSpec> _columns;        // of the table being read; kept for its room
    std::vector<std::int32_t> _paraSpecIDs;  // of the paraSpec being read; kept for its room
};
#endif

#if !WRAPGEN_FAST_MODEL_READER
// The fast path of a build without simdjson: one pass of the parser's events, each value straight
// into a ModelSpec, with no document in between. It applies every rule ModelReader applies, but
// words nothing: at the first thing that no valid model has, a JSON fault included, it stops, and
// the caller has the checking path read the text again to say what is wrong.
class EventModelReader final : public nlohmann::json_sax<json>, KeyIndexes {
public:
    // Whether text is a valid model as far as its values go; if so, described holds it.
    static bool read(std::string_view text, ModelSpec& described) {
        if (text.size() > Texts::kMostBytes) return false;
        EventModelReader reader(described);
        return json::sax_parse(text, &reader) && reader._depth == 0 && reader._done;
    }

    bool null() override { return false; }  // no member of a model may be null
    bool binary(binary_t&) override { return false; }
    bool number_float(number_float_t, const string_t&) override { return false; }  // no integer either
    bool number_integer(number_integer_t n) override { return integer(fitsInt32(n), n); }
    bool number_unsigned(number_unsigned_t n) override { return integer(fitsInt32(n), static_cast<std::int64_t>(n)); }

    bool boolean(bool set) override {
        if (!inObject(Shape::column) || top().key != findable) return false;
        column().findable = set ? 1 : 0;
        return true;
    }

    bool string(string_t& s) override {
        if (_depth == 0) return false;
        const Frame& f = top();
        switch (f.shape) {
            case Shape::model:
                if (f.key == modelName) return text(s, _model.name, isText);
                return f.key == schemaName;
            case Shape::table:
                if (f.key == tableName) return text(s, table().name, isIdentifier);
                return f.key == whiteBoxSet && text(s, table().whiteBoxSet, isText);
            case Shape::column:
                switch (f.key) {
                    case columnName: return text(s, column().name, onlyWordCharacters);
                    case type: return isTypeCode(column().dataType = typeNamed(s));
                    case defaultValue: return text(s, column().defaultValue, isText);
                    case remark: return text(s, column().remark, isText);
                    default: return false;
                }
            case Shape::interfaceItem:
                if (f.key == interfaceName) return text(s, currentInterface().name, isIdentifier);
                return text(s, currentInterface().paraSpec, isText) && readParaSpec(s, _paraSpecIDs).empty();
            default: return false;
        }
    }

    bool key(string_t& name) override {
        Frame& f = top();
        const ObjectRules& rules = rulesOf(f.shape);
        const std::size_t i = keyIndex(rules.keys, name);
        if (i == rules.keys.size() || (f.seen & (1u << i))) return false;
        f.seen |= 1u << i;
        f.key = i;
        return true;
    }

    bool start_object(std::size_t) override {
        Shape shape = Shape::model;
        if (_depth > 0) {
            const Frame& parent = top();
            if (isObjectShape(parent.shape)) return false;  // no member of a model is an object
            shape = elementShape(parent.shape);
        } else if (_done) {
            return false;
        }
        switch (shape) {
            case Shape::model: break;
            case Shape::table: _model.tables.emplace_back(); break;
            case Shape::column: _model.tables.back().columns.emplace_back(); break;
            case Shape::interfaceItem: interfaces().emplace_back(); break;
            default: return false;
        }
        return push(shape);
    }

    bool end_object() override {
        const Frame& f = top();
        const unsigned required = rulesOf(f.shape).required;
        if ((f.seen & required) != required) return false;
        if (f.shape == Shape::model) _done = true;
        --_depth;
        return true;
    }

    bool start_array(std::size_t) override {
        if (_depth == 0) return false;
        const Frame& parent = top();
        if (!isObjectShape(parent.shape)) return false;  // no list of a model holds lists
        const Shape shape = memberShape(parent.shape, rulesOf(parent.shape).keys[parent.key]);
        if (shape == Shape::other) return false;
        return push(shape);
    }

    bool end_array() override {
        --_depth;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    explicit EventModelReader(ModelSpec& model) : _model(model) {}

    // A model nests five levels deep: model, tables, table, a table's list, its item.
    static constexpr std::size_t kDepth = 5;

    struct Frame {
        Shape shape = Shape::other;
        unsigned seen = 0;    // of an object: bit i, keys[i] read
        std::size_t key = 0;  // of an object: the index of the key being read
    };

    Frame& top() { return _frames[_depth - 1]; }
    bool inObject(Shape shape) const { return _depth > 0 && _frames[_depth - 1].shape == shape; }

    bool push(Shape shape) {
        if (_depth == kDepth) return false;
        _frames[_depth++] = {shape, 0, 0};
        return true;
    }

    TableSpec& table() { return _model.tables.back(); }
    ColumnSpec& column() { return table().columns.back(); }
    // The list of interfaces being read: the key of the table that holds it says which.
    std::vector<InterfaceSpec>& interfaces() {
        return _frames[2].key == findInterfaces ? table().findInterfaces : table().delInterfaces;
    }
    InterfaceSpec& currentInterface() { return interfaces().back(); }

    bool integer(bool fits, std::int64_t n) {
        if (!fits || !inObject(Shape::column)) return false;
        const auto value = static_cast<std::int32_t>(n);
        switch (top().key) {
            case id: column().id = value; return true;
            case type: return isTypeCode(column().dataType = value);
            case findable: column().findable = value; return true;
            default: return false;
        }
    }

    bool text(std::string_view s, Text& into, bool (*valid)(std::string_view)) {
        return valid(s) && _model.texts.add(s, into);
    }

    ModelSpec& _model;
    std::array<Frame, kDepth> _frames;
    std::size_t _depth = 0;
    bool _done = false;                      // the model's object has ended
    std::vector<std::int32_t> _paraSpecIDs;  // of the paraSpec being read; kept for its room
};
#endif

bool sameModel(const ModelSpec& a, const ModelSpec& b) {
    auto same = [&](Text x, Text y) { return a.texts(x) == b.texts(y); };
    auto sameColumn = [&](const ColumnSpec& x, const ColumnSpec& y) {
        return x.id == y.id && same(x.name, y.name) && x.dataType == y.dataType &&
               same(x.defaultValue, y.defaultValue) && same(x.remark, y.remark) && x.findable == y.findable;
    };
    auto sameInterface = [&](const InterfaceSpec& x, const InterfaceSpec& y) {
        return same(x.name, y.name) && same(x.paraSpec, y.paraSpec);
    };
    auto sameTable = [&](const TableSpec& x, const TableSpec& y) {
        return same(x.name, y.name) && same(x.whiteBoxSet, y.whiteBoxSet) &&
               std::equal(x.columns.begin(), x.columns.end(), y.columns.begin(), y.columns.end(), sameColumn) &&
               std::equal(x.findInterfaces.begin(), x.findInterfaces.end(), y.findInterfaces.begin(),
                          y.findInterfaces.end(), sameInterface) &&
               std::equal(x.delInterfaces.begin(), x.delInterfaces.end(), y.delInterfaces.begin(),
                          y.delInterfaces.end(), sameInterface);
    };
    return same(a.name, b.name) &&
           std::equal(a.tables.begin(), a.tables.end(), b.tables.begin(), b.tables.end(), sameTable);
}

// With WRAPGEN_CROSS_CHECK_MODEL_FILES set, every text is read both ways, and the process aborts
// when the fast path and the checking path disagree on whether it is a valid model or on what it
// holds: a fault of the fast path. The fuzz target and the tests set it.
bool crossChecking() {
    const char* value = std::getenv("WRAPGEN_CROSS_CHECK_MODEL_FILES");
    return value && *value;
}

void crossCheck(bool fastAccepted, const ModelSpec& fast, const ResultMsg& checked, const ModelSpec& checkedSpec) {
    const bool checkedAccepted = checked.rCode == 0;
    if (fastAccepted == checkedAccepted && (!fastAccepted || sameModel(fast, checkedSpec))) return;
    std::fprintf(stderr, "model file readers disagree: fast path %s, checking path %s\n",
                 fastAccepted ? "accepted" : "refused", checkedAccepted ? "accepted" : checked.rMsg.c_str());
    std::abort();
}

// The checks across records of a model that the fast path read.
ResultMsg checkAcrossRecords(const ModelSpec& described, const WorkDatabase& db, const std::string& fileName,
                             unsigned threads) {
    try {
        AcrossRecords(described, db, threads).check();
    } catch (const ModelError& e) {
        return {MODEL_FILE_INVALID, fileName + ": " + e.place + ": " + e.message};
    }
    return {};
}

// Copies the texts of a model that are views of its model text into its own store, so that the model
// text can go before the model is stored; false if the store is full.
bool ownTexts(ModelSpec& model) {
    Texts& texts = model.texts;
    std::size_t written = 0;
    forEachText(model, [&](Text t) { written += Texts::isWritten(t) ? t.size : 0; });
    texts.reserveMore(written);
    bool owned = true;
    forEachText(model, [&](Text& t) { owned = owned && texts.own(t); });
    return owned;
}

// The bytes of all the texts of a model.
std::size_t textBytes(const ModelSpec& model) {
    std::size_t bytes = 0;
    forEachText(model, [&](Text t) { bytes += t.size; });
    return bytes;
}

// Stores a checked model in db; with release, each table's description is released once it is
// stored, and otherwise the description is only read.
ResultMsg storeModel(ModelSpec& described, bool release, WorkDatabase& db, LoadedModel& loaded) {
    const Texts& texts = described.texts;
    std::size_t columns = 0;
    for (const TableSpec& t : described.tables) columns += t.columns.size();
    db.reserve(columns, textBytes(described));
    LoadedModel result;
    result.model = db.addModel(std::string(texts(described.name)));
    result.tables.reserve(described.tables.size());
    for (TableSpec& t : described.tables) {
        M_EntityTableDAO* table = db.addTable(result.model, std::string(texts(t.name)), std::string(texts(t.whiteBoxSet)));
        result.tables.push_back(table);
        ResultMsg rm;
        for (const ColumnSpec& c : t.columns)
            if (rm.rCode == 0)
                rm = db.addColumn(table, c.id, texts(c.name), c.dataType, texts(c.defaultValue), texts(c.remark), c.findable);
        for (const InterfaceSpec& i : t.findInterfaces)
            if (rm.rCode == 0) rm = db.addFindInterface(table, texts(i.name), texts(i.paraSpec));
        for (const InterfaceSpec& i : t.delInterfaces)
            if (rm.rCode == 0) rm = db.addDelInterface(table, texts(i.name), texts(i.paraSpec));
        if (rm.rCode != 0) return rm;  // not reached: the readers check what the database refuses
        if (release) t = TableSpec();
    }
    loaded = std::move(result);
    return {};
}

// A model stored on a thread of its own while its checks across records run, into a database of
// its own, which the caller's empty database takes over once the checks have passed.
class StoredAlongside {
public:
    // Starts storing described, which the thread only reads; false when no thread can be had.
    bool start(ModelSpec& described) {
        try {
            _thread = std::jthread([this, &described] {
                try {
                    _result = storeModel(described, false, _db, _loaded);
                } catch (...) {
                    _failure = std::current_exception();
                }
            });
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    bool started() const { return _thread.joinable() || _joined; }

    // Waits for the thread; its result, or what it threw, rethrown.
    ResultMsg finish() {
        if (_thread.joinable()) _thread.join();
        _joined = true;
        if (_failure) std::rethrow_exception(_failure);
        return _result;
    }

    // After a successful finish(): hands the stored model over to db, which must be empty.
    void handOver(WorkDatabase& db, LoadedModel& loaded) {
        db.swap(_db);
        loaded = std::move(_loaded);
    }

private:
    WorkDatabase _db;
    LoadedModel _loaded;
    ResultMsg _result;
    std::exception_ptr _failure;
    bool _joined = false;
    std::jthread _thread;  // last: it goes first, before what it writes
};

// Reads a model text and checks it against db; described holds the model when it is valid. The
// fast path reads it first, unless it is missing from the build; padded: kReadPadding bytes after
// the text may be read; threads as in ModelFileReading.
ResultMsg readModel(std::string_view text, bool padded, const std::string& fileName, const WorkDatabase& db,
                    ModelSpec& described, unsigned threads, StoredAlongside* alongside) {
    // The parser would take a NUL byte for the end of the text and drop all that follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        return {MODEL_FILE_NOT_JSON, fileName + ": parse error at " + positionText(text, nul + 1) +
                                         ": a NUL byte; JSON text has none (in a string it is written \\u0000)"};

#if WRAPGEN_FAST_MODEL_READER
    const bool fastRead = FastModelReader::read(padded ? text : described.texts.ownSource(text), described);
#else
    (void)padded;
    const bool fastRead = EventModelReader::read(text, described);
#endif
    const bool checkToo = crossChecking();
    ResultMsg fast{MODEL_FILE_INVALID, ""};
    if (fastRead) {
        // Where a thread is to be had, the model is stored while it is checked.
        const bool storing = alongside && threads != 1 && alongside->start(described);
        fast = checkAcrossRecords(described, db, fileName, storing && threads > 1 ? threads - 1 : threads);
        if (storing) {
            const ResultMsg stored = alongside->finish();
            if (fast.rCode == 0) fast = stored;
        }
    }
    if (fastRead && !checkToo) return fast;

    ModelSpec checkedSpec;
    const ResultMsg checked = readChecked(text, fileName, db, checkedSpec, threads);
    if (checkToo) crossCheck(fast.rCode == 0, described, checked, checkedSpec);
    // Also when the fast path gave up on a valid model, which would be its fault, not the file's.
    described = std::move(checkedSpec);
    return checked;
}

// Reads a model text, checks it and stores it in db; releaseText is called once the model's texts
// are copied out of the text. An empty database takes over the model that was stored while it was
// checked, if a thread could be had for that; else the model is stored after its checks.
ResultMsg loadText(std::string_view text, bool padded, const std::string& fileName, WorkDatabase& db,
                   LoadedModel& loaded, unsigned threads, const std::function<void()>& releaseText) {
    ModelSpec described;
    StoredAlongside alongside;
    const ResultMsg read = readModel(text, padded, fileName, db, described, threads, db.empty() ? &alongside : nullptr);
    if (read.rCode != 0) return read;
    if (alongside.started()) {
        releaseText();
        alongside.handOver(db, loaded);
        return {};
    }
    // The model's texts are about a fifth of a file: the file's text goes before the model is stored.
    if (ownTexts(described)) releaseText();
    return storeModel(described, true, db, loaded);
}

}  // namespace

ResultMsg loadModelText(const std::string& text, const std::string& fileName, WorkDatabase& db,
                        LoadedModel& loaded) {
    return loadText(text, text.capacity() - text.size() >= kReadPadding, fileName, db, loaded, 0, [] {});
}

namespace {

// "1 GiB", "64 MiB", else in bytes.
std::string sizeText(std::uint64_t bytes) {
    if (bytes >= (1u << 30) && bytes % (1u << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// The size of the open file when it is a regular one. (From the open file, not from its path: on
// Windows the C++ library would read a narrow path in another code page than fopen() does.)
std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
#if defined(_WIN32)
    struct _stat64 status = {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
#else
    struct stat status = {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
#endif
    return static_cast<std::uint64_t>(status.st_size);
}

// A file's bytes, followed by kReadPadding bytes that may be read. The bytes are read straight into
// it: it is not filled first, and nothing is copied unless a file of unknown size outgrows it.
class FileBytes {
public:
    std::string_view view() const { return {_bytes.data(), _size}; }
    std::size_t size() const { return _size; }
    std::size_t room() const { return _capacity - _size; }
    char* end() { return _bytes.data() + _size; }
    void grow(std::size_t count) { _size += count; }

    void reserve(std::size_t capacity) {
        if (capacity <= _capacity) return;
        LargeBlock larger(capacity + kReadPadding);
        if (_size > 0) std::memcpy(larger.data(), _bytes.data(), _size);
        _bytes = std::move(larger);
        _capacity = capacity;
    }

private:
    LargeBlock _bytes;
    std::size_t _size = 0;
    std::size_t _capacity = 0;  // without the padding
};

// The whole file into bytes; the reason when it cannot be had, within the limit.
std::string readModelBytes(const std::string& path, const ModelFileReading& reading, FileBytes& bytes) {
    auto stopped = [&reading] { return reading.stopRequested && reading.stopRequested(); };
    const std::string tooLarge = "larger than " + sizeText(reading.sizeLimit) + ", the limit of a model file";
    // Opening a FIFO waits for a writer: a signal ends the wait with EINTR.
    std::FILE* file = nullptr;
    while (!file) {
        if (stopped()) return "interrupted";
        file = std::fopen(path.c_str(), "rb");
        if (!file && errno != EINTR) return std::generic_category().message(errno);
    }
    // Room for the whole file at once, if its size is known: a large model is read without copies.
    const std::optional<std::uint64_t> size = regularFileSize(file);
    if (size && *size > reading.sizeLimit) {
        std::fclose(file);
        return tooLarge;
    }
    // One byte more than the size, so that the read that finds the end needs no more room.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    bytes.reserve(size ? static_cast<std::size_t>(*size) + 1 : kChunk);
    std::string reason;
    while (reason.empty()) {
        if (stopped()) {
            reason = "interrupted";
            break;
        }
        // Past the limit by a byte at most, which is refused.
        if (bytes.room() == 0) bytes.reserve(std::min<std::uint64_t>(2 * bytes.size(), reading.sizeLimit + 1));
        const std::size_t wanted = std::min(bytes.room(), kChunk);
        const std::size_t count = std::fread(bytes.end(), 1, wanted, file);
        bytes.grow(count);
        if (bytes.size() > reading.sizeLimit) reason = tooLarge;
        if (count == wanted) continue;
        if (std::feof(file)) break;
        if (std::ferror(file)) {
            if (errno != EINTR) reason = std::generic_category().message(errno);
            std::clearerr(file);
        }
    }
    std::fclose(file);
    return reason;
}

}  // namespace

ResultMsg loadModelFile(const std::string& path, WorkDatabase& db, LoadedModel& loaded,
                        const ModelFileReading& reading) {
    FileBytes bytes;
    const std::string unreadable = readModelBytes(path, reading, bytes);
    if (!unreadable.empty()) return {MODEL_FILE_UNREADABLE, path + ": cannot read: " + unreadable};
    return loadText(bytes.view(), true, path, db, loaded, reading.threads, [&bytes] { bytes = FileBytes(); });
}

}  // namespace VantrelSpace
