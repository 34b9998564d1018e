/*
 * Checks the records kept of functions to be declared: names, declaration text, parameter types
 * and buffer names, for finds, deletes and blob accessors. Each fixture test starts with a fresh
 * model holding one table, Item, adds records through inspect and reads them back from its lists.
 * Interface functions name their key parameters by column ID, and the later tests cover how that
 * text is split, read, looked up and refused.
 */
#include "GeneratorInternals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace VantrelSpace;
using testing_support::TestModel;

namespace {

class Catalogue : public ::testing::Test {
protected:
    // The IDs are not the columns' positions, so a lookup by position would give the wrong column.
    // Columns 7, 12 and 13 can serve as key parameters; 14, of bytes, is refused as one.
    Catalogue() : table(model.addTable("Item")), inspect(generator) {
        model.addColumn(table, 7, "code", TYPE_INT);
        model.addColumn(table, 12, "label", TYPE_TEXT);
        model.addColumn(table, 13, "price", TYPE_DOUBLE);
        model.addColumn(table, 14, "photo", TYPE_BYTES);
        inspect.setDaoName("Item");
    }

    static M_FindByInterfaceDAO findInterface(const std::string& name, const std::string& paraSpec) {
        M_FindByInterfaceDAO iface;
        iface._name = name;
        iface._paraSpec = paraSpec;
        return iface;
    }
    static M_DelByInterfaceDAO delInterface(const std::string& name, const std::string& paraSpec) {
        M_DelByInterfaceDAO iface;
        iface._name = name;
        iface._paraSpec = paraSpec;
        return iface;
    }

    // The order of these members matters: table is created from model and inspect is built on
    // generator, so each must be initialised after what it uses.
    TestModel model;
    M_EntityTableDAO* table;
    CodeGenerator generator;
    GeneratorInternals inspect;
};

// Having no parameters is -1 here, not 0, while a record with one parameter counts 1, so paraCount
// is not a plain size.
TEST(FuncInfoRecord, StartsWithoutParameters) {
    const FuncInfo func;
    EXPECT_EQ(func.paraCount, -1);
    for (const std::string& name : func.paraNames) EXPECT_TRUE(name.empty());
    EXPECT_TRUE(func.funcName.empty());
    EXPECT_TRUE(func.funcDecl.empty());
    EXPECT_TRUE(func.bufName.empty());
}

TEST_F(Catalogue, FindByAttributeRecord) {
    inspect.addFindByAttrFunc("code", TYPE_INT);
    ASSERT_EQ(inspect.findFuncs().size(), 1u);
    const FuncInfo& f = *inspect.findFuncs()[0];
    EXPECT_EQ(f.funcName, "FindByCode");
    EXPECT_EQ(f.funcDecl, "FindByCode(int Code, List<ItemWrapper^>^% pnewlist)");
    EXPECT_EQ(f.paraCount, 1);
    EXPECT_EQ(f.paraTypes[0], TYPE_INT);
    EXPECT_EQ(f.paraNames[0], "Code");
    EXPECT_TRUE(f.bufName.empty());
}

// Codes that equal, or wrap around to, the codes of other parameter types too.
TEST_F(Catalogue, FindByAttributeOfUnknownTypeHasEmptyTypeText) {
    // Cut to eight bits, 256 + TYPE_INT would equal TYPE_INT and yield "int", so it must be
    // compared at full width. The empty type text leaves the blank before Odd, and the record
    // still keeps the code as given.
    const std::int32_t codes[] = {9, 0, -1, TYPE_BYTES, 100, 104, 256 + TYPE_INT, 256 + 104};
    for (const std::int32_t code : codes) inspect.addFindByAttrFunc("odd", code);
    ASSERT_EQ(inspect.findFuncs().size(), std::size(codes));
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_EQ(inspect.findFuncs()[i]->funcDecl, "FindByOdd( Odd, List<ItemWrapper^>^% pnewlist)") << codes[i];
        EXPECT_EQ(inspect.findFuncs()[i]->paraTypes[0], codes[i]);
    }
}

