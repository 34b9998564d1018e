// One generation run of a 40-column table with six interfaces, in memory: the three files are
// assembled as usual and handed to a sink that only counts their bytes.

#include "CodeGenerator.h"
#include "WorkDatabase.h"

#include <benchmark/benchmark.h>

using namespace VantrelSpace;

namespace {

void buildTable(WorkDatabase& db, M_EntityTableDAO* table) {
    for (int c = 0; c < 40; ++c) {
        M_NormalColumnDAO column;
        column._ID = c + 1;
        column._name = "column" + std::to_string(c);
        column._dataType = c % 8 < 5 ? c % 8 + 1 : c % 3 + 1;  // every type code, mostly keyable ones
        column._remark = "remark of column " + std::to_string(c);
        column._findable = c % 4 == 0 && column._dataType <= 3;
        db.addColumn(table, column);
    }
    // Key parameters from the columns of types 1 to 3 (c % 8 in 0..2).
    db.addFindInterface(table, "QueryByOne", "1#");
    db.addFindInterface(table, "QueryByThree", "1#2#3#");
    db.addFindInterface(table, "QueryByFive", "9#10#11#17#18#");
    db.addDelInterface(table, "DelByOne", "2");
    db.addDelInterface(table, "DelByTwo", "3#9");
    db.addDelInterface(table, "DelByFour", "1#2#3#17");
}

void OneTableInMemory(benchmark::State& state) {
    WorkDatabase db;
    setCurrentWorkDB(&db);
    M_EntityModelDAO* model = db.addModel("Bench");
    M_EntityTableDAO* table = db.addTable(model, "Widget", "..1,..1,..1,..1,..1,..1,..1");
    buildTable(db, table);

    CodeGenerator generator;
    generator.setDateSource([] { return CalendarDate{2024, 1, 2}; });
    std::size_t bytes = 0;
    generator.setFileSink([&bytes](const std::string&, const std::string& content) {
        bytes += content.size();
        return ResultMsg{};
    });

    for (auto _ : state) {
        std::vector<std::string> files;
        const ResultMsg rm = generator.generateCSharpCode(table, model, "out/", files);
        if (rm.rCode != 0) state.SkipWithError(rm.rMsg.c_str());
        benchmark::DoNotOptimize(files.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["bytes_per_run"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    setCurrentWorkDB(nullptr);
}
BENCHMARK(OneTableInMemory);

}  // namespace

BENCHMARK_MAIN();
