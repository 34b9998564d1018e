// A host program: reads a model file into a work database and generates the wrappers of each of its
// tables, with LF line ends, into OUT_DIR/.
#include "CodeGenerator.h"
#include "ModelFile.h"
#include "WorkDatabase.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: host MODEL OUT_DIR/\n";
        return 2;
    }
    VantrelSpace::WorkDatabase db;
    VantrelSpace::setCurrentWorkDB(&db);
    int status = 0;
    {
        VantrelSpace::LoadedModel loaded;
        VantrelSpace::ResultMsg rm = VantrelSpace::loadModelFile(argv[1], db, loaded);
        CodeGenerator generator;
        generator.setLineEnd(LineEnd::Lf);
        for (VantrelSpace::M_EntityTableDAO* table : loaded.tables) {
            if (rm.rCode != 0) break;
            std::vector<std::string> files;
            rm = generator.generateCSharpCode(table, loaded.model, argv[2], files);
            for (const std::string& file : files) std::cout << file << '\n';
        }
        if (rm.rCode != 0) {
            std::cerr << "host: " << rm.rMsg << '\n';
            status = 1;
        }
    }
    VantrelSpace::setCurrentWorkDB(nullptr);
    return status;
}