TEST_F(Catalogue, BlobAccessorsComeAsSaveThenGet) {
    inspect.addBlobFuncs("photo", TYPE_BYTES);
    inspect.addBlobFuncs("scan", TYPE_DOUBLES);
    const auto& blobs = inspect.blobFuncs();
    ASSERT_EQ(blobs.size(), 4u);
    EXPECT_EQ(blobs[0]->funcDecl, "savePhoto(cli::array<Byte>^ pphoto, int dataSize)");
    EXPECT_EQ(blobs[1]->funcDecl, "getPhoto(cli::array<Byte>^% pphoto, int% dataSize)");
    EXPECT_EQ(blobs[2]->funcName, "saveScan");
    EXPECT_EQ(blobs[3]->funcName, "getScan");
    // Each call appends two records, so indices 0 and 1 belong to photo, 2 and 3 to scan. The type
    // sits in paraTypes[0] although paraCount stays -1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(blobs[i]->paraCount, -1);
        EXPECT_TRUE(blobs[i]->paraNames[0].empty());
        EXPECT_EQ(blobs[i]->bufName, i < 2 ? "pphoto" : "pscan");
        EXPECT_EQ(blobs[i]->paraTypes[0], i < 2 ? TYPE_BYTES : TYPE_DOUBLES);
    }
}

TEST_F(Catalogue, EmptyColumnNameGivesBareNames) {
    inspect.addFindByAttrFunc("", TYPE_INT);
    inspect.addBlobFuncs("", TYPE_BYTES);
    EXPECT_EQ(inspect.findFuncs()[0]->funcName, "FindBy");
    EXPECT_EQ(inspect.blobFuncs()[0]->funcName, "save");
    EXPECT_EQ(inspect.blobFuncs()[1]->funcName, "get");
    EXPECT_EQ(inspect.blobFuncs()[0]->bufName, "p");
}

TEST_F(Catalogue, InterfaceRecordsJoinParametersWithoutBlanks) {
    ASSERT_EQ(inspect.addFindInterfaceFunc(findInterface("QueryByCode", "7")).rCode, 0);
    ASSERT_EQ(inspect.addDelInterfaceFunc(delInterface("DelByCode", "7")).rCode, 0);
    EXPECT_EQ(inspect.findFuncs()[0]->funcDecl, "QueryByCode(int code,List<ItemWrapper^>^% pnewlist)");
    // Only the find text is closed, after its list parameter; the delete text expected here stops
    // after the last key parameter, with no closing parenthesis.
    EXPECT_EQ(inspect.delFuncs()[0]->funcDecl, "DelByCode(int code");
    EXPECT_EQ(inspect.delFuncs()[0]->paraNames[0], "code");
}

// Split at each #, the text gives an empty item, "12,a", another empty one, "7" and a last empty
// one. The two that hold text become columns 12 and 7, in that order.
TEST_F(Catalogue, ParameterTextSkipsEmptyItemsAndReadsIdsUpToTheComma) {
    ASSERT_EQ(inspect.addFindInterfaceFunc(findInterface("Q", "#12,a##7#")).rCode, 0);
    const FuncInfo& f = *inspect.findFuncs()[0];
    EXPECT_EQ(f.paraCount, 2);
    EXPECT_EQ(f.paraTypes[0], TYPE_TEXT);
    EXPECT_EQ(f.paraNames[0], "label");
    EXPECT_EQ(f.paraTypes[1], TYPE_INT);
    EXPECT_EQ(f.paraNames[1], "code");
    EXPECT_EQ(f.funcDecl, "Q(String^ label,int code,List<ItemWrapper^>^% pnewlist)");
}

