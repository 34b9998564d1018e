#pragma once

// What the end-to-end tests of the wrapgen tool share: the tool, the example model, a fixture with a
// scratch directory, and ways to see what a run did to a folder. Included by the test files of the
// cli_tests program, which defines WRAPGEN_EXE and WRAPGEN_SOURCE_DIR.

#include "RunProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

inline const std::string kShop = std::string(WRAPGEN_SOURCE_DIR) + "/examples/shop.json";
inline const std::vector<std::string> kShopTables = {"Customer", "Item", "SalesOrder", "OrderLine"};

// Sets an environment variable of this process, which the tool inherits; none removes it.
#if defined(_WIN32)
inline void setVariable(const std::string& name, const std::optional<std::string>& value) {
    // An empty value removes the variable: Windows keeps no empty ones.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
}
#else
inline void setVariable(const std::string& name, const std::optional<std::string>& value) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
}
#endif

// Sets an environment variable (none: removes it) for the object's lifetime; the tool inherits it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        set(value);
    }
    ~ScopedEnv() { set(_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) { setVariable(_name, value); }

    std::string _name;
    std::optional<std::string> _old;
};

using Outcome = ProgramOutcome;

inline Outcome wrapgen(const std::vector<std::string>& args) { return runProgram(WRAPGEN_EXE, args); }

// The paths a run of these tables into prefix lists, in run order.
inline std::string pathsOf(const std::string& prefix, const std::vector<std::string>& tables, const std::string& stamp) {
    std::string listed;
    for (const std::string& t : tables)
        listed += prefix + t + "Wrapper.h\n" + prefix + t + "Wrapper.cpp\n" + prefix + "Test_" + t + "Wrapper_" +
                  stamp + ".cs\n";
    return listed;
}

// Every entry under dir, hidden ones too: of a file its size, modification time and a digest of its
// bytes, so that a file rewritten with the same bytes shows as well as one changed.
inline std::map<std::string, std::string> listing(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    if (!fs::exists(dir)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string shown = "<dir>";
        if (entry.is_regular_file())
            shown = "size " + std::to_string(entry.file_size()) + ", time " +
                    std::to_string(entry.last_write_time().time_since_epoch().count()) + ", digest " +
                    std::to_string(std::hash<std::string>{}(readFile(entry.path())));
        entries[fs::relative(entry.path(), dir).generic_string()] = shown;
    }
    return entries;
}

// The manifest that a run leaves in the output directory.
inline const std::string kManifest = ".wrapgen-manifest";

// The names in a listing, but the manifest's: those of the files that the runs wrote and the user's.
inline std::set<std::string> namesIn(const std::map<std::string, std::string>& entries) {
    std::set<std::string> names;
    for (const auto& entry : entries)
        if (fs::path(entry.first).filename() != kManifest) names.insert(entry.first);
    return names;
}

// Sets the modification time of every file under dir to an hour ago, so that a file the tool
// rewrites shows by its time at once.
inline void ageFiles(const fs::path& dir) {
    const fs::file_time_type anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) fs::last_write_time(entry.path(), anHourAgo);
}

// The staging directories in dir.
inline std::vector<fs::path> stagingIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".wrapgen-staging-", 0) == 0) found.push_back(entry.path());
    return found;
}

// A shim library preloaded into the tool (LD_PRELOAD) for the object's lifetime; AddressSanitizer,
// which wants to be loaded first, is told not to mind.
class Preloaded {
public:
    explicit Preloaded(const std::string& library) : _preload("LD_PRELOAD", library), _asan("ASAN_OPTIONS", asanOptions()) {}

private:
    static std::string asanOptions() {
        const char* asan = std::getenv("ASAN_OPTIONS");
        return std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    }

    ScopedEnv _preload;
    ScopedEnv _asan;
};

// The tool runs with no SOURCE_DATE_EPOCH unless a test sets one.
class Cli : public ::testing::Test {
protected:
    ScopedEnv _noEpoch{"SOURCE_DATE_EPOCH", std::nullopt};
    ScratchDir _scratch;

    std::string path(const std::string& name) const { return (_scratch.path() / name).string(); }
    std::string model(const std::string& name, const std::string& text) const {
        writeFile(path(name), text);
        return path(name);
    }
};

}  // namespace testing_support
