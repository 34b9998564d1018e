#include "ModelFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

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

// A JSON pointer as shown in messages; control characters in keys are spelled out so that a
// message stays on one line.
std::string placeOf(const Pointer& at) {
    if (at.empty()) return "(top level)";
    std::string shown;
    for (const char c : at.to_string()) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string placeOf(const Place& at) { return placeOf(at.pointer()); }

[[noreturn]] void refuse(const Place& at, const std::string& message) {
    throw ModelError{placeOf(at), message};
}

std::string found(const json& value) { return std::string(" (found ") + value.type_name() + ")"; }

// The rules of a model that both readers below apply: the fast one to accept a file, the checking
// one to word what is wrong with it.

// The members of each object of a model, in the order that messages list them.
constexpr std::string_view kModelKeys[] = {"name", "tables"};
constexpr std::string_view kTableKeys[] = {"name", "whiteBoxSet", "columns", "findInterfaces", "delInterfaces"};
constexpr std::string_view kColumnKeys[] = {"id", "name", "type", "default", "remark", "findable"};
constexpr std::string_view kInterfaceKeys[] = {"name", "paraSpec"};

// Where a string has a control character other than tab, if it has one: a line break in a remark or
// a default value would end the comment or line of generated code that it is written into.
std::size_t controlCharacterIn(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) < 0x20 && s[i] != '\t') return i;
    return std::string_view::npos;
}

bool isText(std::string_view s) { return controlCharacterIn(s) == std::string_view::npos; }

bool isLetterOrUnderscore(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isWordCharacter(char c) { return isLetterOrUnderscore(c) || (c >= '0' && c <= '9'); }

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

// The checking reader's steps: each refuses what breaks a rule, with the message for it.

// Refuses a value that is no object, and any key outside `known`: a misspelt key must not be
// skipped silently.
void expectObject(const json& value, const Place& at, std::span<const std::string_view> known) {
    if (!value.is_object()) refuse(at, "must be an object" + found(value));
    for (const auto& member : value.items()) {
        bool isKnown = false;
        for (const std::string_view key : known) isKnown = isKnown || member.key() == key;
        if (isKnown) continue;
        std::string expected;
        for (const std::string_view key : known) {
            if (!expected.empty()) expected += ", ";
            expected += key;
        }
        refuse(at / member.key(), "unknown key; expected one of " + expected);
    }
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
        char shown[8];
        std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(static_cast<unsigned char>(s[i])));
        refuse(at, std::string("contains the control character ") + shown +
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
    if (value.is_number_integer()) code = int32(value, at);
    else if (value.is_string()) code = typeNamed(value.get_ref<const std::string&>());
    if (!isTypeCode(code)) refuse(at, "must be 1..5 or one of int, text, double, bytes, doubles");
    return code;
}

std::int32_t findable(const json& value, const Place& at) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_number_integer()) refuse(at, "must be an integer or a boolean" + found(value));
    return int32(value, at);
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
struct InterfaceSpec {
    std::string name;
    std::string paraSpec;

    bool operator==(const InterfaceSpec&) const = default;
};

// A column record that a vector moves as it grows, instead of copying it: the record's own move
// cannot be noexcept, its base class counting records in a copy constructor (which throws nothing).
struct ColumnSpec : M_NormalColumnDAO {
    ColumnSpec() = default;
    ColumnSpec(ColumnSpec&& other) noexcept : M_NormalColumnDAO(std::move(other)) {}
};

struct TableSpec {
    std::string name;
    std::string whiteBoxSet;
    std::vector<ColumnSpec> columns;
    std::vector<InterfaceSpec> findInterfaces;
    std::vector<InterfaceSpec> delInterfaces;
};

struct ModelSpec {
    std::string name;
    std::vector<TableSpec> tables;
};

