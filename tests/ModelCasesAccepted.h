#pragma once

// Model files that the loader accepts: every field, however they are written, and those whose switch
// text turns a section of the test scaffold on or none.

#include "ModelCasesTypes.h"

#include <string>
#include <vector>

namespace model_cases {

inline const char* const kEveryField = R"({
      "name": "Shop",
      "tables": [
        {"name": "Item", "whiteBoxSet": "..1,..0",
         "columns": [
           {"id": 7, "name": "code", "type": 1, "default": "0", "remark": "item\tcode", "findable": 1},
           {"id": 2147483647, "name": "title", "type": "text", "findable": true},
           {"id": -2147483648, "name": "price", "type": "double", "findable": false},
           {"id": 3, "name": "photo", "type": "bytes"},
           {"id": 4, "name": "_9", "type": "doubles", "findable": -1}],
         "findInterfaces": [{"name": "QueryByCode", "paraSpec": "7"}, {"name": "All"}],
         "delInterfaces": [{"name": "DelByCode", "paraSpec": "7#3,ignored"}]},
        {"name": "Bare"}
      ]})";

// Many tables of many columns, the IDs falling from table to table and the column names the same
// in every table.
inline std::string largeModel() {
    std::string text = R"({"name": "Large", "tables": [)";
    for (int t = 0; t < 200; ++t) {
        text += (t ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(t) + R"(", "columns": [)";
        for (int c = 0; c < 25; ++c)
            text += (c ? ", " : "") + std::string(R"({"id": )") + std::to_string((200 - t) * 100 - c) +
                    R"(, "name": "c)" + std::to_string(c) + R"(", "type": )" + std::to_string(c % 5 + 1) + "}";
        text += R"(], "findInterfaces": [{"name": "Q", "paraSpec": ")" + std::to_string((200 - t) * 100) + R"("}]})";
    }
    return text + "]}";
}

// Valid models, however they are written.
inline std::vector<GoodModel> goodModels() {
    return {
        {"every field", kEveryField},
        {"members in any order",
         R"({"tables": [{"delInterfaces": [{"paraSpec": "1", "name": "D"}],
                         "columns": [{"findable": true, "remark": "r", "default": "d", "type": "int", "name": "b", "id": 1}],
                         "whiteBoxSet": "..1", "name": "A"}], "name": "M"})"},
        {"keys and texts with escapes",
         R"({"n\u0061me": "\u0053hop", "tables": [{"name": "A", "columns": [
               {"id": 1, "name": "a", "type": "te\u0078t", "remark": "caf\u00e9 \ud83d\ude00 \" \\ \/ \t \u007f"}]}]})"},
        {"byte order mark and white space", "\xEF\xBB\xBF \r\n\t{ \"tables\" : [ ] } \n"},
        {"integers at their limits",
         R"({"tables": [{"name": "A", "columns": [
               {"id": -0, "name": "a", "type": 5, "findable": -2147483648},
               {"id": 2147483647, "name": "b", "type": 1, "findable": 2147483647},
               {"id": -2147483648, "name": "c", "type": 4, "findable": false}]}]})"},
        {"empty texts and lists",
         R"({"name": "", "tables": [{"name": "_", "whiteBoxSet": "", "columns": [], "findInterfaces": [],
                                    "delInterfaces": []}, {"name": "B", "columns": [{"id": 1, "name": "a", "type": 1,
                                    "default": "", "remark": ""}]}]})"},
        {"names unique only where they must be",
         R"({"tables": [
               {"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}, {"id": 2, "name": "A", "type": 1}],
                "findInterfaces": [{"name": "Q"}, {"name": "Q", "paraSpec": "1"}], "delInterfaces": [{"name": "Q"}]},
               {"name": "B", "columns": [{"id": 3, "name": "a", "type": 1}]}]})"},
        {"a schema named", R"({"$schema": "https://example.org/wrapgen-model.schema.json", "tables": []})"},
        {"many tables", largeModel()},
    };
}

// Valid models whose switch text turns no section of the test scaffold on: the loader takes them with
// a warning, and the schema refuses them, so that an editor marks them.
inline const GoodModel kWarnedModels[] = {
    {"switches that are ones", R"({"tables": [{"name": "A", "whiteBoxSet": "1,1,1"}]})"},
    {"switches all off", R"({"tables": [{"name": "A", "whiteBoxSet": "..0,..0,..0,..0,..0,..0,..0"}]})"},
    {"a switch on after the seventh item", R"({"tables": [{"name": "A", "whiteBoxSet": "a,b,c,d,e,f,g,..1"}]})"},
    {"commas only", R"({"tables": [{"name": "B"}, {"name": "A", "whiteBoxSet": ",,"}]})"},
    {"a switch of two characters", R"({"tables": [{"name": "A", "whiteBoxSet": "x1"}]})"},
};

// Valid models whose switch text turns a section on, near those above; the schema takes them too.
inline const GoodModel kSwitchedModels[] = {
    {"the seventh switch on", R"({"tables": [{"name": "A", "whiteBoxSet": "a,b,c,d,e,f,xx1"}]})"},
    {"a switch on after empty items", R"({"tables": [{"name": "A", "whiteBoxSet": ",,..1,"}]})"},
    {"a switch on with more after its third character", R"({"tables": [{"name": "A", "whiteBoxSet": "ab,xx1yy"}]})"},
    {"no switch text", R"({"tables": [{"name": "A", "whiteBoxSet": ""}]})"},
};

}  // namespace model_cases
