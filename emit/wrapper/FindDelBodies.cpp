// The bodies of the catalogue's find and del methods in <Dao>Wrapper.cpp. Each converts its managed
// text parameters to native text, calls the DAO class's static method of the same name and wraps
// the DAO's result; a find method also copies the DAO objects found into the caller's list.
//
// The parameters pnewlist and commitType and the locals (daolist, rm, ret, and "str" and the name of
// each text key parameter) are those the scopes list (WrapperScopes.h), which the model file loader
// keeps the model's names apart from; the scopes' test reads them back from this text.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "TextFormat.h"

using namespace VantrelSpace;

namespace {

// The name under which the body passes key parameter i to the DAO: a text parameter is converted
// to native text first, into a variable of its own.
void putNativeParamName(OutputText& content, const FuncInfo& func, int i) {
    if (func.paraTypes[i] == TYPE_TEXT) {
        content.put<"str$param$">(slot<"param">(func.paraNames[i]));
    } else {
        content.put<"$param$">(slot<"param">(func.paraNames[i]));
    }
}

// A conversion line for each text parameter, in parameter order, through the source's own
// conversion function (WrapperSource.cpp).
void genTextParamConversions(OutputText& content, const FuncInfo& func) {
    for (int i = 0; i < func.keyParamCount(); ++i) {
        if (func.paraTypes[i] != TYPE_TEXT) continue;
        content.put<"\tstring str$param$ = ::toNativeText($param$);\n">(slot<"param">(func.paraNames[i]));
    }
}

// The arguments of the DAO call: the native names of the key parameters.
auto daoCallArgs(const FuncInfo& func) {
    return commaSeparated(func.keyParamCount(),
                          [&func](OutputText& content, int i) { putNativeParamName(content, func, i); });
}

// The DAO's result, wrapped and returned: the last lines of every find and del body.
void genWrappedResult(OutputText& content) {
    content.put<"\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n"
                "\treturn ret;\n"
                "}\n">();
}

void genFindFuncBody(OutputText& content, const std::string& dao, const FuncInfo& func) {
    content.put<"\n"
                "RMWrapper^ $dao$Wrapper::$decl$\n"
                "{\n"
                "\tlist<$dao$*> daolist; \n">(slot<"dao">(dao), slot<"decl">(func.funcDecl));
    genTextParamConversions(content, func);
    if (func.keyParamCount() == 0) {
        content.put<"\tResultMsg rm = $dao$::$method$(daolist);\n">(slot<"dao">(dao), slot<"method">(func.funcName));
    } else {
        content.put<"\tResultMsg rm = $dao$::$method$($args$,daolist);\n">(
            slot<"dao">(dao), slot<"method">(func.funcName), slot<"args">(daoCallArgs(func)));
    }
    content.put<"\tcopydaolistT<$dao$,$dao$Wrapper>(daolist, pnewlist);\n">(slot<"dao">(dao));
    genWrappedResult(content);
}

// The commit type closes the parameter list that a del record leaves open, after a comma only when
// key parameters precede it. The body does not pass it on.
void genDelFuncBody(OutputText& content, const std::string& dao, const FuncInfo& func) {
    if (func.keyParamCount() == 0) {
        content.put<"\n"
                    "RMWrapper^ $dao$Wrapper::$decl$int commitType ) \n">(slot<"dao">(dao), slot<"decl">(func.funcDecl));
    } else {
        content.put<"\n"
                    "RMWrapper^ $dao$Wrapper::$decl$,int commitType ) \n">(slot<"dao">(dao),
                                                                           slot<"decl">(func.funcDecl));
    }
    content.put<"{\n">();
    genTextParamConversions(content, func);
    content.put<"\tResultMsg rm = $dao$::$method$($args$);\n">(slot<"dao">(dao), slot<"method">(func.funcName),
                                                              slot<"args">(daoCallArgs(func)));
    genWrappedResult(content);
}

// The overload without the commit type, which the header declares in place of a default argument:
// it calls the del method with its key parameters and the commit type's default.
void genDelOverloadBody(OutputText& content, const std::string& dao, const FuncInfo& func) {
    const auto keyParams = [&func](OutputText& text) {
        for (int i = 0; i < func.keyParamCount(); ++i) text.put<"$param$,">(slot<"param">(func.paraNames[i]));
    };
    content.put<"RMWrapper^ $dao$Wrapper::$decl$) \n"
                "{\n"
                "\treturn $method$($keys$COMMIT_T_IMMEDIATELY);\n"
                "}\n"
                "\n">(slot<"dao">(dao), slot<"decl">(func.funcDecl), slot<"method">(func.funcName),
                      slot<"keys">(keyParams));
}

}  // namespace

ResultMsg CodeGenerator::genFindFuncBodies(OutputText& content) {
    for (const FuncInfo* func : _findFuncList) genFindFuncBody(content, _daoName, *func);
    return {};
}

ResultMsg CodeGenerator::genDelFuncBodies(OutputText& content) {
    for (const FuncInfo* func : _delFuncList) {
        genDelFuncBody(content, _daoName, *func);
        genDelOverloadBody(content, _daoName, *func);
    }
    return {};
}
