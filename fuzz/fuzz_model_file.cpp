// Feeds arbitrary bytes to the model file loader, as a text and from a file read with one thread,
// and, when they load, generates every table of the
// model into a scratch directory. The loader must refuse what it cannot take with one of its codes;
// what it accepts must generate, or be refused by the generator with one of its documented codes.
// Where the build has the fast reader, every input is read by it and by the checking reader too,
// which must agree on whether it is a valid model, on what it holds and on where its values are; so
// must the fast reader in slices, where the text can be sliced.

#include "CheckingReader.h"
#include "CodeGenerator.h"
#include "FuzzScratch.h"
#include "ModelFile.h"
#include "ModelDescription.h"
#include "Places.h"
#include "Rules.h"
#if WRAPGEN_FAST_MODEL_READER
#include "FastReader.h"
#include "SlicedReading.h"
#endif
#include "WorkDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace VantrelSpace;

namespace {

[[noreturn]] void fail(const char* what, const ResultMsg& rm) {
    std::fprintf(stderr, "%s: %d %s\n", what, rm.rCode, rm.rMsg.c_str());
    std::abort();
}

#if WRAPGEN_FAST_MODEL_READER
// The places that a loaded model keeps, one after another; each must have a line and column from 1.
std::vector<std::size_t> placesOf(const model_file::ModelDescription& model, std::string_view text) {
    std::vector<std::size_t> places;
    auto add = [&places](const ModelFilePlace& p) {
        if (p.line == 0 || p.column == 0) {
            std::fprintf(stderr, "a place at line %zu, column %zu\n", p.line, p.column);
            std::abort();
        }
        places.insert(places.end(), {p.line, p.column});
    };
    for (const TablePlaces& table : model_file::tablePlaces(model, text)) {
        add(table.name);
        for (const auto* list : {&table.findInterfaces, &table.delInterfaces})
            for (const ModelFilePlace& p : *list) add(p);
    }
    return places;
}
#endif

void expectReadersAgree(const std::string& text) {
#if WRAPGEN_FAST_MODEL_READER
    std::string padded = text + std::string(model_file::kReadPadding, ' ');
    model_file::ModelDescription fast, checked;
    const bool fastAccepted = model_file::readFast(std::string_view(padded).substr(0, text.size()), fast);
    const std::optional<model_file::Refusal> refusal = model_file::readChecking(text, checked);
    if (fastAccepted != !refusal || (fastAccepted && !model_file::sameModel(fast, checked)) ||
        (fastAccepted && placesOf(fast, text) != placesOf(checked, text))) {
        std::fprintf(stderr, "model file readers disagree: fast reader %s, checking reader %s\n",
                     fastAccepted ? "accepted" : "refused", refusal ? refusal->message.c_str() : "accepted");
        std::abort();
    }
    // In slices, each table a piece of its own on three threads, where the text can be sliced.
    model_file::ModelDescription sliced;
    const model_file::SlicedVerdict verdict =
        model_file::readFastInSlices(std::string_view(padded).substr(0, text.size()), {.threads = 3, .tablesAPiece = 1}, sliced);
    if (verdict == model_file::SlicedVerdict::notSliced) return;
    const bool slicedAccepted = verdict == model_file::SlicedVerdict::valid;
    if (slicedAccepted != !refusal || (slicedAccepted && !model_file::sameModel(sliced, checked)) ||
        (slicedAccepted && placesOf(sliced, text) != placesOf(checked, text))) {
        std::fprintf(stderr, "model file readers disagree: the fast reader in slices %s, checking reader %s\n",
                     slicedAccepted ? "accepted" : "refused", refusal ? refusal->message.c_str() : "accepted");
        std::abort();
    }
#else
    (void)text;
#endif
}

// The same bytes read from a file, with one thread, load as the text did: the same result, the same
// message but for the file's name, as many tables.
void expectTheFileLoadsAlike(const std::string& text, const ResultMsg& fromText, const LoadedModel& loadedText) {
    const std::string path = (fuzzScratchDir() / "model.json").string();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
    }
    WorkDatabase db;
    LoadedModel loaded;
    ModelFileReading reading;
    reading.threads = 1;
    const ResultMsg fromFile = loadModelFile(path, db, loaded, reading);
    const std::string textName = "fuzz.json: ";
    const std::string fileName = path + ": ";
    const bool sameMessage = fromText.rCode == 0 ? fromFile.rMsg.empty()
                                                 : fromFile.rMsg.rfind(fileName, 0) == 0 &&
                                                       fromFile.rMsg.substr(fileName.size()) ==
                                                           fromText.rMsg.substr(textName.size());
    if (fromFile.rCode != fromText.rCode || !sameMessage || loaded.tables.size() != loadedText.tables.size()) {
        std::fprintf(stderr, "from the text: %d %s\n", fromText.rCode, fromText.rMsg.c_str());
        fail("read from a file", fromFile);
    }
    std::filesystem::remove(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    expectReadersAgree(text);
    WorkDatabase db;
    setCurrentWorkDB(&db);
    LoadedModel loaded;
    const ResultMsg load = loadModelText(text, "fuzz.json", db, loaded);
    expectTheFileLoadsAlike(text, load, loaded);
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
