#include "ModelFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <system_error>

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
    Place operator/(const char* key) const { return Place(this, key, 0); }
    Place operator/(const std::string& key) const { return Place(this, key.c_str(), 0); }
    Place operator/(std::size_t index) const { return Place(this, nullptr, index); }

    Pointer pointer() const {
        if (!_parent) return Pointer();
        return _key ? _parent->pointer() / _key : _parent->pointer() / _index;
    }

private:
    Place(const Place* parent, const char* key, std::size_t index) : _parent(parent), _key(key), _index(index) {}

    const Place* _parent = nullptr;
    const char* _key = nullptr;  // of an object member; null for an array element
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

// Refuses a value that is no object, and any key outside `known`: a misspelt key must not be
// skipped silently.
void expectObject(const json& value, const Place& at, std::initializer_list<const char*> known) {
    if (!value.is_object()) refuse(at, "must be an object" + found(value));
    for (const auto& member : value.items()) {
        bool isKnown = false;
        for (const char* key : known) isKnown = isKnown || member.key() == key;
        if (isKnown) continue;
        std::string expected;
        for (const char* key : known) expected += (expected.empty() ? "" : ", ") + std::string(key);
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

// A string without control characters (tab allowed): a line break in a remark or a default value
// would end the comment or line of generated code that it is written into.
std::string text(const json& value, const Place& at) {
    if (!value.is_string()) refuse(at, "must be a string" + found(value));
    const std::string& s = value.get_ref<const std::string&>();
    for (const char c : s) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 && c != '\t') {
            char shown[8];
            std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(code));
            refuse(at, std::string("contains the control character ") + shown +
                           "; line breaks and control characters other than tab are not allowed");
        }
    }
    return s;
}

std::string optionalText(const json& object, const Place& at, const char* key) {
    const json* value = member(object, key);
    return value ? text(*value, at / key) : std::string();
}

bool isLetterOrUnderscore(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isWordCharacter(char c) { return isLetterOrUnderscore(c) || (c >= '0' && c <= '9'); }

bool onlyWordCharacters(const std::string& s) {
    for (const char c : s)
        if (!isWordCharacter(c)) return false;
    return !s.empty();
}

// Table and interface names become C++ class and method names.
std::string identifier(const json& value, const Place& at) {
    std::string name = text(value, at);
    if (!onlyWordCharacters(name) || !isLetterOrUnderscore(name.front()))
        refuse(at, "must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)");
    return name;
}

std::int32_t int32(const json& value, const Place& at) {
    if (!value.is_number_integer()) refuse(at, "must be an integer" + found(value));
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                             : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
    if (!inRange) refuse(at, "must fit in 32 bits (" + std::to_string(INT32_MIN) + ".." + std::to_string(INT32_MAX) + ")");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

std::int32_t typeCode(const json& value, const Place& at) {
    static const std::map<std::string, std::int32_t> names = {
        {"int", TYPE_INT}, {"text", TYPE_TEXT}, {"double", TYPE_DOUBLE}, {"bytes", TYPE_BYTES}, {"doubles", TYPE_DOUBLES}};
    if (value.is_number_integer()) {
        const std::int32_t code = int32(value, at);
        if (code >= TYPE_INT && code <= TYPE_DOUBLES) return code;
    } else if (value.is_string()) {
        const auto it = names.find(value.get_ref<const std::string&>());
        if (it != names.end()) return it->second;
    }
    refuse(at, "must be 1..5 or one of int, text, double, bytes, doubles");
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
};

struct TableSpec {
    std::string name;
    std::string whiteBoxSet;
    std::vector<M_NormalColumnDAO> columns;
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
        expectObject(root, at, {"name", "tables"});
        ModelSpec model;
        model.name = optionalText(root, at, "name");
        const json& tables = array(requiredMember(root, at, "tables"), at / "tables");
        for (_table = 0; _table < tables.size(); ++_table)
            model.tables.push_back(readTable(tables[_table], at / "tables" / _table));
        return model;
    }

private:
    TableSpec readTable(const json& value, const Place& at) {
        expectObject(value, at, {"name", "whiteBoxSet", "columns", "findInterfaces", "delInterfaces"});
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

    M_NormalColumnDAO readColumn(const json& value, const Place& at,
                                 std::unordered_map<std::string, FirstSeen>& namesInTable) {
        expectObject(value, at, {"id", "name", "type", "default", "remark", "findable"});
        M_NormalColumnDAO column;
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
        expectObject(value, at, {"name", "paraSpec"});
        InterfaceSpec spec;
        spec.name = identifier(requiredMember(value, at, "name"), at / "name");
        // Which columns the IDs name is the generator's to judge, when it declares the method.
        spec.paraSpec = optionalText(value, at, "paraSpec");
        return spec;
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

ResultMsg addToDatabase(const ModelSpec& spec, WorkDatabase& db, LoadedModel& loaded) {
    LoadedModel result;
    result.model = db.addModel(spec.name);
    for (const TableSpec& t : spec.tables) {
        M_EntityTableDAO* table = db.addTable(result.model, t.name, t.whiteBoxSet);
        result.tables.push_back(table);
        ResultMsg rm;
        for (const M_NormalColumnDAO& column : t.columns)
            if (rm.rCode == 0) rm = db.addColumn(table, column);
        for (const InterfaceSpec& i : t.findInterfaces)
            if (rm.rCode == 0) rm = db.addFindInterface(table, i.name, i.paraSpec);
        for (const InterfaceSpec& i : t.delInterfaces)
            if (rm.rCode == 0) rm = db.addDelInterface(table, i.name, i.paraSpec);
        if (rm.rCode != 0) return rm;  // not reached: the reader checked what the database refuses
    }
    loaded = std::move(result);
    return {};
}

}  // namespace

ResultMsg loadModelText(const std::string& text, const std::string& fileName, WorkDatabase& db,
                        LoadedModel& loaded) {
    ModelSpec spec;
    try {
        const json root = json::parse(text, DuplicateKeyGuard());
        spec = ModelReader(db).read(root);
    } catch (const json::parse_error& e) {
        return {MODEL_FILE_NOT_JSON, fileName + ": " + withoutExceptionId(e.what())};
    } catch (const json::out_of_range& e) {  // a number beyond every number type, such as 1e999
        return {MODEL_FILE_NOT_JSON, fileName + ": " + withoutExceptionId(e.what())};
    } catch (const ModelError& e) {
        return {MODEL_FILE_INVALID, fileName + ": " + e.place + ": " + e.message};
    }
    return addToDatabase(spec, db, loaded);
}

ResultMsg loadModelFile(const std::string& path, WorkDatabase& db, LoadedModel& loaded) {
    auto cannotRead = [&path] {
        return ResultMsg{MODEL_FILE_UNREADABLE, path + ": cannot read: " + std::generic_category().message(errno)};
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return cannotRead();
    std::string text;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    const ResultMsg readError = failed ? cannotRead() : ResultMsg{};
    std::fclose(file);
    if (failed) return readError;
    return loadModelText(text, path, db, loaded);
}

}  // namespace VantrelSpace
