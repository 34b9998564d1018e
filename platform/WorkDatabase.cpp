#include "WorkDatabase.h"

#include "LargeBlock.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory_resource>
#include <mutex>
#include <unordered_map>

namespace VantrelSpace {

namespace {

// A text of the database: where it sits in Impl::texts.
struct Text {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// A column as the database keeps it: its texts in the one text store, no record of its own.
struct StoredColumn {
    std::int32_t id = 0;
    std::int32_t dataType = 0;
    std::int32_t findable = 0;
    std::uint32_t table = 0;  // the table's index
    Text name, defaultValue, remark;
};

struct StoredInterface {
    Text name, paraSpec;
};

struct TableContents {
    M_EntityTableDAO table;
    std::vector<std::uint32_t> columns;  // indices into Impl::columns
    std::vector<StoredInterface> findInterfaces;
    std::vector<StoredInterface> delInterfaces;
};

}  // namespace

// Records of models and tables live in deques, so the addresses handed out stay put as the database
// grows. Columns and interfaces, most of a model, are kept compactly, their texts back to back in
// one string; their records are made when asked for.
struct WorkDatabase::Impl {
    std::deque<M_EntityModelDAO> models;
    std::deque<TableContents> tables;  // a table's _ID is its index + 1
    // The stores of a model's columns are filled once and large: they take their memory in huge
    // pages where the system has them (sys::largeStoreResource).
    std::pmr::vector<StoredColumn> columns{sys::largeStoreResource()};
    // Indices into columns. The map's nodes, one a column, come from one growing arena rather than
    // one allocation each: columns are never removed, and the arena goes in one piece.
    std::pmr::monotonic_buffer_resource columnsByIDArena{sys::largeStoreResource()};
    std::pmr::unordered_map<std::int32_t, std::uint32_t> columnsByID{&columnsByIDArena};
    std::pmr::string texts{sys::largeStoreResource()};

    // The records that findColumn has made, which stay the database's, by the index of their column;
    // the generator asks from several threads. Growing the list moves pointers, not records.
    mutable std::mutex madeMutex;
    mutable std::vector<std::unique_ptr<M_NormalColumnDAO>> made;

    // Whether the texts have room for that many bytes more: at most 4 GiB in all.
    bool hasRoom(std::size_t bytes) const { return bytes <= UINT32_MAX - texts.size(); }

    Text store(std::string_view s) {
        const Text t{static_cast<std::uint32_t>(texts.size()), static_cast<std::uint32_t>(s.size())};
        texts.append(s);
        return t;
    }
    std::string text(const Text& t) const { return std::string(view(t)); }
    std::string_view view(const Text& t) const { return std::string_view(texts).substr(t.offset, t.size); }

    void fill(const StoredColumn& c, M_NormalColumnDAO& record) const {
        record._ID = c.id;
        record._tableID = static_cast<std::int64_t>(c.table) + 1;
        record._name = text(c.name);
        record._dataType = c.dataType;
        record._defaultValue = text(c.defaultValue);
        record._remark = text(c.remark);
        record._findable = c.findable;
    }

    template <typename Record>
    void fill(const StoredInterface& i, std::int64_t tableID, Record& record) const {
        record._tableID = tableID;
        record._name = text(i.name);
        record._paraSpec = text(i.paraSpec);
    }

    bool ownsModel(const M_EntityModelDAO* model) const {
        return model && model->_ID >= 1 && model->_ID <= static_cast<std::int64_t>(models.size()) &&
               &models[static_cast<std::size_t>(model->_ID - 1)] == model;
    }

    TableContents* find(std::int64_t tableID) {
        if (tableID < 1 || tableID > static_cast<std::int64_t>(tables.size())) return nullptr;
        return &tables[static_cast<std::size_t>(tableID - 1)];
    }

    // The table behind a record that this database made; null for any other record, a copy or a
    // record of another database with the same ID included.
    TableContents* find(const M_EntityTableDAO* table) {
        TableContents* contents = table ? find(table->_ID) : nullptr;
        return contents && &contents->table == table ? contents : nullptr;
    }

    const TableContents* find(std::int64_t tableID, std::int64_t modelID, ResultMsg& rm) {
        const TableContents* t = find(tableID);
        if (!t) {
            rm = {1, "table " + std::to_string(tableID) + " is not in the work database"};
        } else if (t->table._modelID != modelID) {
            rm = {1, "table " + t->table._name + " does not belong to model " + std::to_string(modelID)};
            t = nullptr;
        }
        return t;
    }

