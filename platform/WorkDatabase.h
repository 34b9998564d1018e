#pragma once

#include "EntityDAO.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace {

// An in-memory work database: models, their tables, and the tables' columns and interfaces. It owns
// every record it holds; the pointers it gives out stay valid until it is destroyed.
class PLATFORM_API WorkDatabase {
public:
    WorkDatabase();
    ~WorkDatabase();
    WorkDatabase(const WorkDatabase&) = delete;
    WorkDatabase& operator=(const WorkDatabase&) = delete;
    // Exchanges the contents of two databases; every record keeps its address.
    void swap(WorkDatabase& other) noexcept;

    // Whether the database holds no model (and so nothing at all).
    bool empty() const;
    // Whether the record is one that this database made: not a copy, nor another database's record
    // of the same ID.
    bool holds(const M_EntityModelDAO* model) const;
    bool holds(const M_EntityTableDAO* table) const;

    // Room for that many more columns and bytes of texts, so that adding a large model does not
    // grow the database's stores step by step.
    void reserve(std::size_t columns, std::size_t textBytes);

    M_EntityModelDAO* addModel(const std::string& name);
    // Null when the model is not this database's.
    M_EntityTableDAO* addTable(const M_EntityModelDAO* model, const std::string& name,
                               const std::string& whiteBoxSet = "");
    // Column IDs are unique in the whole database; a duplicate ID is refused, and so is a table
    // record that this database did not make (another database's, or a copy).
    ResultMsg addColumn(const M_EntityTableDAO* table, const M_NormalColumnDAO& column);
    ResultMsg addColumn(const M_EntityTableDAO* table, std::int32_t id, std::string_view name, std::int32_t dataType,
                        std::string_view defaultValue, std::string_view remark, std::int32_t findable);
    ResultMsg addFindInterface(const M_EntityTableDAO* table, std::string_view name, std::string_view paraSpec);
    ResultMsg addDelInterface(const M_EntityTableDAO* table, std::string_view name, std::string_view paraSpec);

    // Lookups behind the platform operations. The copy operations append heap copies, in the order
    // the records were added, for the table with that ID in the model with that ID. Columns are
    // stored compactly; findColumn makes the record of a column when it is first asked for.
    M_NormalColumnDAO* findColumn(std::int32_t id) const;
    // The type and name of the column with that ID, without making its record; false for an unknown
    // ID. The name stays valid until the next column is added.
    bool peekColumn(std::int32_t id, std::int32_t& dataType, std::string_view& name) const;
    ResultMsg copyColumns(std::int64_t tableID, std::int64_t modelID,
                          std::vector<M_NormalColumnDAO*>& list) const;
    ResultMsg copyFindInterfaces(std::int64_t tableID, std::int64_t modelID,
                                 std::vector<M_FindByInterfaceDAO*>& list) const;
    ResultMsg copyDelInterfaces(std::int64_t tableID, std::int64_t modelID,
                                std::vector<M_DelByInterfaceDAO*>& list) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// The process's current work database, which the static operations consult. Null until set; the
// caller keeps ownership and must reset it before destroying the database.
PLATFORM_API void setCurrentWorkDB(WorkDatabase* db);
PLATFORM_API WorkDatabase* currentWorkDB();

}  // namespace VantrelSpace
