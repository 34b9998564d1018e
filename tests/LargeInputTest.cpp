// Inputs far beyond what hand-made models hold: every line must come out whole, and the cost must
// grow with the size of the input, not faster.

#include "CodeGenerator.h"
#include "CpuTime.h"
#include "ModelFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace VantrelSpace;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A table of `columns` columns of every type code, and `interfaces` find and as many del interfaces
// of twenty key parameters each; returns the processor seconds that one run takes (not the wall
// clock's, which grow while other programs have the processors).
double generateWide(int columns, int interfaces, std::vector<std::string>& files, const ScratchDir& dir) {
    TestModel model;
    M_EntityTableDAO* table = model.addTable("Wide", "..1,..1,..1,..1,..1,..1,..1");
    for (int c = 1; c <= columns; ++c) model.addColumn(table, c, "c" + std::to_string(c), (c - 1) % 5 + 1, "", "r", c % 7 == 0);
    for (int i = 0; i < interfaces; ++i) {
        std::string paraText;
        for (int p = 0; p < 20; ++p) paraText += std::to_string((i * 20 + p) % (columns / 5) * 5 + 1 + p % 3) + "#";
        model.addFindInterface(table, "Query" + std::to_string(i), paraText);
        model.addDelInterface(table, "Del" + std::to_string(i), paraText);
    }
    CodeGenerator generator;
    const double start = testing_support::processCpuSeconds();
    const ResultMsg rm = generator.generateCSharpCode(table, model.model, dir.prefix(), files);
    const double took = testing_support::processCpuSeconds() - start;
    EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
    return took;
}

TEST(LargeInput, TenThousandColumnsAndTwentyParameterInterfaces) {
    ScratchDir small, large;
    std::vector<std::string> smallFiles, files;
    const double smallTime = generateWide(1000, 20, smallFiles, small);
    const double largeTime = generateWide(10000, 200, files, large);
    ASSERT_EQ(files.size(), 3u);

    const std::string header = readFile(files[0]);
    EXPECT_EQ(occurrences(header, "\t//r\r\n"), 6000u);  // every non-blob column has its member
    EXPECT_NE(header.find("\t\tint\t\t_c9996;\t//r\r\n"), std::string::npos);
    EXPECT_EQ(occurrences(header, "static RMWrapper^ Query"), 200u);
    EXPECT_EQ(occurrences(header, ",int commitType ); \r\n"), 200u);
    EXPECT_EQ(occurrences(header, "static RMWrapper^ Del"), 400u);  // each del method and its overload
    const std::string source = readFile(files[1]);
    EXPECT_EQ(occurrences(source, "\n\tResultMsg rm = _pdao->save"), 4000u);  // one save body per blob column
    EXPECT_NE(source.find("\t_pdao->_c9998 = this->_c9998;\r\n"), std::string::npos);  // the last scalar column too
    EXPECT_EQ(readFile(files[2]).substr(readFile(files[2]).size() - 3), "}\r\n");

    // Ten times the input may take ten times as long, with room for noise, but nowhere near a hundred.
    EXPECT_LT(largeTime, 30 * smallTime + 0.5) << "1,000 columns: " << smallTime << " s, 10,000: " << largeTime << " s";
}

TEST(LargeInput, NamesOfFiveThousandCharactersComeOutWhole) {
    const std::string longName(5000, 'n');
    const std::string longText(5000, 't');
    TestModel model;
    M_EntityTableDAO* table = model.addTable("Item", "..1,..1,..1,..1,..1,..1,..1");
    model.addColumn(table, 1, longName, TYPE_TEXT, longText, longText, 1);
    model.addColumn(table, 2, "blob" + longName, TYPE_BYTES);
    model.addFindInterface(table, "Query" + longName, "1");
    model.addDelInterface(table, "Del" + longName, "1");

    ScratchDir dir;
    CodeGenerator generator;
    std::vector<std::string> files;
    ASSERT_EQ(generator.generateCSharpCode(table, model.model, dir.prefix(), files).rCode, 0);
    const std::string header = readFile(files[0]);
    EXPECT_NE(header.find("\t\tString^\t\t_" + longName + ";\t//" + longText + "\r\n"), std::string::npos);
    EXPECT_NE(header.find("\t  RMWrapper^ getBlob" + longName + "(cli::array<Byte>^% pblob" + longName +
                          ", int% dataSize);\r\n"),
              std::string::npos);
    const std::string source = readFile(files[1]);
    EXPECT_NE(source.find("\tResultMsg rm = Item::Query" + longName + "(str" + longName + ",daolist);\r\n"),
              std::string::npos);
    EXPECT_NE(readFile(files[2]).find("\t\tString^ " + longName + "5 = ;\r\n"), std::string::npos);
}

