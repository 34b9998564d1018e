#pragma once

#include "EntityDAO.h"
#include "WorkDatabase.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// What the tool writes between an output folder given without a separator at its end and a file's
// name, when the folder's own separators are the system's (as in a scratch directory's path): the
// last separator of the folder, "\\" on Windows and "/" elsewhere.
#if defined(_WIN32)
inline const std::string kFolderSeparator = "\\";
#else
inline const std::string kFolderSeparator = "/";
#endif

// A work database that is the process's current one for the fixture's lifetime, with shorthands to
// fill it.
class TestModel {
public:
    explicit TestModel(const std::string& modelName = "TestModel");
    ~TestModel();
    TestModel(const TestModel&) = delete;
    TestModel& operator=(const TestModel&) = delete;

    VantrelSpace::M_EntityTableDAO* addTable(const std::string& name, const std::string& whiteBoxSet = "");
    void addColumn(VantrelSpace::M_EntityTableDAO* table, std::int32_t id, const std::string& name,
                   std::int32_t dataType, const std::string& defaultValue = "",
                   const std::string& remark = "", std::int32_t findable = 0);
    void addFindInterface(VantrelSpace::M_EntityTableDAO* table, const std::string& name,
                          const std::string& paraSpec);
    void addDelInterface(VantrelSpace::M_EntityTableDAO* table, const std::string& name,
                         const std::string& paraSpec);

    VantrelSpace::WorkDatabase db;
    VantrelSpace::M_EntityModelDAO* model;
};

// A fresh, empty directory under the system's temporary directory, removed with its contents.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // The directory as an output prefix, with a trailing separator.
    std::string prefix() const { return _path.string() + "/"; }

private:
    std::filesystem::path _path;
};

// The platform's copies of a table's records that `fetch` fills a list with, as values; the copies
// are deleted, as the caller of the platform must.
template <typename Record, typename Fetch>
std::vector<Record> copiesOf(Fetch fetch) {
    std::vector<Record*> heap;
    fetch(heap);
    std::vector<Record> values;
    for (Record* r : heap) {
        values.push_back(*r);
        delete r;
    }
    return values;
}

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Fails the current test unless `actual` (the bytes of a generated file) equals the golden file
// tests/golden/<name>, which is stored with LF line ends, once each LF is turned into CR LF. With
// WRAPGEN_UPDATE_GOLDENS=1 in the environment the golden is rewritten from `actual` instead.
void expectMatchesGolden(const std::string& name, const std::string& actual);

// Tabs, CRs and LFs made visible, for failure messages.
std::string visible(const std::string& text);

}  // namespace testing_support
