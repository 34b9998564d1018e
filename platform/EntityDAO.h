#pragma once

#include "PlatformExport.h"
#include "ResultMsg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantrelSpace {

// Common base of the platform's records: a virtual destructor, so that a list of records handed to a
// caller can be deleted through it, and a count of live records that lets tests prove no record leaks.
class PLATFORM_API DAORecord {
public:
    DAORecord();
    DAORecord(const DAORecord&);
    DAORecord& operator=(const DAORecord&) = default;
    virtual ~DAORecord();

    // Records currently alive in this process, database-owned and handed-over ones alike.
    static long liveCount();
};

class M_NormalColumnDAO;
class M_FindByInterfaceDAO;
class M_DelByInterfaceDAO;

// Column type codes of M_NormalColumnDAO::_dataType.
enum ColumnType : std::int32_t {
    TYPE_INT = 1,
    TYPE_TEXT = 2,
    TYPE_DOUBLE = 3,
    TYPE_BYTES = 4,
    TYPE_DOUBLES = 5,
};

class PLATFORM_API M_EntityModelDAO : public DAORecord {
public:
    std::int64_t _ID = 0;
    std::string _name;
};

class PLATFORM_API M_EntityTableDAO : public DAORecord {
public:
    std::int64_t _ID = 0;
    std::int64_t _modelID = 0;
    std::string _name;
    std::string _whiteBoxSet;  // test switches: items separated by ","

    // Each list operation appends heap copies of the table's records, in model order; the copies
    // become the caller's to delete. A table (or model) that is not a record of the current work
    // database (another database's, even of the same _ID, or a copy) gives a non-zero
    // rCode and appends nothing.
    ResultMsg getNormalColumnDAOList(const M_EntityModelDAO* model,
                                     std::vector<M_NormalColumnDAO*>& list) const;
    ResultMsg getFindByInterfaceDAOList(const M_EntityModelDAO* model,
                                        std::vector<M_FindByInterfaceDAO*>& list) const;
    ResultMsg getDelByInterfaceDAOList(const M_EntityModelDAO* model,
                                       std::vector<M_DelByInterfaceDAO*>& list) const;

    // The DAO class name of a table: the table name unchanged.
    static std::string tableNameToDAOName(const std::string& name);
};

class PLATFORM_API M_NormalColumnDAO : public DAORecord {
public:
    std::int32_t _ID = 0;
    std::int64_t _tableID = 0;
    std::string _name;
    std::int32_t _dataType = 0;
    std::string _defaultValue;
    std::string _remark;
    std::int32_t _findable = 0;

    // Sets p to the column with that ID in the current work database, whatever its table. The
    // record stays the database's. An unknown ID leaves p null and gives a non-zero rCode.
    static ResultMsg FindByID(std::int32_t id, M_NormalColumnDAO*& p);

    // The member name of a column in its table's DAO class: "_" followed by the column name.
    static std::string NameToDAOAttriName(const std::string& name);
};

class PLATFORM_API M_FindByInterfaceDAO : public DAORecord {
public:
    std::int64_t _tableID = 0;
    std::string _name;
    std::string _paraSpec;  // items separated by "#", each starting with a column ID
};

class PLATFORM_API M_DelByInterfaceDAO : public DAORecord {
public:
    std::int64_t _tableID = 0;
    std::string _name;
    std::string _paraSpec;
};

}  // namespace VantrelSpace
