// The test scaffold as a whole file: the worked example byte for byte in both forms, its place
// in a run, its file name, the compilable form's file around the method and the faults it reports.

#include "TestScaffoldTest.h"

#include "DateStamp.h"

#include <filesystem>
#include <map>

using namespace VantrelSpace;
using namespace testing_support::scaffold;
using testing_support::ScratchDir;
using testing_support::TestModel;
using testing_support::visible;

namespace {

// The table of the worked example, whose scaffold is the golden Test_SampleWrapper_20230405.cs.
M_EntityTableDAO* addWorkedExample(TestModel& model) {
    M_EntityTableDAO* sample = model.addTable("Sample", kAllOn);
    model.addColumn(sample, 1, "age", TYPE_INT, "", "", 1);
    model.addColumn(sample, 2, "name", TYPE_TEXT);
    model.addColumn(sample, 3, "photo", TYPE_BYTES);
    model.addDelInterface(sample, "DelByName", "2");
    return sample;
}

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

    // The classic form takes none of the compilable file's settings, not even ones it would refuse.
    generator.setCompilableScaffold({"Shop.class", {"a b"}, TestFramework::MSTest});
    generator.setScaffoldForm(ScaffoldForm::Classic);
    EXPECT_EQ(run().at(scaffold), classic.at(scaffold));
}

// The compilable file: the namespace, if any, holding the using lines (the scaffold's, the
// framework's, the settings', each once), the framework's attributes, and the class named after
// the file.
TEST_F(Scaffold, CompilableFileAroundTheMethod) {
    M_EntityTableDAO* table = addTable("T", "");
    generator.setScaffoldForm(ScaffoldForm::Compilable);
    const std::string usings = "using System.Collections.Generic;\n"
                               "using System.IO;\n";
    const std::string method = "\tpublic void Test_T()\n"
                               "\t{\n" + kMethodHead + "\t}\n";
    struct Case {
        CompilableScaffold settings;
        std::string expected;
    };
    const Case cases[] = {
        {{}, kCompilableHead + kCompilableTail},
        {{"Shop.Tests", {}, TestFramework::None},
         "namespace Shop.Tests\n{\n" + usings + "using clrDBwrapper;\n\npublic class Test_TWrapper_20230405\n{\n" +
             method + "}\n}\n"},
        {{"", {}, TestFramework::NUnit},
         usings + "using NUnit.Framework;\nusing clrDBwrapper;\n\npublic class Test_TWrapper_20230405\n{\n"
                  "\t[Test]\n" + method + "}\n"},
        {{"", {}, TestFramework::XUnit},
         usings + "using Xunit;\nusing clrDBwrapper;\n\npublic class Test_TWrapper_20230405\n{\n"
                  "\t[Fact]\n" + method + "}\n"},
        {{"Shop", {}, TestFramework::MSTest},
         "namespace Shop\n{\n" + usings +
             "using Microsoft.VisualStudio.TestTools.UnitTesting;\nusing clrDBwrapper;\n\n"
             "[TestClass]\npublic class Test_TWrapper_20230405\n{\n\t[TestMethod]\n" + method + "}\n}\n"},
        {{"", {"Vantrel.Support", "System.IO", "clrDBwrapper", "Vantrel.Support", "Other"}, TestFramework::None},
         usings + "using clrDBwrapper;\nusing Vantrel.Support;\nusing Other;\n\n"
                  "public class Test_TWrapper_20230405\n{\n" + method + "}\n"},
        // Parts named like the classes the scaffold uses are no fault: the using lines inside the
        // namespace find those first.
        {{"clrDBwrapper.File.TWrapper", {}, TestFramework::None},
         "namespace clrDBwrapper.File.TWrapper\n{\n" + usings +
             "using clrDBwrapper;\n\npublic class Test_TWrapper_20230405\n{\n" + method + "}\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.expected));
        generator.setCompilableScaffold(c.settings);
        EXPECT_EQ(visible(scaffoldOf(table)), visible(c.expected));
    }
}

// A namespace or a using that would not compile stops the run before anything is fetched or
// written, as a date that is no calendar date does; the tool refuses the same settings by the same
// words (CliMessagesTest).
TEST(ScaffoldRun, CompilableFileSettingsThatWouldNotCompileAreRefused) {
    TestModel model;
    M_EntityTableDAO* table = model.addTable("T", kAllOn);
    CodeGenerator generator;
    generator.setScaffoldForm(ScaffoldForm::Compilable);
    bool written = false;
    generator.setFileSink([&written](const std::string&, const std::string&) {
        written = true;
        return ResultMsg{};
    });
    const std::string notAName = " is not a C# namespace name (identifiers [A-Za-z_][A-Za-z0-9_]* joined by \".\")";
    const std::pair<CompilableScaffold, std::string> cases[] = {
        {{"1Tests", {}, TestFramework::None}, "namespace \"1Tests\"" + notAName},
        {{"Shop..Tests", {}, TestFramework::None}, "namespace \"Shop..Tests\"" + notAName},
        {{"Shop.", {}, TestFramework::None}, "namespace \"Shop.\"" + notAName},
        {{"Shop Tests", {}, TestFramework::None}, "namespace \"Shop Tests\"" + notAName},
        {{"Shop.Caf\xc3\xa9", {}, TestFramework::None}, "namespace \"Shop.Caf\xc3\xa9\"" + notAName},
        {{"Shop.class", {}, TestFramework::None}, "namespace \"Shop.class\": class is a C# keyword"},
        {{"", {"System.IO", ""}, TestFramework::None}, "using \"\"" + notAName},
        {{"Shop", {"namespace"}, TestFramework::None}, "using \"namespace\": namespace is a C# keyword"},
        {{"Tests.System", {}, TestFramework::None},
         "namespace \"Tests.System\": a part after the first is named System, which \"using "
         "System.Collections.Generic;\" would then find instead of the namespace System"},
        {{"A.B.clrDBwrapper", {}, TestFramework::None},
         "namespace \"A.B.clrDBwrapper\": a part after the first is named clrDBwrapper, which \"using "
         "clrDBwrapper;\" would then find instead of the namespace clrDBwrapper"},
        {{"Tests.Xunit", {}, TestFramework::XUnit},
         "namespace \"Tests.Xunit\": a part after the first is named Xunit, which \"using Xunit;\" would then "
         "find instead of the namespace Xunit"},
        {{"Tests.Vantrel", {"Vantrel.Support"}, TestFramework::None},
         "namespace \"Tests.Vantrel\": a part after the first is named Vantrel, which \"using "
         "Vantrel.Support;\" would then find instead of the namespace Vantrel"},
    };
    for (const auto& [settings, message] : cases) {
        SCOPED_TRACE(message);
        generator.setCompilableScaffold(settings);
        std::vector<std::string> paths;
        const ResultMsg rm = generator.generateCSharpCode(table, model.model, "out/", paths);
        EXPECT_EQ(rm.rCode, 1);
        EXPECT_EQ(rm.rMsg, "the compilable scaffold's " + message);
        EXPECT_TRUE(paths.empty());
    }
    EXPECT_FALSE(written);
    // The first part may be any of them: the using lines then find the global one.
    generator.setCompilableScaffold({"System.Tests", {"Vantrel.Support"}, TestFramework::XUnit});
    std::vector<std::string> paths;
    EXPECT_EQ(generator.generateCSharpCode(table, model.model, "out/", paths).rCode, 0);
    EXPECT_TRUE(written);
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
