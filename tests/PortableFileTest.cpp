#include "Files.h"
#include "HeldOpen.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using testing_support::HeldOpen;
using testing_support::kOpenFilesBlockRenames;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::writeFile;
using namespace sys;

namespace {

TEST(WriteNewFile, MakesANewFileThatKeepsItsBytesAndRefusesAnExistingOne) {
    ScratchDir dir;
    const std::string path = dir.prefix() + "a.tmp";
    const std::string bytes = "one\ntwo\r\n\x1a three";  // no line-end translation, no end-of-file mark
    ASSERT_EQ(writeNewFile(path, bytes), std::error_code());
    EXPECT_EQ(readFile(path), bytes);
    // A buffer larger than any single write of the C runtime's, and an empty one.
    const std::string large(3 << 20, 'x');
    ASSERT_EQ(writeNewFile(dir.prefix() + "large.tmp", large), std::error_code());
    EXPECT_EQ(readFile(dir.path() / "large.tmp"), large);
    ASSERT_EQ(writeNewFile(dir.prefix() + "empty.tmp", ""), std::error_code());
    EXPECT_EQ(readFile(dir.path() / "empty.tmp"), "");

    // A second create of the name fails and leaves the file as it was.
    EXPECT_EQ(writeNewFile(path, "other"), std::errc::file_exists);
    EXPECT_EQ(readFile(path), bytes);
}

// What the wide calls get on Windows: an absolute path with every separator a backslash, "." and ".."
// taken out, and the \\?\ prefix that lifts the 260-character limit; at any length, where the
// system's own call stops at 260. (Wine does not hold its wide calls to 260 characters, so only this
// shows a path that lacks the prefix.) Elsewhere the path as it is.
TEST(SystemPath, IsAbsoluteAndPrefixedAtAnyLength) {
#if !defined(_WIN32)
    EXPECT_EQ(systemPath("a/./b/../c"), fs::path("a/./b/../c"));
#else
    const std::string here = fs::current_path().string();
    ASSERT_EQ(here.substr(1, 2), ":\\");
    const std::string drive = here.substr(0, 2);
    const std::string name(120, 'n');
    const std::string longName = name + "\\" + name + "\\" + name;  // 362 characters
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\a\\b", "C:\\a\\b"},
        {"C:/a/./b/../c/", "C:\\a\\c\\"},
        {"rel\\x", here + "\\rel\\x"},
        {drive + "rel", here + "\\rel"},
        {"\\top", drive + "\\top"},
        {"C:\\" + longName + "\\..\\y", "C:\\" + name + "\\" + name + "\\y"},
        {"C:/" + longName + "/./z/", "C:\\" + longName + "\\z\\"},
        {longName + "\\..\\..\\w", here + "\\" + name + "\\w"},
        {drive + longName, here + "\\" + longName},
        {"\\" + longName, drive + "\\" + longName},
    };
    for (const auto& [given, full] : cases) {
        SCOPED_TRACE(given.substr(0, 40));
        EXPECT_EQ(systemPath(given).string(), "\\\\?\\" + full);
    }
    for (const std::string& share : {std::string("\\\\srv\\share\\x"), "//srv/share/" + longName + "/../x"})
        EXPECT_EQ(systemPath(share).string(), "\\\\?\\UNC\\srv\\share\\" + std::string(share.size() > 100 ? name + "\\" + name + "\\x" : "x"));
    for (const std::string kept : {"\\\\?\\C:\\a\\..\\b", "\\\\.\\pipe\\p"}) EXPECT_EQ(systemPath(kept).string(), kept);
#endif
}