    template <typename Record>
    void appendCopies(const TableContents& t, const std::vector<StoredInterface>& from, std::vector<Record*>& to) const {
        to.reserve(to.size() + from.size());
        for (const StoredInterface& i : from) {
            auto record = std::make_unique<Record>();
            fill(i, t.table._ID, *record);
            to.push_back(record.release());
        }
    }
};

namespace {
ResultMsg full() { return {1, "the work database holds 4 GiB of texts, its most"}; }
}  // namespace

WorkDatabase::WorkDatabase() : _impl(std::make_unique<Impl>()) {}
WorkDatabase::~WorkDatabase() = default;

void WorkDatabase::swap(WorkDatabase& other) noexcept { _impl.swap(other._impl); }

bool WorkDatabase::empty() const { return _impl->models.empty(); }

bool WorkDatabase::holds(const M_EntityModelDAO* model) const { return _impl->ownsModel(model); }

bool WorkDatabase::holds(const M_EntityTableDAO* table) const { return _impl->find(table) != nullptr; }

void WorkDatabase::reserve(std::size_t columns, std::size_t textBytes) {
    _impl->columns.reserve(_impl->columns.size() + columns);
    _impl->columnsByID.reserve(_impl->columnsByID.size() + columns);
    _impl->texts.reserve(_impl->texts.size() + std::min<std::size_t>(textBytes, UINT32_MAX));
}

M_EntityModelDAO* WorkDatabase::addModel(const std::string& name) {
    M_EntityModelDAO& model = _impl->models.emplace_back();
    model._ID = static_cast<std::int64_t>(_impl->models.size());
    model._name = name;
    return &model;
}

M_EntityTableDAO* WorkDatabase::addTable(const M_EntityModelDAO* model, const std::string& name,
                                         const std::string& whiteBoxSet) {
    if (!_impl->ownsModel(model)) return nullptr;
    TableContents& contents = _impl->tables.emplace_back();
    contents.table._ID = static_cast<std::int64_t>(_impl->tables.size());
    contents.table._modelID = model->_ID;
    contents.table._name = name;
    contents.table._whiteBoxSet = whiteBoxSet;
    return &contents.table;
}

ResultMsg WorkDatabase::addColumn(const M_EntityTableDAO* table, const M_NormalColumnDAO& column) {
    return addColumn(table, column._ID, column._name, column._dataType, column._defaultValue, column._remark,
                     column._findable);
}

ResultMsg WorkDatabase::addColumn(const M_EntityTableDAO* table, std::int32_t id, std::string_view name,
                                  std::int32_t dataType, std::string_view defaultValue, std::string_view remark,
                                  std::int32_t findable) {
    TableContents* contents = _impl->find(table);
    if (!contents) return {1, "the table is not in this work database"};
    if (!_impl->hasRoom(name.size() + defaultValue.size() + remark.size())) return full();
    const auto index = static_cast<std::uint32_t>(_impl->columns.size());
    auto [slot, inserted] = _impl->columnsByID.try_emplace(id, index);
    if (!inserted) return {1, "a column with the ID " + std::to_string(id) + " exists already"};
    StoredColumn& stored = _impl->columns.emplace_back();
    stored.id = id;
    stored.dataType = dataType;
    stored.findable = findable;
    stored.table = static_cast<std::uint32_t>(contents->table._ID - 1);
    stored.name = _impl->store(name);
    stored.defaultValue = _impl->store(defaultValue);
    stored.remark = _impl->store(remark);
    contents->columns.push_back(index);
    return {};
}

ResultMsg WorkDatabase::addFindInterface(const M_EntityTableDAO* table, std::string_view name, std::string_view paraSpec) {
    TableContents* contents = _impl->find(table);
    if (!contents) return {1, "the table is not in this work database"};
    if (!_impl->hasRoom(name.size() + paraSpec.size())) return full();
    contents->findInterfaces.push_back({_impl->store(name), _impl->store(paraSpec)});
    return {};
}

ResultMsg WorkDatabase::addDelInterface(const M_EntityTableDAO* table, std::string_view name, std::string_view paraSpec) {
    TableContents* contents = _impl->find(table);
    if (!contents) return {1, "the table is not in this work database"};
    if (!_impl->hasRoom(name.size() + paraSpec.size())) return full();
    contents->delInterfaces.push_back({_impl->store(name), _impl->store(paraSpec)});
    return {};
}

M_NormalColumnDAO* WorkDatabase::findColumn(std::int32_t id) const {
    const auto it = _impl->columnsByID.find(id);
    if (it == _impl->columnsByID.end()) return nullptr;
    const std::lock_guard<std::mutex> lock(_impl->madeMutex);
    if (_impl->made.size() < _impl->columns.size()) _impl->made.resize(_impl->columns.size());
    std::unique_ptr<M_NormalColumnDAO>& record = _impl->made[it->second];
    if (!record) {
        record = std::make_unique<M_NormalColumnDAO>();
        _impl->fill(_impl->columns[it->second], *record);
    }
    return record.get();
}

bool WorkDatabase::peekColumn(std::int32_t id, std::int32_t& dataType, std::string_view& name) const {
    const auto it = _impl->columnsByID.find(id);
    if (it == _impl->columnsByID.end()) return false;
    const StoredColumn& c = _impl->columns[it->second];
    dataType = c.dataType;
    name = _impl->view(c.name);
    return true;
}

ResultMsg WorkDatabase::copyColumns(std::int64_t tableID, std::int64_t modelID,
                                    std::vector<M_NormalColumnDAO*>& list) const {
    ResultMsg rm;
    if (const TableContents* t = _impl->find(tableID, modelID, rm)) {
        list.reserve(list.size() + t->columns.size());
        for (const std::uint32_t c : t->columns) {
            auto record = std::make_unique<M_NormalColumnDAO>();
            _impl->fill(_impl->columns[c], *record);
            list.push_back(record.release());
        }
    }
    return rm;
}

ResultMsg WorkDatabase::copyFindInterfaces(std::int64_t tableID, std::int64_t modelID,
                                           std::vector<M_FindByInterfaceDAO*>& list) const {
    ResultMsg rm;
    if (const TableContents* t = _impl->find(tableID, modelID, rm)) _impl->appendCopies(*t, t->findInterfaces, list);
    return rm;
}

ResultMsg WorkDatabase::copyDelInterfaces(std::int64_t tableID, std::int64_t modelID,
                                          std::vector<M_DelByInterfaceDAO*>& list) const {
    ResultMsg rm;
    if (const TableContents* t = _impl->find(tableID, modelID, rm)) _impl->appendCopies(*t, t->delInterfaces, list);
    return rm;
}

namespace {
WorkDatabase* current = nullptr;
}

void setCurrentWorkDB(WorkDatabase* db) { current = db; }
WorkDatabase* currentWorkDB() { return current; }

}  // namespace VantrelSpace
