// The scopes stated beside the naming rules (WrapperScopes.h) against the generated code: the locals
// that each body of <Dao>Wrapper.cpp and the test scaffold declare, read from the generated text,
// are those the scopes list, so that a local added to a template and not to the list, which the
// model file loader would not keep the model's names apart from, fails here.

#include "WrapperScopes.h"

#include "CodeGenerator.h"
#include "EntityDAO.h"
#include "TestSupport.h"
#include "WrapperNames.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace VantrelSpace;
namespace names = VantrelSpace::wrapper_names;

namespace {

// The generated files of a table with a findable column of each member type, a text column, a
// blob column of each type, and find and del interfaces with and without text keys; every section
// of the scaffold on.
struct Generated {
    std::string source;
    std::string scaffold;
};

Generated generateOrder() {
    testing_support::TestModel model;
    M_EntityTableDAO* dao = model.addTable("Order", "..1,..1,..1,..1,..1,..1,..1");
    model.addColumn(dao, 31, "qty", TYPE_INT, "", "", 1);
    model.addColumn(dao, 32, "note", TYPE_TEXT, "", "", 1);
    model.addColumn(dao, 33, "price", TYPE_DOUBLE, "", "", 1);
    model.addColumn(dao, 34, "photo", TYPE_BYTES);
    model.addColumn(dao, 35, "scan", TYPE_DOUBLES);
    model.addColumn(dao, 36, "label", TYPE_TEXT);
    model.addFindInterface(dao, "Q", "31#32");
    model.addFindInterface(dao, "Every", "");
    model.addDelInterface(dao, "D", "32#33");
    model.addDelInterface(dao, "DAll", "");

    Generated files;
    CodeGenerator generator;
    generator.setLineEnd(LineEnd::Lf);
    generator.setFileSink([&](const std::string& path, const std::string& bytes) {
        if (path.ends_with("Wrapper.cpp")) files.source = bytes;
        if (path.ends_with(".cs")) files.scaffold = bytes;
        return ResultMsg{};
    });
    std::vector<std::string> written;
    EXPECT_EQ(generator.generateCSharpCode(dao, model.model, "out/", written).rCode, 0);
    return files;
}

// A declaration of a local: a type, then a name, then "=" or ";". Statements that begin with a
// keyword are none.
std::vector<std::string> declaredIn(const std::string& line) {
    static const std::regex declaration(R"(^\t+([A-Za-z_][\w:<>\[\]*]*(?: ?[*^])?)\s+([A-Za-z_]\w*)\s*(=|;))");
    std::smatch m;
    if (!std::regex_search(line, m, declaration) || m[1] == "return" || m[1] == "delete") return {};
    return {m[2]};
}

// The locals of each body of the source, by the method's name.
std::map<std::string, std::set<std::string>> localsOfBodies(const std::string& source, const std::string& wrapper) {
    std::map<std::string, std::set<std::string>> bodies;
    std::istringstream lines(source);
    std::string method;
    bool inBody = false;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t qualified = line.find(wrapper + "::");
        if (!inBody && qualified != std::string::npos && line.front() != '\t') {
            const std::size_t start = qualified + wrapper.size() + 2;
            method = line.substr(start, line.find('(', start) - start);
            bodies[method];
        } else if (line == "{" && !method.empty()) {
            inBody = true;
        } else if (line == "}") {
            inBody = false;
            method.clear();
        } else if (inBody) {
            for (const std::string& name : declaredIn(line)) bodies[method].insert(name);
        }
    }
    return bodies;
}

std::set<std::string> localsOf(const names::BodyScope& scope, const std::vector<std::string>& textKeys) {
    std::set<std::string> locals;
    for (const std::string_view l : scope.locals)
        if (!l.empty()) locals.emplace(l);
    for (const std::string& key : textKeys) locals.insert(std::string(names::local::nativeTextPrefix) + key);
    return locals;
}

TEST(WrapperScopes, BodiesDeclareTheLocalsTheScopesList) {
    const Generated files = generateOrder();
    const std::map<std::string, std::set<std::string>> declared = localsOfBodies(files.source, "OrderWrapper");

    // The constructor declares a local per member column, named like the member.
    const std::map<std::string, std::set<std::string>> stated = {
        {"OrderWrapper", {"_qty", "_note", "_price", "_label"}},
        {"~OrderWrapper", {}},
        {"FindAll", {names::local::daoList.data(), names::local::result.data(), names::local::wrapped.data()}},
        {"FindByID", {}},
        {"save", {}},
        {"delself", {}},
        {"delAll", {}},
        {"savePhoto", localsOf(names::kSaveAccessorBody, {})},
        {"saveScan", localsOf(names::kSaveAccessorBody, {})},
        {"getPhoto", localsOf(names::kGetAccessorBody, {})},
        {"getScan", localsOf(names::kGetAccessorBody, {})},
        {"FindByQty", localsOf(names::kFindBody, {})},
        {"FindByNote", localsOf(names::kFindBody, {"Note"})},
        {"FindByPrice", localsOf(names::kFindBody, {})},
        {"Q", localsOf(names::kFindBody, {"note"})},
        {"Every", localsOf(names::kFindBody, {})},
        {"D", localsOf(names::kDelBody, {"note"})},
        {"DAll", localsOf(names::kDelBody, {})},
        {"load", {}},
        {"savetoDao", {}},
    };
    EXPECT_EQ(declared, stated);
    // The bodies that name the DAO class declare nothing but what the DAO class is kept apart from.
    const std::set<std::string> besideTheDao(std::begin(names::kDeclaredBesideTheDaoClass),
                                             std::end(names::kDeclaredBesideTheDaoClass));
    for (const char* method : {"FindAll", "Every", "DAll"})
        for (const std::string& local : declared.at(method)) EXPECT_TRUE(besideTheDao.count(local)) << method << ": " << local;
}

