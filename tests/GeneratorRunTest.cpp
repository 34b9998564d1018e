#include "GeneratorInternals.h"
#include "LoaderJudgedRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace VantrelSpace;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

class GeneratorRun : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so model must stay declared above item and
    // order, whose initialisers call into it.
    GeneratorRun() : item(model.addTable("Item")), order(model.addTable("Order")) {
        model.addColumn(item, 1, "code", TYPE_INT, "", "item code", 1);
        model.addColumn(item, 2, "name", TYPE_TEXT);
        model.addColumn(item, 3, "photo", TYPE_BYTES);
        // The last argument selects columns by ID, not by position or name: "1" is code here, and
        // "2" below is name.
        model.addFindInterface(item, "QueryByCode", "1");
        model.addDelInterface(item, "DelByName", "2");
        model.addColumn(order, 10, "qty", TYPE_INT);
    }

    TestModel model;
    M_EntityTableDAO* item;
    M_EntityTableDAO* order;
};

TEST_F(GeneratorRun, MissingTableOrModelTouchesNothing) {
    ScratchDir dir;
    const std::string outDir = dir.prefix() + "out/";
    // The list starts non-empty so that the test catches a refused call that clears it as well as
    // one that appends to it.
    std::vector<std::string> files{"kept"};
    CodeGenerator generator;

    ResultMsg rm = generator.generateCSharpCode(nullptr, model.model, outDir, files);
    EXPECT_EQ(rm.rCode, 1);
    EXPECT_EQ(rm.rMsg, "no table given");
    rm = generator.generateCSharpCode(item, nullptr, outDir, files);
    EXPECT_EQ(rm.rCode, 1);
    EXPECT_EQ(rm.rMsg, "no model given");

    EXPECT_EQ(files, std::vector<std::string>{"kept"});
    EXPECT_FALSE(std::filesystem::exists(outDir));
}

TEST_F(GeneratorRun, FailedFetchHasACodeOfItsOwnAndComesBeforeAnyFile) {
    ScratchDir dir;
    const std::string outDir = dir.prefix() + "out/";
    M_EntityTableDAO stranger;
    stranger._ID = 999;
    stranger._name = "Stranger";
    std::vector<M_NormalColumnDAO*> none;
    const ResultMsg platform = stranger.getNormalColumnDAOList(model.model, none);
    ASSERT_NE(platform.rCode, 0);

    std::vector<std::string> files;
    CodeGenerator generator;
    const ResultMsg rm = generator.generateCSharpCode(&stranger, model.model, outDir, files);
    EXPECT_EQ(rm.rCode, 5);
    EXPECT_EQ(rm.rMsg, "table Stranger: the platform could not give its columns (rCode " + std::to_string(platform.rCode) +
                           "): " + platform.rMsg);
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(std::filesystem::exists(outDir));

    // A table of another model is refused the same way.
    M_EntityModelDAO* other = model.db.addModel("Other");
    EXPECT_NE(generator.generateCSharpCode(item, other, outDir, files).rCode, 0);
    EXPECT_TRUE(files.empty());
}

TEST_F(GeneratorRun, FetchCopiesListsInModelOrder) {
    CodeGenerator generator;
    GeneratorInternals inspect(generator);
    ASSERT_EQ(inspect.fetch(item, model.model).rCode, 0);
    ASSERT_EQ(inspect.columns().size(), 3u);
    EXPECT_EQ(inspect.columns()[0]->_name, "code");
    EXPECT_EQ(inspect.columns()[1]->_name, "name");
    EXPECT_EQ(inspect.columns()[2]->_name, "photo");
    ASSERT_EQ(inspect.findInterfaces().size(), 1u);
    EXPECT_EQ(inspect.findInterfaces()[0]->_paraSpec, "1");
    ASSERT_EQ(inspect.delInterfaces().size(), 1u);
    EXPECT_EQ(inspect.delInterfaces()[0]->_name, "DelByName");
    // The lists hold the generator's own copies, not the database's records.
    M_NormalColumnDAO* stored = nullptr;
    M_NormalColumnDAO::FindByID(1, stored);
    // Compares addresses, not contents: a copy with equal fields is what is wanted.
    EXPECT_NE(inspect.columns()[0], stored);
}

