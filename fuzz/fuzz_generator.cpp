// Builds tables straight through the platform API from the fuzzer's bytes, past every check a model
// file loader would make (any names, unknown type codes, raw parameter and switch texts, very long
// texts), and generates them. A run may refuse a table, but only with one of its documented codes,
// and a successful run must leave its three files.

#include "CodeGenerator.h"
#include "FuzzScratch.h"
#include "WorkDatabase.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace VantrelSpace;

namespace {

// Mostly short texts; now and then one long enough to pass every line length a generator might assume.
std::string text(FuzzedDataProvider& in) {
    std::string s = in.ConsumeRandomLengthString(48);
    if (in.ConsumeIntegralInRange(0, 15) == 0) {
        const std::size_t repeat = in.ConsumeIntegralInRange<std::size_t>(2, 200);
        std::string longer;
        for (std::size_t i = 0; i < repeat; ++i) longer += s.empty() ? "x" : s;
        s = longer;
    }
    return s;
}

// Parameter texts built mostly from IDs that exist, so the generator gets past the lookups.
std::string paraSpec(FuzzedDataProvider& in, const std::vector<std::int32_t>& ids) {
    if (ids.empty() || in.ConsumeBool()) return text(in);
    std::string paraText;
    const int items = in.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < items; ++i) {
        paraText += std::to_string(ids[in.ConsumeIntegralInRange<std::size_t>(0, ids.size() - 1)]);
        if (in.ConsumeBool()) paraText += "," + in.ConsumeRandomLengthString(4);
        paraText += in.ConsumeBool() ? "#" : "##";
    }
    return paraText;
}

void fillTable(WorkDatabase& db, M_EntityTableDAO* table, FuzzedDataProvider& in) {
    std::vector<std::int32_t> ids;
    const int columns = in.ConsumeIntegralInRange(0, 12);
    for (int c = 0; c < columns; ++c) {
        M_NormalColumnDAO column;
        column._ID = in.ConsumeIntegralInRange<std::int32_t>(-3, 60);
        column._name = text(in);
        column._dataType = in.ConsumeIntegralInRange<std::int32_t>(-1, 7);
        column._defaultValue = text(in);
        column._remark = text(in);
        column._findable = in.ConsumeIntegral<std::int32_t>();
        if (db.addColumn(table, column).rCode == 0) ids.push_back(column._ID);
    }
    const int finds = in.ConsumeIntegralInRange(0, 4);
    for (int f = 0; f < finds; ++f) db.addFindInterface(table, text(in), paraSpec(in, ids));
    const int dels = in.ConsumeIntegralInRange(0, 4);
    for (int d = 0; d < dels; ++d) db.addDelInterface(table, text(in), paraSpec(in, ids));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    WorkDatabase db;
    setCurrentWorkDB(&db);
    M_EntityModelDAO* model = db.addModel("Fuzz");

    std::vector<M_EntityTableDAO*> tables;
    const int tableCount = in.ConsumeIntegralInRange(1, 3);
    for (int t = 0; t < tableCount; ++t) {
        M_EntityTableDAO* table = db.addTable(model, text(in), text(in));
        fillTable(db, table, in);
        tables.push_back(table);
    }

    CodeGenerator generator;  // one object for every table: runs must not leak into each other
    generator.setDateSource([] { return CalendarDate{2024, 2, 29}; });
    const std::string outDir = fuzzScratchDir().string() + "/";
    for (M_EntityTableDAO* table : tables) {
        std::vector<std::string> files;
        const ResultMsg rm = generator.generateCSharpCode(table, model, outDir, files);
        const bool documented = rm.rCode == 0 || rm.rCode == 2 || rm.rCode == 3 || rm.rCode == 4;
        if (!documented || (rm.rCode == 0) != (files.size() == 3)) {
            std::fprintf(stderr, "unexpected result %d (%s) with %zu files\n", rm.rCode, rm.rMsg.c_str(),
                         files.size());
            std::abort();
        }
        for (const std::string& file : files) {
            if (!fs::is_regular_file(file)) {
                std::fprintf(stderr, "listed file %s is missing\n", file.c_str());
                std::abort();
            }
        }
    }
    setCurrentWorkDB(nullptr);

    emptyFuzzScratchDir();
    return 0;
}
