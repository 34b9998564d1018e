// The save and get accessors of blob columns: their declarations in <Dao>Wrapper.h and their bodies
// in <Dao>Wrapper.cpp. The save accessor hands the bytes of a managed array to the DAO's save method
// of the column; the get accessor copies what the DAO's get method gives into a new managed array.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "TextFormat.h"
#include "WrapperNames.h"

using namespace VantrelSpace;

namespace {

// The DAO sees a blob of doubles through a pointer to double, any other blob as bytes.
bool isDoublesBlob(const FuncInfo& func) { return func.paraTypes[0] == TYPE_DOUBLES; }

// The parameter dataSize and the locals (pp, pch, pdata, size, rm, ret) are those the scopes list
// (WrapperScopes.h), which the model file loader keeps the model's names apart from; the scopes'
// test reads them back from this text.
//
// A size outside 0 to the array's length is refused with the code -1 before the DAO is called, which
// would read past the array. A size of 0 saves an empty blob, also from an empty or a null array,
// which have no first element to pin.
void genSaveAccessorBody(OutputText& content, const FuncInfo& func) {
    content.put<"\tif (dataSize < 0 || dataSize > ($array$ == nullptr ? 0 : $array$->Length))\n"
                "\t{\n"
                "\t\treturn gcnew RMWrapper(-1, \"$method$: dataSize must be from 0 to the length of $array$\");\n"
                "\t}\n"
                "\tif (dataSize == 0)\n"
                "\t{\n"
                "\t\tResultMsg rm = _pdao->$method$(NULL, 0);\n"
                "\t\treturn gcnew RMWrapper(rm.rCode, rm.rMsg);\n"
                "\t}\n"
                "\tpin_ptr<Byte> pp = &$array$[0];\n"
                "\tchar* pch = reinterpret_cast<char*>(pp);\n">(slot<"array">(func.bufName), slot<"method">(func.funcName));
    if (isDoublesBlob(func)) {
        content.put<"\tResultMsg rm = _pdao->$method$((double*)pch, dataSize);\n">(slot<"method">(func.funcName));
    } else {
        content.put<"\tResultMsg rm = _pdao->$method$(pch, dataSize);\n">(slot<"method">(func.funcName));
    }
    content.put<"\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n"
                "\treturn ret;\n">();
}

void genGetAccessorBody(OutputText& content, const FuncInfo& func) {
    if (isDoublesBlob(func)) {
        content.put<"\tdouble* pdata = NULL;\n">();
    } else {
        content.put<"\tchar* pdata = NULL;\n">();
    }
    // A missing blob (no data, or no size) gives an empty array: Marshal::Copy refuses a null source.
    content.put<"\tint size = 0;\n"
                "\tResultMsg rm = _pdao->$method$(pdata, size);\n"
                "\tif (pdata == NULL || size < 0)\n"
                "\t{\n"
                "\t\tsize = 0;\n"
                "\t}\n"
                "\t$array$ = gcnew cli::array<Byte>(size);\n"
                "\tif (size > 0)\n"
                "\t{\n"
                "\t\tMarshal::Copy((IntPtr)pdata, $array$, 0, size);\n"
                "\t}\n"
                "\tdataSize = size;\n"
                "\tRMWrapper ^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n"
                "\treturn ret;\n">(slot<"method">(func.funcName), slot<"array">(func.bufName));
}

}  // namespace

// The accessors are instance methods, unlike the static find and del methods.
ResultMsg CodeGenerator::genBlobFuncDecls(OutputText& content) {
    content.put<"\n">();
    for (const FuncInfo* func : _blobFuncList) {
        content.put<"\t  RMWrapper^ $decl$;\n">(slot<"decl">(func->funcDecl));
    }
    return {};
}

ResultMsg CodeGenerator::genBlobFuncBodies(OutputText& content) {
    for (const FuncInfo* func : _blobFuncList) {
        content.put<"\n"
                    "RMWrapper^ $dao$Wrapper::$decl$\n"
                    "{\n">(slot<"dao">(_daoName), slot<"decl">(func->funcDecl));
        if (wrapper_names::isSaveAccessor(func->funcName)) {
            genSaveAccessorBody(content, *func);
        } else {
            genGetAccessorBody(content, *func);
        }
        content.put<"}\n">();
    }
    return {};
}