TEST_F(GeneratorRun, RecordsAreFreedByTheNextFetchAndByTheDestructor) {
    // Read after the fixture has built its tables, so the differences below count only what the
    // generator holds.
    const long before = DAORecord::liveCount();
    {
        // The inner block ends the generator's life before the final count, which is how the
        // destructor gets tested.
        CodeGenerator generator;
        GeneratorInternals inspect(generator);
        ASSERT_EQ(inspect.fetch(item, model.model).rCode, 0);
        // Three columns, one find interface and one delete interface make 5.
        EXPECT_EQ(DAORecord::liveCount(), before + 5);

        ASSERT_EQ(inspect.fetch(item, model.model).rCode, 0);  // same table again: not doubled
        EXPECT_EQ(inspect.columns().size(), 3u);
        // The column count alone would miss a leak: dropping the old pointers without deleting
        // them still leaves 3 columns, but 10 live records.
        EXPECT_EQ(DAORecord::liveCount(), before + 5);

        ASSERT_EQ(inspect.fetch(order, model.model).rCode, 0);  // another table replaces the first
        ASSERT_EQ(inspect.columns().size(), 1u);
        EXPECT_EQ(inspect.columns()[0]->_name, "qty");
        EXPECT_TRUE(inspect.findInterfaces().empty());
        EXPECT_EQ(DAORecord::liveCount(), before + 1);
    }
    EXPECT_EQ(DAORecord::liveCount(), before);
    { CodeGenerator neverRan; }
    EXPECT_EQ(DAORecord::liveCount(), before);
}

// Pins the date to 5 March 2024, which makes the scaffold's name predictable: month and day are
// zero-padded, giving the suffix 20240305.
class CompleteRun : public GeneratorRun {
protected:
    CompleteRun() { generator.setDateSource([] { return CalendarDate{2024, 3, 5}; }); }
    CodeGenerator generator;
    ScratchDir dir;
};

TEST_F(CompleteRun, ListsHeaderSourceAndScaffoldAfterTheCallersEntries) {
    const std::string outDir = dir.prefix() + "out/";
    std::vector<std::string> files{"earlier"};
    const ResultMsg rm = generator.generateCSharpCode(item, model.model, outDir, files);
    EXPECT_EQ(rm.rCode, 0);
    EXPECT_EQ(rm.rMsg, "");
    EXPECT_EQ(files, (std::vector<std::string>{"earlier", outDir + "ItemWrapper.h", outDir + "ItemWrapper.cpp",
                                               outDir + "Test_ItemWrapper_20240305.cs"}));
    // Starts at 1 because entry 0 is the caller's own text and names no file.
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_TRUE(std::filesystem::is_regular_file(files[i]));
}

TEST_F(CompleteRun, TableWithoutColumnsOrInterfacesStillGetsThreeFiles) {
    M_EntityTableDAO* empty = model.addTable("Empty");
    std::vector<std::string> files;
    EXPECT_EQ(generator.generateCSharpCode(empty, model.model, dir.prefix(), files).rCode, 0);
    EXPECT_EQ(files.size(), 3u);
}

TEST_F(CompleteRun, OutputDirectoryIsUsedAsAPrefix) {
    // The working directory belongs to the whole process. Results are therefore kept in locals and
    // the directory is restored before any assertion, since a failing ASSERT returns at once and
    // would leave later tests running in the scratch directory.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::vector<std::string> files;
    // No separator is added: "gen" followed by "ItemWrapper.h" gives "genItemWrapper.h".
    ResultMsg rm = generator.generateCSharpCode(item, model.model, "gen", files);
    const bool genIsDirectory = std::filesystem::is_directory("gen");
    // The second run happens only if the first succeeded, so the first failure is the one reported
    // below. An empty prefix leaves bare names in the current directory.
    rm = rm.rCode ? rm : generator.generateCSharpCode(order, model.model, "", files);
    const bool bareNames = std::filesystem::is_regular_file("OrderWrapper.h");
    std::filesystem::current_path(saved);

    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_TRUE(genIsDirectory);  // made, though the files go beside it
    EXPECT_TRUE(bareNames);
    EXPECT_EQ(files, (std::vector<std::string>{"genItemWrapper.h", "genItemWrapper.cpp",
                                               "genTest_ItemWrapper_20240305.cs", "OrderWrapper.h",
                                               "OrderWrapper.cpp", "Test_OrderWrapper_20240305.cs"}));
}

TEST_F(CompleteRun, RunsOnOneObjectDoNotLeakIntoEachOther) {
    std::vector<std::string> files;
    ASSERT_EQ(generator.generateCSharpCode(item, model.model, dir.prefix(), files).rCode, 0);
    std::vector<std::string> first;
    // Contents are read now because the third run writes to these same paths.
    for (const std::string& f : files) first.push_back(testing_support::readFile(f));

    ASSERT_EQ(generator.generateCSharpCode(order, model.model, dir.prefix(), files).rCode, 0);
    // The list keeps growing: Item took entries 0 to 2, so Order's header is entry 3.
    const std::string orderHeader = testing_support::readFile(files[3]);
    EXPECT_NE(orderHeader.find("_qty"), std::string::npos);
    for (const char* fromItem : {"_code", "QueryByCode", "DelByName", "Photo"})
        EXPECT_EQ(orderHeader.find(fromItem), std::string::npos) << fromItem;

    // The same table again gives the same files, not doubled catalogue entries.
    files.clear();
    ASSERT_EQ(generator.generateCSharpCode(item, model.model, dir.prefix(), files).rCode, 0);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(testing_support::readFile(files[i]), first[i]);
}

