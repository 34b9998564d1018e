// A host program's checks of the library route, built against the installed package as a host
// builds: it fills work databases itself and calls CodeGenerator directly. These: the work database
// and the date that a table is generated from, the result codes, and the files written.
#include "CodeGenerator.h"
#include "WorkDatabase.h"
#include "library_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace VantrelSpace;
using namespace library_checks;

namespace {

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const CalendarDate kDate{2024, 3, 5};

// Two work databases whose first tables have the same _ID: a host that switches between them gets
// each table's own columns, and a table of the database that is not current is refused.
TEST(TwoWorkDatabases, EachTableIsGeneratedFromItsOwnDatabaseOnly) {
    WorkDatabase a, b;
    M_EntityModelDAO* modelA = a.addModel("A");
    M_EntityTableDAO* alpha = a.addTable(modelA, "Alpha");
    ASSERT_EQ(a.addColumn(alpha, column(1, "fromA", TYPE_INT)).rCode, 0);
    M_EntityModelDAO* modelB = b.addModel("B");
    M_EntityTableDAO* beta = b.addTable(modelB, "Beta");
    ASSERT_EQ(b.addColumn(beta, column(1, "fromB", TYPE_TEXT)).rCode, 0);
    ASSERT_EQ(alpha->_ID, beta->_ID);

    Scratch dir;
    CodeGenerator generator;
    generator.setDateSource([] { return kDate; });
    std::vector<std::string> files;

    setCurrentWorkDB(&a);
    ResultMsg rm = generator.generateCSharpCode(beta, modelB, dir.prefix(), files);
    EXPECT_EQ(rm.rCode, 5) << rm.rMsg;
    EXPECT_NE(rm.rMsg.find("Beta"), std::string::npos) << rm.rMsg;
    // A's table with B's model, and a copy of A's own table record, are no records of A either.
    EXPECT_EQ(generator.generateCSharpCode(alpha, modelB, dir.prefix(), files).rCode, 5);
    M_EntityTableDAO copy = *alpha;
    EXPECT_EQ(generator.generateCSharpCode(&copy, modelA, dir.prefix(), files).rCode, 5);
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(entriesOf(dir.path()).empty());

    for (int round = 0; round < 2; ++round) {
        setCurrentWorkDB(&b);
        files.clear();
        rm = generator.generateCSharpCode(beta, modelB, dir.prefix(), files);
        ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
        const std::string betaHeader = readFile(dir.path() / "BetaWrapper.h");
        EXPECT_NE(betaHeader.find("_fromB"), std::string::npos);
        EXPECT_EQ(betaHeader.find("_fromA"), std::string::npos);

        setCurrentWorkDB(&a);
        files.clear();
        rm = generator.generateCSharpCode(alpha, modelA, dir.prefix(), files);
        ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
        const std::string alphaHeader = readFile(dir.path() / "AlphaWrapper.h");
        EXPECT_NE(alphaHeader.find("_fromA"), std::string::npos);
        EXPECT_EQ(alphaHeader.find("_fromB"), std::string::npos);
    }
    setCurrentWorkDB(nullptr);
}

// The codes of the README's table: a failed fetch is not "no table given".
TEST(ResultCodes, NoTableAndAFailedFetchAreToldApart) {
    CurrentDatabase current;
    M_EntityModelDAO* model = current.db.addModel("M");
    Scratch dir;
    CodeGenerator generator;
    std::vector<std::string> files;
    EXPECT_EQ(generator.generateCSharpCode(nullptr, model, dir.prefix(), files).rCode, 1);
    M_EntityTableDAO stranger;
    stranger._ID = 1;
    stranger._name = "Stranger";
    const ResultMsg rm = generator.generateCSharpCode(&stranger, model, dir.prefix(), files);
    EXPECT_EQ(rm.rCode, 5);
    EXPECT_EQ(rm.rMsg.rfind("table Stranger: the platform could not give its columns (rCode ", 0), 0u) << rm.rMsg;
}

TEST(DateSource, ADateThatIsNoCalendarDateIsRefused) {
    CurrentDatabase current;
    M_EntityModelDAO* model = current.db.addModel("M");
    M_EntityTableDAO* item = current.db.addTable(model, "Item");
    Scratch dir;
    CodeGenerator generator;
    const CalendarDate bad[] = {{2024, 13, 32}, {-1, 0, 0}, {2023, 2, 29}, {10000, 1, 1}, {2024, 4, 31}, {0, 1, 1}};
    for (const CalendarDate& date : bad) {
        generator.setDateSource([date] { return date; });
        std::vector<std::string> files;
        const ResultMsg rm = generator.generateCSharpCode(item, model, dir.prefix(), files);
        EXPECT_EQ(rm.rCode, 1) << date.year << "-" << date.month << "-" << date.day;
        EXPECT_NE(rm.rMsg.find("no calendar date"), std::string::npos) << rm.rMsg;
        EXPECT_TRUE(files.empty());
    }
    EXPECT_TRUE(entriesOf(dir.path()).empty());
    for (const CalendarDate& date : {CalendarDate{2024, 2, 29}, CalendarDate{1, 1, 1}, CalendarDate{9999, 12, 31}}) {
        generator.setDateSource([date] { return date; });
        std::vector<std::string> files;
        EXPECT_EQ(generator.generateCSharpCode(item, model, dir.prefix(), files).rCode, 0);
    }
    EXPECT_TRUE(fs::exists(dir.path() / "Test_ItemWrapper_20240229.cs"));
    EXPECT_TRUE(fs::exists(dir.path() / "Test_ItemWrapper_00010101.cs"));
}

// A table's three files are written all or nothing: a source path blocked by a folder leaves the
// old header and scaffold as they were, lists nothing and leaves nothing behind.
TEST(ThreeFiles, AllOrNothing) {
    CurrentDatabase current;
    M_EntityModelDAO* model = current.db.addModel("M");
    M_EntityTableDAO* item = current.db.addTable(model, "Item");
    ASSERT_EQ(current.db.addColumn(item, column(1, "code", TYPE_INT)).rCode, 0);
    Scratch dir;
    const std::string out = dir.prefix() + "out/";
    CodeGenerator generator;
    generator.setDateSource([] { return kDate; });
    std::vector<std::string> files{"earlier"};

    fs::create_directory(out);
    writeFile(out + "ItemWrapper.h", "old header");
    writeFile(out + "Test_ItemWrapper_20240305.cs", "old scaffold");
    fs::create_directory(out + "ItemWrapper.cpp");
    ResultMsg rm = generator.generateCSharpCode(item, model, out, files);
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg, "cannot write " + out + "ItemWrapper.cpp: a directory is in the way");
    EXPECT_EQ(files, std::vector<std::string>{"earlier"});
    EXPECT_EQ(readFile(out + "ItemWrapper.h"), "old header");
    EXPECT_EQ(readFile(out + "Test_ItemWrapper_20240305.cs"), "old scaffold");
    EXPECT_EQ(entriesOf(out), (std::vector<std::string>{"ItemWrapper.cpp", "ItemWrapper.h", "Test_ItemWrapper_20240305.cs"}));