TEST(LookAtAndReadFileStart, TellWhatIsThereAndReadItsStart) {
    ScratchDir dir;
    writeFile(dir.path() / "a.h", "abcdef");
    fs::create_directory(dir.path() / "sub");
    const PathLook file = lookAt(dir.prefix() + "a.h");
    EXPECT_EQ(file.kind, PathLook::Kind::RegularFile);
    EXPECT_EQ(file.size, 6u);
    EXPECT_FALSE(file.error);
    EXPECT_EQ(lookAt(dir.prefix() + "sub").kind, PathLook::Kind::Directory);
    // Nothing there, and a file in the way of a directory: missing, as no error.
    for (const char* missing : {"none.h", "a.h/b.h"}) {
        const PathLook look = lookAt(dir.prefix() + missing);
        EXPECT_EQ(look.kind, PathLook::Kind::Missing) << missing;
        EXPECT_FALSE(look.error) << missing;
    }

    char buffer[16] = {};
    std::size_t got = 0;
    ASSERT_EQ(readFileStart(dir.prefix() + "a.h", buffer, 4, got), std::error_code());
    EXPECT_EQ(std::string(buffer, got), "abcd");
    ASSERT_EQ(readFileStart(dir.prefix() + "a.h", buffer, sizeof buffer, got), std::error_code());
    EXPECT_EQ(std::string(buffer, got), "abcdef");  // a shorter file: what there is
    EXPECT_EQ(readFileStart(dir.prefix() + "none.h", buffer, sizeof buffer, got), std::errc::no_such_file_or_directory);
}

// Of the file as opened, sizes past 4 GiB whole; none for a device.
TEST(RegularFileSize, IsTheSizeOfAnOpenRegularFileOnly) {
    ScratchDir dir;
    writeFile(dir.path() / "a.h", "abcdef");
    writeFile(dir.path() / "empty.h", "");
    writeFile(dir.path() / "large.bin", "");
    const std::uint64_t large = (std::uint64_t{5} << 30) + 7;
    fs::resize_file(dir.path() / "large.bin", large);  // sparse: it takes no room on the disk
#if defined(_WIN32)
    const std::string nullDevice = "NUL";
#else
    const std::string nullDevice = "/dev/null";
#endif
    const struct {
        std::string path;
        std::optional<std::uint64_t> size;
    } cases[] = {
        {dir.prefix() + "a.h", 6},
        {dir.prefix() + "empty.h", 0},
        {dir.prefix() + "large.bin", large},
        {nullDevice, std::nullopt},
    };
    for (const auto& c : cases) {
        std::FILE* file = std::fopen(c.path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << c.path;
        EXPECT_EQ(regularFileSize(file), c.size) << c.path;
        std::fclose(file);
    }
}

TEST(ReplaceFile, ReplacesWholeOrReportsWhy) {
    ScratchDir dir;
    const std::string from = dir.prefix() + "new.tmp";
    const std::string to = dir.prefix() + "a.h";
    writeFile(from, "new");
    writeFile(to, "old");
    EXPECT_EQ(replaceFile(from, to), "");
    EXPECT_EQ(readFile(to), "new");
    EXPECT_FALSE(fs::exists(from));

    // Nothing to move: the reason, and the target as it was.
    EXPECT_NE(replaceFile(from, to), "");
    EXPECT_EQ(readFile(to), "new");
}

// On Windows a file held open by another program is replaced once it is released within about a
// second; one held throughout is reported as in use, and both files stay as they were. On POSIX
// systems the rename replaces it at once.
TEST(ReplaceFile, TargetHeldOpenByAnotherProgram) {
    const struct {
        const char* what;
        bool released;
    } cases[] = {{"released after a moment", true}, {"held throughout", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string from = dir.prefix() + "new.tmp";
        const std::string to = dir.prefix() + "a.h";
        writeFile(from, "new");
        writeFile(to, "old");
        HeldOpen holder(to);
        ASSERT_TRUE(holder.held());
        if (c.released) holder.releaseAfter(std::chrono::milliseconds(200));

        const std::string reason = replaceFile(from, to);
        if (kOpenFilesBlockRenames && !c.released) {
            EXPECT_EQ(reason, "it is in use by another program");
            EXPECT_EQ(readFile(to), "old");
            EXPECT_EQ(readFile(from), "new");
        } else {
            EXPECT_EQ(reason, "");
            EXPECT_EQ(readFile(to), "new");
            EXPECT_FALSE(fs::exists(from));
        }
    }
}

}  // namespace
