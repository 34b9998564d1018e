// The wrapper files pinned byte for byte, as a run writes them to disk. The goldens in tests/golden/
// are stored with LF line ends; `make goldens` (or WRAPGEN_UPDATE_GOLDENS=1) rewrites them from the
// current output, to be reviewed with git diff before they are committed.

#include "GeneratorInternals.h"
#include "LoaderJudgedRun.h"
#include "OutputFile.h"
#include "TestSupport.h"
#include "WrapperNames.h"

#include <gtest/gtest.h>

using namespace VantrelSpace;
using testing_support::expectMatchesGolden;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

class WrapperFiles : public ::testing::Test {
protected:
    // Runs the generator on the table and compares the header and the source with their goldens.
    // The run skips the naming rules' verdict, as for a model file's tables, so that Gadget can pin
    // the emitters' lines of a type code that the verdict refuses.
    void expectGoldenFiles(M_EntityTableDAO* table) {
        ScratchDir dir;
        std::vector<std::string> files;
        CodeGenerator generator;
        LoaderJudgedRun::generate(generator, table, model.model, dir.prefix(), files);
        ASSERT_GE(files.size(), 2u);
        const std::string header = wrapper_names::headerFileName(table->_name);
        const std::string source = wrapper_names::sourceFileName(table->_name);
        EXPECT_EQ(files[0], dir.prefix() + header);
        EXPECT_EQ(files[1], dir.prefix() + source);
        expectMatchesGolden(header, readFile(files[0]));
        expectMatchesGolden(source, readFile(files[1]));
    }

    // A findable integer code and a photo, queried and deleted by the code.
    M_EntityTableDAO* addItemTable() {
        M_EntityTableDAO* item = model.addTable("Item");
        model.addColumn(item, 7, "code", TYPE_INT, "", "item code", 1);
        model.addColumn(item, 8, "photo", TYPE_BYTES);
        model.addFindInterface(item, "QueryByCode", "7");
        model.addDelInterface(item, "DelByCode", "7");
        return item;
    }

    TestModel model;
};

TEST_F(WrapperFiles, Item) { expectGoldenFiles(addItemTable()); }

TEST_F(WrapperFiles, ItemBlobAccessorBodies) {
    CodeGenerator generator;
    GeneratorInternals inspect(generator);
    ASSERT_EQ(inspect.fetch(addItemTable(), model.model).rCode, 0);
    inspect.setDaoName("Item");
    inspect.addBlobFuncs("photo", TYPE_BYTES);
    std::string content;
    inspect.genBlobFuncBodies(content);
    expectMatchesGolden("ItemBlobAccessorBodies.txt", storedText(content, LineEnd::CrLf));
}

// Every branch of both emitters: each type code and an unknown one (which only a run past the
// verdict reaches), findable or not (a negative
// flag counts, a findable blob does not), defaults empty and given, an empty remark, interfaces with
// one, mixed and no key parameters, and two blob columns of both blob types.
TEST_F(WrapperFiles, Gadget) {
    M_EntityTableDAO* gadget = model.addTable("Gadget");
    model.addColumn(gadget, 21, "count", TYPE_INT, "", "how many", 1);
    model.addColumn(gadget, 22, "level", TYPE_INT, "3", "level, 1 to 5");
    model.addColumn(gadget, 23, "label", TYPE_TEXT, "", "", -1);
    model.addColumn(gadget, 24, "title", TYPE_TEXT, "\"draft\"", "shown title");
    model.addColumn(gadget, 25, "weight", TYPE_DOUBLE, "", "kg, 100% net", 1);
    model.addColumn(gadget, 26, "ratio", TYPE_DOUBLE, "1.5", "ratio");
    model.addColumn(gadget, 27, "image", TYPE_BYTES, "", "picture", 1);
    model.addColumn(gadget, 28, "samples", TYPE_DOUBLES, "", "measurements");
    model.addColumn(gadget, 29, "legacy", 9, "7", "old field", 1);
    model.addFindInterface(gadget, "QueryByLabel", "23");
    model.addFindInterface(gadget, "QueryByMix", "21#23,x#25");
    model.addFindInterface(gadget, "QueryAll", "");
    model.addDelInterface(gadget, "DelByTitle", "24");
    model.addDelInterface(gadget, "DelByMix", "#25##21,y#24#");
    model.addDelInterface(gadget, "DelEverything", "##");
    expectGoldenFiles(gadget);
}

// No columns and no interfaces: the frame alone.
TEST_F(WrapperFiles, Bare) { expectGoldenFiles(model.addTable("Bare")); }

// Characters outside ASCII in a default and a remark: both files start with the UTF-8 byte order mark.
TEST_F(WrapperFiles, Place) {
    M_EntityTableDAO* place = model.addTable("Place");
    model.addColumn(place, 41, "city", TYPE_TEXT, "\"Z\xC3\xBCrich\"", "Gemeinde, gesch\xC3\xA4tzt \xE2\x89\x88 1 km\xC2\xB2");
    model.addColumn(place, 42, "people", TYPE_INT, "", "inhabitants");
    model.addDelInterface(place, "DelByCity", "41");
    expectGoldenFiles(place);
}

}  // namespace