// Checks the model against itself and against the columns already in the database.
class ModelReader {
    // Where a key was first seen: the table, and the column when it is a column's (so that its
    // place is shown only when a duplicate needs it, without keeping a pointer for every key).
    static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
    struct FirstSeen {
        std::size_t table;
        std::size_t column;
    };

public:
    explicit ModelReader(const WorkDatabase& db) : _db(db) {}

    ModelSpec read(const json& root) {
        const Place at;
        expectObject(root, at, kModelKeys);
        ModelSpec model;
        model.name = optionalText(root, at, "name");
        const json& tables = array(requiredMember(root, at, "tables"), at / "tables");
        for (_table = 0; _table < tables.size(); ++_table)
            model.tables.push_back(readTable(tables[_table], at / "tables" / _table));
        return model;
    }

private:
    TableSpec readTable(const json& value, const Place& at) {
        expectObject(value, at, kTableKeys);
        TableSpec table;
        table.name = identifier(requiredMember(value, at, "name"), at / "name");
        unique(_tableNames, table.name, at / "name", "name", [&] { return "table name \"" + table.name + "\""; });
        table.whiteBoxSet = optionalText(value, at, "whiteBoxSet");

        std::unordered_map<std::string, FirstSeen> columnNames;
        const json& columns = optionalArray(value, at, "columns");
        for (_column = 0; _column < columns.size(); ++_column)
            table.columns.push_back(readColumn(columns[_column], at / "columns" / _column, columnNames));
        _column = kNoColumn;
        table.findInterfaces = readInterfaces(value, at, "findInterfaces");
        table.delInterfaces = readInterfaces(value, at, "delInterfaces");
        return table;
    }

    ColumnSpec readColumn(const json& value, const Place& at,
                          std::unordered_map<std::string, FirstSeen>& namesInTable) {
        expectObject(value, at, kColumnKeys);
        ColumnSpec column;
        column._ID = int32(requiredMember(value, at, "id"), at / "id");
        // Column IDs are global: an interface of one table may name a column of any table.
        unique(_columnIDs, column._ID, at / "id", "id", [&] { return "column ID " + std::to_string(column._ID); });
        if (_db.findColumn(column._ID))
            refuse(at / "id", "column ID " + std::to_string(column._ID) + " is in the work database already");

        const Place nameAt = at / "name";
        column._name = text(requiredMember(value, at, "name"), nameAt);
        if (!onlyWordCharacters(column._name)) refuse(nameAt, "must be non-empty, of letters, digits and _ only");
        // Two columns of one name would be two members of one name in the wrapper class.
        unique(namesInTable, column._name, nameAt, "name", [&] { return "column name \"" + column._name + "\""; });

        column._dataType = typeCode(requiredMember(value, at, "type"), at / "type");
        column._defaultValue = optionalText(value, at, "default");
        column._remark = optionalText(value, at, "remark");
        if (const json* f = member(value, "findable")) column._findable = findable(*f, at / "findable");
        return column;
    }

    static std::vector<InterfaceSpec> readInterfaces(const json& table, const Place& at, const char* key) {
        std::vector<InterfaceSpec> list;
        const json& interfaces = optionalArray(table, at, key);
        for (std::size_t i = 0; i < interfaces.size(); ++i) list.push_back(readInterface(interfaces[i], at / key / i));
        return list;
    }

    static InterfaceSpec readInterface(const json& value, const Place& at) {
        expectObject(value, at, kInterfaceKeys);
        InterfaceSpec iface;
        iface.name = identifier(requiredMember(value, at, "name"), at / "name");
        // Which columns the IDs name is the generator's to judge, when it declares the method.
        iface.paraSpec = optionalText(value, at, "paraSpec");
        return iface;
    }

    static std::string placeOf(FirstSeen seen, const char* field) {
        std::string place = "/tables/" + std::to_string(seen.table);
        if (seen.column != kNoColumn) place += "/columns/" + std::to_string(seen.column);
        return place + "/" + field;
    }

