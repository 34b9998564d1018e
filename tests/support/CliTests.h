#pragma once

// What every end-to-end test file of the tool includes and names: the shared fixture and test
// support, the POSIX helpers that run the tool in the background, and the system headers they use.

#include "CliFixture.h"
#include "Files.h"
#include "HeldOpen.h"
#include "RunProgram.h"
#if !defined(_WIN32)
#  include "OtherUser.h"
#endif
#include "TestSupport.h"
#if !defined(_WIN32)
#  include "CliProcesses.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#  include <process.h>
#else
#  include <fcntl.h>
#  include <spawn.h>
#  include <sys/file.h>
#  include <sys/ioctl.h>
#  include <sys/syscall.h>
#  include <sys/stat.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <csignal>
#  include <cstring>
#  include <fstream>
#  include <thread>

extern char** environ;
#endif

namespace fs = std::filesystem;
using testing_support::ageFiles;
using testing_support::Cli;
using testing_support::kShop;
using testing_support::kShopTables;
using testing_support::listing;
using testing_support::namesIn;
using testing_support::Outcome;
using testing_support::pathsOf;
using testing_support::Preloaded;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;
using testing_support::stagingIn;
using testing_support::wrapgen;
using testing_support::writeFile;
#if !defined(_WIN32)
using namespace testing_support::processes;
#endif
