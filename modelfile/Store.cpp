// Storing a model description: its records into the work database, in file order.

#include "Store.h"

namespace VantrelSpace::model_file {

ResultMsg storeModel(ModelDescription& described, WorkDatabase& db, LoadedModel& loaded) {
    const Texts& texts = described.texts;
    // The totals over all tables are taken before the first record is added, while the
    // descriptions are still there to be counted.
    std::size_t columns = 0;
    for (const TableDescription& t : described.tables) columns += t.columns.size();
    db.reserve(columns, textBytes(described));
    // Filled apart from loaded, which is assigned only at the end, so an early return leaves the
    // caller's value as it was.
    LoadedModel result;
    result.model = db.addModel(std::string(texts(described.name)));
    result.tables.reserve(described.tables.size());
    for (TableDescription& t : described.tables) {
        M_EntityTableDAO* table = db.addTable(result.model, std::string(texts(t.name)), std::string(texts(t.whiteBoxSet)));
        result.tables.push_back(table);
        ResultMsg rm;
        for (const ColumnDescription& c : t.columns)
            if (rm.rCode == 0)
                rm = db.addColumn(table, c.id, texts(c.name), c.dataType, texts(c.defaultValue), texts(c.remark), c.findable);
        for (const InterfaceDescription& i : t.findInterfaces)
            if (rm.rCode == 0) rm = db.addFindInterface(table, texts(i.name), texts(i.paraSpec));
        for (const InterfaceDescription& i : t.delInterfaces)
            if (rm.rCode == 0) rm = db.addDelInterface(table, texts(i.name), texts(i.paraSpec));
        if (rm.rCode != 0) return rm;  // not reached: the readers check what the database refuses
        // Must come after the last use of t. It empties the record lists of the table, so
        // described cannot be stored a second time.
        t = TableDescription();
    }
    loaded = std::move(result);
    return {};
}

}  // namespace VantrelSpace::model_file
