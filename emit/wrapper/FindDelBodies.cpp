// The bodies of the catalogue's find and del methods in <Dao>Wrapper.cpp. Each converts its managed
// text parameters to native text, calls the DAO class's static method of the same name and wraps
// the DAO's result; a find method also copies the DAO objects found into the caller's list.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "TextFormat.h"


using namespace VantrelSpace;

namespace {

// Writes a conversion line for each text parameter, where that parameter is reached, and returns
// the arguments of the DAO call: the converted name of a text parameter, the plain name of others.
std::string genKeyParamPass(std::string& content, const FuncInfo& func) {
    std::vector<std::string> callpara;
    for (int i = 0; i < func.keyParamCount(); ++i) {
        std::string namestring = func.paraNames[i];
        if (func.paraTypes[i] == TYPE_TEXT) {
            namestring = "str" + func.paraNames[i];
            appendFormatted(content, "\tstring %s = (char*)(Marshal::StringToHGlobalAnsi(%s)).ToPointer();\n",
                            namestring.c_str(), func.paraNames[i].c_str());
        }
        callpara.push_back(namestring);
    }
    return joinStrings(callpara);
}

void genFindFuncBody(std::string& content, const std::string& dao, const FuncInfo& func) {
    content += "\n";
    content += "RMWrapper^ " + dao + "Wrapper::" + func.funcDecl + "\n";
    content += "{\n";
    content += "\tlist<" + dao + "*> daolist; \n";
    const std::string args = genKeyParamPass(content, func);
    if (func.keyParamCount() == 0) {
        appendFormatted(content, "\tResultMsg rm = %s::%s(daolist);\n", dao.c_str(), func.funcName.c_str());
    } else {
        appendFormatted(content, "\tResultMsg rm = %s::%s(%s,daolist);\n", dao.c_str(), func.funcName.c_str(),
                        args.c_str());
    }
    appendFormatted(content, "\tcopydaolistT<%s,%sWrapper>(daolist, pnewlist);\n", dao.c_str(), dao.c_str());
    content += "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n";
    content += "\treturn ret;\n";
    content += "}\n";
}

// The commit type closes the parameter list that a del record leaves open, after a comma only when
// key parameters precede it. The body does not pass it on.
void genDelFuncBody(std::string& content, const std::string& dao, const FuncInfo& func) {
    const char* commitTail = func.keyParamCount() == 0 ? "int commitType ) \n" : ",int commitType ) \n";
    content += "\n";
    content += "RMWrapper^ " + dao + "Wrapper::" + func.funcDecl + commitTail;
    content += "{\n";
    const std::string args = genKeyParamPass(content, func);
    appendFormatted(content, "\tResultMsg rm = %s::%s(%s);\n", dao.c_str(), func.funcName.c_str(), args.c_str());
    content += "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n";
    content += "\treturn ret;\n";
    content += "}\n";
}

}  // namespace

ResultMsg CodeGenerator::genFindFuncBodies(std::string& content) {
    for (const FuncInfo* func : _findFuncList) genFindFuncBody(content, _daoName, *func);
    return {};
}

ResultMsg CodeGenerator::genDelFuncBodies(std::string& content) {
    for (const FuncInfo* func : _delFuncList) genDelFuncBody(content, _daoName, *func);
    return {};
}
