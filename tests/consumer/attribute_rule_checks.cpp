// A host whose platform names a column's DAO attribute by another rule than the stand-in's: "m_"
// and the column's name. The program's own NameToDAOAttriName takes the place of the platform
// library's (an ELF executable's definition comes first for every shared library of the process),
// so the generator and the loader see the rule of this platform.
#include "CodeGenerator.h"
#include "ModelFile.h"
#include "WorkDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VantrelSpace {
std::string M_NormalColumnDAO::NameToDAOAttriName(const std::string& name) { return "m_" + name; }
}  // namespace VantrelSpace

using namespace VantrelSpace;

namespace {

struct Sink {
    std::vector<std::string> texts;
    CodeGenerator::FileSink sink() {
        return [this](const std::string&, const std::string& bytes) {
            texts.push_back(bytes);
            return ResultMsg{};
        };
    }
};

// The members, and the DAO attributes that load() and savetoDao() copy, are the platform's names.
TEST(AttributeRule, MembersAreNamedByThePlatformsOperation) {
    WorkDatabase db;
    setCurrentWorkDB(&db);
    M_EntityModelDAO* model = db.addModel("M");
    M_EntityTableDAO* item = db.addTable(model, "Item", "..1,..1,..1,..1,..1,..1,..1");
    ASSERT_EQ(db.addColumn(item, 1, "code", TYPE_INT, "", "", 1).rCode, 0);
    CodeGenerator generator;
    Sink files;
    generator.setFileSink(files.sink());
    generator.setLineEnd(LineEnd::Lf);
    std::vector<std::string> paths;
    const ResultMsg rm = generator.generateCSharpCode(item, model, "out/", paths);
    setCurrentWorkDB(nullptr);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    ASSERT_EQ(files.texts.size(), 3u);
    EXPECT_NE(files.texts[0].find("\t\tint\t\tm_code;\t//\n"), std::string::npos) << files.texts[0];
    EXPECT_EQ(files.texts[0].find("_code;"), files.texts[0].find("m_code;") + 1);
    EXPECT_NE(files.texts[1].find("_pdao->m_code = this->m_code;"), std::string::npos) << files.texts[1];
    EXPECT_NE(files.texts[1].find("\tm_code = _pdao->m_code;"), std::string::npos) << files.texts[1];
    EXPECT_NE(files.texts[2].find("m_code"), std::string::npos) << files.texts[2];
}

// The naming rules judge the members by the same names: a method named like a member clashes by
// this platform's rule, on the library route and in a model file alike, and one named like the
// stand-in's member does not.
TEST(AttributeRule, TheNamingRulesJudgeThePlatformsNames) {
    struct Case {
        const char* method;
        bool refused;
    } cases[] = {{"m_code", true}, {"_code", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        WorkDatabase db;
        setCurrentWorkDB(&db);
        M_EntityModelDAO* model = db.addModel("M");
        M_EntityTableDAO* item = db.addTable(model, "Item");
        ASSERT_EQ(db.addColumn(item, 1, "code", TYPE_INT, "", "", 0).rCode, 0);
        ASSERT_EQ(db.addFindInterface(item, c.method, "1").rCode, 0);
        CodeGenerator generator;
        Sink files;
        generator.setFileSink(files.sink());
        std::vector<std::string> paths;
        const ResultMsg rm = generator.generateCSharpCode(item, model, "out/", paths);
        EXPECT_EQ(rm.rCode, c.refused ? 2 : 0) << rm.rMsg;
        if (c.refused)
            EXPECT_EQ(rm.rMsg, "table Item: /findInterfaces/0/name: ItemWrapper would have two members named m_code; the "
                               "first is a data member, from /columns/0/name");

        WorkDatabase other;
        setCurrentWorkDB(&other);
        LoadedModel loaded;
        const std::string text = R"({"tables": [{"name": "Item", "columns": [{"id": 1, "name": "code", "type": 1}],
                                     "findInterfaces": [{"name": ")" + std::string(c.method) + R"(", "paraSpec": "1"}]}]})";
        EXPECT_EQ(loadModelText(text, "m.json", other, loaded).rCode != 0, c.refused);
        setCurrentWorkDB(nullptr);
    }
}

}  // namespace
