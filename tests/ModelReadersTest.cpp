// The model file's readers: the fast reader and the checking one agree, and a file or a pipe is read
// whole, or named when it cannot be read.

#include "ModelCases.h"
#include "CheckingReader.h"
#include "ModelFile.h"
#include "ModelDescription.h"
#include "Places.h"
#include "Rules.h"
#include "Warnings.h"
#if WRAPGEN_FAST_MODEL_READER
#include "FastReader.h"
#include "SlicedReading.h"
#endif
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

using namespace VantrelSpace;
using namespace model_cases;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

// The fast reader, where the build has it, takes exactly the models that the checking reader takes,
// and reads the same records and texts from them; it is always the checking reader that words a
// refusal, so a model the fast reader gave up on would load, only slower.
TEST(ModelFile, ReadersAgreeOnEveryModel) {
#if WRAPGEN_FAST_MODEL_READER
    std::vector<std::string> texts;
    for (const GoodModel& good : goodModels()) texts.push_back(good.text);
    for (const GoodModel& good : kCloseButLegalModels) texts.push_back(good.text);
    for (const GoodModel& good : kWarnedModels) texts.push_back(good.text);
    for (const GoodModel& good : kSwitchedModels) texts.push_back(good.text);
    for (const BadModel& bad : kBadModels) texts.push_back(bad.text);
    for (const BadModel& bad : kClashingModels) texts.push_back(bad.text);
    texts.push_back("{\"tables\": [{\"name\": \"A\", \"whiteBoxSet\": \"a\tb\"}]}");  // a raw tab
    texts.push_back("{\"$schema\": \"a\nb\", \"tables\": []}");  // a raw line break where anything goes
    texts.push_back("{\"tables\": []}  \n");
    // Commas before closing brackets, at every level that the sliced reader cuts at.
    texts.push_back("{\"tables\": [{\"name\": \"A\"}, {\"name\": \"B\"},]}");
    texts.push_back("{\"tables\": [{\"name\": \"A\"}, {\"name\": \"B\",}]}");
    texts.push_back("{\"tables\": [{\"name\": \"A\", \"columns\": [{\"id\": 1, \"name\": \"a\", \"type\": 1},]}, {\"name\": \"B\"}]}");
    texts.push_back("{\"tables\": [{\"name\": \"A\"}, {\"name\": \"B\"}], }");
    // Escaped texts in several tables, each read into a store of its own piece before the merge.
    texts.push_back(R"({"name": "M\u00e9", "tables": [{"name": "A", "whiteBoxSet": "\u002e.1", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "\u00e9"}]},
                    {"name": "B", "columns": [{"id": 2, "name": "b", "type": 1, "remark": "plain"}, {"id": 3, "name": "c", "type": 2, "remark": "x\ty"}]},
                    {"name": "C", "columns": [{"id": 4, "name": "d", "type": 1, "default": "\"q\""}], "findInterfaces": [{"name": "Q", "paraSpec": "4\u0023"}]}]})");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 120));
        std::string padded = text + std::string(model_file::kReadPadding, ' ');
        model_file::ModelDescription fast, checked;
        const bool fastAccepted = model_file::readFast(std::string_view(padded).substr(0, text.size()), fast);
        const std::optional<model_file::Refusal> refusal = model_file::readChecking(text, checked);
        EXPECT_EQ(fastAccepted, !refusal) << (refusal ? refusal->message : "");
        // In slices, each table a piece of its own on three threads, where the text can be sliced.
        model_file::ModelDescription sliced;
        const model_file::SlicedVerdict slicedVerdict =
            model_file::readFastInSlices(std::string_view(padded).substr(0, text.size()), {.threads = 3, .tablesAPiece = 1}, sliced);
        if (slicedVerdict != model_file::SlicedVerdict::notSliced) {
            EXPECT_EQ(slicedVerdict == model_file::SlicedVerdict::valid, !refusal);
            if (slicedVerdict == model_file::SlicedVerdict::valid && !refusal) {
                EXPECT_TRUE(model_file::sameModel(sliced, checked));
            }
        }
        if (fastAccepted && !refusal) {
            EXPECT_TRUE(model_file::sameModel(fast, checked));
            // The places that a loaded model keeps, and its warnings, whichever reader read it.
            auto placesOf = [&text](const model_file::ModelDescription& model) {
                std::string places;
                auto add = [&places](const ModelFilePlace& p) { places += std::to_string(p.line) + ":" + std::to_string(p.column) + " "; };
                for (const TablePlaces& table : model_file::tablePlaces(model, text)) {
                    add(table.name);
                    for (const auto* list : {&table.findInterfaces, &table.delInterfaces})
                        for (const ModelFilePlace& p : *list) add(p);
                }
                return places;
            };
            EXPECT_EQ(placesOf(fast), placesOf(checked));
            if (slicedVerdict == model_file::SlicedVerdict::valid) {
                EXPECT_EQ(placesOf(sliced), placesOf(checked));
            }
            EXPECT_EQ(model_file::warningsOf(fast, text, "m.json"), model_file::warningsOf(checked, text, "m.json"));
        }
    }
#else
    GTEST_SKIP() << "a build without the fast reader has the checking reader only";
#endif
}

TEST(ModelFile, ReadsAFileAndNamesOneItCannotRead) {
    ScratchDir dir;
    const std::string path = (dir.path() / "shop.json").string();
    testing_support::writeFile(path, "\xEF\xBB\xBF{\"name\": \"Sh\xC3\xB6p\", \"tables\": [{\"name\": \"Item\"}]}");
    TestModel work;
    LoadedModel loaded;
    ResultMsg rm = loadModelFile(path, work.db, loaded);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_EQ(loaded.model->_name, "Sh\xC3\xB6p");
    ASSERT_EQ(loaded.tables.size(), 1u);

    for (const std::string& unreadable : {(dir.path() / "missing.json").string(), dir.path().string()}) {
        SCOPED_TRACE(unreadable);
        LoadedModel none;
        rm = loadModelFile(unreadable, work.db, none);
        EXPECT_EQ(rm.rCode, MODEL_FILE_UNREADABLE);
        EXPECT_EQ(rm.rMsg.rfind(unreadable + ": cannot read: ", 0), 0u) << rm.rMsg;
        EXPECT_EQ(none.model, nullptr);
    }

    // Bytes that are no UTF-8 are refused by the parser with their place.
    testing_support::writeFile(path, "{\"name\": \"Sh\xF6p\", \"tables\": []}");
    rm = loadModelFile(path, work.db, loaded);
    EXPECT_EQ(rm.rCode, MODEL_FILE_NOT_JSON);
    EXPECT_NE(rm.rMsg.find("line 1, column 13"), std::string::npos) << rm.rMsg;
}

// A host may lift the size limit altogether: a pipe of more than the first piece that is read goes
// on being read to its end.
TEST(ModelFile, ReadsAPipeWithoutASizeLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "a Windows program is given no pipe by a path";
#else
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = "{\"tables\": [" + std::string(3 << 20, ' ') + "{\"name\": \"Item\"}]}";
    std::thread writer([&] {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(ends[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    TestModel work;
    LoadedModel loaded;
    ModelFileReading reading;
    reading.sizeLimit = UINT64_MAX;
    const ResultMsg rm = loadModelFile("/dev/fd/" + std::to_string(ends[0]), work.db, loaded, reading);
    writer.join();
    close(ends[0]);
    EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_EQ(loaded.tables.size(), 1u);
#endif
}

}  // namespace