    // Refuses a key seen before; `what` names it in the message and is called only then.
    template <typename Key, typename What>
    void unique(std::unordered_map<Key, FirstSeen>& seen, const Key& key, const Place& at, const char* field,
                What what) const {
        const auto [it, inserted] = seen.try_emplace(key, FirstSeen{_table, _column});
        if (!inserted) refuse(at, "duplicate " + what() + "; it is used at " + placeOf(it->second, field) + " already");
    }

    const WorkDatabase& _db;
    std::unordered_map<std::string, FirstSeen> _tableNames;
    std::unordered_map<std::int32_t, FirstSeen> _columnIDs;
    std::size_t _table = 0;            // the table being read
    std::size_t _column = kNoColumn;   // the column being read, if any
};

// The parser keeps the last of two equal keys in an object; this refuses the second one instead.
// It follows the parser's events to know the pointer of the object being read. Frames are kept
// for reuse as the parser goes up and down, so a large file costs no allocation per object.
class DuplicateKeyGuard {
public:
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                countElement();
                push(event == json::parse_event_t::object_start);
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                --_depth;
                break;
            case json::parse_event_t::key: {
                Frame& top = _frames[_depth - 1];
                const std::string& key = parsed.get_ref<const std::string&>();
                for (const std::string& seen : top.keys) {
                    if (seen == key) {
                        top.key = key;
                        throw ModelError{placeOf(pointer()), "duplicate key"};
                    }
                }
                top.keys.push_back(key);
                top.key = key;
                break;
            }
            case json::parse_event_t::value:
                countElement();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool isObject = false;
        std::vector<std::string> keys;  // of an object: the keys read so far (a model object has a handful)
        std::string key;                // of an object: the key being read
        long index = -1;                // of an array: the element being read
    };

    void push(bool isObject) {
        if (_depth == _frames.size()) _frames.emplace_back();
        Frame& frame = _frames[_depth++];
        frame.isObject = isObject;
        frame.keys.clear();
        frame.index = -1;
    }

    void countElement() {
        if (_depth > 0 && !_frames[_depth - 1].isObject) ++_frames[_depth - 1].index;
    }

    Pointer pointer() const {
        Pointer at;
        for (std::size_t i = 0; i < _depth; ++i) {
            const Frame& f = _frames[i];
            at = f.isObject ? at / f.key : at / static_cast<std::size_t>(f.index);
        }
        return at;
    }

    std::vector<Frame> _frames;
    std::size_t _depth = 0;
};

std::string withoutExceptionId(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without its bracket.
    const std::size_t end = what.find("] ");
    return what.front() == '[' && end != std::string::npos ? what.substr(end + 2) : what;
}

// The checking path: the whole document, then ModelReader over it. It is the one source of the
// messages, and of the order in which a file's faults are found: a JSON fault before any other
// (the document is complete before it is read), then the reader's fixed order, not the file's.
ResultMsg readChecked(const std::string& text, const std::string& fileName, const WorkDatabase& db,
                      ModelSpec& described) {
    try {
        const json root = json::parse(text, DuplicateKeyGuard());
        described = ModelReader(db).read(root);
    } catch (const json::parse_error& e) {
        return {MODEL_FILE_NOT_JSON, fileName + ": " + withoutExceptionId(e.what())};
    } catch (const json::out_of_range& e) {  // a number beyond every number type, such as 1e999
        return {MODEL_FILE_NOT_JSON, fileName + ": " + withoutExceptionId(e.what())};
    } catch (const ModelError& e) {
        return {MODEL_FILE_INVALID, fileName + ": " + e.place + ": " + e.message};
    }
    return {};
}

