// The loader's check of a wrapper's members: the record at fault of each kind of clash, and that
// the members it judges are those the header emitter declares.

#include "WrapperMembers.h"

#include "CodeGenerator.h"
#include "EntityDAO.h"
#include "GeneratorInternals.h"
#include "TestSupport.h"
#include "WrapperNames.h"
#include "WrapperScopes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

using namespace VantrelSpace;
namespace members = VantrelSpace::wrapper_members;

namespace {

using Origin = members::Origin;

// Table Item at /tables/2 has the columns code (int, findable), title (text) and photo (bytes)
// before the columns and interfaces that each case adds.
members::Table itemTable() {
    return {"/tables/2", "Item", {{"code", TYPE_INT, true, "_code"}, {"title", TYPE_TEXT, false, "_title"}, {"photo", TYPE_BYTES, false, "_photo"}}, {}, {}};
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
        {"a column whose member is the DAO pointer", [](members::Table& t) { t.columns.push_back({"pdao", TYPE_DOUBLE, false, "_pdao"}); },
         {Origin::column, 3, Origin::name}},
        {"a blob column whose accessors another one has",
         [](members::Table& t) { t.columns.push_back({"Photo", TYPE_DOUBLES, false, "_Photo"}); }, {Origin::column, 3, Origin::name}},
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

// The members that a generated header declares, by the rendering of declaredMembers, read from the
// lines of its class body; `wrapper` is set to the name of its constructor and destructor.
std::vector<std::string> membersInHeader(const std::string& header, std::string& wrapper) {
    auto trimmed = [](std::string text) {
        const std::size_t begin = text.find_first_not_of(" \t");
        if (begin == std::string::npos) return std::string();
        return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
    };
    std::vector<std::string> members;
    std::istringstream lines(header.substr(header.find("\tpublic:")));
    for (std::string line; std::getline(lines, line) && line != "\t};";) {
        line = trimmed(line.substr(0, line.find("//")));
        if (line.empty() || line == "public:") continue;
        const std::size_t open = line.find('(');
        if (open == std::string::npos) {  // "int\t\t_code;", "Item*\t\t_pdao = NULL;"
            line = trimmed(line.substr(0, std::min(line.find(';'), line.find('='))));
            members.push_back(line.substr(line.find_last_of(" \t") + 1));
            continue;
        }
        const std::string head = line.substr(0, open);
        const std::string name = head.substr(head.find_last_of(" \t") + 1);
        if (name.front() == '~' || name.front() == '!' || head == name) {
            wrapper = name.front() == '~' || name.front() == '!' ? name.substr(1) : name;
            continue;
        }
        // Each parameter is "type name" or "type name = default".
        std::string rendered = name + "(";
        std::istringstream params(line.substr(open + 1, line.rfind(')') - open - 1));
        bool first = true;
        for (std::string param; std::getline(params, param, ',');) {
            std::istringstream words(param);
            std::string type, paramName, equals, defaultValue;
            if (!(words >> type >> paramName)) continue;
            rendered += (first ? "" : ", ") + type;
            if (words >> equals >> defaultValue) rendered += " = " + defaultValue;
            first = false;
        }
        members.push_back(rendered + ")");
    }
    return members;
}

// A column's ID, name, type code and whether it is findable; an interface's name and the IDs of
// its key columns.
struct ColumnCase {
    std::int32_t id;
    std::string name;
    std::int32_t type;
    bool findable;
};
struct InterfaceCase {
    std::string name;
    std::vector<std::int32_t> keys;
};
struct TableCase {
    std::string name;
    std::vector<ColumnCase> columns;
    std::vector<InterfaceCase> finds, dels;
};

// The header that the header emitter writes for a table, and the table that the loader judges of it.
struct BothSides {
    std::deque<std::string> members;  // as the platform names them; the table's columns view them
    members::Table table;
    std::string header;
};

// Fills `sides` from the case, which must outlive it: the table views the case's names.
void generateBothSides(const TableCase& c, BothSides& sides) {
    testing_support::TestModel model;
    M_EntityTableDAO* dao = model.addTable(c.name);
    sides.table = {"/tables/0", c.name, {}, {}, {}};
    for (const ColumnCase& column : c.columns) {
        model.addColumn(dao, column.id, column.name, column.type, "", "", column.findable ? 1 : 0);
        const std::string& member = sides.members.emplace_back(M_NormalColumnDAO::NameToDAOAttriName(column.name));
        sides.table.columns.push_back({column.name, column.type, column.findable, member});
    }
    auto addInterfaces = [&](const std::vector<InterfaceCase>& from, std::vector<wrapper_members::Interface>& to,
                             bool isFind) {
        for (const InterfaceCase& iface : from) {
            std::string paraSpec;
            std::vector<wrapper_members::KeyColumn> keys;
            for (const std::int32_t id : iface.keys) {
                paraSpec += (paraSpec.empty() ? "" : "#") + std::to_string(id);
                const auto column = std::find_if(c.columns.begin(), c.columns.end(),
                                                 [id](const ColumnCase& k) { return k.id == id; });
                keys.push_back({column->type, column->name});
            }
            if (isFind) {
                model.addFindInterface(dao, iface.name, paraSpec);
            } else {
                model.addDelInterface(dao, iface.name, paraSpec);
            }
            to.push_back({iface.name, keys});
        }
    };
    addInterfaces(c.finds, sides.table.finds, true);
    addInterfaces(c.dels, sides.table.dels, false);

    // The header emitter alone, past the verdict on the table that a run gives first.
    CodeGenerator generator;
    generator.setLineEnd(LineEnd::Lf);
    generator.setFileSink([&](const std::string&, const std::string& bytes) {
        sides.header = bytes;
        return ResultMsg{};
    });
    GeneratorInternals inspect(generator);
    std::string path;
    ASSERT_EQ(inspect.fetch(dao, model.model).rCode, 0);
    ASSERT_EQ(inspect.genWrapperHeader(path, "out/").rCode, 0);
}

// Whatever either side derives from a model, its names, its column types or its interfaces, both
// sides declare the same members, so a rule changed on one side only fails here.
TEST(WrapperMembers, JudgedAreTheMembersTheHeaderDeclares) {
    const TableCase cases[] = {
        {"Bare", {}, {}, {}},
        {"Item", {{7, "code", TYPE_INT, true}, {8, "photo", TYPE_BYTES, false}}, {{"QueryByCode", {7}}}, {{"DelByCode", {7}}}},
        {"Order",
         {{31, "qty", TYPE_INT, true}, {32, "note", TYPE_TEXT, true}, {33, "Price", TYPE_DOUBLE, true},
          {34, "scan", TYPE_DOUBLES, true}, {35, "9lives", TYPE_TEXT, false}, {36, "_x", TYPE_BYTES, false}},
         {{"Q", {31, 32}}, {"Q", {33}}, {"Every", {}}},
         {{"D", {31, 33, 32}}, {"D", {}}, {"FindAll", {32}}}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE("table " + c.name);
        BothSides sides;
        generateBothSides(c, sides);
        std::string wrapper;
        std::vector<std::string> declared = membersInHeader(sides.header, wrapper);
        std::vector<std::string> judged = wrapper_members::declaredMembers(sides.table);
        EXPECT_EQ(wrapper, wrapper_names::wrapperClassName(c.name));
        std::sort(declared.begin(), declared.end());
        std::sort(judged.begin(), judged.end());
        EXPECT_EQ(declared, judged);
    }
}

// A del method comes with an overload of its key parameters alone. The loader refuses a table
// exactly when its header would declare one method twice, whichever of a del method's two forms
// meets which method: every list of up to two keys of the three key types, as a del interface D
// beside another del or a find interface D of every such list, and as a del interface named like
// the class's own methods, a find-by method or a blob accessor.
TEST(WrapperMembers, RefusedWhenTheHeaderWouldDeclareAMethodTwice) {
    const std::vector<ColumnCase> columns = {{1, "ia", TYPE_INT, false},    {2, "ib", TYPE_INT, false},
                                             {3, "ta", TYPE_TEXT, false},   {4, "tb", TYPE_TEXT, false},
                                             {5, "da", TYPE_DOUBLE, false}, {6, "db", TYPE_DOUBLE, false},
                                             {7, "code", TYPE_INT, true},   {8, "photo", TYPE_BYTES, false}};
    // A key of each type: the first of a list is column 1, 3 or 5, a second one of the same type 2, 4 or 6.
    std::vector<std::vector<std::int32_t>> keyLists = {{}};
    for (const std::int32_t first : {1, 3, 5}) {
        keyLists.push_back({first});
        for (const std::int32_t second : {1, 3, 5}) keyLists.push_back({first, second == first ? first + 1 : second});
    }
    std::vector<TableCase> cases;
    for (const auto& keys : keyLists) {
        for (const auto& others : keyLists) {
            cases.push_back({"Item", columns, {}, {{"D", keys}, {"D", others}}});
            cases.push_back({"Item", columns, {{"D", others}}, {{"D", keys}}});
        }
        for (const char* name : {"save", "delself", "delAll", "load", "savetoDao", "FindAll", "FindByID", "FindByCode",
                                 "savePhoto", "getPhoto"})
            cases.push_back({"Item", columns, {}, {{name, keys}}});
    }
    std::size_t refused = 0;
    for (const TableCase& c : cases) {
        BothSides sides;
        generateBothSides(c, sides);
        std::string wrapper;
        std::vector<std::string> declared = membersInHeader(sides.header, wrapper);
        std::sort(declared.begin(), declared.end());
        const bool twice = std::adjacent_find(declared.begin(), declared.end()) != declared.end();
        const std::optional<members::Clash> clash = members::firstClash(sides.table);
        EXPECT_EQ(clash.has_value(), twice) << sides.header << (clash ? clash->message : "");
        if (clash) {
            ++refused;
            EXPECT_NE(clash->message.find(" twice; "), std::string::npos) << clash->message;
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_LT(refused, cases.size());
}

// The test scaffold numbers its calls from 4 (no findable column here, so the first find interface
// makes call 4), and an argument variable is a key's name and its call's number: a key that ends in
// the leading digits of a later call's number makes that call's argument again.
TEST(WrapperMembers, ScaffoldArgumentsOfCallsOfMoreDigits) {
    const struct {
        int firstCall;
        const char* firstKey;
        int laterCall;
        const char* laterKey;
        const char* argument;  // declared twice; null for none
    } cases[] = {
        {5, "a1", 15, "a", "a15"},   {14, "x1", 114, "x", "x114"}, {4, "x11", 114, "x", "x114"},
        {4, "x10", 104, "x", "x104"}, {6, "a1", 15, "a", nullptr}, {5, "a15", 15, "a", nullptr},
        {4, "x1", 104, "x", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firstKey) + " of call " + std::to_string(c.firstCall) + ", " + c.laterKey +
                     " of call " + std::to_string(c.laterCall));
        members::Table table{"/tables/2", "Item", {{"title", TYPE_TEXT, false, "_title"}}, {}, {}};
        // Q<n> makes call n, with the key k unless the case names another.
        std::vector<std::string> names;
        for (int call = 4; call <= std::max(c.firstCall, c.laterCall); ++call) names.emplace_back("Q").append(std::to_string(call));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int call = static_cast<int>(i) + 4;
            const char* key = call == c.firstCall ? c.firstKey : call == c.laterCall ? c.laterKey : "k";
            table.finds.push_back({names[i], std::vector<members::KeyColumn>{{TYPE_INT, key}}});
        }

        const std::optional<members::Clash> clash = members::firstClash(table);
        if (!c.argument) {
            EXPECT_FALSE(clash) << clash->message;
            continue;
        }
        ASSERT_TRUE(clash);
        const int earlier = std::min(c.firstCall, c.laterCall);
        const int later = std::max(c.firstCall, c.laterCall);
        EXPECT_EQ(clash->place, "/tables/2/findInterfaces/" + std::to_string(later - 4) + "/paraSpec");
        EXPECT_EQ(clash->message, "the test scaffold would declare " + std::string(c.argument) +
                                      " twice: as the argument of its call of Q" + std::to_string(later) +
                                      " and as the argument of its call of Q" + std::to_string(earlier));
    }
}

// A finder that judges one table after another keeps its room, not what it found: each verdict is
// the table's alone. A call of the scaffold noted for one table would make a later table's
// argument twice (a1 and call 5 here, a and call 15 there: a15), and a clash found would linger.
TEST(WrapperMembers, AFinderJudgesEachTableAsIfAlone) {
    using K = members::KeyColumn;
    std::vector<std::string> names;
    for (int call = 4; call <= 15; ++call) names.emplace_back("Q").append(std::to_string(call));
    const auto calls = [&](int last, int keyed, const char* key) {
        members::Table table{"/tables/2", "Item", {{"title", TYPE_TEXT, false, "_title"}}, {}, {}};
        for (int call = 4; call <= last; ++call)
            table.finds.push_back({names[static_cast<std::size_t>(call - 4)], std::vector<K>{{TYPE_INT, call == keyed ? key : "k"}}});
        return table;
    };
    members::Table clashing = itemTable();
    clashing.dels.push_back({"_title", std::vector<K>{}});
    const std::vector<members::Table> tables = {calls(5, 5, "a1"), calls(15, 15, "a"), clashing, itemTable(), calls(15, 15, "a")};

    members::ClashFinder finder;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE("table " + std::to_string(i));
        const std::optional<members::Clash> alone = members::firstClash(tables[i]);
        const std::optional<members::Clash> inTurn = finder.firstClash(tables[i]);
        ASSERT_EQ(inTurn.has_value(), alone.has_value()) << (inTurn ? inTurn->message : alone->message);
        if (alone) {
            EXPECT_EQ(inTurn->message, alone->message);
        }
    }
    EXPECT_TRUE(members::firstClash(clashing));
}

// firstClash lets most bodies pass without reading their names in full, by a pre-filter that
// restates the scope judge's rules; the verdicts must be those of reading every body. Each
// candidate name goes where the model's names meet the bodies' own: a findable column, a blob
// column, a key of a find and of a del interface beside a text key, and a pair of text keys of
// which one is the other's native text local.
TEST(WrapperMembers, PrefilterKeepsTheVerdictsOfReadingEveryBody) {
    namespace scopes = wrapper_names;
    std::vector<std::string> candidates = {"code", "Code", "k1", "str", "strcode", "strCode", "__x", "_x", "x__",
                                           "Item", "ItemWrapper", "int", "gcnew", "__int8", "event", "base",
                                           "1x", "_ID", "_id", "pdao", "dataSize", "stock"};
    for (const scopes::BodyScope* body :
         {&scopes::kFindBody, &scopes::kDelBody, &scopes::kSaveAccessorBody, &scopes::kGetAccessorBody}) {
        for (const std::string_view fixed : body->fixedParams) candidates.emplace_back(fixed);
        for (const std::string_view local : body->locals)
            if (!local.empty()) candidates.emplace_back(local);
    }
    for (const std::string_view name : scopes::kDeclaredBesideTheDaoClass) candidates.emplace_back(name);
    for (const scopes::UsedName& used : scopes::kUsedNames) candidates.emplace_back(used.name);
    for (const std::string_view local : scopes::scaffold::kLocals) candidates.emplace_back(local);
    for (const std::string_view prefix : scopes::scaffold::kBlobLocalPrefixes) candidates.emplace_back(prefix);

    using K = members::KeyColumn;
    const struct {
        const char* where;
        void (*add)(members::Table&, std::string_view name, std::string_view member, std::string_view native);
    } places[] = {
        {"a findable column", [](members::Table& t, std::string_view n, std::string_view m, std::string_view) { t.columns.push_back({n, TYPE_TEXT, true, m}); }},
        {"a blob column", [](members::Table& t, std::string_view n, std::string_view m, std::string_view) { t.columns.push_back({n, TYPE_DOUBLES, false, m}); }},
        {"a find key", [](members::Table& t, std::string_view n, std::string_view, std::string_view) {
             t.finds.push_back({"Q", std::vector<K>{{TYPE_TEXT, "title"}, {TYPE_INT, n}}});
         }},
        {"a del key", [](members::Table& t, std::string_view n, std::string_view, std::string_view) {
             t.dels.push_back({"D", std::vector<K>{{TYPE_TEXT, n}, {TYPE_TEXT, "title"}}});
         }},
        {"a text key beside its native text local", [](members::Table& t, std::string_view n, std::string_view, std::string_view native) {
             t.finds.push_back({"Q", std::vector<K>{{TYPE_TEXT, n}, {TYPE_TEXT, native}}});
         }},
    };
    std::size_t refused = 0;
    std::size_t passed = 0;
    for (const auto& place : places) {
        for (const std::string& name : candidates) {
            SCOPED_TRACE(name + " as " + place.where);
            members::Table table = itemTable();
            // The column's data member as the platform names it, and the native text local of a key.
            const std::string member = M_NormalColumnDAO::NameToDAOAttriName(name);
            const std::string native = "str" + name;
            place.add(table, name, member, native);
            const std::optional<members::Clash> filtered = members::firstClash(table);
            const std::optional<members::Clash> inFull = members::firstClashInFull(table);
            ASSERT_EQ(filtered.has_value(), inFull.has_value()) << (filtered ? filtered->message : inFull->message);
            if (!filtered) {
                ++passed;
                continue;
            }
            ++refused;
            EXPECT_EQ(filtered->place, inFull->place);
            EXPECT_EQ(filtered->message, inFull->message);
        }
    }
    // Both verdicts occur, so the comparison covers both ways the pre-filter could be wrong.
    EXPECT_GT(refused, 0u);
    EXPECT_GT(passed, 0u);
}

}  // namespace
