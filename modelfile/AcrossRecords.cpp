// The checks across records, with the judgement of a large model's wrapper members on several
// threads.

#include "AcrossRecords.h"

#include "ModelFile.h"
#include "Rules.h"
#include "ThreadPlacement.h"
#include "WrapperMembers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <unordered_map>
#include <vector>

namespace VantrelSpace::model_file {

namespace {

// A fault found across records: thrown, and turned into a Refusal at the top.
struct Fault {
    FileOffset at;
    std::string place;
    std::string message;
};

[[noreturn]] void refuse(FileOffset at, std::string place, std::string message) {
    throw Fault{at, std::move(place), std::move(message)};
}

// A table's files are named after it, and Windows and macOS file names ignore case.
std::string foldedCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::string tablePlace(std::size_t t) { return "/tables/" + std::to_string(t); }
std::string columnPlace(std::size_t t, std::size_t c) { return tablePlace(t) + "/columns/" + std::to_string(c); }

// The byte of the file that the value at fault in a clash starts at.
FileOffset placeOfClash(const TableDescription& table, const wrapper_members::Origin& origin) {
    using Origin = wrapper_members::Origin;
    auto ofInterface = [&](const InterfaceDescription& i) { return origin.value == Origin::paraSpec ? i.paraSpecAt : i.nameAt; };
    switch (origin.record) {
        case Origin::column: return table.columns[origin.index].nameAt;
        case Origin::findInterface: return ofInterface(table.findInterfaces[origin.index]);
        case Origin::delInterface: return ofInterface(table.delInterfaces[origin.index]);
        default: return table.nameAt;
    }
}

class AcrossRecords {
public:
    AcrossRecords(const ModelDescription& model, const WorkDatabase& db, unsigned threads)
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
    // A column of the model: 8 bytes, for a model of a million columns is indexed here.
    struct ColumnAt {
        std::int32_t id;
        std::uint32_t index;  // among the model's columns, in file order (fewer than 2^31: see Texts)
    };
    struct TableAndColumn {
        std::size_t table;
        std::size_t column;
    };

    std::string_view text(Text t) const { return _model.texts(t); }

    // The model's columns by ID; of equal IDs, the first in the file comes first.
    void indexColumns() {
        _firstColumn.reserve(_model.tables.size());
        std::uint32_t columns = 0;
        for (const TableDescription& table : _model.tables) {
            _firstColumn.push_back(columns);
            columns += static_cast<std::uint32_t>(table.columns.size());
        }
        _byID.reserve(columns);
        for (const TableDescription& table : _model.tables)
            for (const ColumnDescription& column : table.columns)
                _byID.push_back({column.id, static_cast<std::uint32_t>(_byID.size())});
        // Most models number their columns in file order, which is sorted already. The index breaks
        // ties, so that a sort in place keeps equal IDs in file order.
        const auto byID = [](const ColumnAt& a, const ColumnAt& b) { return a.id != b.id ? a.id < b.id : a.index < b.index; };
        if (!std::is_sorted(_byID.begin(), _byID.end(), byID)) std::sort(_byID.begin(), _byID.end(), byID);
    }

    // The table and the place in it of the column of that index: the last table whose first column
    // is at or before it (a table without columns has the first column of the next).
    TableAndColumn locate(std::uint32_t index) const {
        const auto after = std::upper_bound(_firstColumn.begin(), _firstColumn.end(), index);
        const auto table = static_cast<std::size_t>(after - _firstColumn.begin()) - 1;
        return {table, index - _firstColumn[table]};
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
        for (const TableDescription& table : _model.tables) tableNames.push_back(foldedCase(text(table.name)));
        return noneTwice(tableNames);
    }

