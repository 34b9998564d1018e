// Writes a synthetic model file, the same for the same arguments on every machine: tables of
// columns with all five type codes, findable columns, find and del interfaces of 1 to 5 key
// parameters, and switch texts.
//
//   make_model --tables N [--columns 40] [--interfaces 6] [--seed 1] > model.json

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// mt19937's output is fixed by the standard (its distributions are not), so draws are taken from it
// directly.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : _engine(seed) {}
    // n must not be 0, since the remainder would be undefined. Taking the remainder favours small
    // values very slightly, which does not matter for synthetic data.
    std::uint32_t below(std::uint32_t n) { return _engine() % n; }
    // below(100) yields 0 to 99, so 0 percent is false for every draw and 100 percent is true for
    // every draw; either way one draw is used up.
    bool chance(std::uint32_t percent) { return below(100) < percent; }

private:
    std::mt19937 _engine;
};

// Indexed by type code minus 1: code 1 is "int" and code 5 is "doubles".
const char* const kTypes[] = {"int", "text", "double", "bytes", "doubles"};
const char* const kWords[] = {"code", "name", "price", "weight", "label", "stock", "owner", "note",
                              "rate", "limit", "photo", "scan", "region", "status", "created"};

// The result depends on the order of the draws as well as on the seed: adding, dropping or moving
// one changes the values drawn after it, in this table and in the tables that follow.
nlohmann::ordered_json makeTable(int index, int columnCount, int interfaceCount, Draw& draw) {
    nlohmann::ordered_json table;
    const std::string name = "Table" + std::to_string(index);
    table["name"] = name;
    std::string switches;
    for (int i = 0; i < 7; ++i) switches += std::string(i ? "," : "") + (draw.chance(80) ? "..1" : "..0");
    table["whiteBoxSet"] = switches;

    std::vector<std::int64_t> keyIDs;  // columns that may be key parameters: types 1 to 3
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (int c = 0; c < columnCount; ++c) {
        // The first five columns take types 1 to 5 in turn, so a table of five or more columns has
        // every type and some key candidates. Later ones are of type 1 to 3 in 85 of 100 cases,
        // else 4 or 5.
        const int type = c < 5 ? c + 1 : static_cast<int>(draw.below(100) < 85 ? draw.below(3) + 1 : draw.below(2) + 4);
        // Each table numbers its columns within its own thousand: column 0 of table 2 gets 2001.
        // With at most 999 columns the ranges cannot meet.
        const std::int64_t id = static_cast<std::int64_t>(index) * 1000 + c + 1;
        nlohmann::ordered_json column;
        column["id"] = id;
        column["name"] = std::string(kWords[draw.below(std::size(kWords))]) + std::to_string(c);
        column["type"] = kTypes[type - 1];
        column["default"] = type == 1 && draw.chance(30) ? "7" : "";
        column["remark"] = "column " + std::to_string(c) + " of " + name;
        column["findable"] = type <= 3 && draw.chance(25) ? 1 : 0;
        if (type <= 3) keyIDs.push_back(id);
        columns.push_back(column);
    }
    table["columns"] = columns;

    nlohmann::ordered_json finds = nlohmann::ordered_json::array();
    nlohmann::ordered_json dels = nlohmann::ordered_json::array();
    // The check for empty keyIDs also keeps below() from being called with 0.
    for (int i = 0; i < interfaceCount && !keyIDs.empty(); ++i) {
        std::string paraText;
        std::vector<std::int64_t> keys;  // a column is one key parameter at most
        const std::uint32_t params = draw.below(5) + 1;
        for (std::uint32_t p = 0; p < params; ++p) {
            const std::int64_t id = keyIDs[draw.below(static_cast<std::uint32_t>(keyIDs.size()))];
            // A repeated draw is skipped, not redrawn, so an interface may have fewer than params
            // keys but has at least one: draws of 3, 1, 3 give "3#1#".
            if (std::find(keys.begin(), keys.end(), id) != keys.end()) continue;
            keys.push_back(id);
            paraText += std::to_string(id) + "#";
        }
        const bool isFind = i % 2 == 0;
        nlohmann::ordered_json iface;
        iface["name"] = std::string(isFind ? "QueryBy" : "DelBy") + "Key" + std::to_string(i);
        iface["paraSpec"] = paraText;
        (isFind ? finds : dels).push_back(iface);
    }
    table["findInterfaces"] = finds;
    table["delInterfaces"] = dels;
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a synthetic model file for benchmarks"};
    int tables = 0, columns = 40, interfaces = 6;
    std::uint32_t seed = 1;
    app.add_option("--tables", tables, "number of tables")->required()->check(CLI::Range(1, 100000));
    app.add_option("--columns", columns, "columns per table")->check(CLI::Range(5, 999));
    app.add_option("--interfaces", interfaces, "find and del interfaces per table, alternating")
        ->check(CLI::Range(0, 100));
    app.add_option("--seed", seed, "seed of the draws");
    CLI11_PARSE(app, argc, argv);

    Draw draw(seed);
    nlohmann::ordered_json model;
    model["name"] = "Synthetic";
    model["tables"] = nlohmann::ordered_json::array();
    // One Draw runs through all tables, so a larger --tables extends the model and leaves its
    // earlier tables as they were.
    for (int t = 0; t < tables; ++t) model["tables"].push_back(makeTable(t, columns, interfaces, draw));
    std::cout << model.dump(1) << '\n';
    return 0;
}
