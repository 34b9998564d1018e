// Writes <Dao>Wrapper.h, the declaration of the managed class that wraps one table's DAO class, and
// builds the method catalogue on the way: the member pass makes the blob accessor and find-by-
// attribute records, the interface declarations make the find and del interface records.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "MemberType.h"
#include "OutputFile.h"
#include "TextFormat.h"

using namespace VantrelSpace;

namespace {

void genHeaderOpening(std::string& content, const std::string& dao) {
    content += "#pragma once";
    content += "\n";
    content += "#include \"common.h\"\n";
    content += "#include \"" + dao + ".h\"";
    content += "\n";
    content += "#include \"DAOWrapper.h\"";
    content += "\n";
    content += "using namespace System;\n";
    content += "using namespace System::Collections::Generic;\n";
    content += "using namespace VantrelSpace;\n";
    content += "\n";
    content += "namespace clrDBwrapper { \n";
    appendFormatted(content, "\tpublic ref class %sWrapper:public DAOWrapper\n", dao.c_str());
    content += "\t{\n";
    content += "\tpublic:\n";
}

void genMemberDecl(std::string& content, const char* type, const std::string& attName,
                   const std::string& remark) {
    appendFormatted(content, "\t\t%s\t\t%s;\t//%s\n", type, attName.c_str(), remark.c_str());
}

void genFixedMethodDecls(std::string& content, const std::string& dao) {
    content += "\n";
    appendFormatted(content, "\t\t%sWrapper();\n", dao.c_str());
    appendFormatted(content, "\t\t~%sWrapper();\n", dao.c_str());
    content += "\n";
    content += "\t\tRMWrapper^ save() ;\n";
    content += "\t\tRMWrapper^ delself() ;\n";
    content += "\t\tRMWrapper^ delAll() ;\n";
}

void genFindAllAndByIDDecls(std::string& content, const std::string& dao) {
    content += "\n";
    appendFormatted(content, "\t\tstatic RMWrapper^ FindAll(List<%sWrapper^>^%% pnewlist);\n", dao.c_str());
    appendFormatted(content, "\t\tstatic RMWrapper^ FindByID(int id, %sWrapper^%% pnewdao);\n", dao.c_str());
}

void genFindFuncDecl(std::string& content, const FuncInfo& func) {
    appendFormatted(content, "\t\tstatic RMWrapper^ %s;\n", func.funcDecl.c_str());
}

// A del record leaves its parameter list open for the commit type; a method without key parameters
// takes the commit type alone, so no comma goes before it.
void genDelFuncDecl(std::string& content, const FuncInfo& func) {
    const char* commitTail = func.keyParamCount() == 0 ? "int commitType = COMMIT_T_IMMEDIATELY ); \n"
                                                : ",int commitType = COMMIT_T_IMMEDIATELY ); \n";
    content += "\t\tstatic RMWrapper^ " + func.funcDecl + commitTail;
}

void genHeaderClosing(std::string& content, const std::string& dao) {
    content += "\n";
    content += "\tpublic:\n";
    content += "\t\tvoid load();\n";
    content += "\t\tvoid savetoDao();\n";
    appendFormatted(content, "\t\t%s*\t\t_pdao = NULL;\n", dao.c_str());
    content += "\t};\n";
    content += "}\n";
}

}  // namespace

ResultMsg CodeGenerator::genWrapperHeader(std::string& fileName, std::string outDir) {
    // The DAO name becomes a class name and part of the file names: refuse an unusable one before
    // anything on disk is touched.
    ResultMsg rm = setDaoName();
    if (rm.rCode != 0) return rm;

    std::string content;
    genHeaderOpening(content, _daoName);

    // One member per column, except blob columns, which get a save and a get accessor instead and
    // no find method, however findable they are.
    for (const M_NormalColumnDAO* pColumn : _columnList) {
        const std::string attName = M_NormalColumnDAO::NameToDAOAttriName(pColumn->_name);
        if (isBlobColumn(pColumn->_dataType)) {
            addBlobFuncs(attName, pColumn->_dataType);
            continue;
        }
        const char* type = memberTypeText(pColumn->_dataType);
        if (!type) type = "";
        genMemberDecl(content, type, attName, pColumn->_remark);
        if (pColumn->_findable != 0) addFindByAttrFunc(attName, type, pColumn->_dataType);
    }

    genFixedMethodDecls(content, _daoName);
    genBlobFuncDecls(content);
    genFindAllAndByIDDecls(content, _daoName);
    // So far the find list holds the find-by-attribute records only.
    for (const FuncInfo* func : _findFuncList) genFindFuncDecl(content, *func);
    for (const M_FindByInterfaceDAO* pInterface : _findInterfaceList) {
        rm = addFindInterfaceFunc(*pInterface);
        if (rm.rCode != 0) return rm;
        content += "\n";
        genFindFuncDecl(content, *_findFuncList.back());
    }
    for (const M_DelByInterfaceDAO* pInterface : _delInterfaceList) {
        rm = addDelInterfaceFunc(*pInterface);
        if (rm.rCode != 0) return rm;
        content += "\n";
        genDelFuncDecl(content, *_delFuncList.back());
    }
    genHeaderClosing(content, _daoName);

    // The directory is made only once the whole text stands, so a refused table leaves none behind.
    makeOutputDirectory(outDir);
    fileName = outDir + _daoName + "Wrapper.h";
    return writeFile(fileName, content);
}
