// Writes Test_<Dao>Wrapper_<YYYYMMDD>.cs: one C# test method that exercises the generated wrapper
// class. It creates and saves two instances, assigns and saves them again, reads them back, calls
// every find and del method of the catalogue and the blob accessors, and deletes the first instance.
// The table's switch text turns each of these seven sections on or off. The file is a scaffold to be
// pasted into a test class. In its classic form some of its lines are deliberately left for the
// tester to complete; its compilable form writes the same sections, values and calls as C# that
// compiles against the wrappers. Each section below writes both forms, so that they keep one order
// and one set of values; Form holds what differs between them.

#include "CodeGenerator.h"

#include "DateStamp.h"
#include "FuncInfo.h"
#include "OutputFile.h"
#include "ScaffoldSwitches.h"
#include "TextFormat.h"
#include "WrapperNames.h"
#include "WrapperScopes.h"

#include <optional>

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
static_assert(kDeleteFirst + 1 == scaffold_switches::kSections);

// The switch text's items are separated by "," (empty items skipped) and are not trimmed; an item
// that is missing leaves its section off, as one that does not turn it on does (ScaffoldSwitches.h).
bool sectionOn(const std::vector<std::string>& items, Section section) {
    const auto at = static_cast<std::size_t>(section);
    return at < items.size() && scaffold_switches::turnsOn(items[at]);
}

// What the compilable form writes differently from the classic one.
class Form {
public:
    explicit Form(ScaffoldForm form) : compilable(form == ScaffoldForm::Compilable) {}

    // The indent of a line that the compilable form puts in a block of its own: the locals of each
    // blob accessor's calls and of each find and del call, which may repeat those of another.
    std::string_view blockLine() const { return compilable ? "\t\t\t" : "\t\t"; }
    void openBlock(OutputText& content) const {
        if (compilable) content.put<"\t\t{\n">();
    }
    void closeBlock(OutputText& content) const {
        if (compilable) content.put<"\t\t}\n">();
    }
    // The end of the wrapper's name in "new List<...>()": the classic form spells it with a
    // lower-case w.
    std::string_view listedWrapper() const { return compilable ? "Wrapper" : "wrapper"; }
    // The find methods take their result list by reference.
    std::string_view resultList() const { return compilable ? "ref pFindList2" : "pFindList2"; }

    const bool compilable;
};

// The value that an assignment gives a column's attribute. The classic second assignment leaves
// text attributes without a value for the tester to fill in. Null for blob columns, which are no
// attributes: their accessors are called instead.
const char* attributeValue(std::int32_t dataType, bool secondAssignment, const Form& form) {
    switch (dataType) {
        case TYPE_INT: return "1";
        case TYPE_TEXT: return secondAssignment && !form.compilable ? "" : "\"\"";
        case TYPE_DOUBLE: return "0.0";
        case TYPE_BYTES:
        case TYPE_DOUBLES: return nullptr;
        default: return form.compilable ? "default" : "";
    }
}

