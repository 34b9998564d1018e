#include "GeneratorInternals.h"
#include "DateStamp.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace VantrelSpace;
using testing_support::ScratchDir;
using testing_support::TestModel;
using testing_support::visible;

namespace {

constexpr const char* kAllOn = "001,001,001,001,001,001,001";

// The table of the worked example, whose scaffold is the golden Test_SampleWrapper_20230405.cs.
M_EntityTableDAO* addWorkedExample(TestModel& model) {
    M_EntityTableDAO* sample = model.addTable("Sample", kAllOn);
    model.addColumn(sample, 1, "age", TYPE_INT, "", "", 1);
    model.addColumn(sample, 2, "name", TYPE_TEXT);
    model.addColumn(sample, 3, "photo", TYPE_BYTES);
    model.addDelInterface(sample, "DelByName", "2");
    return sample;
}

const std::string kHead =
    "void Test_T()\n"
    "{\n"
    "\t\tPlatformWrapper myVantrel = new PlatformWrapper(\"VTRConfig.vtr\");\n"
    "\t\tstring st = PlatformWrapper.getCurrPlatformStatus();\n"
    "\t\tRMWrapper rm;\n"
    "\t\trm = PlatformWrapper.setCurrentWorkDB(\"MeatModelTestDB.vtr\");\n";

// A generator over one table of a test model, its catalogue built by the header pass. Files are
// captured in memory, with LF line ends, unless a test writes to disk.
class Scaffold : public ::testing::Test {
protected:
    Scaffold() : inspect(generator) {
        generator.setDateSource([] { return CalendarDate{2023, 4, 5}; });
        generator.setLineEnd(LineEnd::Lf);
        generator.setFileSink([this](const std::string& path, const std::string& content) {
            files[path] = content;
            return ResultMsg{};
        });
    }

    M_EntityTableDAO* addTable(const std::string& name, const std::string& whiteBoxSet) {
        return model.addTable(name, whiteBoxSet);
    }

    // The header pass builds the catalogue, as in a run; its file goes to the sink and is dropped.
    void buildCatalogue(M_EntityTableDAO* table) {
        ASSERT_EQ(inspect.fetch(table, model.model).rCode, 0);
        std::string headerName;
        const ResultMsg rm = inspect.genWrapperHeader(headerName, "out/");
        ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
        files.clear();
    }

    // The scaffold of the table as assembled, before its line ends are stored.
    std::string scaffoldOf(M_EntityTableDAO* table) {
        buildCatalogue(table);
        files.clear();
        std::string fileName;
        const ResultMsg rm = inspect.genTestScaffold(fileName, "out/");
        EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
        EXPECT_EQ(files.size(), 1u);
        return files[fileName];
    }

    void writeToDisk() {
        generator.setFileSink(nullptr);
        generator.setLineEnd(LineEnd::CrLf);
    }

