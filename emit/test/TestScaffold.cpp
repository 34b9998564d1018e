// Writes Test_<Dao>Wrapper_<YYYYMMDD>.cs: one C# test method that exercises the generated wrapper
// class. It creates and saves two instances, assigns and saves them again, reads them back, calls
// every find and del method of the catalogue and the blob accessors, and deletes the first instance.
// The table's switch text turns each of these seven sections on or off. The file is a scaffold to be
// pasted into a test class: some of its lines are deliberately left for the tester to complete.

#include "CodeGenerator.h"

#include "DateStamp.h"
#include "FuncInfo.h"
#include "OutputFile.h"
#include "TextFormat.h"


using namespace VantrelSpace;

namespace {

// The sections in the order they are written; item n of the switch text turns section n on.
enum Section {
    kNewInstances,
    kSecondAssignment,
    kFindById,
    kFindAll,
    kFindCalls,
    kDelCalls,
    kDeleteFirst,
};

// The switch text's items are separated by "," (empty items skipped) and are not trimmed. An item
// is on when its third character is "1"; an item that is missing or too short leaves its section
// off.
bool sectionOn(const std::vector<std::string>& items, Section section) {
    const auto at = static_cast<std::size_t>(section);
    return at < items.size() && items[at].size() >= 3 && items[at][2] == '1';
}

// The value that an assignment gives a column's attribute. The second assignment leaves text
// attributes without a value for the tester to fill in. Null for blob columns, which are no
// attributes: their accessors are called instead.
const char* attributeValue(std::int32_t dataType, bool secondAssignment) {
    switch (dataType) {
        case TYPE_INT: return "1";
        case TYPE_TEXT: return secondAssignment ? "" : "\"\"";
        case TYPE_DOUBLE: return "0.0";
        case TYPE_BYTES:
        case TYPE_DOUBLES: return nullptr;
        default: return "";
    }
}

// The declaration of a call's argument variable, by the parameter's type code; null for a code
// without a declaration.
const char* argumentDeclTemplate(std::int32_t paraType) {
    switch (paraType) {
        case TYPE_INT: return "\t\tint %s = 0;\n";
        case TYPE_TEXT: return "\t\tString^ %s = ;\n";
        case TYPE_DOUBLE: return "\t\tdouble %s = 0;\n";
        case TYPE_BYTES: return "\t\tchar* %s = 0;\n";
        case TYPE_DOUBLES: return "\t\tdouble* %s = 0;\n";
        default: return nullptr;
    }
}

void genScaffoldHead(std::string& content, const std::string& dao) {
    appendFormatted(content, "void Test_%s()", dao.c_str());
    content += "\n{\n";
    content += "\t\tPlatformWrapper myVantrel = new PlatformWrapper(\"VTRConfig.vtr\");\n";
    content += "\t\tstring st = PlatformWrapper.getCurrPlatformStatus();\n";
    content += "\t\tRMWrapper rm;\n";
    content += "\t\trm = PlatformWrapper.setCurrentWorkDB(\"MeatModelTestDB.vtr\");\n";
}

void genAttributeLines(std::string& content, const std::vector<M_NormalColumnDAO*>& columns,
                       int instanceNo, bool secondAssignment) {
    for (const M_NormalColumnDAO* pColumn : columns) {
        const char* newValue = attributeValue(pColumn->_dataType, secondAssignment);
        if (!newValue) continue;
        const std::string attName = M_NormalColumnDAO::NameToDAOAttriName(pColumn->_name);
        appendFormatted(content, "\t\tp%d.%s = %s; \n", instanceNo, attName.c_str(), newValue);
    }
}

void genSaveLine(std::string& content, int instanceNo) {
    appendFormatted(content, "\t\trm = p%d.save(); \n", instanceNo);
}

// Creation, attribute values and save of one instance; its blob accessor calls follow.
void genNewInstance(std::string& content, const std::string& dao,
                    const std::vector<M_NormalColumnDAO*>& columns, int instanceNo) {
    appendFormatted(content, "\t\t%sWrapper p%d = new %sWrapper();\n", dao.c_str(), instanceNo, dao.c_str());
    genAttributeLines(content, columns, instanceNo, false);
    genSaveLine(content, instanceNo);
}

void genSecondAssignment(std::string& content, const std::vector<M_NormalColumnDAO*>& columns) {
    for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) {
        content += "\n";
        genAttributeLines(content, columns, instanceNo, true);
        genSaveLine(content, instanceNo);
    }
}

void genFindByIdLines(std::string& content, const std::string& dao) {
    content += "\n";
    appendFormatted(content, "\t\t%sWrapper pFind = NULL;\n", dao.c_str());
    appendFormatted(content, "\t\t%sWrapper FindByID(p1._id, ref pFind);\n", dao.c_str());
}

void genFindAllLines(std::string& content, const std::string& dao) {
    content += "\n";
    appendFormatted(content, "\t\tList<%sWrapper>\t   pFindList = new List<%swrapper>();\n", dao.c_str(), dao.c_str());
    appendFormatted(content, "\t\t%sWrapper.FindAll(ref pFindList);\n", dao.c_str());
}

