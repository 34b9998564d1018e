#pragma once

// What the end-to-end tests of the manifest and --prune share: small models, the names of a table's
// files, and a fixture that runs a model into one output folder.

#include "CliFixture.h"

#include <string>
#include <vector>

namespace testing_support {

// A model of these tables, each with one column.
inline std::string modelOf(const std::vector<std::string>& tables) {
    std::string text = R"({"tables": [)";
    for (std::size_t i = 0; i < tables.size(); ++i)
        text += std::string(i ? ", " : "") + R"({"name": ")" + tables[i] + R"(", "columns": [{"id": )" + std::to_string(i + 1) +
                R"(, "name": "code", "type": 1}]})";
    return text + "]}";
}

// The three files of a table, with its scaffold of that day.
inline std::vector<std::string> filesOf(const std::string& table, const std::string& day) {
    return {table + "Wrapper.h", table + "Wrapper.cpp", "Test_" + table + "Wrapper_" + day + ".cs"};
}

class Prune : public Cli {
protected:
    const std::string _out = path("out") + "/";

    // A run of the model file `file`, made of these tables, into the folder.
    Outcome runModel(const std::string& file, const std::vector<std::string>& tables, const std::string& date,
                     std::vector<std::string> more = {}) {
        const std::vector<std::string> args = {"--model", model(file, modelOf(tables)), "--out", _out, "--date", date};
        more.insert(more.begin(), args.begin(), args.end());
        return wrapgen(more);
    }
    Outcome run(const std::vector<std::string>& tables, const std::string& date, std::vector<std::string> more = {}) {
        return runModel("model.json", tables, date, std::move(more));
    }
};

}  // namespace testing_support
