#include "CodeGeneratorInspector.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace VantrelSpace;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

class GeneratorRun : public ::testing::Test {
protected:
    GeneratorRun() : item(model.addTable("Item")), order(model.addTable("Order")) {
        model.addColumn(item, 1, "code", TYPE_INT, "", "item code", 1);
        model.addColumn(item, 2, "name", TYPE_TEXT);
        model.addColumn(item, 3, "photo", TYPE_BYTES);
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

TEST_F(GeneratorRun, FailedFetchIsReturnedUnchangedBeforeAnyFile) {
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
    EXPECT_EQ(rm.rCode, platform.rCode);
    EXPECT_EQ(rm.rMsg, platform.rMsg);
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(std::filesystem::exists(outDir));

    // A table of another model is refused the same way.
    M_EntityModelDAO* other = model.db.addModel("Other");
    EXPECT_NE(generator.generateCSharpCode(item, other, outDir, files).rCode, 0);
    EXPECT_TRUE(files.empty());
}

TEST_F(GeneratorRun, FetchCopiesListsInModelOrder) {
    CodeGenerator generator;
    CodeGeneratorInspector inspect(generator);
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
    EXPECT_NE(inspect.columns()[0], stored);
}

TEST_F(GeneratorRun, RecordsAreFreedByTheNextFetchAndByTheDestructor) {
    const long before = DAORecord::liveCount();
    {
        CodeGenerator generator;
        CodeGeneratorInspector inspect(generator);
        ASSERT_EQ(inspect.fetch(item, model.model).rCode, 0);
        EXPECT_EQ(DAORecord::liveCount(), before + 5);

        ASSERT_EQ(inspect.fetch(item, model.model).rCode, 0);  // same table again: not doubled
        EXPECT_EQ(inspect.columns().size(), 3u);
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

}  // namespace