TEST(WrapperScopes, ScaffoldDeclaresTheLocalsTheScopesList) {
    const Generated files = generateOrder();
    std::set<std::string> declared;
    std::istringstream lines(files.scaffold);
    for (std::string line; std::getline(lines, line);)
        for (const std::string& name : declaredIn(line)) declared.insert(name);

    // Its own locals, the blob accessors' (two columns, accessors 1 to 4), and an argument per key
    // parameter of each call, numbered on from the first call number: FindByQty, FindByNote,
    // FindByPrice, Q and Every, then D and DAll.
    std::set<std::string> own(std::begin(names::scaffold::kLocals), std::end(names::scaffold::kLocals));
    std::set<std::string> prefixesSeen;
    const int first = names::scaffold::kFirstCallNumber;
    const std::set<std::string> arguments = {"Qty" + std::to_string(first),      "Note" + std::to_string(first + 1),
                                             "Price" + std::to_string(first + 2), "qty" + std::to_string(first + 3),
                                             "note" + std::to_string(first + 3),  "note" + std::to_string(first + 5),
                                             "price" + std::to_string(first + 5)};
    std::set<std::string> argumentsSeen;
    for (const std::string& name : declared) {
        if (own.erase(name)) continue;
        if (arguments.count(name)) {
            argumentsSeen.insert(name);
            continue;
        }
        bool blobLocal = false;
        for (const std::string_view prefix : names::scaffold::kBlobLocalPrefixes)
            for (int n = 1; n <= 4; ++n)
                if (name == std::string(prefix) + std::to_string(n)) {
                    blobLocal = true;
                    prefixesSeen.emplace(prefix);
                }
        EXPECT_TRUE(blobLocal) << "a local the scopes do not list: " << name;
    }
    EXPECT_TRUE(own.empty()) << "listed, not declared: " << *own.begin();
    EXPECT_EQ(prefixesSeen.size(), std::size(names::scaffold::kBlobLocalPrefixes));
    EXPECT_EQ(argumentsSeen, arguments);
}

// kindsOf against the lists themselves: every listed name has the kinds of each list it is in, and
// names close to listed ones (a character more or less, another first or last character) have none
// unless a list holds them too.
TEST(WrapperScopes, KindsOfAreThoseOfTheLists) {
    std::map<std::string, unsigned> listed;
    std::map<std::string, std::string> usedAs;
    const auto add = [&](const auto& list, names::NameKind kind) {
        for (const std::string_view name : list) listed[std::string(name)] |= kind;
    };
    add(names::kCppKeywords, names::cppKeyword);
    add(names::kCliKeywords, names::cliKeyword);
    add(names::kCliMemberDeclarationKeywords, names::cliMemberDeclarationKeyword);
    add(names::kMsvcKeywords, names::msvcKeyword);
    add(names::kCSharpKeywords, names::cSharpKeyword);
    for (const names::UsedName& used : names::kUsedNames) {
        listed[std::string(used.name)] |= names::usedName;
        usedAs[std::string(used.name)] = used.what;
    }

    std::set<std::string> near{"", "_", "x", "_id", "__int64", "savetoDao"};
    for (const auto& [name, kinds] : listed) {
        std::string_view what;
        EXPECT_EQ(names::kindsOf(name, &what), kinds) << name;
        if (usedAs.count(name)) {
            EXPECT_EQ(what, usedAs[name]) << name;
        }
        near.insert(name + "s");
        near.insert(name.substr(1));
        near.insert(name.substr(0, name.size() - 1));
        near.insert("X" + name.substr(1));
        near.insert(name.substr(0, name.size() - 1) + "X");
        near.insert("_" + name);
    }
    for (const std::string& name : near) {
        const auto found = listed.find(name);
        EXPECT_EQ(names::kindsOf(name), found == listed.end() ? 0u : found->second) << name;
    }
}

// The loader compares the names a model brings into a body with each other and with the body's own,
// but not the body's own with each other: those must differ.
TEST(WrapperScopes, EachBodyDeclaresItsOwnNamesOnce) {
    for (const names::BodyScope* scope : {&names::kFindBody, &names::kDelBody, &names::kSaveAccessorBody,
                                          &names::kGetAccessorBody}) {
        std::set<std::string_view> own;
        std::size_t count = 0;
        for (const std::string_view fixed : scope->fixedParams) count += own.insert(fixed).second ? 1 : 0;
        for (const std::string_view l : scope->locals)
            if (!l.empty()) {
                EXPECT_TRUE(own.insert(l).second) << scope->body << ": " << l;
            }
        EXPECT_EQ(count, std::size(scope->fixedParams)) << scope->body;
    }
}

}  // namespace