    TestModel model;
    CodeGenerator generator;
    GeneratorInternals inspect;
    std::map<std::string, std::string> files;
};

TEST_F(Scaffold, WorkedExampleByteForByte) {
    M_EntityTableDAO* sample = addWorkedExample(model);
    buildCatalogue(sample);

    // To disk this time: the golden holds the stored bytes, CR LF line ends included.
    writeToDisk();
    ScratchDir dir;
    const std::string outDir = dir.prefix() + "out/";
    std::string fileName;
    const ResultMsg rm = inspect.genTestScaffold(fileName, outDir);
    EXPECT_EQ(rm.rCode, 0);
    EXPECT_EQ(rm.rMsg, "");
    EXPECT_EQ(fileName, outDir + "Test_SampleWrapper_20230405.cs");
    EXPECT_EQ(inspect.daoName(), "Sample");
    ASSERT_TRUE(std::filesystem::exists(fileName));
    testing_support::expectMatchesGolden("Test_SampleWrapper_20230405.cs", testing_support::readFile(fileName));
}

// The header pass builds the catalogue that the scaffold reads, and the scaffold is the last of the
// three files of a run.
TEST(ScaffoldRun, RunWritesTheScaffoldLast) {
    TestModel model;
    M_EntityTableDAO* sample = addWorkedExample(model);
    CodeGenerator generator;
    generator.setDateSource([] { return CalendarDate{2023, 4, 5}; });
    ScratchDir dir;
    std::vector<std::string> files;

    const ResultMsg rm = generator.generateCSharpCode(sample, model.model, dir.prefix(), files);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_EQ(files, (std::vector<std::string>{dir.prefix() + "SampleWrapper.h", dir.prefix() + "SampleWrapper.cpp",
                                               dir.prefix() + "Test_SampleWrapper_20230405.cs"}));
    ASSERT_EQ(files.size(), 3u);
    testing_support::expectMatchesGolden("Test_SampleWrapper_20230405.cs", testing_support::readFile(files[2]));
}

// The compilable form of the worked example, through the library: the same sections, values and
// calls as C# that compiles. Without the setting, and with Classic again, the classic bytes.
TEST(ScaffoldRun, CompilableFormThroughTheLibrary) {
    TestModel model;
    M_EntityTableDAO* sample = addWorkedExample(model);
    CodeGenerator generator;
    generator.setDateSource([] { return CalendarDate{2023, 4, 5}; });
    std::map<std::string, std::string> files;
    generator.setFileSink([&files](const std::string& path, const std::string& bytes) {
        files[path] = bytes;
        return ResultMsg{};
    });
    const std::string scaffold = "out/Test_SampleWrapper_20230405.cs";
    auto run = [&] {
        files.clear();
        std::vector<std::string> paths;
        const ResultMsg rm = generator.generateCSharpCode(sample, model.model, "out/", paths);
        EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
        EXPECT_EQ(paths.back(), scaffold);
        return files;
    };
    const auto classic = run();
    testing_support::expectMatchesGolden("Test_SampleWrapper_20230405.cs", classic.at(scaffold));

    generator.setScaffoldForm(ScaffoldForm::Compilable);
    const auto compilable = run();
    testing_support::expectMatchesGolden("Test_SampleWrapper_20230405.compilable.cs", compilable.at(scaffold));
    // The wrapper's own files do not change with the form.
    EXPECT_EQ(compilable.at("out/SampleWrapper.h"), classic.at("out/SampleWrapper.h"));
    EXPECT_EQ(compilable.at("out/SampleWrapper.cpp"), classic.at("out/SampleWrapper.cpp"));

    generator.setScaffoldForm(ScaffoldForm::Classic);
    EXPECT_EQ(run().at(scaffold), classic.at(scaffold));
}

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
        EXPECT_EQ(visible(scaffoldFor(whiteBoxSet)), visible(kHead + sections + "}\n"));
    }
}

TEST_F(ScaffoldSwitches, SectionTwoAfterSectionOneIsSeparatedByTwoBlankLines) {
    const std::string text = scaffoldFor("001,001");
    EXPECT_NE(text.find("\t\trm = p2.save(); \n\n\n\t\tp1._n = 1; \n"), std::string::npos) << visible(text);
}

TEST_F(Scaffold, AttributeValuesByTypeCode) {
    M_EntityTableDAO* table = addTable("T", "001,001");
    model.addColumn(table, 1, "i", TYPE_INT);
    model.addColumn(table, 2, "s", TYPE_TEXT);
    model.addColumn(table, 3, "d", TYPE_DOUBLE);
    model.addColumn(table, 4, "b", TYPE_BYTES);
    model.addColumn(table, 5, "v", TYPE_DOUBLES);
    model.addColumn(table, 6, "u", 9);
    const std::string text = scaffoldOf(table);

    // Blob columns get no attribute line; the text attribute is left empty the second time.
    const std::string first = "\t\tTWrapper p2 = new TWrapper();\n"
                              "\t\tp2._i = 1; \n"
                              "\t\tp2._s = \"\"; \n"
                              "\t\tp2._d = 0.0; \n"
                              "\t\tp2._u = ; \n"
                              "\t\trm = p2.save(); \n";
    const std::string second = "\n"
                               "\t\tp2._i = 1; \n"
                               "\t\tp2._s = ; \n"
                               "\t\tp2._d = 0.0; \n"
                               "\t\tp2._u = ; \n"
                               "\t\trm = p2.save(); \n"
                               "}\n";
    EXPECT_NE(text.find(first), std::string::npos) << visible(text);
    EXPECT_TRUE(text.ends_with(second)) << visible(text);
    EXPECT_EQ(text.find("._b"), std::string::npos);
    EXPECT_EQ(text.find("._v"), std::string::npos);
}