    // Refuses the first name or ID that must be unique and is not, in file order: each table's name,
    // then its columns' IDs and names.
    void refuseFirstDuplicate() const {
        std::unordered_map<std::string, std::size_t> tablesByFoldedName;
        std::unordered_map<std::int32_t, TableAndColumn> columnsByID;
        for (std::size_t t = 0; t < _model.tables.size(); ++t) {
            const TableDescription& table = _model.tables[t];
            const std::string_view tableName = text(table.name);
            const auto [first, isNew] = tablesByFoldedName.try_emplace(foldedCase(tableName), t);
            if (!isNew) {
                const std::string_view earlier = text(_model.tables[first->second].name);
                const std::string firstPlace = tablePlace(first->second) + "/name";
                refuse(table.nameAt, tablePlace(t) + "/name",
                       earlier == tableName ? says::duplicateTableName(tableName, firstPlace)
                                            : says::tableNamesDifferInCase(tableName, earlier, firstPlace));
            }
            std::unordered_map<std::string_view, std::size_t> namesInTable;
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                const ColumnDescription& column = table.columns[c];
                // Column IDs are global: an interface of one table may name a column of any table.
                const auto [seen, isNewID] = columnsByID.try_emplace(column.id, TableAndColumn{t, c});
                if (!isNewID)
                    refuse(column.idAt, columnPlace(t, c) + "/id",
                           says::duplicateColumnID(column.id, columnPlace(seen->second.table, seen->second.column) + "/id"));
                std::int32_t type = 0;
                std::string_view inDatabase;
                if (_db.peekColumn(column.id, type, inDatabase))
                    refuse(column.idAt, columnPlace(t, c) + "/id", says::columnIDInTheDatabase(column.id));
                // Two columns of one name would be two members of one name in the wrapper class.
                const auto [same, isNewName] = namesInTable.try_emplace(text(column.name), c);
                if (!isNewName)
                    refuse(column.nameAt, columnPlace(t, c) + "/name",
                           says::duplicateColumnName(text(column.name), columnPlace(t, same->second) + "/name"));
            }
        }
    }

    // The type and name of the column an interface's ID names: in this file, or already in the
    // database. False when there is none.
    bool column(std::int32_t id, std::int32_t& type, std::string_view& name) const {
        const auto it = std::lower_bound(_byID.begin(), _byID.end(), id,
                                         [](const ColumnAt& c, std::int32_t wanted) { return c.id < wanted; });
        if (it == _byID.end() || it->id != id) return _db.peekColumn(id, type, name);
        const auto [table, inTable] = locate(it->index);
        const ColumnDescription& c = _model.tables[table].columns[inTable];
        type = c.dataType;
        name = text(c.name);
        return true;
    }

    // A thread's room for judging one table after another: what of a table makes its wrapper's
    // members, and the IDs of a paraSpec, kept so that their lists keep their capacity.
    struct Judging {
        std::vector<std::int32_t> ids;
        std::vector<std::string> dataMembers;  // of the columns, which the table's columns view
        wrapper_members::Table table;
        wrapper_members::ClashFinder finder;  // of clashing members
    };

    // The key columns of a table's interfaces, each paraSpec read once: an interface's keys are null
    // where the generator would refuse to declare its method (a key of a blob column). The fault of
    // the first ID that names a column neither the file nor the database has, where the generator
    // could not declare that interface's method.
    std::optional<Fault> keysOfInterfaces(std::size_t t, Judging& room) const {
        const TableDescription& described = _model.tables[t];
        // Most keys are columns of the interface's own table, and most models number a table's
        // columns on by one: those are found by their place, not searched for. The file's IDs are
        // unique by now, so the column of an ID among the own table's is the one it names.
        const std::vector<ColumnDescription>& own = described.columns;
        bool onByOne = !own.empty();
        for (std::size_t c = 0; c < own.size() && onByOne; ++c)
            onByOne = std::int64_t{own[c].id} == std::int64_t{own.front().id} + static_cast<std::int64_t>(c);
        const auto ownOrAny = [&](std::int32_t id, std::int32_t& type, std::string_view& name) {
            const std::int64_t at = std::int64_t{id} - (own.empty() ? 0 : own.front().id);
            if (!onByOne || at < 0 || at >= static_cast<std::int64_t>(own.size())) return column(id, type, name);
            const ColumnDescription& c = own[static_cast<std::size_t>(at)];
            type = c.dataType;
            name = text(c.name);
            return true;
        };
        const std::pair<const std::vector<InterfaceDescription>*, std::vector<wrapper_members::Interface>*> lists[] = {
            {&described.findInterfaces, &room.table.finds}, {&described.delInterfaces, &room.table.dels}};
        for (const auto& [interfaces, judged] : lists) {
            judged->resize(interfaces->size());
            for (std::size_t i = 0; i < interfaces->size(); ++i) {
                const InterfaceDescription& iface = (*interfaces)[i];
                wrapper_members::Interface& to = (*judged)[i];
                to.name = text(iface.name);
                if (!to.keys) to.keys.emplace();
                to.keys->clear();
                bool declared = true;
                readParaSpec(text(iface.paraSpec), room.ids);  // read before, and fine
                for (const std::int32_t id : room.ids) {
                    std::int32_t type = 0;
                    std::string_view name;
                    if (!ownOrAny(id, type, name)) {
                        const char* const list = interfaces == &described.findInterfaces ? "/findInterfaces/" : "/delInterfaces/";
                        return Fault{iface.paraSpecAt, tablePlace(t) + list + std::to_string(i) + "/paraSpec",
                                     says::noColumnHasTheID(id)};
                    }
                    declared = declared && type >= TYPE_INT && type <= TYPE_DOUBLE;
                    if (declared) to.keys->push_back({type, name});
                }
                if (!declared) to.keys.reset();
            }
        }
        return std::nullopt;
    }

