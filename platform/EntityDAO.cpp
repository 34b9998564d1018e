/*
 * Answers queries on records from the current work database and counts the records alive. Each
 * query fetches that database anew and fails with rCode 1 when there is none, so one must be
 * current before a list or column is asked for. The list queries pass on the table's and model's
 * IDs and the caller's list; the lookup by ID returns a pointer to the record found.
 */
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

ResultMsg M_EntityTableDAO::getNormalColumnDAOList(const M_EntityModelDAO* model,
                                                   std::vector<M_NormalColumnDAO*>& list) const {
    const WorkDatabase* db = currentWorkDB();
    if (!db) return noWorkDatabase();
    // A null model is passed on as the ID 0; here and in the two queries below the database
    // decides what that means.
    return db->copyColumns(_ID, model ? model->_ID : 0, list);
}

ResultMsg M_EntityTableDAO::getFindByInterfaceDAOList(const M_EntityModelDAO* model,
                                                      std::vector<M_FindByInterfaceDAO*>& list) const {
    const WorkDatabase* db = currentWorkDB();
    if (!db) return noWorkDatabase();
    return db->copyFindInterfaces(_ID, model ? model->_ID : 0, list);
}

ResultMsg M_EntityTableDAO::getDelByInterfaceDAOList(const M_EntityModelDAO* model,
                                                     std::vector<M_DelByInterfaceDAO*>& list) const {
    const WorkDatabase* db = currentWorkDB();
    if (!db) return noWorkDatabase();
    return db->copyDelInterfaces(_ID, model ? model->_ID : 0, list);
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
