// The naming rules of the wrapper class, which the emitters and the loader's check of clashing
// members share.

#include "WrapperNames.h"

#include <gtest/gtest.h>

using namespace VantrelSpace;
namespace names = VantrelSpace::wrapper_names;

namespace {

TEST(WrapperNames, NamesDerivedFromAColumn) {
    const struct {
        std::string column, findBy, save, get, array;
    } cases[] = {
        {"photo", "FindByPhoto", "savePhoto", "getPhoto", "pphoto"},
        {"Already", "FindByAlready", "saveAlready", "getAlready", "pAlready"},
        {"9lives", "FindBy9lives", "save9lives", "get9lives", "p9lives"},
        {"_x", "FindBy_x", "save_x", "get_x", "p_x"},
        {"", "FindBy", "save", "get", "p"},
        {"save", "FindBySave", "saveSave", "getSave", "psave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("column \"" + c.column + "\"");
        EXPECT_EQ(names::columnMethodName(names::ColumnMethod::findBy, c.column), c.findBy);
        EXPECT_EQ(names::columnMethodName(names::ColumnMethod::save, c.column), c.save);
        EXPECT_EQ(names::columnMethodName(names::ColumnMethod::get, c.column), c.get);
        EXPECT_EQ(names::blobArrayName(c.column), c.array);
        // The emitters tell the accessors apart by their names.
        EXPECT_TRUE(names::isSaveAccessor(c.save));
        EXPECT_FALSE(names::isSaveAccessor(c.get));
    }
}

TEST(WrapperNames, FileNamesOfATable) {
    const struct {
        std::string dao, header, source, scaffold;
    } cases[] = {
        {"Item", "ItemWrapper.h", "ItemWrapper.cpp", "Test_ItemWrapper_20240305.cs"},
        {"_x9", "_x9Wrapper.h", "_x9Wrapper.cpp", "Test__x9Wrapper_20240305.cs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names::headerFileName(c.dao), c.header);
        EXPECT_EQ(names::sourceFileName(c.dao), c.source);
        EXPECT_EQ(names::scaffoldFileName(c.dao, "20240305"), c.scaffold);
    }
}

// Names are appended to what is there already: only the column's own first letter is upper-cased.
TEST(WrapperNames, AppendingCapitalisesOnlyTheColumnsFirstLetter) {
    std::string text = "x";
    names::appendColumnMethodName(text, names::ColumnMethod::get, "photo");
    names::appendCapitalised(text, "a");
    EXPECT_EQ(text, "xgetPhotoA");
}

TEST(WrapperNames, IdentifiersAndColumnNames) {
    for (const char* good : {"Item", "_x", "a1_b2", "_"}) {
        EXPECT_TRUE(names::isIdentifier(good)) << good;
        EXPECT_TRUE(names::isColumnName(good)) << good;
    }
    // A column's name follows a "_" in its member's name, so it may start with a digit.
    for (const char* columnOnly : {"1abc", "9", "0_"}) {
        EXPECT_FALSE(names::isIdentifier(columnOnly)) << columnOnly;
        EXPECT_TRUE(names::isColumnName(columnOnly)) << columnOnly;
    }
    for (const char* bad : {"", "a/b", "..", "Foo Bar", "na\xC3\xAFve", "a-b", "a\tb", "x$"}) {
        EXPECT_FALSE(names::isIdentifier(bad)) << bad;
        EXPECT_FALSE(names::isColumnName(bad)) << bad;
    }
}

}  // namespace
