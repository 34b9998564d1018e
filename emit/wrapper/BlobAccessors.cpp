// The save and get accessors of blob columns: their declarations in <Dao>Wrapper.h and their bodies
// in <Dao>Wrapper.cpp. The save accessor hands the bytes of a managed array to the DAO's save method
// of the column; the get accessor copies what the DAO's get method gives into a new managed array.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "TextFormat.h"

using namespace VantrelSpace;

namespace {

// The catalogue names the accessors "save..." and "get...".
bool isSaveAccessor(const FuncInfo& func) { return func.funcName.starts_with("save"); }

// The DAO sees a blob of doubles through a pointer to double, any other blob as bytes.
bool isDoublesBlob(const FuncInfo& func) { return func.paraTypes[0] == TYPE_DOUBLES; }

void genSaveAccessorBody(std::string& content, const FuncInfo& func) {
    appendFormatted(content, "\tpin_ptr<Byte> pp = &%s[0];\n", func.bufName.c_str());
    content += "\tchar* pch = reinterpret_cast<char*>(pp);\n";
    if (isDoublesBlob(func)) {
        appendFormatted(content, "\tResultMsg rm = _pdao->%s((double*)pch, dataSize);\n", func.funcName.c_str());
    } else {
        appendFormatted(content, "\tResultMsg rm = _pdao->%s(pch, dataSize);\n", func.funcName.c_str());
    }
    content += "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n";
    content += "\treturn ret;\n";
}

void genGetAccessorBody(std::string& content, const FuncInfo& func) {
    content += isDoublesBlob(func) ? "\tdouble* pdata = NULL;\n" : "\tchar* pdata = NULL;\n";
    content += "\tint size = 0;\n";
    appendFormatted(content, "\tResultMsg rm = _pdao->%s(pdata, size);\n", func.funcName.c_str());
    appendFormatted(content, "\t%s = gcnew cli::array<Byte>(size);\n", func.bufName.c_str());
    appendFormatted(content, "\tMarshal::Copy((IntPtr)pdata, %s, 0, size);\n", func.bufName.c_str());
    content += "\tdataSize = size;\n";
    content += "\tRMWrapper ^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n";
    content += "\treturn ret;\n";
}

}  // namespace

// The accessors are instance methods, unlike the static find and del methods.
ResultMsg CodeGenerator::genBlobFuncDecls(std::string& content) {
    content += "\n";
    for (const FuncInfo* func : _blobFuncList) {
        appendFormatted(content, "\t  RMWrapper^ %s;\n", func->funcDecl.c_str());
    }
    return {};
}

ResultMsg CodeGenerator::genBlobFuncBodies(std::string& content) {
    for (const FuncInfo* func : _blobFuncList) {
        content += "\n";
        appendFormatted(content, "RMWrapper^ %sWrapper::%s\n", _daoName.c_str(), func->funcDecl.c_str());
        content += "{\n";
        if (isSaveAccessor(*func)) {
            genSaveAccessorBody(content, *func);
        } else {
            genGetAccessorBody(content, *func);
        }
        content += "}\n";
    }
    return {};
}
