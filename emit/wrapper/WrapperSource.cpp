#include "CodeGenerator.h"
using namespace VantrelSpace;
ResultMsg CodeGenerator::genWrapperSource(std::string&, std::string) { return {99, "source emitter not built yet"}; }
