/*
 * Gives tests a filled work database, a scratch directory, byte-exact file access and a comparison
 * with golden files. Goldens are stored with LF and compared as CR LF, so the comparison reads the
 * golden, converts it and, on a mismatch, reports the first differing line with its control
 * characters spelled out. The update mode runs the conversion the other way and compares nothing.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace testing_support {

// model is initialised from db, so db has to stay declared before it in the class.
TestModel::TestModel(const std::string& modelName) : model(db.addModel(modelName)) {
    VantrelSpace::setCurrentWorkDB(&db);
}

// Runs before db is destroyed, so the current pointer never outlives it. It sets null rather than
// the previous database, so fixtures must not be nested.
TestModel::~TestModel() { VantrelSpace::setCurrentWorkDB(nullptr); }

VantrelSpace::M_EntityTableDAO* TestModel::addTable(const std::string& name, const std::string& whiteBoxSet) {
    return db.addTable(model, name, whiteBoxSet);
}

void TestModel::addColumn(VantrelSpace::M_EntityTableDAO* table, std::int32_t id, const std::string& name,
                          std::int32_t dataType, const std::string& defaultValue,
                          const std::string& remark, std::int32_t findable) {
    VantrelSpace::M_NormalColumnDAO column;
    column._ID = id;
    column._name = name;
    column._dataType = dataType;
    column._defaultValue = defaultValue;
    column._remark = remark;
    column._findable = findable;
    const VantrelSpace::ResultMsg rm = db.addColumn(table, column);
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
}

void TestModel::addFindInterface(VantrelSpace::M_EntityTableDAO* table, const std::string& name,
                                 const std::string& paraSpec) {
    ASSERT_EQ(db.addFindInterface(table, name, paraSpec).rCode, 0);
}

void TestModel::addDelInterface(VantrelSpace::M_EntityTableDAO* table, const std::string& name,
                                const std::string& paraSpec) {
    ASSERT_EQ(db.addDelInterface(table, name, paraSpec).rCode, 0);
}

ScratchDir::ScratchDir() {
    std::random_device entropy;
    for (;;) {
        _path = fs::temp_directory_path() / ("wrapgen-test-" + std::to_string(entropy()));
        // False means that the directory already exists, so another number is tried; other errors
        // throw.
        if (fs::create_directory(_path)) break;
    }
}

ScratchDir::~ScratchDir() {
    // With an error code remove_all reports a failure here instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps CR LF intact on Windows. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string visible(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\t') shown += "\\t";
        else if (c == '\r') shown += "\\r";
        else if (c == '\n') shown += "\\n";
        else shown += c;
    }
    return shown;
}

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so the LF of a new CR LF is not found again: in
    // "a\nb" the match is at 1 and the next search starts at 3. An empty `from` would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The first line where the two texts differ, both sides shown with visible tabs and line ends.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::size_t line = 1, start = 0;
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        if (expected[at] == '\n') {
            ++line;
            start = at + 1;
        }
        ++at;
    }
    auto lineFrom = [start](const std::string& text) {
        const std::size_t end = text.find('\n', start);
        return visible(text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1));
    };
    std::ostringstream out;
    out << "first difference at line " << line << "\n  golden: " << lineFrom(expected)
        << "\n  actual: " << lineFrom(actual);
    return out.str();
}

}  // namespace

void expectMatchesGolden(const std::string& name, const std::string& actual) {
    const fs::path golden = fs::path(WRAPGEN_GOLDEN_DIR) / name;
    const char* update = std::getenv("WRAPGEN_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        writeFile(golden, replaceAll(actual, "\r\n", "\n"));
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; run make goldens to create it";
    // Every LF gains a CR, so a bare LF in `actual` never matches, and a golden saved with CR LF
    // would become CR CR LF.
    const std::string expected = replaceAll(readFile(golden), "\n", "\r\n");
    if (expected != actual) {
        ADD_FAILURE() << name << " differs from its golden (make goldens rewrites it; review with git diff)\n"
                      << firstDifference(expected, actual);
    }
}

}  // namespace testing_support
