#include "CodeGenerator.h"
using namespace VantrelSpace;
ResultMsg CodeGenerator::genTestScaffold(std::string&, std::string) { return {99, "test scaffold emitter not built yet"}; }
