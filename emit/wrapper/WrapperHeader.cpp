// Writes <Dao>Wrapper.h, the declaration of the managed class that wraps one table's DAO class, and
// builds the method catalogue on the way: the member pass makes the blob accessor and find-by-
// attribute records, the interface declarations make the find and del interface records.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "OutputFile.h"
#include "TextFormat.h"
#include "WrapperNames.h"

using namespace VantrelSpace;
namespace names = VantrelSpace::wrapper_names;

namespace {

// Room for the header of a usual table: the frame, and for each column its member or accessor
// declarations and a find declaration, for each interface its declaration.
std::size_t expectedHeaderSize(const std::string& dao, const std::vector<M_NormalColumnDAO*>& columns,
                               std::size_t interfaceCount) {
    std::size_t size = 720 + 9 * dao.size() + interfaceCount * (240 + 2 * dao.size());
    for (const M_NormalColumnDAO* pColumn : columns) {
        size += 80 + dao.size() / 2 + 3 * pColumn->_name.size() + pColumn->_remark.size();
    }
    return size;
}

void genHeaderOpening(OutputText& content, const std::string& dao) {
    content.put<"#pragma once\n"
                "#include \"common.h\"\n"
                "#include \"$dao$.h\"\n"
                "#include \"DAOWrapper.h\"\n"
                "using namespace System;\n"
                "using namespace System::Collections::Generic;\n"
                "using namespace VantrelSpace;\n"
                "\n"
                "namespace clrDBwrapper { \n"
                "\tpublic ref class $dao$Wrapper:public DAOWrapper\n"
                "\t{\n"
                "\tpublic:\n">(slot<"dao">(dao));
}

void genMemberDecl(OutputText& content, const char* type, const std::string& attName,
                   const std::string& remark) {
    content.put<"\t\t$type$\t\t$member$;\t//$remark$\n">(slot<"type">(type), slot<"member">(attName),
                                                           textSlot<"remark">(remark));
}

// The class's own members (save, delself, delAll, FindAll, FindByID, load, savetoDao, _pdao) and
// the parameters that no column names (pnewlist, id, pnewdao, commitType) are those the naming
// rules list (WrapperNames.h), which the model file loader keeps the model's names apart from; the
// scopes' test reads them back from this text.
void genFixedMethodDecls(OutputText& content, const std::string& dao) {
    content.put<"\n"
                "\t\t$dao$Wrapper();\n"
                "\t\t~$dao$Wrapper();\n"
                "\t\t!$dao$Wrapper();\n"
                "\n"
                "\t\tRMWrapper^ save() ;\n"
                "\t\tRMWrapper^ delself() ;\n"
                "\t\tRMWrapper^ delAll() ;\n">(slot<"dao">(dao));
}

void genFindAllAndByIDDecls(OutputText& content, const std::string& dao) {
    content.put<"\n"
                "\t\tstatic RMWrapper^ FindAll(List<$dao$Wrapper^>^% pnewlist);\n"
                "\t\tstatic RMWrapper^ FindByID(int id, $dao$Wrapper^% pnewdao);\n">(slot<"dao">(dao));
}

void genFindFuncDecl(OutputText& content, const FuncInfo& func) {
    content.put<"\t\tstatic RMWrapper^ $decl$;\n">(slot<"decl">(func.funcDecl));
}

// A del record leaves its parameter list open for the commit type; a method without key parameters
// takes the commit type alone, so no comma goes before it. A member of a managed class can declare
// no default argument, so an overload without the commit type follows, which a call that leaves it
// out means.
void genDelFuncDecls(OutputText& content, const FuncInfo& func) {
    if (func.keyParamCount() == 0) {
        content.put<"\t\tstatic RMWrapper^ $decl$int commitType ); \n">(slot<"decl">(func.funcDecl));
    } else {
        content.put<"\t\tstatic RMWrapper^ $decl$,int commitType ); \n">(slot<"decl">(func.funcDecl));
    }
    content.put<"\t\tstatic RMWrapper^ $decl$); \n">(slot<"decl">(func.funcDecl));
}

void genHeaderClosing(OutputText& content, const std::string& dao) {
    content.put<"\n"
                "\tpublic:\n"
                "\t\tvoid load();\n"
                "\t\tvoid savetoDao();\n"
                "\t\t$dao$*\t\t_pdao = NULL;\n"
                "\t};\n"
                "}\n">(slot<"dao">(dao));
}

}  // namespace

ResultMsg CodeGenerator::genWrapperHeader(std::string& fileName, std::string outDir) {
    // The DAO name becomes a class name and part of the file names: refuse an unusable one before
    // anything on disk is touched.
    ResultMsg rm = setDaoName();
    if (rm.rCode != 0) return rm;

    OutputText content(_lineEnd, expectedHeaderSize(_daoName, _columnList,
                                                    _findInterfaceList.size() + _delInterfaceList.size()));
    genHeaderOpening(content, _daoName);

    // One member per column, except blob columns, which get a save and a get accessor instead and
    // no find method, however findable they are.
    for (std::size_t i = 0; i < _columnList.size(); ++i) {
        const M_NormalColumnDAO* pColumn = _columnList[i];
        const std::string& attName = _attNames[i];
        if (names::isBlobColumn(pColumn->_dataType)) {
            addBlobFuncs(pColumn->_name, pColumn->_dataType);
            continue;
        }
        const char* type = names::memberTypeText(pColumn->_dataType);
        if (!type) type = "";
        genMemberDecl(content, type, attName, pColumn->_remark);
        if (pColumn->_findable != 0) addFindByAttrFunc(pColumn->_name, pColumn->_dataType);
    }

    genFixedMethodDecls(content, _daoName);
    genBlobFuncDecls(content);
    genFindAllAndByIDDecls(content, _daoName);
    // So far the find list holds the find-by-attribute records only.
    for (const FuncInfo* func : _findFuncList) genFindFuncDecl(content, *func);
    for (const M_FindByInterfaceDAO* pInterface : _findInterfaceList) {
        rm = addFindInterfaceFunc(*pInterface);
        if (rm.rCode != 0) return rm;
        content.put<"\n">();
        genFindFuncDecl(content, *_findFuncList.back());
    }
    for (const M_DelByInterfaceDAO* pInterface : _delInterfaceList) {
        rm = addDelInterfaceFunc(*pInterface);
        if (rm.rCode != 0) return rm;
        content.put<"\n">();
        genDelFuncDecls(content, *_delFuncList.back());
    }
    genHeaderClosing(content, _daoName);

    fileName = outDir + names::headerFileName(_daoName);
    return writeCppFile(fileName, content);
}
