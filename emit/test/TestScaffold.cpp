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
#include "WrapperNames.h"
#include "WrapperScopes.h"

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

// Room for the scaffold of a usual table with every section on: four assignments for each column,
// the calls of each blob accessor for both instances, and each find and del call.
std::size_t expectedScaffoldSize(const std::string& dao, const std::vector<M_NormalColumnDAO*>& columns,
                                 const std::vector<FuncInfo*>& blobFuncs, const std::vector<FuncInfo*>& findFuncs,
                                 const std::vector<FuncInfo*>& delFuncs) {
    std::size_t size = 800 + 10 * dao.size() + 300 * blobFuncs.size();
    for (const M_NormalColumnDAO* pColumn : columns) size += 60 + 4 * pColumn->_name.size();
    for (const std::vector<FuncInfo*>* funcs : {&findFuncs, &delFuncs}) {
        for (const FuncInfo* func : *funcs) {
            size += 120 + 2 * dao.size() + func->funcName.size() + 40 * static_cast<std::size_t>(func->keyParamCount());
        }
    }
    return size;
}

// The name of a call's argument variable: the key parameter's name, numbered with callNo.
auto argumentName(const FuncInfo& func, int k, int callNo) {
    return [&func, k, callNo](OutputText& content) { content.put<"%s%d">(func.paraNames[k], callNo); };
}

// The declaration of a call's argument variable, by the parameter's type code; none for a code
// without a declaration.
template <typename Name>
void genArgumentDecl(OutputText& content, std::int32_t paraType, const Name& name) {
    switch (paraType) {
        case TYPE_INT: content.put<"\t\tint %s = 0;\n">(name); break;
        case TYPE_TEXT: content.put<"\t\tString^ %s = ;\n">(name); break;
        case TYPE_DOUBLE: content.put<"\t\tdouble %s = 0;\n">(name); break;
        case TYPE_BYTES: content.put<"\t\tchar* %s = 0;\n">(name); break;
        case TYPE_DOUBLES: content.put<"\t\tdouble* %s = 0;\n">(name); break;
        default: break;
    }
}

void genScaffoldHead(OutputText& content, const std::string& dao) {
    content.put<"void Test_%s()\n"
                "{\n"
                "\t\tPlatformWrapper myVantrel = new PlatformWrapper(\"VTRConfig.vtr\");\n"
                "\t\tstring st = PlatformWrapper.getCurrPlatformStatus();\n"
                "\t\tRMWrapper rm;\n"
                "\t\trm = PlatformWrapper.setCurrentWorkDB(\"MeatModelTestDB.vtr\");\n">(dao);
}

// The columns and, at the same index, their attribute names.
struct Attributes {
    const std::vector<M_NormalColumnDAO*>& columns;
    const std::vector<std::string>& names;
};

void genAttributeLines(OutputText& content, const Attributes& attributes, int instanceNo, bool secondAssignment) {
    for (std::size_t i = 0; i < attributes.columns.size(); ++i) {
        const char* newValue = attributeValue(attributes.columns[i]->_dataType, secondAssignment);
        if (!newValue) continue;
        content.put<"\t\tp%d.%s = %s; \n">(instanceNo, attributes.names[i], newValue);
    }
}

void genSaveLine(OutputText& content, int instanceNo) {
    content.put<"\t\trm = p%d.save(); \n">(instanceNo);
}

// Creation, attribute values and save of one instance; its blob accessor calls follow.
void genNewInstance(OutputText& content, const std::string& dao, const Attributes& attributes, int instanceNo) {
    content.put<"\t\t%sWrapper p%d = new %sWrapper();\n">(dao, instanceNo, dao);
    genAttributeLines(content, attributes, instanceNo, false);
    genSaveLine(content, instanceNo);
}

void genSecondAssignment(OutputText& content, const Attributes& attributes) {
    for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) {
        content.put<"\n">();
        genAttributeLines(content, attributes, instanceNo, true);
        genSaveLine(content, instanceNo);
    }
}

void genFindByIdLines(OutputText& content, const std::string& dao) {
    content.put<"\n"
                "\t\t%sWrapper pFind = NULL;\n"
                "\t\t%sWrapper FindByID(p1._id, ref pFind);\n">(dao, dao);
}

void genFindAllLines(OutputText& content, const std::string& dao) {
    content.put<"\n"
                "\t\tList<%sWrapper>\t   pFindList = new List<%swrapper>();\n"
                "\t\t%sWrapper.FindAll(ref pFindList);\n">(dao, dao, dao);
}

// Declares one argument variable per key parameter. A parameter whose type has no declaration
// still takes its place in the call.
void genArgumentDecls(OutputText& content, const FuncInfo& func, int callNo) {
    for (int k = 0; k < func.keyParamCount(); ++k) {
        genArgumentDecl(content, func.paraTypes[k], argumentName(func, k, callNo));
    }
}