    // Once the way is free, all three are replaced and listed, and nothing else stays.
    fs::remove(out + "ItemWrapper.cpp");
    rm = generator.generateCSharpCode(item, model, out, files);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_EQ(files, (std::vector<std::string>{"earlier", out + "ItemWrapper.h", out + "ItemWrapper.cpp",
                                               out + "Test_ItemWrapper_20240305.cs"}));
    EXPECT_NE(readFile(out + "ItemWrapper.h").find("_code"), std::string::npos);
    EXPECT_NE(readFile(out + "Test_ItemWrapper_20240305.cs"), "old scaffold");
    EXPECT_EQ(entriesOf(out), (std::vector<std::string>{"ItemWrapper.cpp", "ItemWrapper.h", "Test_ItemWrapper_20240305.cs"}));

}

#if !defined(_WIN32)
// The folder that cannot be made is named with the system's reason. Run as another user when the
// checks run as root, who may write anywhere.
TEST(OutputDirectory, AFolderThatMayNotBeMadeIsNamedWithTheReason) {
    CurrentDatabase current;
    M_EntityModelDAO* model = current.db.addModel("M");
    M_EntityTableDAO* item = current.db.addTable(model, "Item");
    Scratch dir;
    fs::create_directory(dir.path() / "locked");
    fs::permissions(dir.path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string out = dir.prefix() + "locked/out/";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        CodeGenerator generator;
        std::vector<std::string> files;
        const ResultMsg rm = generator.generateCSharpCode(item, model, out, files);
        const std::string said = std::to_string(rm.rCode) + " " + rm.rMsg;
        if (write(pipeEnds[1], said.data(), said.size()) < 0) _exit(4);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(said, "4 cannot create the output directory " + out + ": Permission denied");
}
#endif

}  // namespace