// Declares one argument variable per key parameter, named after the parameter and numbered with
// callNo, and returns the call's argument text. A parameter whose type has no declaration still
// takes its place in the call.
std::string genArgumentDecls(std::string& content, const FuncInfo& func, int callNo) {
    std::vector<std::string> paraVec;
    for (int k = 0; k < func.keyParamCount(); ++k) {
        const std::string paraname = formatted("%s%d", func.paraNames[k].c_str(), callNo);
        if (const char* declaration = argumentDeclTemplate(func.paraTypes[k])) {
            appendFormatted(content, declaration, paraname.c_str());
        }
        paraVec.push_back(paraname);
    }
    return joinStrings(paraVec);
}

// Each call gets its own result list, declared anew before every call.
void genFindCalls(std::string& content, const std::string& dao, const std::vector<FuncInfo*>& findFuncs,
                  int& callNo) {
    for (const FuncInfo* func : findFuncs) {
        ++callNo;
        content += "\n";
        const std::string paraVecStr = genArgumentDecls(content, *func, callNo);
        appendFormatted(content, "\t\tList<%sWrapper>\t   pFindList2 = new List<%swrapper>();\n", dao.c_str(),
                        dao.c_str());
        if (func->keyParamCount() == 0) {
            appendFormatted(content, "\t\trm = %sWrapper.%s(pFindList2);\n", dao.c_str(), func->funcName.c_str());
        } else {
            appendFormatted(content, "\t\trm = %sWrapper.%s(%s, pFindList2);\n", dao.c_str(),
                            func->funcName.c_str(), paraVecStr.c_str());
        }
    }
}

void genDelCalls(std::string& content, const std::string& dao, const std::vector<FuncInfo*>& delFuncs,
                 int& callNo) {
    for (const FuncInfo* func : delFuncs) {
        content += "\n";
        ++callNo;
        const std::string paraVecStr = genArgumentDecls(content, *func, callNo);
        appendFormatted(content, "\t\trm = %sWrapper.%s(%s);\n", dao.c_str(), func->funcName.c_str(),
                        paraVecStr.c_str());
    }
}

void genDeleteFirst(std::string& content) {
    content += "\n";
    content += "\t\trm = p1.delself();\n";
}

}  // namespace

ResultMsg CodeGenerator::genTestScaffold(std::string& fileName, std::string outDir) {
    // The name is checked before anything is created: it becomes part of the file name.
    ResultMsg rm = setDaoName();
    if (rm.rCode != 0) return rm;
    makeOutputDirectory(outDir);
    const std::string stamp = dateStamp(_dateSource());
    fileName = outDir + "Test_" + _daoName + "Wrapper_" + stamp + ".cs";

    std::string content;
    genScaffoldHead(content, _daoName);

    std::vector<std::string> whiteBoxSet;
    splitString(_pTable->_whiteBoxSet, ',', whiteBoxSet);

    if (sectionOn(whiteBoxSet, kNewInstances)) {
        content += "\n";
        for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) {
            genNewInstance(content, _daoName, _columnList, instanceNo);
            genBlobTestLines(content, instanceNo);
        }
    }
    if (sectionOn(whiteBoxSet, kSecondAssignment)) genSecondAssignment(content, _columnList);
    if (sectionOn(whiteBoxSet, kFindById)) genFindByIdLines(content, _daoName);
    if (sectionOn(whiteBoxSet, kFindAll)) genFindAllLines(content, _daoName);

    // The argument variables of the find and del calls are numbered on from 4, so that each call
    // declares names of its own.
    int callNo = 3;
    if (sectionOn(whiteBoxSet, kFindCalls)) genFindCalls(content, _daoName, _findFuncList, callNo);
    if (sectionOn(whiteBoxSet, kDelCalls)) genDelCalls(content, _daoName, _delFuncList, callNo);
    if (sectionOn(whiteBoxSet, kDeleteFirst)) genDeleteFirst(content);

    content += "}\n";
    return writeFile(fileName, content);
}

// The blob accessor calls of one instance: each accessor gets a block of its own with a file to
// read. The numbering starts afresh for each instance, so both instances use the same names.
void CodeGenerator::genBlobTestLines(std::string& content, int instanceNo) {
    int blobNo = 1;
    for (const FuncInfo* func : _blobFuncList) {
        content += "\n";
        appendFormatted(content, "\t\tstring filePath%d = \"D:/1.bmp\";\n", blobNo);
        appendFormatted(content, "\t\tbyte[] content%d = File.ReadAllBytes(filePath%d);\n", blobNo, blobNo);
        if (func->funcName.starts_with("save")) {
            appendFormatted(content, "\t\tp%d.%s(content%d, content%d.Length);\n", instanceNo,
                            func->funcName.c_str(), blobNo, blobNo);
        }
        if (func->funcName.starts_with("get")) {
            appendFormatted(content, "\t\tbyte[] outData%d = null;\n", blobNo);
            appendFormatted(content, "\t\tint count%d = 0;\n", blobNo);
            appendFormatted(content, "\t\tp%d.%s(ref outData%d, ref count%d);\n", instanceNo,
                            func->funcName.c_str(), blobNo, blobNo);
        }
        ++blobNo;
    }
    content += "\n";
}
