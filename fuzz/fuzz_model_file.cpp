// Feeds arbitrary bytes to the model file loader and, when they load, generates every table of the
// model into a scratch directory. The loader must refuse what it cannot take with one of its codes;
// what it accepts must generate, or be refused by the generator with one of its documented codes.
// The loader reads every input both ways, and aborts when its fast path and its checking path
// disagree on it.

#include "CodeGenerator.h"
#include "FuzzScratch.h"
#include "ModelFile.h"
#include "WorkDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace VantrelSpace;

namespace {

[[noreturn]] void fail(const char* what, const ResultMsg& rm) {
    std::fprintf(stderr, "%s: %d %s\n", what, rm.rCode, rm.rMsg.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    setenv("WRAPGEN_CROSS_CHECK_MODEL_FILES", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    WorkDatabase db;
    setCurrentWorkDB(&db);
    LoadedModel loaded;
    const ResultMsg load = loadModelText(text, "fuzz.json", db, loaded);
    if (load.rCode != 0) {
        if (load.rCode != MODEL_FILE_NOT_JSON && load.rCode != MODEL_FILE_INVALID) fail("loader", load);
        if (loaded.model || !loaded.tables.empty()) fail("refused model left records", load);
    } else {
        CodeGenerator generator;
        generator.setDateSource([] { return CalendarDate{2024, 2, 29}; });
        const std::string outDir = fuzzScratchDir().string() + "/";
        for (M_EntityTableDAO* table : loaded.tables) {
            std::vector<std::string> files;
            const ResultMsg rm = generator.generateCSharpCode(table, loaded.model, outDir, files);
            // The loader admits only identifiers as table names, so a refusal can only concern an
            // interface (3) or a file that cannot be written (4, a name too long for the file system).
            if (rm.rCode != 0 && rm.rCode != 3 && rm.rCode != 4) fail("generator", rm);
            if ((rm.rCode == 0) != (files.size() == 3)) fail("listed files", rm);
        }
        emptyFuzzScratchDir();
    }
    setCurrentWorkDB(nullptr);
    return 0;
}