TEST_F(Scaffold, TableWithoutColumnsCreatesAndSavesOnly) {
    const std::string text = scaffoldOf(addTable("T", "001,001"));
    EXPECT_EQ(visible(text), visible(kHead +
                                     "\n"
                                     "\t\tTWrapper p1 = new TWrapper();\n"
                                     "\t\trm = p1.save(); \n"
                                     "\n"
                                     "\t\tTWrapper p2 = new TWrapper();\n"
                                     "\t\trm = p2.save(); \n"
                                     "\n"
                                     "\n"
                                     "\t\trm = p1.save(); \n"
                                     "\n"
                                     "\t\trm = p2.save(); \n"
                                     "}\n"));
}

TEST_F(Scaffold, BlobBlocksAreNumberedAfreshForEachInstance) {
    M_EntityTableDAO* table = addTable("T", "001");
    model.addColumn(table, 1, "a", TYPE_BYTES);
    model.addColumn(table, 2, "b", TYPE_DOUBLES);
    buildCatalogue(table);

    std::string content;
    inspect.genBlobTestLines(content, 2);
    EXPECT_EQ(visible(content), visible("\n"
                                        "\t\tstring filePath1 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content1 = File.ReadAllBytes(filePath1);\n"
                                        "\t\tp2.saveA(content1, content1.Length);\n"
                                        "\n"
                                        "\t\tstring filePath2 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content2 = File.ReadAllBytes(filePath2);\n"
                                        "\t\tbyte[] outData2 = null;\n"
                                        "\t\tint count2 = 0;\n"
                                        "\t\tp2.getA(ref outData2, ref count2);\n"
                                        "\n"
                                        "\t\tstring filePath3 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content3 = File.ReadAllBytes(filePath3);\n"
                                        "\t\tp2.saveB(content3, content3.Length);\n"
                                        "\n"
                                        "\t\tstring filePath4 = \"D:/1.bmp\";\n"
                                        "\t\tbyte[] content4 = File.ReadAllBytes(filePath4);\n"
                                        "\t\tbyte[] outData4 = null;\n"
                                        "\t\tint count4 = 0;\n"
                                        "\t\tp2.getB(ref outData4, ref count4);\n"
                                        "\n"));

    // In the file both instances use the numbers 1 to 4.
    const std::string text = scaffoldOf(table);
    EXPECT_NE(text.find("\t\tp1.saveB(content3, content3.Length);\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tp2.saveB(content3, content3.Length);\n"), std::string::npos);
    EXPECT_EQ(text.find("content5"), std::string::npos);
}

// Table T with the columns a (int, findable), s (text) and u (unknown type code 9, findable).
class ScaffoldCalls : public Scaffold {
protected:
    ScaffoldCalls() { table = addTable("T", ""); }

    void addColumns() {
        model.addColumn(table, 1, "a", TYPE_INT, "", "", 1);
        model.addColumn(table, 2, "s", TYPE_TEXT);
        model.addColumn(table, 3, "u", 9, "", "", 1);
    }
    std::string callsWith(const std::string& whiteBoxSet) {
        table->_whiteBoxSet = whiteBoxSet;
        return scaffoldOf(table);
    }

    M_EntityTableDAO* table;
};

TEST_F(ScaffoldCalls, VariablesAreNumberedAcrossFindAndDelCalls) {
    addColumns();
    model.addFindInterface(table, "QueryByAS", "1#2");
    model.addDelInterface(table, "DelByA", "1");
    model.addDelInterface(table, "DelByAS", "1,x#2");

    const std::string list2 = "\t\tList<TWrapper>\t   pFindList2 = new List<Twrapper>();\n";
    // The column of unknown type gets no declaration, but its variable still goes into the call.
    const std::string findCalls = "\n"
                                  "\t\tint A4 = 0;\n" + list2 +
                                  "\t\trm = TWrapper.FindByA(A4, pFindList2);\n"
                                  "\n" + list2 +
                                  "\t\trm = TWrapper.FindByU(U5, pFindList2);\n"
                                  "\n"
                                  "\t\tint a6 = 0;\n"
                                  "\t\tString^ s6 = ;\n" + list2 +
                                  "\t\trm = TWrapper.QueryByAS(a6,s6, pFindList2);\n";
    EXPECT_EQ(visible(callsWith("000,000,000,000,001")), visible(kHead + findCalls + "}\n"));

    const std::string delCalls = "\n"
                                 "\t\tint a7 = 0;\n"
                                 "\t\trm = TWrapper.DelByA(a7);\n"
                                 "\n"
                                 "\t\tint a8 = 0;\n"
                                 "\t\tString^ s8 = ;\n"
                                 "\t\trm = TWrapper.DelByAS(a8,s8);\n";
    EXPECT_EQ(visible(callsWith("000,000,000,000,001,001")), visible(kHead + findCalls + delCalls + "}\n"));

    // With the find calls off the del calls start at 4.
    EXPECT_EQ(visible(callsWith("000,000,000,000,000,001")),
              visible(kHead +
                      "\n"
                      "\t\tint a4 = 0;\n"
                      "\t\trm = TWrapper.DelByA(a4);\n"
                      "\n"
                      "\t\tint a5 = 0;\n"
                      "\t\tString^ s5 = ;\n"
                      "\t\trm = TWrapper.DelByAS(a5,s5);\n"
                      "}\n"));
}

