// The bodies of the catalogue's find and del methods in <Dao>Wrapper.cpp. Each converts its managed
// text parameters to native text, calls the DAO class's static method of the same name and wraps
// the DAO's result; a find method also copies the DAO objects found into the caller's list.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "TextFormat.h"
#include "WrapperNames.h"
#include "WrapperScopes.h"

using namespace VantrelSpace;
namespace names = VantrelSpace::wrapper_names;
namespace local = VantrelSpace::wrapper_names::local;

namespace {

// The name under which the body passes key parameter i to the DAO: a text parameter is converted
// to native text first, into a variable of its own. The locals are the scopes' (WrapperScopes.h),
// which the model file loader keeps the parameters apart from.
auto nativeParamName(const FuncInfo& func, int i) {
    return [&func, i](OutputText& content) {
        if (func.paraTypes[i] == TYPE_TEXT) {
            content.put<"%s%s">(local::nativeTextPrefix, func.paraNames[i]);
        } else {
            content.put<"%s">(func.paraNames[i]);
        }
    };
}

// A conversion line for each text parameter, in parameter order.
void genTextParamConversions(OutputText& content, const FuncInfo& func) {
    for (int i = 0; i < func.keyParamCount(); ++i) {
        if (func.paraTypes[i] != TYPE_TEXT) continue;
        content.put<"\tstring %s = (char*)(Marshal::StringToHGlobalAnsi(%s)).ToPointer();\n">(
            nativeParamName(func, i), func.paraNames[i]);
    }
}

// The arguments of the DAO call: the native names of the key parameters.
auto daoCallArgs(const FuncInfo& func) {
    return commaSeparated(func.keyParamCount(),
                          [&func](OutputText& content, int i) { content.put<"%s">(nativeParamName(func, i)); });
}

// The DAO's result, wrapped and returned: the last lines of every find and del body.
void genWrappedResult(OutputText& content) {
    content.put<"\tRMWrapper^ %s = gcnew RMWrapper(%s.rCode, %s.rMsg);\n"
                "\treturn %s;\n"
                "}\n">(local::wrapped, local::result, local::result, local::wrapped);
}

void genFindFuncBody(OutputText& content, const std::string& dao, const FuncInfo& func) {
    content.put<"\n"
                "RMWrapper^ %sWrapper::%s\n"
                "{\n"
                "\tlist<%s*> %s; \n">(dao, func.funcDecl, dao, local::daoList);
    genTextParamConversions(content, func);
    if (func.keyParamCount() == 0) {
        content.put<"\tResultMsg %s = %s::%s(%s);\n">(local::result, dao, func.funcName, local::daoList);
    } else {
        content.put<"\tResultMsg %s = %s::%s(%s,%s);\n">(local::result, dao, func.funcName, daoCallArgs(func),
                                                         local::daoList);
    }
    content.put<"\tcopydaolistT<%s,%sWrapper>(%s, %s);\n">(dao, dao, local::daoList, names::kResultList.name);
    genWrappedResult(content);
}

// The commit type closes the parameter list that a del record leaves open, after a comma only when
// key parameters precede it. The body does not pass it on.
void genDelFuncBody(OutputText& content, const std::string& dao, const FuncInfo& func) {
    const std::string type = names::paramTypeText(names::kCommitType.type, {});
    if (func.keyParamCount() == 0) {
        content.put<"\n"
                    "RMWrapper^ %sWrapper::%s%s %s ) \n">(dao, func.funcDecl, type, names::kCommitType.name);
    } else {
        content.put<"\n"
                    "RMWrapper^ %sWrapper::%s,%s %s ) \n">(dao, func.funcDecl, type, names::kCommitType.name);
    }
    content.put<"{\n">();
    genTextParamConversions(content, func);
    content.put<"\tResultMsg %s = %s::%s(%s);\n">(local::result, dao, func.funcName, daoCallArgs(func));
    genWrappedResult(content);
}

}  // namespace

ResultMsg CodeGenerator::genFindFuncBodies(OutputText& content) {
    for (const FuncInfo* func : _findFuncList) genFindFuncBody(content, _daoName, *func);
    return {};
}

ResultMsg CodeGenerator::genDelFuncBodies(OutputText& content) {
    for (const FuncInfo* func : _delFuncList) genDelFuncBody(content, _daoName, *func);
    return {};
}
