#include "WorkDatabase.h"

#include <deque>
#include <unordered_map>

namespace VantrelSpace {

namespace {

struct TableContents {
    M_EntityTableDAO table;
    std::vector<M_NormalColumnDAO*> columns;  // owned by Impl::columnStore
    std::deque<M_FindByInterfaceDAO> findInterfaces;
    std::deque<M_DelByInterfaceDAO> delInterfaces;
};

template <typename Record>
void appendCopies(const std::vector<Record*>& from, std::vector<Record*>& to) {
    to.reserve(to.size() + from.size());
    for (const Record* r : from) to.push_back(new Record(*r));
}

template <typename Record>
void appendCopies(const std::deque<Record>& from, std::vector<Record*>& to) {
    to.reserve(to.size() + from.size());
    for (const Record& r : from) to.push_back(new Record(r));
}

}  // namespace

// Records live in deques, so the addresses handed out stay put as the database grows.
struct WorkDatabase::Impl {
    std::deque<M_EntityModelDAO> models;
    std::deque<TableContents> tables;  // a table's _ID is its index + 1
    std::deque<M_NormalColumnDAO> columnStore;
    std::unordered_map<std::int32_t, M_NormalColumnDAO*> columnsByID;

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
};

WorkDatabase::WorkDatabase() : _impl(std::make_unique<Impl>()) {}
WorkDatabase::~WorkDatabase() = default;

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
    return addColumn(table, M_NormalColumnDAO(column));
}

ResultMsg WorkDatabase::addColumn(const M_EntityTableDAO* table, M_NormalColumnDAO&& column) {
    TableContents* contents = _impl->find(table);
    if (!contents) return {1, "the table is not in this work database"};
    auto [slot, inserted] = _impl->columnsByID.try_emplace(column._ID, nullptr);
    if (!inserted) return {1, "a column with the ID " + std::to_string(column._ID) + " exists already"};
    M_NormalColumnDAO& stored = _impl->columnStore.emplace_back(std::move(column));
    stored._tableID = contents->table._ID;
    slot->second = &stored;
    contents->columns.push_back(&stored);
    return {};
}

namespace {

template <typename Interface>
void appendInterface(std::deque<Interface>& interfaces, std::int64_t tableID, const std::string& name,
                     const std::string& paraSpec) {
    Interface& added = interfaces.emplace_back();
    added._tableID = tableID;
    added._name = name;
    added._paraSpec = paraSpec;
}

}  // namespace

ResultMsg WorkDatabase::addFindInterface(const M_EntityTableDAO* table, const std::string& name,
                                         const std::string& paraSpec) {
    TableContents* contents = _impl->find(table);
    if (!contents) return {1, "the table is not in this work database"};
    appendInterface(contents->findInterfaces, contents->table._ID, name, paraSpec);
    return {};
}

ResultMsg WorkDatabase::addDelInterface(const M_EntityTableDAO* table, const std::string& name,
                                        const std::string& paraSpec) {
    TableContents* contents = _impl->find(table);
    if (!contents) return {1, "the table is not in this work database"};
    appendInterface(contents->delInterfaces, contents->table._ID, name, paraSpec);
    return {};
}

M_NormalColumnDAO* WorkDatabase::findColumn(std::int32_t id) const {
    auto it = _impl->columnsByID.find(id);
    return it == _impl->columnsByID.end() ? nullptr : it->second;
}

ResultMsg WorkDatabase::copyColumns(std::int64_t tableID, std::int64_t modelID,
                                    std::vector<M_NormalColumnDAO*>& list) const {
    ResultMsg rm;
    if (const TableContents* t = _impl->find(tableID, modelID, rm)) appendCopies(t->columns, list);
    return rm;
}

ResultMsg WorkDatabase::copyFindInterfaces(std::int64_t tableID, std::int64_t modelID,
                                           std::vector<M_FindByInterfaceDAO*>& list) const {
    ResultMsg rm;
    if (const TableContents* t = _impl->find(tableID, modelID, rm)) appendCopies(t->findInterfaces, list);
    return rm;
}

ResultMsg WorkDatabase::copyDelInterfaces(std::int64_t tableID, std::int64_t modelID,
                                          std::vector<M_DelByInterfaceDAO*>& list) const {
    ResultMsg rm;
    if (const TableContents* t = _impl->find(tableID, modelID, rm)) appendCopies(t->delInterfaces, list);
    return rm;
}

namespace {
WorkDatabase* current = nullptr;
}

void setCurrentWorkDB(WorkDatabase* db) { current = db; }
WorkDatabase* currentWorkDB() { return current; }

}  // namespace VantrelSpace