// The call's argument text: the argument variables.
auto callArgs(const FuncInfo& func, int callNo) {
    return commaSeparated(func.keyParamCount(), [&func, callNo](OutputText& content, int k) {
        content.put<"%s">(argumentName(func, k, callNo));
    });
}

// Each call gets its own result list, declared anew before every call.
void genFindCalls(OutputText& content, const std::string& dao, const std::vector<FuncInfo*>& findFuncs,
                  int& callNo) {
    for (const FuncInfo* func : findFuncs) {
        ++callNo;
        content.put<"\n">();
        genArgumentDecls(content, *func, callNo);
        content.put<"\t\tList<%sWrapper>\t   pFindList2 = new List<%swrapper>();\n">(dao, dao);
        if (func->keyParamCount() == 0) {
            content.put<"\t\trm = %sWrapper.%s(pFindList2);\n">(dao, func->funcName);
        } else {
            content.put<"\t\trm = %sWrapper.%s(%s, pFindList2);\n">(dao, func->funcName, callArgs(*func, callNo));
        }
    }
}

void genDelCalls(OutputText& content, const std::string& dao, const std::vector<FuncInfo*>& delFuncs,
                 int& callNo) {
    for (const FuncInfo* func : delFuncs) {
        content.put<"\n">();
        ++callNo;
        genArgumentDecls(content, *func, callNo);
        content.put<"\t\trm = %sWrapper.%s(%s);\n">(dao, func->funcName, callArgs(*func, callNo));
    }
}

void genDeleteFirst(OutputText& content) {
    content.put<"\n"
                "\t\trm = p1.delself();\n">();
}

}  // namespace

ResultMsg CodeGenerator::genTestScaffold(std::string& fileName, std::string outDir) {
    // The name is checked before anything is created: it becomes part of the file name.
    ResultMsg rm = setDaoName();
    if (rm.rCode != 0) return rm;
    makeOutputDirectory(outDir);
    const std::string stamp = dateStamp(_dateSource());
    fileName = outDir + wrapper_names::scaffoldFileName(_daoName, stamp);

    OutputText content(_lineEnd, expectedScaffoldSize(_daoName, _columnList, _blobFuncList, _findFuncList,
                                                      _delFuncList));
    genScaffoldHead(content, _daoName);

    std::vector<std::string> whiteBoxSet;
    splitString(_pTable->_whiteBoxSet, ',', whiteBoxSet);

    if (sectionOn(whiteBoxSet, kNewInstances)) {
        content.put<"\n">();
        for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) {
            genNewInstance(content, _daoName, {_columnList, _attNames}, instanceNo);
            genBlobTestLines(content, instanceNo);
        }
    }
    if (sectionOn(whiteBoxSet, kSecondAssignment)) genSecondAssignment(content, {_columnList, _attNames});
    if (sectionOn(whiteBoxSet, kFindById)) genFindByIdLines(content, _daoName);
    if (sectionOn(whiteBoxSet, kFindAll)) genFindAllLines(content, _daoName);

    // The argument variables of the find and del calls are numbered on from 4, so that each call
    // declares names of its own; the scopes (WrapperScopes.h) keep them apart from the other locals.
    int callNo = wrapper_names::scaffold::kFirstCallNumber - 1;
    if (sectionOn(whiteBoxSet, kFindCalls)) genFindCalls(content, _daoName, _findFuncList, callNo);
    if (sectionOn(whiteBoxSet, kDelCalls)) genDelCalls(content, _daoName, _delFuncList, callNo);
    if (sectionOn(whiteBoxSet, kDeleteFirst)) genDeleteFirst(content);

    content.put<"}\n">();
    return writeFile(fileName, content);
}

// The blob accessor calls of one instance: each accessor gets a block of its own with a file to
// read. The numbering starts afresh for each instance, so both instances use the same names.
void CodeGenerator::genBlobTestLines(OutputText& content, int instanceNo) {
    int blobNo = 1;
    for (const FuncInfo* func : _blobFuncList) {
        content.put<"\n"
                    "\t\tstring filePath%d = \"D:/1.bmp\";\n"
                    "\t\tbyte[] content%d = File.ReadAllBytes(filePath%d);\n">(blobNo, blobNo, blobNo);
        if (wrapper_names::isSaveAccessor(func->funcName)) {
            content.put<"\t\tp%d.%s(content%d, content%d.Length);\n">(instanceNo, func->funcName, blobNo, blobNo);
        } else {
            content.put<"\t\tbyte[] outData%d = null;\n"
                        "\t\tint count%d = 0;\n"
                        "\t\tp%d.%s(ref outData%d, ref count%d);\n">(blobNo, blobNo, instanceNo, func->funcName,
                                                                     blobNo, blobNo);
        }
        ++blobNo;
    }
    content.put<"\n">();
}