    std::optional<Fault> clashIn(std::size_t t, Judging& room) const {
        if (std::optional<Fault> unknown = keysOfInterfaces(t, room)) return unknown;
        const TableDescription& described = _model.tables[t];
        wrapper_members::Table& table = room.table;
        table.place = tablePlace(t);
        table.dao = text(described.name);
        // The members are named as the platform names the DAO's attributes.
        room.dataMembers.resize(described.columns.size());
        for (std::size_t c = 0; c < described.columns.size(); ++c)
            room.dataMembers[c] = M_NormalColumnDAO::NameToDAOAttriName(std::string(text(described.columns[c].name)));
        table.columns.clear();
        for (std::size_t c = 0; c < described.columns.size(); ++c) {
            const ColumnDescription& column = described.columns[c];
            table.columns.push_back({text(column.name), column.dataType, column.findable != 0, room.dataMembers[c]});
        }
        std::optional<wrapper_members::Clash> clash = room.finder.firstClash(table);
        if (!clash) return std::nullopt;
        return Fault{placeOfClash(described, clash->origin), std::move(clash->place), std::move(clash->message)};
    }

    // Refuses the first table whose wrapper's members clash. The tables are independent here, so a
    // large model's are judged on several threads, a piece of tables at a time in file order; a
    // table after one found to clash is not judged, one before it is, so the clash refused is the
    // first in the file, as a judgement table by table would find.
    void checkMembers() const {
        const std::size_t count = _model.tables.size();
        constexpr std::size_t kPiece = 64;           // tables a thread takes at once
        constexpr std::size_t kTablesAThread = 256;  // fewer would not pay for starting the thread
        std::atomic<std::size_t> nextPiece{0};
        std::atomic<std::size_t> stopAt{count};  // the first table found to clash, or 0 on a failure
        std::mutex found;
        std::optional<Fault> clash;
        std::exception_ptr failure;
        auto judge = [&] {
            try {
                Judging room;
                for (std::size_t from = kPiece * nextPiece++; from < stopAt; from = kPiece * nextPiece++)
                    for (std::size_t t = from; t < std::min(from + kPiece, count) && t < stopAt; ++t)
                        if (std::optional<Fault> c = clashIn(t, room)) {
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
        sys::workOnThreads(std::min<std::size_t>(_threads, count / kTablesAThread), judge);
        if (failure) std::rethrow_exception(failure);
        if (!clash) return;
        refuseFirstDuplicate();  // a duplicate column name, which comes first
        throw *clash;
    }

    const ModelDescription& _model;
    const WorkDatabase& _db;
    std::vector<ColumnAt> _byID;
    std::vector<std::uint32_t> _firstColumn;  // of each table, the index of its first column
    unsigned _threads;
};

}  // namespace

std::optional<Refusal> checkAcrossRecords(const ModelDescription& model, const WorkDatabase& db, unsigned threads) {
    try {
        AcrossRecords(model, db, threads).check();
    } catch (const Fault& f) {
        return Refusal{MODEL_FILE_INVALID, f.at, f.place, f.message};
    }
    return std::nullopt;
}

}  // namespace VantrelSpace::model_file
