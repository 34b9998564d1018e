// The loader's check of a wrapper's members: the record at fault of each kind of clash.

#include "WrapperMembers.h"

#include "EntityDAO.h"

#include <gtest/gtest.h>

#include <string>

using namespace VantrelSpace;
namespace members = VantrelSpace::wrapper_members;

namespace {

using Origin = members::Origin;

// Table Item at /tables/2 has the columns code (int, findable), title (text) and photo (bytes)
// before the columns and interfaces that each case adds.
members::Table itemTable() {
    return {"/tables/2", "Item", {{"code", TYPE_INT, true}, {"title", TYPE_TEXT, false}, {"photo", TYPE_BYTES, false}}, {}, {}};
}

std::string pointerOf(const Origin& o) {
    const char* lists[] = {"", "/columns/", "/findInterfaces/", "/delInterfaces/"};
    std::string place = "/tables/2";
    if (o.record != Origin::table) place += lists[o.record] + std::to_string(o.index);
    return place + (o.value == Origin::paraSpec ? "/paraSpec" : "/name");
}

TEST(WrapperMembers, ClashNamesTheRecordAtFault) {
    using K = members::KeyColumn;
    const struct {
        const char* what;
        void (*add)(members::Table&);
        Origin expected;
    } cases[] = {
        {"a column whose member is the DAO pointer", [](members::Table& t) { t.columns.push_back({"pdao", TYPE_DOUBLE, false}); },
         {Origin::column, 3, Origin::name}},
        {"a blob column whose accessors another one has",
         [](members::Table& t) { t.columns.push_back({"Photo", TYPE_DOUBLES, false}); }, {Origin::column, 3, Origin::name}},
        {"a second find interface of one signature",
         [](members::Table& t) {
             t.finds.push_back({"Q", std::vector<K>{{TYPE_INT, "code"}}});
             t.finds.push_back({"Q", std::vector<K>{{TYPE_INT, "stock"}}});
         },
         {Origin::findInterface, 1, Origin::name}},
        {"a del interface named like a column's member",
         [](members::Table& t) { t.dels.push_back({"_title", std::vector<K>{}}); }, {Origin::delInterface, 0, Origin::name}},
        {"a find interface whose keys have one name",
         [](members::Table& t) {
             t.finds.push_back({"Fine", std::vector<K>{}});
             t.finds.push_back({"Q", std::vector<K>{{TYPE_INT, "code"}, {TYPE_TEXT, "code"}}});
         },
         {Origin::findInterface, 1, Origin::paraSpec}},
        {"a del interface with a key named like the commit type",
         [](members::Table& t) { t.dels.push_back({"D", std::vector<K>{{TYPE_INT, "commitType"}}}); },
         {Origin::delInterface, 0, Origin::paraSpec}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        members::Table table = itemTable();
        c.add(table);
        const std::optional<members::Clash> clash = members::firstClash(table);
        ASSERT_TRUE(clash);
        EXPECT_EQ(clash->origin.record, c.expected.record);
        EXPECT_EQ(clash->origin.index, c.expected.index);
        EXPECT_EQ(clash->origin.value, c.expected.value);
        EXPECT_EQ(clash->place, pointerOf(c.expected));
    }
}

}  // namespace