// The compilable form: the text attribute gets its two quotation marks in both assignments, an
// unknown type the default value, and every call's locals a block of their own.
TEST_F(ScaffoldCalls, CompilableFormFillsTheValuesAndPassesTheListByReference) {
    addColumns();
    model.addFindInterface(table, "QueryByAS", "1#2");
    model.addFindInterface(table, "QueryAll", "");
    model.addDelInterface(table, "DelByAS", "1,x#2");
    generator.setScaffoldForm(ScaffoldForm::Compilable);
    const std::string list2 = "\t\t\tList<TWrapper>\t   pFindList2 = new List<TWrapper>();\n";
    EXPECT_EQ(visible(callsWith("000,001,000,000,001,001")),
              visible(kHead +
                      "\n"
                      "\t\tTWrapper p1 = new TWrapper();\n"
                      "\t\tTWrapper p2 = new TWrapper();\n"
                      "\n"
                      "\t\tp1._a = 1; \n"
                      "\t\tp1._s = \"\"; \n"
                      "\t\tp1._u = default; \n"
                      "\t\trm = p1.save(); \n"
                      "\n"
                      "\t\tp2._a = 1; \n"
                      "\t\tp2._s = \"\"; \n"
                      "\t\tp2._u = default; \n"
                      "\t\trm = p2.save(); \n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tint A4 = 0;\n" + list2 +
                      "\t\t\trm = TWrapper.FindByA(A4, ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tobject U5 = null;\n" + list2 +
                      "\t\t\trm = TWrapper.FindByU(U5, ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tint a6 = 0;\n"
                      "\t\t\tstring s6 = \"\";\n" + list2 +
                      "\t\t\trm = TWrapper.QueryByAS(a6,s6, ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n" + list2 +
                      "\t\t\trm = TWrapper.QueryAll(ref pFindList2);\n"
                      "\t\t}\n"
                      "\n"
                      "\t\t{\n"
                      "\t\t\tint a8 = 0;\n"
                      "\t\t\tstring s8 = \"\";\n"
                      "\t\t\trm = TWrapper.DelByAS(a8,s8);\n"
                      "\t\t}\n"
                      "}\n"));
}

TEST_F(ScaffoldCalls, EntriesWithoutKeyParameters) {
    model.addFindInterface(table, "QueryAll", "");
    model.addDelInterface(table, "DelAllRows", "#");
    EXPECT_EQ(visible(callsWith("000,000,000,000,001,001")),
              visible(kHead +
                      "\n"
                      "\t\tList<TWrapper>\t   pFindList2 = new List<Twrapper>();\n"
                      "\t\trm = TWrapper.QueryAll(pFindList2);\n"
                      "\n"
                      "\t\trm = TWrapper.DelAllRows();\n"
                      "}\n"));
}

