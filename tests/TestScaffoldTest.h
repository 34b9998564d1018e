#pragma once

// What the test scaffold's test files share: the switch text that turns every section on, the
// head that every scaffold of each form starts with, and the fixture that generates one table's
// scaffold.

#include "GeneratorInternals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testing_support::scaffold {

using VantrelSpace::M_EntityTableDAO;
using VantrelSpace::ResultMsg;

inline constexpr const char* kAllOn = "001,001,001,001,001,001,001";

// The lines that every test method of the table T starts with.
inline const std::string kMethodHead =
    "\t\tPlatformWrapper myVantrel = new PlatformWrapper(\"VTRConfig.vtr\");\n"
    "\t\tstring st = PlatformWrapper.getCurrPlatformStatus();\n"
    "\t\tRMWrapper rm;\n"
    "\t\trm = PlatformWrapper.setCurrentWorkDB(\"MeatModelTestDB.vtr\");\n";
// The classic scaffold is the method alone.
inline const std::string kHead = "void Test_T()\n"
                                 "{\n" + kMethodHead;
// The compilable one is a whole file, here with the default settings, dated as the fixture dates.
inline const std::string kCompilableHead = "using System.Collections.Generic;\n"
                                           "using System.IO;\n"
                                           "using clrDBwrapper;\n"
                                           "\n"
                                           "public class Test_TWrapper_20230405\n"
                                           "{\n"
                                           "\tpublic void Test_T()\n"
                                           "\t{\n" + kMethodHead;
inline const std::string kCompilableTail = "\t}\n"
                                           "}\n";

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

}  // namespace testing_support::scaffold