// A key parameter names a column of the table or of any other: the run's own copies of the
// table's columns and the platform's records of the others give the same declarations.
TEST_F(Catalogue, KeyColumnsAreTheTablesOwnOrAnyOtherTables) {
    M_EntityTableDAO* other = model.addTable("Other");
    model.addColumn(other, 30, "note", TYPE_TEXT);
    model.addColumn(other, 31, "blob", TYPE_BYTES);
    ASSERT_EQ(inspect.fetch(table, model.model).rCode, 0);
    // The declaration follows the order of the text, not of the IDs or tables: 30 from Other, then
    // 13 and 7 from Item.
    ASSERT_EQ(inspect.addFindInterfaceFunc(findInterface("Q", "30#13#7")).rCode, 0);
    EXPECT_EQ(inspect.findFuncs()[0]->funcDecl, "Q(String^ note,double price,int code,List<ItemWrapper^>^% pnewlist)");
    EXPECT_EQ(inspect.addDelInterfaceFunc(delInterface("D", "7#31")).rMsg,
              "interface D: column 31 (blob) has type code 4; key parameters must be of type 1, 2 or 3");
    EXPECT_EQ(inspect.addDelInterfaceFunc(delInterface("D", "14")).rCode, 3);
}

// Leading blanks and a plus sign are accepted, and reading stops at the first character that is no
// digit: " 13xyz" is 13 and " +7" is 7.
TEST_F(Catalogue, IdsAreReadLikeAtoi) {
    ASSERT_EQ(inspect.addDelInterfaceFunc(delInterface("D", " 13xyz# +7")).rCode, 0);
    EXPECT_EQ(inspect.delFuncs()[0]->funcDecl, "D(double price,int code");
}

TEST_F(Catalogue, InterfaceWithoutItemsHasNoKeyParameters) {
    ASSERT_EQ(inspect.addFindInterfaceFunc(findInterface("All", "##")).rCode, 0);
    ASSERT_EQ(inspect.addDelInterfaceFunc(delInterface("Purge", "")).rCode, 0);
    EXPECT_EQ(inspect.findFuncs()[0]->paraCount, -1);
    EXPECT_EQ(inspect.findFuncs()[0]->funcDecl, "All(List<ItemWrapper^>^% pnewlist)");
    EXPECT_EQ(inspect.delFuncs()[0]->paraCount, -1);
    EXPECT_EQ(inspect.delFuncs()[0]->funcDecl, "Purge(");
}

// The # after the twentieth 7 starts no further item, and a column may be repeated, so this is
// exactly at the limit.
TEST_F(Catalogue, TwentyItemsAreAllowed) {
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "7#";
    ASSERT_EQ(inspect.addFindInterfaceFunc(findInterface("Many", twenty)).rCode, 0);
    EXPECT_EQ(inspect.findFuncs()[0]->paraCount, 20);
}

TEST_F(Catalogue, UndeclarableInterfacesAreRefusedAndNotRecorded) {
    std::string twentyOne;
    for (int i = 0; i < 21; ++i) twentyOne += "7#";
    // A lone "-" has no digits and reads as 0, an ID that no column here has.
    const struct {
        std::string paraSpec, message;
    } cases[] = {
        {"7#99", "interface Bad: no column has the ID 99"},
        {"4294967303", "interface Bad: no column has the ID 4294967303"},  // 7 + 2^32 must not wrap to 7
        {"-", "interface Bad: no column has the ID 0"},
        {twentyOne, "interface Bad: 21 key parameters, at most 20 are allowed"},
        {"14", "interface Bad: column 14 (photo) has type code 4; key parameters must be of type 1, 2 or 3"},
    };
    for (const auto& c : cases) {
        const ResultMsg find = inspect.addFindInterfaceFunc(findInterface("Bad", c.paraSpec));
        const ResultMsg del = inspect.addDelInterfaceFunc(delInterface("Bad", c.paraSpec));
        EXPECT_EQ(find.rCode, 3) << c.paraSpec;
        EXPECT_EQ(find.rMsg, c.message);
        EXPECT_EQ(del.rCode, 3);
        EXPECT_EQ(del.rMsg, c.message);
    }
    // Five finds and five deletes were refused, and none left a partial record, even where a valid
    // 7 came first.
    EXPECT_TRUE(inspect.findFuncs().empty());
    EXPECT_TRUE(inspect.delFuncs().empty());
}

}  // namespace
