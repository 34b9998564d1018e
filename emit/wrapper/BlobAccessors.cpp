// The save and get accessors of blob columns: their declarations in <Dao>Wrapper.h and their bodies
// in <Dao>Wrapper.cpp. The save accessor hands the bytes of a managed array to the DAO's save method
// of the column; the get accessor copies what the DAO's get method gives into a new managed array.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "TextFormat.h"
#include "WrapperNames.h"
#include "WrapperScopes.h"

using namespace VantrelSpace;
namespace names = VantrelSpace::wrapper_names;
namespace local = VantrelSpace::wrapper_names::local;

namespace {

// The catalogue names the accessors "save..." and "get...".
bool isSaveAccessor(const FuncInfo& func) { return func.funcName.starts_with("save"); }

// The DAO sees a blob of doubles through a pointer to double, any other blob as bytes.
bool isDoublesBlob(const FuncInfo& func) { return func.paraTypes[0] == TYPE_DOUBLES; }

// The locals are the scopes' (WrapperScopes.h), which the model file loader keeps the parameters
// apart from.
void genSaveAccessorBody(OutputText& content, const FuncInfo& func) {
    content.put<"\tpin_ptr<Byte> %s = &%s[0];\n"
                "\tchar* %s = reinterpret_cast<char*>(%s);\n">(local::pinned, func.bufName, local::pinnedBytes,
                                                               local::pinned);
    if (isDoublesBlob(func)) {
        content.put<"\tResultMsg %s = _pdao->%s((double*)%s, %s);\n">(local::result, func.funcName, local::pinnedBytes,
                                                                      names::kBlobSizeParam);
    } else {
        content.put<"\tResultMsg %s = _pdao->%s(%s, %s);\n">(local::result, func.funcName, local::pinnedBytes,
                                                             names::kBlobSizeParam);
    }
    content.put<"\tRMWrapper^ %s = gcnew RMWrapper(%s.rCode, %s.rMsg);\n"
                "\treturn %s;\n">(local::wrapped, local::result, local::result, local::wrapped);
}

void genGetAccessorBody(OutputText& content, const FuncInfo& func) {
    if (isDoublesBlob(func)) {
        content.put<"\tdouble* %s = NULL;\n">(local::daoData);
    } else {
        content.put<"\tchar* %s = NULL;\n">(local::daoData);
    }
    content.put<"\tint %s = 0;\n"
                "\tResultMsg %s = _pdao->%s(%s, %s);\n"
                "\t%s = gcnew cli::array<Byte>(%s);\n"
                "\tMarshal::Copy((IntPtr)%s, %s, 0, %s);\n"
                "\t%s = %s;\n"
                "\tRMWrapper ^ %s = gcnew RMWrapper(%s.rCode, %s.rMsg);\n"
                "\treturn %s;\n">(local::daoSize, local::result, func.funcName, local::daoData, local::daoSize,
                                  func.bufName, local::daoSize, local::daoData, func.bufName, local::daoSize,
                                  names::kBlobSizeParam, local::daoSize, local::wrapped, local::result,
                                  local::result, local::wrapped);
}

}  // namespace

// The accessors are instance methods, unlike the static find and del methods.
ResultMsg CodeGenerator::genBlobFuncDecls(OutputText& content) {
    content.put<"\n">();
    for (const FuncInfo* func : _blobFuncList) {
        content.put<"\t  RMWrapper^ %s;\n">(func->funcDecl);
    }
    return {};
}

ResultMsg CodeGenerator::genBlobFuncBodies(OutputText& content) {
    for (const FuncInfo* func : _blobFuncList) {
        content.put<"\n"
                    "RMWrapper^ %sWrapper::%s\n"
                    "{\n">(_daoName, func->funcDecl);
        if (isSaveAccessor(*func)) {
            genSaveAccessorBody(content, *func);
        } else {
            genGetAccessorBody(content, *func);
        }
        content.put<"}\n">();
    }
    return {};
}
