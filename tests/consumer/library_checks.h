#pragma once

// What the checks of the library route share: files read and listed, a scratch directory, a current
// work database and a column record.

#include "WorkDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace library_checks {

using namespace VantrelSpace;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A directory of its own under the system's temporary directory, removed at the end.
class Scratch {
public:
    Scratch() {
        std::random_device entropy;
        _path = fs::temp_directory_path() / ("wrapgen-host-" + std::to_string(entropy()));
        fs::create_directories(_path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_path, ec);
    }
    const fs::path& path() const { return _path; }
    std::string prefix() const { return (_path / "").string(); }

private:
    fs::path _path;
};

// A work database, current while it lives.
struct CurrentDatabase {
    WorkDatabase db;
    CurrentDatabase() { setCurrentWorkDB(&db); }
    ~CurrentDatabase() { setCurrentWorkDB(nullptr); }
};

inline M_NormalColumnDAO column(std::int32_t id, const std::string& name, std::int32_t type, const std::string& remark = "") {
    M_NormalColumnDAO c;
    c._ID = id;
    c._name = name;
    c._dataType = type;
    c._remark = remark;
    return c;
}

}  // namespace library_checks
