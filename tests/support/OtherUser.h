#pragma once

// Running a program of this build as another user (POSIX systems). That user may not be able to
// reach the build at all: a directory of mode 0700 above the checkout (what mktemp -d makes, and
// what many home directories are) keeps everyone else out of everything below it.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Copies `program` into dir/bin and each shared library that it loads from its own directory or
// below (the libraries of this build) into dir/lib, dir and both folders open to every user.
// Returns the words of the command that runs the copy with those libraries.
std::vector<std::string> copyForEveryUser(const std::filesystem::path& program, const std::filesystem::path& dir);

// Why the user and group `id` cannot run command with --version (a directory above it that is closed
// to them, say); empty when they can.
std::string whyUserCannotRun(unsigned id, const std::vector<std::string>& command);

}  // namespace testing_support