// A model file of `megabytes` MB: tables of 1,000 columns whose remarks take the room. Returns the
// processor seconds that loading and generating every table take, on every thread of the process.
double loadAndGenerate(int megabytes, const ScratchDir& dir, std::size_t& headerBytes, int& columns) {
    const std::string remark(1000, 'r');
    std::string text = R"({"name": "Big", "tables": [)";
    int id = 0;
    for (int t = 0; text.size() < static_cast<std::size_t>(megabytes) << 20; ++t) {
        text += std::string(t ? "," : "") + R"({"name": "T)" + std::to_string(t) + R"(", "columns": [)";
        for (int c = 0; c < 1000; ++c)
            text += std::string(c ? "," : "") + R"({"id": )" + std::to_string(++id) + R"(, "name": "c)" +
                    std::to_string(c) + R"(", "type": "text", "remark": ")" + remark + R"("})";
        text += R"(], "findInterfaces": [{"name": "Q", "paraSpec": ")" + std::to_string(id) + R"("}]})";
    }
    text += "]}";
    columns = id;

    const double start = testing_support::processCpuSeconds();
    WorkDatabase db;
    setCurrentWorkDB(&db);
    LoadedModel loaded;
    const ResultMsg load = loadModelText(text, "big.json", db, loaded);
    EXPECT_EQ(load.rCode, 0) << load.rMsg;
    CodeGenerator generator;
    headerBytes = 0;
    for (M_EntityTableDAO* table : loaded.tables) {
        std::vector<std::string> files;
        const ResultMsg rm = generator.generateCSharpCode(table, loaded.model, dir.prefix(), files);
        EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
        if (!files.empty()) headerBytes += std::filesystem::file_size(files[0]);
    }
    setCurrentWorkDB(nullptr);
    return testing_support::processCpuSeconds() - start;
}

TEST(LargeInput, FiftyMegabyteModelFile) {
    ScratchDir small, large;
    std::size_t smallHeaders = 0, largeHeaders = 0;
    int smallColumns = 0, largeColumns = 0;
    const double smallTime = loadAndGenerate(5, small, smallHeaders, smallColumns);
    const double largeTime = loadAndGenerate(50, large, largeHeaders, largeColumns);
    // Every remark reaches its member line whole: the headers hold at least all the remarks.
    EXPECT_GT(largeHeaders, static_cast<std::size_t>(largeColumns) * 1000);
    EXPECT_GT(smallHeaders, static_cast<std::size_t>(smallColumns) * 1000);
    EXPECT_LT(largeTime, 30 * smallTime + 1.0) << "5 MB: " << smallTime << " s, 50 MB: " << largeTime << " s";
}

TEST(LargeInput, DaoNameTooLongForAFileNameFailsClearly) {
    TestModel model;
    M_EntityTableDAO* table = model.addTable(std::string(5000, 'T'));
    ScratchDir dir;
    CodeGenerator generator;
    std::vector<std::string> files;
    const ResultMsg rm = generator.generateCSharpCode(table, model.model, dir.prefix(), files);
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg.rfind("cannot write " + dir.prefix() + std::string(5000, 'T') + "Wrapper.h: ", 0), 0u);
    EXPECT_TRUE(files.empty());
}

}  // namespace
