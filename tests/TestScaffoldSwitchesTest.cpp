// The switch text of the test scaffold: which sections each item turns on, in both forms.

#include "TestScaffoldTest.h"

using namespace VantrelSpace;
using namespace testing_support::scaffold;
using testing_support::visible;

namespace {

// Table T: an int column n, findable, with the del interface DelByN on it; no blob column.
class ScaffoldSwitches : public Scaffold {
protected:
    ScaffoldSwitches() : table(addTable("T", "")) {
        model.addColumn(table, 1, "n", TYPE_INT, "", "", 1);
        model.addDelInterface(table, "DelByN", "1");
    }

    std::string scaffoldFor(const std::string& whiteBoxSet) {
        table->_whiteBoxSet = whiteBoxSet;
        return scaffoldOf(table);
    }

    M_EntityTableDAO* table;

    // The expected text of each section of table T. Without blob columns each new instance's save
    // line is followed by one blank line. The del call's variable is numbered 5 after the one find
    // call, 4 when the find calls are off.
    static std::string section(int n, bool findCallsOn) {
        switch (n) {
            case 1:
                return "\n"
                       "\t\tTWrapper p1 = new TWrapper();\n"
                       "\t\tp1._n = 1; \n"
                       "\t\trm = p1.save(); \n"
                       "\n"
                       "\t\tTWrapper p2 = new TWrapper();\n"
                       "\t\tp2._n = 1; \n"
                       "\t\trm = p2.save(); \n"
                       "\n";
            case 2:
                return "\n"
                       "\t\tp1._n = 1; \n"
                       "\t\trm = p1.save(); \n"
                       "\n"
                       "\t\tp2._n = 1; \n"
                       "\t\trm = p2.save(); \n";
            case 3:
                return "\n"
                       "\t\tTWrapper pFind = NULL;\n"
                       "\t\tTWrapper FindByID(p1._id, ref pFind);\n";
            case 4:
                return "\n"
                       "\t\tList<TWrapper>\t   pFindList = new List<Twrapper>();\n"
                       "\t\tTWrapper.FindAll(ref pFindList);\n";
            case 5:
                return "\n"
                       "\t\tint N4 = 0;\n"
                       "\t\tList<TWrapper>\t   pFindList2 = new List<Twrapper>();\n"
                       "\t\trm = TWrapper.FindByN(N4, pFindList2);\n";
            case 6:
                return findCallsOn ? "\n\t\tint n5 = 0;\n\t\trm = TWrapper.DelByN(n5);\n"
                                   : "\n\t\tint n4 = 0;\n\t\trm = TWrapper.DelByN(n4);\n";
            case 7:
                return "\n"
                       "\t\trm = p1.delself();\n";
        }
        return {};
    }
};

TEST_F(ScaffoldSwitches, EachItemTurnsOnItsOwnSection) {
    struct Case {
        const char* whiteBoxSet;
        std::string sectionsOn;  // digits of the sections expected, in order
    };
    const Case cases[] = {
        {"", ""},
        {"000,000,000,000,000,000,000", ""},
        {kAllOn, "1234567"},
        // Only the third character counts; anything after it is ignored.
        {"ab1,xx0,  1,001x,9912,002,..1", "13457"},
        // Each section alone: p1 and p2 are used without having been created.
        {"000,001", "2"},
        {"000,000,001", "3"},
        {"000,000,000,000,000,001", "6"},
        {"000,000,000,000,000,000,001", "7"},
        // Items are not trimmed: a blank after a comma moves the switch one place on.
        {"001, 001, 01,001", "134"},
        // Doubled, leading and trailing commas make no item.
        {",001,,,001,", "12"},
        {"001,,000,,,001", "13"},
        // Fewer than seven items: the missing ones are off.
        {"001,001,001", "123"},
        {"001", "1"},
        // Items of one or two characters are off, and nothing is read past their end.
        {"1,01,001,11,1,001,01", "36"},
        // Items after the seventh are ignored.
        {"000,000,000,000,000,000,000,001,001", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("switch text \"") + c.whiteBoxSet + "\"");
        std::string expected = kHead;
        const bool findCallsOn = c.sectionsOn.find('5') != std::string::npos;
        for (char n : c.sectionsOn) expected += section(n - '0', findCallsOn);
        expected += "}\n";
        const std::string actual = scaffoldFor(c.whiteBoxSet);
        EXPECT_EQ(visible(actual), visible(expected));
    }
}

// The compilable form has the classic sections in the classic order: with the new instances off,
// the instances that a later section uses are created, unsaved, where they would have been.
TEST_F(ScaffoldSwitches, CompilableFormKeepsTheSectionsAndDeclaresWhatTheyUse) {
    generator.setScaffoldForm(ScaffoldForm::Compilable);
    const std::string unsaved = "\n"
                                "\t\tTWrapper p1 = new TWrapper();\n"
                                "\t\tTWrapper p2 = new TWrapper();\n";
    const std::string findById = "\n"
                                 "\t\tTWrapper pFind = null;\n"
                                 "\t\trm = TWrapper.FindByID(p1._id, ref pFind);\n";
    const std::string findAll = "\n"
                                "\t\tList<TWrapper>\t   pFindList = new List<TWrapper>();\n"
                                "\t\tTWrapper.FindAll(ref pFindList);\n";
    const std::string findCall = "\n"
                                 "\t\t{\n"
                                 "\t\t\tint N4 = 0;\n"
                                 "\t\t\tList<TWrapper>\t   pFindList2 = new List<TWrapper>();\n"
                                 "\t\t\trm = TWrapper.FindByN(N4, ref pFindList2);\n"
                                 "\t\t}\n";
    const std::string delCall = "\n"
                                "\t\t{\n"
                                "\t\t\tint n4 = 0;\n"
                                "\t\t\trm = TWrapper.DelByN(n4);\n"
                                "\t\t}\n";
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},
        {"001", section(1, false)},
        {"000,001", unsaved + section(2, false)},
        {"000,000,001", unsaved + findById},
        {"000,000,000,001", findAll},
        {"000,000,000,000,001", findCall},
        {"000,000,000,000,000,001", delCall},
        {"000,000,000,000,000,000,001", unsaved + section(7, false)},
        {"000,000,001,000,000,000,001", unsaved + findById + section(7, false)},
    };
    for (const auto& [whiteBoxSet, sections] : cases) {
        SCOPED_TRACE(std::string("switch text \"") + whiteBoxSet + "\"");
        EXPECT_EQ(visible(scaffoldFor(whiteBoxSet)), visible(kCompilableHead + sections + kCompilableTail));
    }
}

TEST_F(ScaffoldSwitches, SectionTwoAfterSectionOneIsSeparatedByTwoBlankLines) {
    const std::string text = scaffoldFor("001,001");
    EXPECT_NE(text.find("\t\trm = p2.save(); \n\n\n\t\tp1._n = 1; \n"), std::string::npos) << visible(text);
}

}  // namespace
