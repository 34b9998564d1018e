// The moves of the file seam that check what they move, on each system the same: a file swapped in
// meanwhile goes back, nothing is moved over a file that came to a name, and identities tell files
// apart.

#include "Files.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::writeFile;

namespace {

struct Folders {
    ScratchDir scratch;
    std::unique_ptr<sys::Directory> out;
    std::unique_ptr<sys::Directory> staging;

    Folders() {
        fs::create_directories(scratch.path() / "staging");
        std::error_code ec;
        out = sys::Directory::open(scratch.path(), ec);
        staging = sys::Directory::open(scratch.path() / "staging", ec);
    }
    std::string at(const std::string& name) const { return (scratch.path() / name).string(); }
};

TEST(FileIdentity, TellsOneFileFromAnotherByAnyOfItsHandles) {
    Folders f;
    ASSERT_TRUE(f.out && f.staging);
    writeFile(f.at("a.h"), "a");
    writeFile(f.at("b.h"), "b");
    std::error_code ec;
    const std::unique_ptr<sys::HeldFile> held = f.out->openOwnFile("a.h", ec);
    ASSERT_TRUE(held) << ec.message();
    ASSERT_TRUE(held->identity());
    EXPECT_EQ(held->identity(), f.out->identityOf("a.h"));
    EXPECT_EQ(held->identity(), sys::identityAt(f.at("a.h")));
    EXPECT_NE(held->identity(), f.out->identityOf("b.h"));
    EXPECT_EQ(f.out->identityOf("none.h"), std::nullopt);
    EXPECT_EQ(sys::identityAt(f.at("none.h")), std::nullopt);
}

// The held file moves; a name that is gone moves nothing; a file swapped in for the held one goes
// back to its name, and the held one, renamed aside, stays where it went.
TEST(MoveHeldFile, MovesOnlyTheFileHeld) {
    Folders f;
    ASSERT_TRUE(f.out && f.staging);
    std::error_code ec;
    writeFile(f.at("a.h"), "a");
    std::unique_ptr<sys::HeldFile> held = f.out->openOwnFile("a.h", ec);
    ASSERT_TRUE(held);
    EXPECT_EQ(f.out->moveHeldFile("a.h", *held, *f.staging, "kept-a.h").result, sys::CheckedMove::Result::Moved);
    EXPECT_FALSE(fs::exists(f.at("a.h")));
    EXPECT_EQ(readFile(f.at("staging/kept-a.h")), "a");
    EXPECT_EQ(f.out->moveHeldFile("a.h", *held, *f.staging, "again-a.h").result, sys::CheckedMove::Result::Gone);

    writeFile(f.at("b.h"), "b");
    held = f.out->openOwnFile("b.h", ec);
    ASSERT_TRUE(held);
    fs::rename(f.at("b.h"), f.at("aside.h"));
    writeFile(f.at("b.h"), "swapped in");
    const sys::CheckedMove swapped = f.out->moveHeldFile("b.h", *held, *f.staging, "kept-b.h");
    EXPECT_EQ(swapped.result, sys::CheckedMove::Result::NotTheFile);
    EXPECT_EQ(readFile(f.at("b.h")), "swapped in");
    EXPECT_EQ(readFile(f.at("aside.h")), "b");
    EXPECT_FALSE(fs::exists(f.at("staging/kept-b.h")));
}

// Only where nothing is: a file that came to the name stays as it is, and so does the one to move.
TEST(MoveFileOutToNothing, NeverReplaces) {
    Folders f;
    ASSERT_TRUE(f.out && f.staging);
    writeFile(f.at("staging/a.h"), "mine");
    writeFile(f.at("a.h"), "came meanwhile");
    EXPECT_EQ(f.staging->moveFileOutToNothing("a.h", f.at("a.h")), std::errc::file_exists);
    EXPECT_EQ(readFile(f.at("a.h")), "came meanwhile");
    EXPECT_EQ(readFile(f.at("staging/a.h")), "mine");
    EXPECT_EQ(f.staging->moveFileOutToNothing("a.h", f.at("b.h")), std::error_code());
    EXPECT_EQ(readFile(f.at("b.h")), "mine");
}

// A new file whose target was missing when it was compared, and that another run's file has taken
// since: the other file is kept, to be put back, as any file replaced is.
TEST(ReplaceKeepingOld, KeepsAFileThatCameToAMissingTarget) {
    Folders f;
    ASSERT_TRUE(f.out && f.staging);
    writeFile(f.at("staging/a.h"), "new");
    EXPECT_EQ(f.staging->replaceKeepingOld("a.h", f.at("a.h"), "old-a.h", true).reason, "");
    EXPECT_EQ(readFile(f.at("a.h")), "new");
    writeFile(f.at("staging/b.h"), "new");
    writeFile(f.at("b.h"), "another run's");
    const sys::Directory::Replacement done = f.staging->replaceKeepingOld("b.h", f.at("b.h"), "old-b.h", true);
    EXPECT_EQ(done.reason, "");
    EXPECT_TRUE(done.oldKept);
    EXPECT_EQ(readFile(f.at("b.h")), "new");
    EXPECT_EQ(readFile(f.at("staging/old-b.h")), "another run's");
}

// The file of the identity expected comes in; another one at the path stays there.
TEST(MoveFileInIf, TakesOnlyTheFileExpected) {
    Folders f;
    ASSERT_TRUE(f.out && f.staging);
    writeFile(f.at("a.h"), "placed");
    const std::optional<sys::FileIdentity> placed = sys::identityAt(f.at("a.h"));
    ASSERT_TRUE(placed);
    EXPECT_EQ(f.staging->moveFileInIf(f.at("a.h"), "a.h", *placed).result, sys::CheckedMove::Result::Moved);
    EXPECT_EQ(readFile(f.at("staging/a.h")), "placed");
    writeFile(f.at("a.h"), "another run's");
    EXPECT_EQ(f.staging->moveFileInIf(f.at("a.h"), "b.h", *placed).result, sys::CheckedMove::Result::NotTheFile);
    EXPECT_EQ(readFile(f.at("a.h")), "another run's");
    EXPECT_FALSE(fs::exists(f.at("staging/b.h")));
}

}  // namespace
