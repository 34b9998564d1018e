#include "Files.h"
#include "LockedFile.h"
#include "OutputFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#if !defined(_WIN32)
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::ScratchDir;

namespace {

std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFile, StoresCrLfLineEndsOrLfOnRequest) {
    ScratchDir dir;
    const std::string path = dir.prefix() + "a.h";
    ASSERT_EQ(writeOutputFile(path, "x\n\ny\nz", LineEnd::CrLf).rCode, 0);
    EXPECT_EQ(readFile(path), "x\r\n\r\ny\r\nz");
    ASSERT_EQ(writeOutputFile(path, "x\n\ny\n", LineEnd::Lf).rCode, 0);
    EXPECT_EQ(readFile(path), "x\n\ny\n");
}

// The mark goes before a text with a byte of 0x80 or above wherever that byte stands: in the part
// looked at eight bytes at a time or in the rest after it.
TEST(OutputFile, MarkedWhereverItsOneNonAsciiByteStands) {
    const std::string mark = "\xEF\xBB\xBF";
    for (std::size_t size = 0; size <= 19; ++size) {
        const std::string ascii(size, '\x7F');
        EXPECT_EQ(withByteOrderMark(ascii, ByteOrderMark::WhenNotAscii), ascii) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string text = ascii;
            text[at] = '\x80';
            EXPECT_EQ(withByteOrderMark(text, ByteOrderMark::WhenNotAscii), mark + text) << size << " " << at;
            EXPECT_EQ(withByteOrderMark(text, ByteOrderMark::Never), text) << size << " " << at;
        }
    }
}

TEST(OutputFile, ReplacesAnExistingFileAndLeavesNoTemporary) {
    ScratchDir dir;
    const std::string path = dir.prefix() + "a.h";
    testing_support::writeFile(path, std::string(10000, 'o'));
    ASSERT_EQ(writeOutputFile(path, "new\n", LineEnd::CrLf).rCode, 0);
    EXPECT_EQ(readFile(path), "new\r\n");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"a.h"});
}

// A file that the user made read-only stays read-only when it is replaced; a new file gets the usual
// permissions (0644 less the umask on POSIX).
TEST(OutputFile, ReplacedFileKeepsItsPermissions) {
    ScratchDir dir;
    const std::string path = dir.prefix() + "a.h";
    testing_support::writeFile(path, "old");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(path, readOnly);
    ASSERT_EQ(writeOutputFile(path, "new\n", LineEnd::Lf).rCode, 0);
    EXPECT_EQ(readFile(path), "new\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
#if !defined(_WIN32)
    EXPECT_EQ(fs::status(path).permissions(), readOnly);
    // The umask takes group read away; nobody but the owner gets write, whatever the umask allows.
    const mode_t savedMask = umask(040);
    const VantrelSpace::ResultMsg rm = writeOutputFile(dir.prefix() + "b.h", "new\n", LineEnd::Lf);
    umask(savedMask);
    ASSERT_EQ(rm.rCode, 0);
    EXPECT_EQ(static_cast<unsigned>(fs::status(dir.prefix() + "b.h").permissions()), 0604u);
#endif
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);  // so that the directory can go
}

TEST(OutputFile, UnopenablePathIsReportedWithPathAndReason) {
    ScratchDir dir;
    testing_support::writeFile(dir.path() / "plain", "I am a file");
    const std::string path = dir.prefix() + "plain/a.h";
    const VantrelSpace::ResultMsg rm = writeOutputFile(path, "x\n", LineEnd::CrLf);
    EXPECT_EQ(rm.rCode, 4);
    // Windows reports a file in the way of a directory as a path that is not found, in its own words.
#if defined(_WIN32)
    EXPECT_EQ(rm.rMsg.rfind("cannot write " + path + ": ", 0), 0u) << rm.rMsg;
#else
    EXPECT_EQ(rm.rMsg, "cannot write " + path + ": Not a directory");
#endif
    EXPECT_EQ(readFile(dir.path() / "plain"), "I am a file");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"plain"});
}