// The tool's route leaves out the judgement of names that its loader made already; it leaves
// nothing behind that would let a later table of generateCSharpCode through unjudged.
TEST_F(CompleteRun, TheToolsRouteLeavesTheLibraryRouteJudgingEveryTable) {
    M_EntityTableDAO* bad = model.addTable("Bad");
    model.addColumn(bad, 20, "a b", TYPE_INT);
    const std::string outDir = dir.prefix() + "out/";
    std::vector<std::string> files;
    ASSERT_EQ(LoaderJudgedRun::generate(generator, item, model.model, outDir, files).rCode, 0);
    ASSERT_EQ(files.size(), 3u);

    for (int round = 0; round < 2; ++round) {
        const ResultMsg rm = generator.generateCSharpCode(bad, model.model, outDir, files);
        EXPECT_EQ(rm.rCode, 2);
        EXPECT_EQ(rm.rMsg, "table Bad: /columns/0/name: must be non-empty, of letters, digits and _ only");
        EXPECT_EQ(files.size(), 3u);
        EXPECT_FALSE(std::filesystem::exists(outDir + "BadWrapper.h"));
        // Another table on the tool's route in between changes nothing.
        ASSERT_EQ(LoaderJudgedRun::generate(generator, order, model.model, outDir, files).rCode, 0);
        files.resize(3);
    }
}

TEST_F(CompleteRun, FileSinkReceivesTheStoredBytesAndNothingTouchesTheDisk) {
    std::vector<std::pair<std::string, std::string>> received;
    generator.setFileSink([&received](const std::string& path, const std::string& bytes) {
        received.emplace_back(path, bytes);
        return ResultMsg{};
    });
    const std::string outDir = dir.prefix() + "out/";
    std::vector<std::string> files;
    ASSERT_EQ(generator.generateCSharpCode(item, model.model, outDir, files).rCode, 0);
    EXPECT_FALSE(std::filesystem::exists(outDir));
    ASSERT_EQ(received.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(received[i].first, files[i]);

    // The same bytes as a run that writes.
    generator.setFileSink(nullptr);
    ASSERT_EQ(generator.generateCSharpCode(item, model.model, outDir, files).rCode, 0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(received[i].second, testing_support::readFile(files[3 + i]));

    // A sink's failure stands for a failed write: the run stops there and lists nothing of the table.
    generator.setFileSink([](const std::string& path, const std::string&) {
        return path.ends_with(".cpp") ? ResultMsg{4, "full"} : ResultMsg{};
    });
    files.clear();
    const ResultMsg rm = generator.generateCSharpCode(item, model.model, outDir, files);
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg, "full");
    EXPECT_TRUE(files.empty());
}

TEST_F(CompleteRun, CatalogueOrderAfterTheHeader) {
    // Columns: a findable blob (accessors only), then findable scalars around an interface whose
    // records must still come after every find-by-attribute record.
    M_EntityTableDAO* t = model.addTable("Mixed");
    // Marked findable, yet its array type gives it only a save and get pair and no FindByScan.
    model.addColumn(t, 40, "scan", TYPE_DOUBLES, "", "", 1);
    model.addColumn(t, 41, "a", TYPE_INT, "", "", 1);
    model.addColumn(t, 42, "photo", TYPE_BYTES);
    // A negative marker counts as findable too: this column yields FindByB.
    model.addColumn(t, 43, "b", TYPE_TEXT, "", "", -2);
    model.addFindInterface(t, "QueryByA", "41");
    model.addDelInterface(t, "DelByB", "43");
    std::vector<std::string> files;
    ASSERT_EQ(generator.generateCSharpCode(t, model.model, dir.prefix(), files).rCode, 0);

    // The catalogue stays readable after the run, so it can be inspected here without parsing the
    // output.
    GeneratorInternals inspect(generator);
    std::vector<std::string> finds, blobs;
    for (const FuncInfo* f : inspect.findFuncs()) finds.push_back(f->funcName);
    for (const FuncInfo* f : inspect.blobFuncs()) blobs.push_back(f->funcName);
    EXPECT_EQ(finds, (std::vector<std::string>{"FindByA", "FindByB", "QueryByA"}));
    // Accessors follow column order, save before get. The photo column has them without being
    // marked findable, so the type decides, not the marker.
    EXPECT_EQ(blobs, (std::vector<std::string>{"saveScan", "getScan", "savePhoto", "getPhoto"}));
    ASSERT_EQ(inspect.delFuncs().size(), 1u);
    EXPECT_EQ(inspect.delFuncs()[0]->funcName, "DelByB");
}

}  // namespace
