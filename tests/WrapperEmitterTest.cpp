// Rules of the wrapper header and source emitters that the golden files do not spell out on their
// own: declaration order, methods without key parameters, text defaults, accessor kinds, lines
// beyond any fixed buffer, and the failures that stop a run before or while it writes.

#include "GeneratorInternals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace VantrelSpace;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::TestModel;
using testing_support::visible;

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The lines of a stored file, without their CR LF ends.
Lines linesOf(const std::string& bytes) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, at - start));
        start = at + 2;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

bool hasLine(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines from the one after `from` up to, not including, the first line equal to `to`.
Lines linesBetween(const Lines& lines, const std::string& from, const std::string& to) {
    auto begin = std::find(lines.begin(), lines.end(), from);
    if (begin == lines.end()) return {};
    return Lines(begin + 1, std::find(begin + 1, lines.end(), to));
}

class WrapperEmitter : public ::testing::Test {
protected:
    WrapperEmitter() : inspect(generator), outDir(dir.prefix() + "out/") {}

    // Writes the header and then the source of the table into outDir, as a run does; stops at the
    // first emitter that fails and returns its result.
    ResultMsg generate(M_EntityTableDAO* table) {
        header.clear();
        source.clear();
        inspect.fetch(table, model.model);
        std::string path;
        ResultMsg rm = inspect.genWrapperHeader(path, outDir);
        if (rm.rCode != 0) return rm;
        header = linesOf(readFile(path));
        rm = inspect.genWrapperSource(path, outDir);
        if (rm.rCode == 0) source = linesOf(readFile(path));
        return rm;
    }

    void expectHeaderLine(const std::string& line) {
        EXPECT_TRUE(hasLine(header, line)) << "header lacks " << visible(line);
    }
    void expectSourceLine(const std::string& line) {
        EXPECT_TRUE(hasLine(source, line)) << "source lacks " << visible(line);
    }

    TestModel model;
    ScratchDir dir;
    CodeGenerator generator;
    GeneratorInternals inspect;
    std::string outDir;
    Lines header;
    Lines source;
};

TEST_F(WrapperEmitter, FindByAttributeDeclarationsFollowFindByIDAndEachInterfaceHasABlankLine) {
    M_EntityTableDAO* order = model.addTable("Order");
    model.addColumn(order, 31, "qty", TYPE_INT, "", "", 1);
    model.addColumn(order, 32, "note", TYPE_TEXT, "", "", 1);
    model.addColumn(order, 33, "price", TYPE_DOUBLE);
    model.addColumn(order, 34, "scan", TYPE_BYTES, "", "", 1);
    model.addFindInterface(order, "QueryByNote", "32");
    model.addFindInterface(order, "QueryByQty", "31");
    model.addDelInterface(order, "DelByQty", "31");
    model.addDelInterface(order, "DelByPrice", "33");
    ASSERT_EQ(generate(order).rCode, 0);

    const Lines expected{
        "\t\tstatic RMWrapper^ FindByQty(int Qty, List<OrderWrapper^>^% pnewlist);",
        "\t\tstatic RMWrapper^ FindByNote(String^ Note, List<OrderWrapper^>^% pnewlist);",
        "",
        "\t\tstatic RMWrapper^ QueryByNote(String^ note,List<OrderWrapper^>^% pnewlist);",
        "",
        "\t\tstatic RMWrapper^ QueryByQty(int qty,List<OrderWrapper^>^% pnewlist);",
        "",
        "\t\tstatic RMWrapper^ DelByQty(int qty,int commitType ); ",
        "\t\tstatic RMWrapper^ DelByQty(int qty); ",
        "",
        "\t\tstatic RMWrapper^ DelByPrice(double price,int commitType ); ",
        "\t\tstatic RMWrapper^ DelByPrice(double price); ",
        "",
    };
    EXPECT_EQ(linesBetween(header, "\t\tstatic RMWrapper^ FindByID(int id, OrderWrapper^% pnewdao);", "\tpublic:"),
              expected);

    // The source defines the methods in the catalogue's order.
    Lines heads;
    for (const std::string& line : source) {
        if (line.starts_with("RMWrapper^ OrderWrapper::Find") || line.starts_with("RMWrapper^ OrderWrapper::Query") ||
            line.starts_with("RMWrapper^ OrderWrapper::Del")) {
            heads.push_back(line.substr(line.find("::") + 2, line.find('(') - line.find("::") - 2));
        }
    }
    EXPECT_EQ(heads, (Lines{"FindByID", "FindByQty", "FindByNote", "QueryByNote", "QueryByQty", "DelByQty", "DelByQty",
                            "DelByPrice", "DelByPrice"}));
}

// Each del method's body is followed by its overload without the commit type, which passes the key
// parameters as they are, text ones too, and the commit type's default.
TEST_F(WrapperEmitter, DelMethodsAreFollowedByTheirOverloadWithoutTheCommitType) {
    M_EntityTableDAO* order = model.addTable("Order");
    model.addColumn(order, 31, "qty", TYPE_INT);
    model.addColumn(order, 32, "note", TYPE_TEXT);
    model.addDelInterface(order, "DelByBoth", "31#32");
    model.addDelInterface(order, "DelNone", "");
    ASSERT_EQ(generate(order).rCode, 0);

    // From the end of the text conversion's body, which comes before the first del body, to load's,
    // which begins with a blank line.
    const Lines expected{
        "\t}",
        "\treturn native;",
        "}",
        "",
        "RMWrapper^ OrderWrapper::DelByBoth(int qty,String^ note,int commitType ) ",
        "{",
        "\tstring strnote = ::toNativeText(note);",
        "\tResultMsg rm = Order::DelByBoth(qty,strnote);",
        "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);",
        "\treturn ret;",
        "}",
        "RMWrapper^ OrderWrapper::DelByBoth(int qty,String^ note) ",
        "{",
        "\treturn DelByBoth(qty,note,COMMIT_T_IMMEDIATELY);",
        "}",
        "",
        "",
        "RMWrapper^ OrderWrapper::DelNone(int commitType ) ",
        "{",
        "\tResultMsg rm = Order::DelNone();",
        "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);",
        "\treturn ret;",
        "}",
        "RMWrapper^ OrderWrapper::DelNone() ",
        "{",
        "\treturn DelNone(COMMIT_T_IMMEDIATELY);",
        "}",
        "",
        "",
    };
    EXPECT_EQ(linesBetween(source, "\t\tMarshal::FreeHGlobal(ansi);", "void OrderWrapper::load()"), expected);
}

// An interface whose parameter text holds no items declares and defines its method without a
// dangling comma.
TEST_F(WrapperEmitter, InterfacesWithoutKeyParameters) {
    for (const std::string paraSpec : {"", "#", "##"}) {
        SCOPED_TRACE("parameter text \"" + paraSpec + "\"");
        M_EntityTableDAO* table = model.addTable("Keyless" + std::to_string(paraSpec.size()));
        const std::string dao = table->_name;
        model.addFindInterface(table, "FindEvery", paraSpec);
        model.addDelInterface(table, "DelEvery", paraSpec);
        ASSERT_EQ(generate(table).rCode, 0);

        expectHeaderLine("\t\tstatic RMWrapper^ FindEvery(List<" + dao + "Wrapper^>^% pnewlist);");
        expectHeaderLine("\t\tstatic RMWrapper^ DelEvery(int commitType ); ");
        expectHeaderLine("\t\tstatic RMWrapper^ DelEvery(); ");
        expectSourceLine("RMWrapper^ " + dao + "Wrapper::FindEvery(List<" + dao + "Wrapper^>^% pnewlist)");
        expectSourceLine("\tResultMsg rm = " + dao + "::FindEvery(daolist);");
        expectSourceLine("RMWrapper^ " + dao + "Wrapper::DelEvery(int commitType ) ");
        expectSourceLine("\tResultMsg rm = " + dao + "::DelEvery();");
        expectSourceLine("RMWrapper^ " + dao + "Wrapper::DelEvery() ");
        expectSourceLine("\treturn DelEvery(COMMIT_T_IMMEDIATELY);");
        for (const Lines* file : {&header, &source}) {
            for (const std::string& line : *file) EXPECT_EQ(line.find("(,"), std::string::npos) << visible(line);
        }
    }
}

TEST_F(WrapperEmitter, TextMemberWithoutDefaultStartsAsEmptyText) {
    M_EntityTableDAO* person = model.addTable("Person");
    model.addColumn(person, 41, "name", TYPE_TEXT);
    model.addColumn(person, 42, "nick", TYPE_TEXT, "\"Bob\"");
    ASSERT_EQ(generate(person).rCode, 0);
    EXPECT_EQ(linesBetween(source, "PersonWrapper::PersonWrapper()", "}"),
              (Lines{"{", "\t\t_name = \"\"; ", "\t\t_nick = \"Bob\"; "}));
}

// An accessor is a save accessor by the start of its name, not by "save" anywhere in it.
TEST_F(WrapperEmitter, BlobNamedAutosaveGetsASaveAndAGetBody) {
    M_EntityTableDAO* sensor = model.addTable("Sensor");
    model.addColumn(sensor, 51, "autosave", TYPE_DOUBLES);
    ASSERT_EQ(generate(sensor).rCode, 0);

    expectHeaderLine("\t  RMWrapper^ saveAutosave(cli::array<Byte>^ pautosave, int dataSize);");
    expectHeaderLine("\t  RMWrapper^ getAutosave(cli::array<Byte>^% pautosave, int% dataSize);");
    EXPECT_EQ(linesBetween(source, "RMWrapper^ SensorWrapper::saveAutosave(cli::array<Byte>^ pautosave, int dataSize)", "}"),
              (Lines{"{", "\tif (dataSize < 0 || dataSize > (pautosave == nullptr ? 0 : pautosave->Length))", "\t{",
                     "\t\treturn gcnew RMWrapper(-1, \"saveAutosave: dataSize must be from 0 to the length of pautosave\");",
                     "\t}", "\tif (dataSize == 0)", "\t{", "\t\tResultMsg rm = _pdao->saveAutosave(NULL, 0);",
                     "\t\treturn gcnew RMWrapper(rm.rCode, rm.rMsg);", "\t}", "\tpin_ptr<Byte> pp = &pautosave[0];",
                     "\tchar* pch = reinterpret_cast<char*>(pp);", "\tResultMsg rm = _pdao->saveAutosave((double*)pch, dataSize);",
                     "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);", "\treturn ret;"}));
    EXPECT_EQ(linesBetween(source, "RMWrapper^ SensorWrapper::getAutosave(cli::array<Byte>^% pautosave, int% dataSize)", "}"),
              (Lines{"{", "\tdouble* pdata = NULL;", "\tint size = 0;", "\tResultMsg rm = _pdao->getAutosave(pdata, size);",
                     "\tif (pdata == NULL || size < 0)", "\t{", "\t\tsize = 0;", "\t}",
                     "\tpautosave = gcnew cli::array<Byte>(size);", "\tif (size > 0)", "\t{",
                     "\t\tMarshal::Copy((IntPtr)pdata, pautosave, 0, size);", "\t}", "\tdataSize = size;", "\tRMWrapper ^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);", "\treturn ret;"}));
}

// Names long enough to overflow every line buffer that the generated lines were once bounded by
// (200, and 100 for the accessor declarations) still give whole lines.
TEST_F(WrapperEmitter, LongNamesGiveWholeLines) {
    const std::string dao = "Table" + std::string(120, 'x');
    const std::string blob = std::string(60, 'b');    // accessor declarations of 100 characters and more
    const std::string text = "t" + std::string(99, 'e');  // conversion line of more than 200
    const std::string remark(250, 'r');
    M_EntityTableDAO* table = model.addTable(dao);
    model.addColumn(table, 61, blob, TYPE_BYTES);
    model.addColumn(table, 62, text, TYPE_TEXT, "", remark);
    std::string manyKeys;
    for (int i = 0; i < 20; ++i) manyKeys += "62#";
    model.addFindInterface(table, "QueryByMany", manyKeys);
    ASSERT_EQ(generate(table).rCode, 0);

    const std::string Blob = "B" + blob.substr(1);
    const std::string wrapper = dao + "Wrapper";
    expectHeaderLine("\t\tString^\t\t_" + text + ";\t//" + remark);
    expectHeaderLine("\t  RMWrapper^ save" + Blob + "(cli::array<Byte>^ p" + blob + ", int dataSize);");
    expectHeaderLine("\t  RMWrapper^ get" + Blob + "(cli::array<Byte>^% p" + blob + ", int% dataSize);");
    expectHeaderLine("\t\tstatic RMWrapper^ FindAll(List<" + wrapper + "^>^% pnewlist);");
    expectHeaderLine("\t\tstatic RMWrapper^ FindByID(int id, " + wrapper + "^% pnewdao);");
    expectHeaderLine("\t\t" + dao + "*\t\t_pdao = NULL;");

    std::string keys, args;
    for (int i = 0; i < 20; ++i) {
        keys += "String^ " + text + ",";
        args += "str" + text + ",";
    }
    expectHeaderLine("\t\tstatic RMWrapper^ QueryByMany(" + keys + "List<" + wrapper + "^>^% pnewlist);");
    expectSourceLine("RMWrapper^  " + wrapper + "::FindAll(List<" + wrapper + "^>^% pnewlist)");
    expectSourceLine("\tcopydaolistT<" + dao + "," + wrapper + ">(daolist, pnewlist);");
    expectSourceLine("\treturn findbyIdT<" + dao + "," + wrapper + ">(id,pnewdao);");
    expectSourceLine("RMWrapper^ " + wrapper + "::get" + Blob + "(cli::array<Byte>^% p" + blob + ", int% dataSize)");
    expectSourceLine("\tstring str" + text + " = ::toNativeText(" + text + ");");
    expectSourceLine("\tResultMsg rm = " + dao + "::QueryByMany(" + args + "daolist);");
    expectSourceLine("\t_pdao->_" + text + " = ::toNativeText(_" + text + ");");
}

// An interface that cannot be declared stops the header before its file or directory exists.
TEST_F(WrapperEmitter, InterfaceErrorsStopTheHeaderBeforeItIsWritten) {
    M_EntityTableDAO* stock = model.addTable("Stock");
    model.addColumn(stock, 71, "code", TYPE_INT);
    model.addColumn(stock, 72, "photo", TYPE_BYTES);
    std::string tooManyKeys;
    for (int i = 0; i < 21; ++i) tooManyKeys += "71#";

    struct Case {
        bool isFind;
        std::string paraSpec;
        std::string message;
    };
    const Case cases[] = {
        {true, "71#99", "interface Broken: no column has the ID 99"},
        {false, "71#72", "interface Broken: column 72 (photo) has type code 4; key parameters must be of type 1, 2 or 3"},
        {true, tooManyKeys, "interface Broken: 21 key parameters, at most 20 are allowed"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.message);
        M_EntityTableDAO* table = model.addTable("Broken" + std::to_string(i));
        if (c.isFind) model.addFindInterface(table, "Broken", c.paraSpec);
        else model.addDelInterface(table, "Broken", c.paraSpec);

        const ResultMsg rm = generate(table);
        EXPECT_EQ(rm.rCode, 3);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_TRUE(header.empty());
        EXPECT_FALSE(fs::exists(outDir));
    }
}

// The DAO name becomes a class name and part of every file name: a run refuses one that is not a
// C++ identifier before it touches the disk, and names it in the message.
TEST_F(WrapperEmitter, UnsafeDaoNameStopsTheRunBeforeAnyDirectoryOrFile) {
    for (const std::string name : {"Order Line", "9Lives", "../Escape", "Item.h", ""}) {
        SCOPED_TRACE("table name \"" + name + "\"");
        M_EntityTableDAO* table = model.addTable(name);
        std::vector<std::string> files;
        const ResultMsg rm = generator.generateCSharpCode(table, model.model, outDir, files);
        EXPECT_EQ(rm.rCode, 2);
        EXPECT_NE(rm.rMsg.find("\"" + name + "\""), std::string::npos) << rm.rMsg;
        EXPECT_TRUE(files.empty());
        EXPECT_FALSE(fs::exists(outDir));
        EXPECT_TRUE(fs::is_empty(dir.path()));
        EXPECT_FALSE(fs::exists(dir.path().parent_path() / "EscapeWrapper.h"));
    }
}

// A file that cannot be written stops the run with the writer's result: here the header's path
// cannot be made (its parent is missing), and then the source's path is taken by a directory.
TEST_F(WrapperEmitter, UnwritableFileStopsTheRun) {
    M_EntityTableDAO* item = model.addTable("Item");
    std::vector<std::string> files;
    const std::string deepDir = dir.prefix() + "missing/out/";
    ResultMsg rm = generator.generateCSharpCode(item, model.model, deepDir, files);
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg.rfind("cannot create the output directory " + deepDir + ": ", 0), 0u) << rm.rMsg;
    EXPECT_TRUE(files.empty());

    // The three files go together: none is written when one cannot be.
    fs::create_directories(fs::path(outDir) / "ItemWrapper.cpp");
    rm = generator.generateCSharpCode(item, model.model, outDir, files);
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg, "cannot write " + outDir + "ItemWrapper.cpp: a directory is in the way");
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(fs::exists(fs::path(outDir) / "ItemWrapper.h"));
}

}  // namespace