TEST(OutputFile, TargetThatIsADirectoryIsNotReplaced) {
    ScratchDir dir;
    fs::create_directory(dir.path() / "a.h");
    const VantrelSpace::ResultMsg rm = writeOutputFile(dir.prefix() + "a.h", "x\n", LineEnd::CrLf);
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_TRUE(fs::is_directory(dir.path() / "a.h"));
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"a.h"});
}

// A write that fails part-way (the file-size limit is hit with SIGXFSZ ignored, so write fails with
// EFBIG) must leave the earlier file byte for byte and no temporary file.
TEST(OutputFile, WriteFailingPartWayKeepsTheOldFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "needs a file-size limit (setrlimit), which Windows does not have";
#else
    ScratchDir dir;
    const std::string path = dir.prefix() + "a.h";
    const std::string old(100, 'o');
    testing_support::writeFile(path, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const VantrelSpace::ResultMsg rm = writeOutputFile(path, std::string(100000, 'n'), LineEnd::CrLf);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg, "cannot write " + path + ": File too large");
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"a.h"});
#endif
}

// A killed run leaves its private directory: the marker, unlocked, with the files it held (the new
// ones, and the old ones it kept to put back). A later write into that folder removes it, unless told
// not to; a running run's (its marker locked) stays, and so does whatever else is only named like one.
TEST(OutputFile, WritingRemovesWhatKilledRunsLeft) {
    ScratchDir dir;
    const fs::path killed = dir.path() / ".wrapgen-writing-0badc0de";
    const fs::path running = dir.path() / ".wrapgen-writing-feedf00d";
    const std::vector<std::string> users = {".wrapgen-writing-0badc0dex", ".wrapgen-writing-keep",
                                            ".wrapgen-writing-1234567g", ".wrapgen-writing-12345678"};
    for (const fs::path& run : {killed, running}) {
        fs::create_directories(run);
        testing_support::writeFile(run / ".wrapgen-lock", "");
        testing_support::writeFile(run / "a.h", "new");
        testing_support::writeFile(run / "old-b.h", "old");
    }
    for (const std::string& user : users) {
        fs::create_directories(dir.path() / user);
        testing_support::writeFile(dir.path() / user / "notes.txt", "precious");
    }
    // Named and furnished like a killed run's, but without the marker that every run makes first.
    testing_support::writeFile(dir.path() / users.back() / "old-b.h", "old");
    std::error_code ec;
    const std::unique_ptr<sys::Directory> runningDir = sys::Directory::open(running, ec);
    ASSERT_TRUE(runningDir) << ec.message();
    const std::unique_ptr<sys::LockedFile> held = sys::LockedFile::take(*runningDir, ".wrapgen-lock");
    ASSERT_TRUE(held);

    ASSERT_EQ(writeOutputFiles(dir.prefix(), {{dir.prefix() + "a.h", "a"}}, false).rCode, 0);
    EXPECT_TRUE(fs::exists(killed / "a.h"));
    ASSERT_EQ(writeOutputFiles(dir.prefix(), {{dir.prefix() + "a.h", "a"}}).rCode, 0);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(readFile(running / "a.h"), "new");
    for (const std::string& user : users) EXPECT_EQ(readFile(dir.path() / user / "notes.txt"), "precious") << user;
    EXPECT_EQ(entriesOf(dir.path()).size(), 2 + users.size());
}

TEST(OutputDirectory, CreatesOneLevelOnly) {
    ScratchDir dir;
    ASSERT_EQ(writeOutputFiles(dir.prefix() + "out/", {{dir.prefix() + "out/a.h", "a"}}).rCode, 0);
    EXPECT_EQ(readFile(dir.path() / "out" / "a.h"), "a");
    const std::string deeper = dir.prefix() + "missing/deeper/";
    const VantrelSpace::ResultMsg rm = writeOutputFiles(deeper, {{deeper + "a.h", "a"}});
    EXPECT_EQ(rm.rCode, 4);
    EXPECT_EQ(rm.rMsg, "cannot create the output directory " + deeper + ": No such file or directory");
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
