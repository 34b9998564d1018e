#include "HeldOpen.h"
#include "PortableFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using testing_support::HeldOpen;
using testing_support::kOpenFilesBlockRenames;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::writeFile;

namespace {

TEST(CreateNewFile, MakesANewFileThatKeepsItsBytesAndRefusesAnExistingOne) {
    ScratchDir dir;
    const std::string path = dir.prefix() + "a.tmp";
    std::FILE* file = createNewFile(path);
    ASSERT_NE(file, nullptr) << std::strerror(errno);
    const std::string bytes = "one\ntwo\r\n\x1a three";  // no line-end translation, no end-of-file mark
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(readFile(path), bytes);

    // A second create of the name fails and leaves the file as it was.
    errno = 0;
    file = createNewFile(path);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(errno, EEXIST);
    if (file) std::fclose(file);
    EXPECT_EQ(readFile(path), bytes);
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