// The type and the value of a call's argument variable, by the parameter's type code. The classic
// form leaves a text blank and has no declaration for a code it does not know; compiled, such an
// argument is an object.
struct Placeholder {
    const char* type;
    const char* value;
};
std::optional<Placeholder> argumentPlaceholder(std::int32_t paraType, const Form& form) {
    const bool compilable = form.compilable;
    switch (paraType) {
        case TYPE_INT: return Placeholder{"int", "0"};
        case TYPE_TEXT: return compilable ? Placeholder{"string", "\"\""} : Placeholder{"String^", ""};
        case TYPE_DOUBLE: return Placeholder{"double", "0"};
        case TYPE_BYTES: return compilable ? Placeholder{"byte[]", "null"} : Placeholder{"char*", "0"};
        case TYPE_DOUBLES: return compilable ? Placeholder{"double[]", "null"} : Placeholder{"double*", "0"};
        default: return compilable ? std::optional(Placeholder{"object", "null"}) : std::nullopt;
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
// without a placeholder.
template <typename Name>
void genArgumentDecl(OutputText& content, const Form& form, std::int32_t paraType, const Name& name) {
    if (const std::optional<Placeholder> p = argumentPlaceholder(paraType, form))
        content.put<"%s%s %s = %s;\n">(form.blockLine(), p->type, name, p->value);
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

void genAttributeLines(OutputText& content, const Form& form, const Attributes& attributes, int instanceNo,
                       bool secondAssignment) {
    for (std::size_t i = 0; i < attributes.columns.size(); ++i) {
        const char* newValue = attributeValue(attributes.columns[i]->_dataType, secondAssignment, form);
        if (!newValue) continue;
        content.put<"\t\tp%d.%s = %s; \n">(instanceNo, attributes.names[i], newValue);
    }
}

void genSaveLine(OutputText& content, int instanceNo) {
    content.put<"\t\trm = p%d.save(); \n">(instanceNo);
}

// Creation, attribute values and save of one instance; its blob accessor calls follow.
void genCreationLine(OutputText& content, const std::string& dao, int instanceNo) {
    content.put<"\t\t%sWrapper p%d = new %sWrapper();\n">(dao, instanceNo, dao);
}

void genNewInstance(OutputText& content, const Form& form, const std::string& dao, const Attributes& attributes,
                    int instanceNo) {
    genCreationLine(content, dao, instanceNo);
    genAttributeLines(content, form, attributes, instanceNo, false);
    genSaveLine(content, instanceNo);
}

// The compilable form's instances when the new instances are off but a later section uses them.
void genUnsavedInstances(OutputText& content, const std::string& dao) {
    content.put<"\n">();
    for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) genCreationLine(content, dao, instanceNo);
}

void genSecondAssignment(OutputText& content, const Form& form, const Attributes& attributes) {
    for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) {
        content.put<"\n">();
        genAttributeLines(content, form, attributes, instanceNo, true);
        genSaveLine(content, instanceNo);
    }
}

// The classic form declares where the find by ID is meant.
void genFindByIdLines(OutputText& content, const Form& form, const std::string& dao) {
    if (form.compilable) {
        content.put<"\n"
                    "\t\t%sWrapper pFind = null;\n"
                    "\t\trm = %sWrapper.FindByID(p1._id, ref pFind);\n">(dao, dao);
    } else {
        content.put<"\n"
                    "\t\t%sWrapper pFind = NULL;\n"
                    "\t\t%sWrapper FindByID(p1._id, ref pFind);\n">(dao, dao);
    }
}

void genFindAllLines(OutputText& content, const Form& form, const std::string& dao) {
    content.put<"\n"
                "\t\tList<%sWrapper>\t   pFindList = new List<%s%s>();\n"
                "\t\t%sWrapper.FindAll(ref pFindList);\n">(dao, dao, form.listedWrapper(), dao);
}

// Declares one argument variable per key parameter. A parameter whose type has no declaration
// still takes its place in the call.
void genArgumentDecls(OutputText& content, const Form& form, const FuncInfo& func, int callNo) {
    for (int k = 0; k < func.keyParamCount(); ++k) {
        genArgumentDecl(content, form, func.paraTypes[k], argumentName(func, k, callNo));
    }
}

// The call's argument text: the argument variables.
auto callArgs(const FuncInfo& func, int callNo) {
    return commaSeparated(func.keyParamCount(), [&func, callNo](OutputText& content, int k) {
        content.put<"%s">(argumentName(func, k, callNo));
    });
}

// Each call gets its own result list, declared anew before every call.
void genFindCalls(OutputText& content, const Form& form, const std::string& dao,
                  const std::vector<FuncInfo*>& findFuncs, int& callNo) {
    const std::string_view line = form.blockLine();
    for (const FuncInfo* func : findFuncs) {
        ++callNo;
        content.put<"\n">();
        form.openBlock(content);
        genArgumentDecls(content, form, *func, callNo);
        content.put<"%sList<%sWrapper>\t   pFindList2 = new List<%s%s>();\n">(line, dao, dao, form.listedWrapper());
        if (func->keyParamCount() == 0) {
            content.put<"%srm = %sWrapper.%s(%s);\n">(line, dao, func->funcName, form.resultList());
        } else {
            content.put<"%srm = %sWrapper.%s(%s, %s);\n">(line, dao, func->funcName, callArgs(*func, callNo),
                                                          form.resultList());
        }
        form.closeBlock(content);
    }
}

void genDelCalls(OutputText& content, const Form& form, const std::string& dao,
                 const std::vector<FuncInfo*>& delFuncs, int& callNo) {
    for (const FuncInfo* func : delFuncs) {
        content.put<"\n">();
        ++callNo;
        form.openBlock(content);
        genArgumentDecls(content, form, *func, callNo);
        content.put<"%srm = %sWrapper.%s(%s);\n">(form.blockLine(), dao, func->funcName, callArgs(*func, callNo));
        form.closeBlock(content);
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
    fileName = outDir + wrapper_names::scaffoldFileName(_daoName, _dateStamp);

    OutputText content(_lineEnd, expectedScaffoldSize(_daoName, _columnList, _blobFuncList, _findFuncList,
                                                      _delFuncList));
    genScaffoldHead(content, _daoName);

    std::vector<std::string> whiteBoxSet;
    splitString(_pTable->_whiteBoxSet, ',', whiteBoxSet);
    const auto on = [&whiteBoxSet](Section section) { return sectionOn(whiteBoxSet, section); };
    const Form form(_scaffoldForm);

    if (on(kNewInstances)) {
        content.put<"\n">();
        for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) {
            genNewInstance(content, form, _daoName, {_columnList, _attNames}, instanceNo);
            genBlobTestLines(content, instanceNo);
        }
    } else if (form.compilable && (on(kSecondAssignment) || on(kFindById) || on(kDeleteFirst))) {
        genUnsavedInstances(content, _daoName);
    }
    if (on(kSecondAssignment)) genSecondAssignment(content, form, {_columnList, _attNames});
    if (on(kFindById)) genFindByIdLines(content, form, _daoName);
    if (on(kFindAll)) genFindAllLines(content, form, _daoName);

    // The argument variables of the find and del calls are numbered on from 4, so that each call
    // declares names of its own; the scopes (WrapperScopes.h) keep them apart from the other locals.
    int callNo = wrapper_names::scaffold::kFirstCallNumber - 1;
    if (on(kFindCalls)) genFindCalls(content, form, _daoName, _findFuncList, callNo);
    if (on(kDelCalls)) genDelCalls(content, form, _daoName, _delFuncList, callNo);
    if (on(kDeleteFirst)) genDeleteFirst(content);

    content.put<"}\n">();
    return writeFile(fileName, content);
}

// The blob accessor calls of one instance: each accessor gets a part of its own with a file to
// read, a block in the compilable form. The numbering starts afresh for each instance, so both
// instances use the same names.
void CodeGenerator::genBlobTestLines(OutputText& content, int instanceNo) {
    const Form form(_scaffoldForm);
    const std::string_view line = form.blockLine();
    int blobNo = 1;
    for (const FuncInfo* func : _blobFuncList) {
        content.put<"\n">();
        form.openBlock(content);
        content.put<"%sstring filePath%d = \"D:/1.bmp\";\n"
                    "%sbyte[] content%d = File.ReadAllBytes(filePath%d);\n">(line, blobNo, line, blobNo, blobNo);
        if (wrapper_names::isSaveAccessor(func->funcName)) {
            content.put<"%sp%d.%s(content%d, content%d.Length);\n">(line, instanceNo, func->funcName, blobNo, blobNo);
        } else {
            content.put<"%sbyte[] outData%d = null;\n"
                        "%sint count%d = 0;\n"
                        "%sp%d.%s(ref outData%d, ref count%d);\n">(line, blobNo, line, blobNo, line, instanceNo,
                                                                 func->funcName, blobNo, blobNo);
        }
        form.closeBlock(content);
        ++blobNo;
    }
    content.put<"\n">();
}