// The fast path: the parser's events go straight into a ModelSpec, with no document in between
// (building and freeing one takes most of the time of a load). It applies every rule ModelReader
// applies, but words nothing: at the first event that no valid model has, a JSON fault included, it
// stops, and the caller has the checking path read the text again to say what is wrong. Files are
// seldom refused, and the messages stay in one place.
class FastModelReader final : public nlohmann::json_sax<json> {
public:
    // Whether text is a valid model; if so, described holds it.
    static bool read(const std::string& text, const WorkDatabase& db, ModelSpec& described) {
        FastModelReader reader(db, described);
        return json::sax_parse(text, &reader);  // strict: nothing may follow the model
    }

    bool null() override { return false; }  // no member may be null
    bool boolean(bool value) override {
        if (take() != Field::findable) return false;
        column()._findable = value ? 1 : 0;
        return true;
    }
    bool number_integer(number_integer_t value) override { return integer(value); }
    bool number_unsigned(number_unsigned_t value) override { return integer(value); }
    // Not even 1.0 or 1e2: an integer must be written as one.
    bool number_float(number_float_t, const string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }  // not in JSON text

    bool string(string_t& value) override {
        switch (take()) {
            case Field::modelName:
                _model.name = value;
                return isText(value);
            case Field::tableName:
                table().name = value;
                return isIdentifier(value);
            case Field::whiteBoxSet:
                table().whiteBoxSet = value;
                return isText(value);
            case Field::columnName:
                column()._name = value;
                return onlyWordCharacters(value);
            case Field::type:
                column()._dataType = typeNamed(value);
                return column()._dataType != 0;
            case Field::defaultValue:
                column()._defaultValue = value;
                return isText(value);
            case Field::remark:
                column()._remark = value;
                return isText(value);
            case Field::interfaceName:
                _interfaces->back().name = value;
                return isIdentifier(value);
            case Field::paraSpec:
                _interfaces->back().paraSpec = value;
                return isText(value);
            default:
                return false;
        }
    }

    // Objects are the model, and the elements of its arrays; no member's value is one.
    bool start_object(std::size_t) override {
        switch (_depth == 0 ? In::nothing : top().in) {
            case In::nothing:
                return open(In::model);
            case In::tables:
                _model.tables.emplace_back();
                return open(In::table);
            case In::columns:
                _columns.emplace_back();
                return open(In::column);
            case In::interfaces:
                _interfaces->emplace_back();
                return open(In::interfaceItem);
            default:
                return false;
        }
    }

    bool key(string_t& name) override {
        Frame& object = top();
        const Members& members = membersOf(object.in);
        for (std::size_t i = 0; i < members.keys.size(); ++i) {
            if (members.keys[i] != name) continue;
            const unsigned bit = 1u << i;
            if (object.seen & bit) return false;  // a duplicate key
            object.seen |= bit;
            _field = static_cast<Field>(static_cast<int>(members.first) + static_cast<int>(i));
            return true;
        }
        return false;  // an unknown key
    }

    bool end_object() override {
        const Frame object = top();
        --_depth;
        const unsigned required = membersOf(object.in).required;
        if ((object.seen & required) != required) return false;  // a member is missing
        // Table names and column IDs are unique in the model; compared once all are known.
        return object.in != In::model || (allDifferent(_model.tables, &TableSpec::name) && allDifferent(_columnIDs));
    }

    bool start_array(std::size_t) override {
        switch (take()) {
            case Field::tables:
                return open(In::tables);
            case Field::columns:
                return open(In::columns);
            case Field::findInterfaces:
                _interfaces = &table().findInterfaces;
                return open(In::interfaces);
            case Field::delInterfaces:
                _interfaces = &table().delInterfaces;
                return open(In::interfaces);
            default:
                return false;
        }
    }

