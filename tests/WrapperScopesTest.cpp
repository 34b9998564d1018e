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
    std::string header;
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
        if (path.ends_with("Wrapper.h")) files.header = bytes;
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

    // The constructor assigns the members and declares no local: one would hide its member. A del
    // method's overload without the commit type declares none either.
    const std::map<std::string, std::set<std::string>> stated = {
        {"OrderWrapper", {}},
        {"~OrderWrapper", {}},
        {"!OrderWrapper", {}},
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

// One parameter of a method head, its default value apart: "int n = 0".
struct Param {
    std::string type;
    std::string name;
    std::string defaultValue;
    bool operator==(const Param&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Param& p) {
        return out << p.type << " " << p.name << (p.defaultValue.empty() ? "" : " = ") << p.defaultValue;
    }
};

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The parameters of a parameter list as written, split at each comma: the name is the last word
// before any " = ".
std::vector<Param> paramsOf(const std::string& list) {
    std::vector<Param> params;
    std::istringstream pieces(list);
    for (std::string piece; std::getline(pieces, piece, ',');) {
        Param param;
        const std::size_t equals = piece.find(" = ");
        if (equals != std::string::npos) {
            param.defaultValue = trimmed(piece.substr(equals + 3));
            piece.resize(equals);
        }
        piece = trimmed(piece);
        const std::size_t space = piece.rfind(' ');
        param.type = piece.substr(0, space);
        param.name = piece.substr(space + 1);
        params.push_back(param);
    }
    return params;
}

// The methods that a text declares or defines, by name, with the parameters of each overload in
// the text's order: every line that the pattern matches, its name as the first group and its
// parameter list as the second.
using Overloads = std::map<std::string, std::vector<std::vector<Param>>>;
Overloads methodsIn(const std::string& text, const std::regex& head) {
    Overloads methods;
    std::istringstream lines(text);
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, m, head)) methods[m[1]].push_back(paramsOf(m[2]));
    return methods;
}

// The names the templates write themselves into the heads of the class's methods, and the members
// they name, read from the generated header and source: those of the naming rules (WrapperNames.h)
// and of the scopes, which the model file loader keeps the model's names apart from.
TEST(WrapperScopes, MethodHeadsDeclareTheNamesTheNamingRulesList) {
    const Generated files = generateOrder();
    const std::string wrapper = names::wrapperClassName("Order");
    const auto declared = methodsIn(files.header, std::regex(R"(^\t+ *(?:(?:static )?RMWrapper\^ |void )?([~!]?\w+)\((.*)\) ?;)"));
    const auto defined = methodsIn(files.source, std::regex(R"(^(?:RMWrapper\^ +|void )?OrderWrapper::([~!]?\w+)\((.*)\))"));

    const auto typeOf = [&](names::ParamType type) { return names::paramTypeText(type, wrapper); };
    const Param resultList{typeOf(names::kResultList.type), std::string(names::kResultList.name), ""};
    const Param commitType{typeOf(names::kCommitType.type), std::string(names::kCommitType.name), ""};
    const Param blobSize{typeOf(names::intParam), std::string(names::kBlobSizeParam), ""};
    const Param blobSizeRef{typeOf(names::intRef), std::string(names::kBlobSizeParam), ""};
    const Param note{"String^", "note", ""};
    const Param price{"double", "price", ""};
    // No default argument anywhere: a del method is followed by its overload without the commit type.
    Overloads stated = {
        {wrapper, {{}}},
        {"~" + wrapper, {{}}},
        {"!" + wrapper, {{}}},
        {"FindByQty", {{{"int", "Qty", ""}, resultList}}},
        {"FindByNote", {{{"String^", "Note", ""}, resultList}}},
        {"FindByPrice", {{{"double", "Price", ""}, resultList}}},
        {"Q", {{{"int", "qty", ""}, note, resultList}}},
        {"Every", {{resultList}}},
        {"D", {{note, price, commitType}, {note, price}}},
        {"DAll", {{commitType}, {}}},
        {"savePhoto", {{{typeOf(names::bytes), "pphoto", ""}, blobSize}}},
        {"getPhoto", {{{typeOf(names::bytesRef), "pphoto", ""}, blobSizeRef}}},
        {"saveScan", {{{typeOf(names::bytes), "pscan", ""}, blobSize}}},
        {"getScan", {{{typeOf(names::bytesRef), "pscan", ""}, blobSizeRef}}},
    };
    // The class's own methods, with the parameters no column names.
    const std::map<std::string_view, std::vector<std::string_view>> ownParamNames = {
        {names::own::findAll, {names::kResultList.name}},
        {names::own::findByID, {names::kFindByIDParam, names::kFoundParam}},
    };
    for (const names::own::Method& method : names::own::methods) {
        std::vector<Param>& params = stated[std::string(method.name)].emplace_back();
        for (std::size_t i = 0; i < method.params.count; ++i)
            params.push_back({typeOf(method.params.types[i]), std::string(ownParamNames.at(method.name).at(i)), ""});
    }
    EXPECT_EQ(declared, stated);
    // The source defines each method as the header declares it.
    EXPECT_EQ(defined, stated);

    // The bodies' last parameters are those their scopes list.
    EXPECT_EQ(stated["Q"][0].back().name, names::kFindBody.fixedParams[0]);
    EXPECT_EQ(stated["D"][0].back().name, names::kDelBody.fixedParams[0]);
    EXPECT_EQ(stated["savePhoto"][0].back().name, names::kSaveAccessorBody.fixedParams[0]);
    EXPECT_EQ(stated["getPhoto"][0].back().name, names::kGetAccessorBody.fixedParams[0]);

    // A del method's overload calls it by its bare name, with the commit type of the naming rules.
    const std::string commit(names::kOverloadsCommitType);
    EXPECT_NE(files.source.find("\treturn D(note,price," + commit + ");\n"), std::string::npos);
    EXPECT_NE(files.source.find("\treturn DAll(" + commit + ");\n"), std::string::npos);

    // The data member that holds the DAO object, and the base class's member that load() sets from
    // the DAO's record ID.
    EXPECT_NE(files.header.find("\t\tOrder*\t\t" + std::string(names::own::daoPointer) + " = NULL;\n"),
              std::string::npos);
    EXPECT_NE(files.source.find("\t" + std::string(names::kInheritedID) + " = " + std::string(names::own::daoPointer) +
                                "->" + std::string(names::kDaoRecordID) + ";\n"),
              std::string::npos);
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
