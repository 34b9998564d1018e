// Prints the loader's verdict on every model of the loader tests' tables, and on each model file
// named as an argument, one JSON object a line,
// for the test that the model file's JSON schema agrees with the loader (schema_agreement.py):
//   {"what": "...", "text": "<the file's bytes in hex>", "accepted": false, "warned": false, "schema": "cannotTell"}
// "warned": the loader accepted it with a warning; "schema" says whether a JSON schema can tell the
// fault of a refused model.

#include "ModelCases.h"
#include "ModelFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace VantrelSpace;
using namespace model_cases;

namespace {

std::string jsonString(const std::string& s) {
    std::string quoted = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

void printVerdict(const std::string& what, const std::string& text, Schema schema) {
    WorkDatabase db;
    setCurrentWorkDB(&db);
    LoadedModel loaded;
    const bool accepted = loadModelText(text, "m.json", db, loaded).rCode == 0;
    setCurrentWorkDB(nullptr);
    std::printf("{\"what\": %s, \"text\": \"%s\", \"accepted\": %s, \"warned\": %s, \"schema\": \"%s\"}\n",
                jsonString(what).c_str(), hex(text).c_str(), accepted ? "true" : "false",
                loaded.warnings.empty() ? "false" : "true", schema == Schema::tells ? "tells" : "cannotTell");
}

}  // namespace

int main(int argc, char** argv) {
    for (const BadModel& m : kBadModels) printVerdict(m.what, m.text, m.schema);
    for (const BadModel& m : kClashingModels) printVerdict(m.what, m.text, m.schema);
    for (const GoodModel& m : goodModels()) printVerdict(m.what, m.text, Schema::tells);
    for (const GoodModel& m : kCloseButLegalModels) printVerdict(m.what, m.text, Schema::tells);
    for (const GoodModel& m : kWarnedModels) printVerdict(m.what, m.text, Schema::tells);
    for (const GoodModel& m : kSwitchedModels) printVerdict(m.what, m.text, Schema::tells);
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) return 1;
        printVerdict(argv[i], std::string(std::istreambuf_iterator<char>(file), {}), Schema::tells);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
