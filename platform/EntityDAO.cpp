#include "EntityDAO.h"

#include "WorkDatabase.h"

#include <atomic>
#include <new>
#include <utility>

namespace VantrelSpace {

namespace {
std::atomic<long> liveRecords{0};

ResultMsg noWorkDatabase() { return {1, "no current work database"}; }
}  // namespace

DAORecord::DAORecord() { ++liveRecords; }
DAORecord::DAORecord(const DAORecord&) { ++liveRecords; }
DAORecord::~DAORecord() { --liveRecords; }
long DAORecord::liveCount() { return liveRecords.load(); }

namespace {

// The memory of deleted records of one class, kept by one thread for the records it makes next:
// a list through the blocks themselves, of a bounded length. A block is one allocation of the global
// operator new of the class's size, so that any of them may also be freed on its own.
template <typename Record>
class KeptBlocks {
public:
    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks() {
        while (_first) ::operator delete(std::exchange(_first, _first->next));
        gone = true;
    }

    static void* take(std::size_t size) {
        if (size == sizeof(Record) && !gone && kept()._first) {
            KeptBlocks& blocks = kept();
            --blocks._count;
            return std::exchange(blocks._first, blocks._first->next);
        }
        return ::operator new(size);
    }

    static void keep(void* p, std::size_t size) noexcept {
        if (size == sizeof(Record) && !gone && kept()._count < kMost) {
            KeptBlocks& blocks = kept();
            ++blocks._count;
            blocks._first = new (p) Block{blocks._first};
            return;
        }
        ::operator delete(p);
    }

private:
    struct Block {
        Block* next;
    };
    static_assert(sizeof(Record) >= sizeof(Block));
    static constexpr std::size_t kMost = 1024;  // the lists of a large table

    static KeptBlocks& kept() {
        thread_local KeptBlocks blocks;
        return blocks;
    }
    // Set once the thread's blocks are freed: a record deleted after that, as its thread ends, is
    // freed at once.
    static inline thread_local bool gone = false;

    Block* _first = nullptr;
    std::size_t _count = 0;
};

}  // namespace

void* M_NormalColumnDAO::operator new(std::size_t size) { return KeptBlocks<M_NormalColumnDAO>::take(size); }
void M_NormalColumnDAO::operator delete(void* p, std::size_t size) noexcept { KeptBlocks<M_NormalColumnDAO>::keep(p, size); }
void* M_FindByInterfaceDAO::operator new(std::size_t size) { return KeptBlocks<M_FindByInterfaceDAO>::take(size); }
void M_FindByInterfaceDAO::operator delete(void* p, std::size_t size) noexcept {
    KeptBlocks<M_FindByInterfaceDAO>::keep(p, size);
}
void* M_DelByInterfaceDAO::operator new(std::size_t size) { return KeptBlocks<M_DelByInterfaceDAO>::take(size); }
void M_DelByInterfaceDAO::operator delete(void* p, std::size_t size) noexcept {
    KeptBlocks<M_DelByInterfaceDAO>::keep(p, size);
}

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
    p = nullptr;
    const WorkDatabase* db = currentWorkDB();
    if (!db) return noWorkDatabase();
    p = db->findColumn(id);
    if (!p) return {1, "no column has the ID " + std::to_string(id)};
    return {};
}

std::string M_NormalColumnDAO::NameToDAOAttriName(const std::string& name) { return "_" + name; }

}  // namespace VantrelSpace
