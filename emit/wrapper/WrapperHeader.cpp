#include "CodeGenerator.h"
using namespace VantrelSpace;
ResultMsg CodeGenerator::genWrapperHeader(std::string&, std::string) { return {99, "header emitter not built yet"}; }
