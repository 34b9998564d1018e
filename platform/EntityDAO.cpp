#include "EntityDAO.h"

#include "WorkDatabase.h"

#include <atomic>

namespace VantrelSpace {

namespace {
// Atomic, so that records can be made and deleted on several threads without losing a count.
std::atomic<long> liveRecords{0};

ResultMsg noWorkDatabase() { return {1, "no current work database"}; }
}  // namespace

DAORecord::DAORecord() { ++liveRecords; }
// A copy is one more live record. Without this the destructor would take off more than was added.
DAORecord::DAORecord(const DAORecord&) { ++liveRecords; }
DAORecord::~DAORecord() { --liveRecords; }
long DAORecord::liveCount() { return liveRecords.load(); }

namespace {

// The work database whose records the table and the model are, or null with the reason in rm. Tables
// and models are told apart by their identity, not by their IDs alone: every database numbers its
// tables from 1, so a record of another database, or a copy, would otherwise stand for one of the
// current database's tables.
const WorkDatabase* databaseOf(const M_EntityTableDAO& table, const M_EntityModelDAO* model, ResultMsg& rm) {
    const WorkDatabase* db = currentWorkDB();
    if (!db) {
        rm = noWorkDatabase();
    } else if (!db->holds(&table)) {
        rm = {1, "table " + table._name + " is not a record of the current work database"};
        db = nullptr;
    } else if (!db->holds(model)) {
        rm = {1, "model " + (model ? model->_name : std::string("(null)")) + " is not a record of the current work database"};
        db = nullptr;
    }
    return db;
}

}  // namespace

ResultMsg M_EntityTableDAO::getNormalColumnDAOList(const M_EntityModelDAO* model,
                                                   std::vector<M_NormalColumnDAO*>& list) const {
    ResultMsg rm;
    if (const WorkDatabase* db = databaseOf(*this, model, rm)) rm = db->copyColumns(_ID, model->_ID, list);
    return rm;
}

ResultMsg M_EntityTableDAO::getFindByInterfaceDAOList(const M_EntityModelDAO* model,
                                                      std::vector<M_FindByInterfaceDAO*>& list) const {
    ResultMsg rm;
    if (const WorkDatabase* db = databaseOf(*this, model, rm)) rm = db->copyFindInterfaces(_ID, model->_ID, list);
    return rm;
}

ResultMsg M_EntityTableDAO::getDelByInterfaceDAOList(const M_EntityModelDAO* model,
                                                     std::vector<M_DelByInterfaceDAO*>& list) const {
    ResultMsg rm;
    if (const WorkDatabase* db = databaseOf(*this, model, rm)) rm = db->copyDelInterfaces(_ID, model->_ID, list);
    return rm;
}

std::string M_EntityTableDAO::tableNameToDAOName(const std::string& name) { return name; }

ResultMsg M_NormalColumnDAO::FindByID(std::int32_t id, M_NormalColumnDAO*& p) {
    // Cleared first, so that p is null on both failure paths whatever the caller had in it.
    p = nullptr;
    const WorkDatabase* db = currentWorkDB();
    if (!db) return noWorkDatabase();
    p = db->findColumn(id);
    if (!p) return {1, "no column has the ID " + std::to_string(id)};
    return {};
}

std::string M_NormalColumnDAO::NameToDAOAttriName(const std::string& name) { return "_" + name; }

}  // namespace VantrelSpace