    bool end_array() override {
        const In array = top().in;
        --_depth;
        if (array != In::columns) return true;
        table().columns = std::vector<ColumnSpec>(std::make_move_iterator(_columns.begin()),
                                                  std::make_move_iterator(_columns.end()));
        _columns.clear();
        // Column names are unique in their table.
        return allDifferent(table().columns, &M_NormalColumnDAO::_name);
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    FastModelReader(const WorkDatabase& db, ModelSpec& model) : _db(db), _model(model) {}

    // The member whose value comes next: one per key of each object, in the order of the key lists.
    enum class Field : unsigned char {
        none,  // no value may come: the model itself, or an element of an array, must be an object
        modelName, tables,
        tableName, whiteBoxSet, columns, findInterfaces, delInterfaces,
        id, columnName, type, defaultValue, remark, findable,
        interfaceName, paraSpec,
        end,
    };
    static_assert(std::size_t(Field::tableName) - std::size_t(Field::modelName) == std::size(kModelKeys));
    static_assert(std::size_t(Field::id) - std::size_t(Field::tableName) == std::size(kTableKeys));
    static_assert(std::size_t(Field::interfaceName) - std::size_t(Field::id) == std::size(kColumnKeys));
    static_assert(std::size_t(Field::end) - std::size_t(Field::interfaceName) == std::size(kInterfaceKeys));

    // What is open: the objects of a model, and the arrays in them.
    enum class In : unsigned char { nothing, model, tables, table, columns, column, interfaces, interfaceItem };

    struct Members {
        std::span<const std::string_view> keys;
        Field first;        // the member of keys[0]; those of the others follow it
        unsigned required;  // bit i: keys[i] must be there
    };

    // Of an object that is open: the model, a table, a column or an interface.
    static const Members& membersOf(In object) {
        static const Members model{kModelKeys, Field::modelName, 0b10};             // tables
        static const Members table{kTableKeys, Field::tableName, 0b1};              // name
        static const Members column{kColumnKeys, Field::id, 0b111};                 // id, name, type
        static const Members interfaceItem{kInterfaceKeys, Field::interfaceName, 0b1};  // name
        switch (object) {
            case In::model: return model;
            case In::table: return table;
            case In::column: return column;
            default: return interfaceItem;
        }
    }

    struct Frame {
        In in;
        unsigned seen;  // of an object: bit i, keys[i] has been read
    };

    bool open(In in) {
        if (_depth == _open.size()) return false;  // not reached: no deeper nesting is accepted
        _open[_depth++] = Frame{in, 0};
        return true;
    }

    Frame& top() { return _open[_depth - 1]; }
    Field take() { return std::exchange(_field, Field::none); }
    TableSpec& table() { return _model.tables.back(); }
    M_NormalColumnDAO& column() { return _columns.back(); }

    // Whether no two IDs are equal; sorts them.
    static bool allDifferent(std::vector<std::int32_t>& ids) {
        std::sort(ids.begin(), ids.end());
        return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
    }

    // Whether no two records of list have the same name.
    template <typename Record, typename Name>
    bool allDifferent(const std::vector<Record>& list, Name name) {
        _names.clear();
        for (const Record& r : list) _names.push_back(r.*name);
        std::sort(_names.begin(), _names.end());
        return std::adjacent_find(_names.begin(), _names.end()) == _names.end();
    }

    template <typename Integer>
    bool integer(Integer value) {
        const Field field = take();
        if (!fitsInt32(value)) return false;
        const auto n = static_cast<std::int32_t>(value);
        switch (field) {
            case Field::id:
                column()._ID = n;
                // Column IDs are global, in the file and in the database.
                _columnIDs.push_back(n);
                return !_db.findColumn(n);
            case Field::type:
                column()._dataType = n;
                return isTypeCode(n);
            case Field::findable:
                column()._findable = n;
                return true;
            default:
                return false;
        }
    }

    const WorkDatabase& _db;
    ModelSpec& _model;
    std::array<Frame, 5> _open{};  // model, tables, table, columns or interfaces, column or interface
    std::size_t _depth = 0;
    Field _field = Field::none;
    std::vector<InterfaceSpec>* _interfaces = nullptr;  // the interface list being read
    std::vector<ColumnSpec> _columns;      // of the table being read; kept for its room
    std::vector<std::int32_t> _columnIDs;  // of the model, in file order until compared
    std::vector<std::string_view> _names;  // for comparing: the names of one list
};

bool sameColumn(const M_NormalColumnDAO& a, const M_NormalColumnDAO& b) {
    return a._ID == b._ID && a._name == b._name && a._dataType == b._dataType &&
           a._defaultValue == b._defaultValue && a._remark == b._remark && a._findable == b._findable;
}

bool sameModel(const ModelSpec& a, const ModelSpec& b) {
    auto sameTable = [](const TableSpec& x, const TableSpec& y) {
        return x.name == y.name && x.whiteBoxSet == y.whiteBoxSet && x.findInterfaces == y.findInterfaces &&
               x.delInterfaces == y.delInterfaces &&
               std::equal(x.columns.begin(), x.columns.end(), y.columns.begin(), y.columns.end(), sameColumn);
    };
    return a.name == b.name &&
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

ResultMsg addToDatabase(const ModelSpec& described, WorkDatabase& db, LoadedModel& loaded) {
    LoadedModel result;
    result.model = db.addModel(described.name);
    for (const TableSpec& t : described.tables) {
        M_EntityTableDAO* table = db.addTable(result.model, t.name, t.whiteBoxSet);
        result.tables.push_back(table);
        ResultMsg rm;
        for (const M_NormalColumnDAO& column : t.columns)
            if (rm.rCode == 0) rm = db.addColumn(table, column);
        for (const InterfaceSpec& i : t.findInterfaces)
            if (rm.rCode == 0) rm = db.addFindInterface(table, i.name, i.paraSpec);
        for (const InterfaceSpec& i : t.delInterfaces)
            if (rm.rCode == 0) rm = db.addDelInterface(table, i.name, i.paraSpec);
        if (rm.rCode != 0) return rm;  // not reached: the readers check what the database refuses
    }
    loaded = std::move(result);
    return {};
}

}  // namespace

ResultMsg loadModelText(const std::string& text, const std::string& fileName, WorkDatabase& db,
                        LoadedModel& loaded) {
    ModelSpec described;
    const bool fastAccepted = FastModelReader::read(text, db, described);
    const bool checkToo = crossChecking();
    if (fastAccepted && !checkToo) return addToDatabase(described, db, loaded);

    ModelSpec checkedSpec;
    const ResultMsg checked = readChecked(text, fileName, db, checkedSpec);
    if (checkToo) crossCheck(fastAccepted, described, checked, checkedSpec);
    if (checked.rCode != 0) return checked;
    // Also when the fast path gave up on a valid model, which would be its fault, not the file's.
    return addToDatabase(checkedSpec, db, loaded);
}

namespace {

// "1 GiB", "64 MiB", else in bytes.
std::string sizeText(std::uint64_t bytes) {
    if (bytes >= (1u << 30) && bytes % (1u << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// The whole file into text; the reason when it cannot be had, within the limit.
std::string readModelBytes(const std::string& path, const ModelFileReading& reading, std::string& text) {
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
    std::error_code sizeUnknown;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeUnknown);
    if (!sizeUnknown && size > reading.sizeLimit) {
        std::fclose(file);
        return tooLarge;
    }
    if (!sizeUnknown) text.reserve(static_cast<std::size_t>(size));
    std::string reason;
    char buffer[65536];
    while (reason.empty()) {
        if (stopped()) {
            reason = "interrupted";
            break;
        }
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
        if (text.size() + count > reading.sizeLimit) reason = tooLarge;
        else text.append(buffer, count);
        if (count == sizeof buffer) continue;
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
    std::string text;
    const std::string unreadable = readModelBytes(path, reading, text);
    if (!unreadable.empty()) return {MODEL_FILE_UNREADABLE, path + ": cannot read: " + unreadable};
    return loadModelText(text, path, db, loaded);
}

}  // namespace VantrelSpace