TEST_F(ScaffoldCalls, ArgumentDeclarationByTypeCode) {
    model.addColumn(table, 1, "k", TYPE_INT);
    model.addFindInterface(table, "Q", "1");
    buildCatalogue(table);
    // Key parameters of blob types cannot come from an interface; the record is altered to reach
    // every declaration form.
    FuncInfo& query = *inspect.findFuncs().at(0);
    const std::pair<std::int32_t, std::string> cases[] = {
        {TYPE_INT, "\t\tint k4 = 0;\n"},       {TYPE_TEXT, "\t\tString^ k4 = ;\n"},
        {TYPE_DOUBLE, "\t\tdouble k4 = 0;\n"}, {TYPE_BYTES, "\t\tchar* k4 = 0;\n"},
        {TYPE_DOUBLES, "\t\tdouble* k4 = 0;\n"}, {0, ""},
        {6, ""},
    };
    table->_whiteBoxSet = "000,000,000,000,001";
    const auto scaffoldWith = [&](std::int32_t code) {
        query.paraTypes[0] = code;
        std::string fileName;
        files.clear();
        inspect.genTestScaffold(fileName, "");
        return files[fileName];
    };
    for (const auto& [code, declaration] : cases) {
        SCOPED_TRACE("type code " + std::to_string(code));
        EXPECT_EQ(visible(scaffoldWith(code)),
                  visible(kHead + "\n" + declaration +
                          "\t\tList<TWrapper>\t   pFindList2 = new List<Twrapper>();\n"
                          "\t\trm = TWrapper.Q(k4, pFindList2);\n"
                          "}\n"));
    }

    // Compiled, each code has a C# type and a value, and a code without a type an object.
    generator.setScaffoldForm(ScaffoldForm::Compilable);
    const std::pair<std::int32_t, std::string> compilable[] = {
        {TYPE_INT, "int k4 = 0;"},           {TYPE_TEXT, "string k4 = \"\";"}, {TYPE_DOUBLE, "double k4 = 0;"},
        {TYPE_BYTES, "byte[] k4 = null;"},   {TYPE_DOUBLES, "double[] k4 = null;"}, {0, "object k4 = null;"},
    };
    for (const auto& [code, declaration] : compilable) {
        SCOPED_TRACE("compilable, type code " + std::to_string(code));
        EXPECT_EQ(visible(scaffoldWith(code)),
                  visible(kHead + "\n\t\t{\n\t\t\t" + declaration + "\n" +
                          "\t\t\tList<TWrapper>\t   pFindList2 = new List<TWrapper>();\n"
                          "\t\t\trm = TWrapper.Q(k4, ref pFindList2);\n"
                          "\t\t}\n"
                          "}\n"));
    }
}

TEST_F(Scaffold, FileNameCarriesTheDateOfTheReplaceableClock) {
    M_EntityTableDAO* table = addTable("T", "");
    buildCatalogue(table);
    const std::pair<CalendarDate, std::string> cases[] = {
        {{2024, 3, 5}, "gen/Test_TWrapper_20240305.cs"},
        {{2023, 12, 31}, "gen/Test_TWrapper_20231231.cs"},
        {{987, 1, 9}, "gen/Test_TWrapper_09870109.cs"},
    };
    for (const auto& [date, expected] : cases) {
        generator.setDateSource([d = date] { return d; });
        std::string fileName;
        inspect.genTestScaffold(fileName, "gen/");
        EXPECT_EQ(fileName, expected);
    }

    // The default clock is today's local date; the day may turn while the test runs.
    generator.setDateSource(nullptr);
    const std::string before = dateStamp(localToday());
    std::string fileName;
    inspect.genTestScaffold(fileName, "");
    const std::string after = dateStamp(localToday());
    EXPECT_TRUE(fileName == "Test_TWrapper_" + before + ".cs" || fileName == "Test_TWrapper_" + after + ".cs")
        << fileName;
}

TEST_F(Scaffold, UnsafeDaoNameTouchesNothing) {
    M_EntityTableDAO* table = addTable("Bad/Name", kAllOn);
    ASSERT_EQ(inspect.fetch(table, model.model).rCode, 0);
    writeToDisk();
    ScratchDir dir;
    const std::string outDir = dir.prefix() + "out/";
    std::string fileName = "unchanged";
    const ResultMsg rm = inspect.genTestScaffold(fileName, outDir);
    EXPECT_EQ(rm.rCode, 2);
    EXPECT_NE(rm.rMsg.find("Bad/Name"), std::string::npos) << rm.rMsg;
    EXPECT_EQ(fileName, "unchanged");
    EXPECT_FALSE(std::filesystem::exists(outDir));
}

TEST_F(Scaffold, FileThatCannotBeWrittenIsReported) {
    M_EntityTableDAO* table = addTable("T", "");
    buildCatalogue(table);
    writeToDisk();
    ScratchDir dir;
    // Only one directory level is created, so the file has no directory to go to.
    const std::string outDir = dir.prefix() + "missing/out/";
    std::string fileName;
    const ResultMsg rm = inspect.genTestScaffold(fileName, outDir);
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg.rfind("cannot create the output directory " + outDir + ": ", 0), 0u) << rm.rMsg;
    EXPECT_EQ(fileName, outDir + "Test_TWrapper_20230405.cs");
}

}  // namespace
