// Generates the wrappers of every table of a model file without the naming rules, which the model
// file loader and the generator's run both apply: for the compile check of the generated code, which
// must fail on the names that they refuse. The emitters are called one by one, as the white-box
// tests call them, past the run's verdict. The model is read with nlohmann-json, type codes as
// numbers or names; LF line ends.
//   generate_unchecked MODEL.json OUT_DIR/

#include "CodeGenerator.h"
#include "GeneratorInternals.h"
#include "WorkDatabase.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace VantrelSpace;

namespace {

std::int32_t typeCode(const nlohmann::json& type) {
    if (type.is_number_integer()) return type.get<std::int32_t>();
    const std::string names[] = {"int", "text", "double", "bytes", "doubles"};
    for (std::int32_t i = 0; i < 5; ++i)
        if (type == names[i]) return TYPE_INT + i;
    return 0;
}

std::int32_t findable(const nlohmann::json& column) {
    const nlohmann::json f = column.value("findable", nlohmann::json(0));
    return f.is_boolean() ? (f.get<bool>() ? 1 : 0) : f.get<std::int32_t>();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_unchecked MODEL.json OUT_DIR/\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    const nlohmann::json model = nlohmann::json::parse(file);
    WorkDatabase db;
    setCurrentWorkDB(&db);
    M_EntityModelDAO* described = db.addModel(model.value("name", ""));
    std::vector<M_EntityTableDAO*> tables;
    for (const nlohmann::json& t : model.at("tables")) {
        M_EntityTableDAO* table = db.addTable(described, t.at("name").get<std::string>(), t.value("whiteBoxSet", ""));
        for (const nlohmann::json& c : t.value("columns", nlohmann::json::array()))
            db.addColumn(table, c.at("id").get<std::int32_t>(), c.at("name").get<std::string>(), typeCode(c.at("type")),
                         c.value("default", ""), c.value("remark", ""), findable(c));
        for (const nlohmann::json& i : t.value("findInterfaces", nlohmann::json::array()))
            db.addFindInterface(table, i.at("name").get<std::string>(), i.value("paraSpec", ""));
        for (const nlohmann::json& i : t.value("delInterfaces", nlohmann::json::array()))
            db.addDelInterface(table, i.at("name").get<std::string>(), i.value("paraSpec", ""));
        tables.push_back(table);
    }
    int status = 0;
    for (M_EntityTableDAO* table : tables) {
        CodeGenerator generator;
        generator.setLineEnd(LineEnd::Lf);
        GeneratorInternals inspect(generator);
        std::string path;
        ResultMsg rm = inspect.fetch(table, described);
        if (rm.rCode == 0) rm = inspect.genWrapperHeader(path, argv[2]);
        if (rm.rCode == 0) rm = inspect.genWrapperSource(path, argv[2]);
        if (rm.rCode == 0) rm = inspect.genTestScaffold(path, argv[2]);
        if (rm.rCode != 0) {
            std::fprintf(stderr, "%s: %s\n", table->_name.c_str(), rm.rMsg.c_str());
            status = 1;
        }
    }
    setCurrentWorkDB(nullptr);
    return status;
}
