// A host program of the generator library: it fills a work database with one table and generates
// that table's files into the directory given as its argument (default "out/").
#include "CodeGenerator.h"
#include "WorkDatabase.h"

#include <iostream>
#include <string>
#include <vector>

using namespace VantrelSpace;

int main(int argc, char** argv) {
    const std::string outDir = argc > 1 ? argv[1] : "out/";  // a prefix: keep the trailing "/"

    WorkDatabase db;
    setCurrentWorkDB(&db);  // the platform's operations read the current work database
    M_EntityModelDAO* model = db.addModel("Shop");
    M_EntityTableDAO* item = db.addTable(model, "Item", "..1,..1,..1,..1,..1,..1,..1");

    M_NormalColumnDAO code;
    code._ID = 7;  // column IDs are unique in the whole database
    code._name = "code";
    code._dataType = TYPE_TEXT;
    code._remark = "item code";
    code._findable = 1;
    db.addColumn(item, code);
    db.addFindInterface(item, "QueryByCode", "7");

    int status = 0;
    {
        CodeGenerator generator;
        std::vector<std::string> written;
        const ResultMsg rm = generator.generateCSharpCode(item, model, outDir, written);
        for (const std::string& path : written) std::cout << path << '\n';
        if (rm.rCode != 0) {
            std::cerr << "error " << rm.rCode << ": " << rm.rMsg << '\n';
            status = 1;
        }
    }
    setCurrentWorkDB(nullptr);  // before the database goes
    return status;
}
