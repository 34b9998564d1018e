// Writes Test_<Dao>Wrapper_<YYYYMMDD>.cs: one C# test method that exercises the generated wrapper
// class. It creates and saves two instances, assigns and saves them again, reads them back, calls
// every find and del method of the catalogue and the blob accessors, and deletes the first instance.
// The table's switch text turns each of these seven sections on or off. In its classic form the file
// is the method alone, a scaffold to be pasted into a test class, and some of its lines are
// deliberately left for the tester to complete. Its compilable form is a whole C# file, the method in
// a public class named after the file, and writes the same sections, values and calls as C# that
// compiles against the wrappers, the locals of each blob accessor's calls and of each find and del
// call in a block of their own, which may repeat those of another. Each section below writes both
// forms, their templates side by side, so that they keep one order and one set of values.

#include "CodeGenerator.h"

#include "CompilableScaffoldFile.h"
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

// The value that an assignment gives a column's attribute. The classic second assignment leaves
// text attributes without a value for the tester to fill in. None for blob columns, which are no
// attributes: their accessors are called instead.
std::optional<std::string_view> attributeValue(std::int32_t dataType, bool secondAssignment, bool compilable) {
    switch (dataType) {
        case TYPE_INT: return "1";
        case TYPE_TEXT: return secondAssignment && !compilable ? "" : "\"\"";
        case TYPE_DOUBLE: return "0.0";
        case TYPE_BYTES:
        case TYPE_DOUBLES: return std::nullopt;
        default: return compilable ? "default" : "";
    }
}

// The type and the value of a call's argument variable, by the parameter's type code. The classic
// form leaves a text blank and has no declaration for a code it does not know; compiled, such an
// argument is an object.
struct Placeholder {
    std::string_view type;
    std::string_view value;
};
std::optional<Placeholder> argumentPlaceholder(std::int32_t paraType, bool compilable) {
    switch (paraType) {
        case TYPE_INT: return Placeholder{"int", "0"};
        case TYPE_TEXT: return compilable ? Placeholder{"string", "\"\""} : Placeholder{"String^", ""};
        case TYPE_DOUBLE: return Placeholder{"double", "0"};
        case TYPE_BYTES: return compilable ? Placeholder{"byte[]", "null"} : Placeholder{"char*", "0"};
        case TYPE_DOUBLES: return compilable ? Placeholder{"double[]", "null"} : Placeholder{"double*", "0"};
        default: return compilable ? std::optional(Placeholder{"object", "null"}) : std::nullopt;
    }
}

// Room for the scaffold of a usual table with every section on: the compilable form's file around
// the method, four assignments for each column, the calls of each blob accessor for both instances,
// and each find and del call.
std::size_t expectedScaffoldSize(const std::string& dao, const std::vector<M_NormalColumnDAO*>& columns,
                                 const std::vector<FuncInfo*>& blobFuncs, const std::vector<FuncInfo*>& findFuncs,
                                 const std::vector<FuncInfo*>& delFuncs) {
    std::size_t size = 1100 + 12 * dao.size() + 300 * blobFuncs.size();
    for (const M_NormalColumnDAO* pColumn : columns) size += 60 + 4 * pColumn->_name.size();
    for (const std::vector<FuncInfo*>* funcs : {&findFuncs, &delFuncs}) {
        for (const FuncInfo* func : *funcs) {
            size += 120 + 2 * dao.size() + func->funcName.size() + 40 * static_cast<std::size_t>(func->keyParamCount());
        }
    }
    return size;
}

// The attributes by which each framework finds a test: the class's (MSTest only) and the method's.
std::string_view classAttribute(TestFramework framework) {
    return framework == TestFramework::MSTest ? "TestClass" : "";
}
std::string_view methodAttribute(TestFramework framework) {
    switch (framework) {
        case TestFramework::NUnit: return "Test";
        case TestFramework::XUnit: return "Fact";
        case TestFramework::MSTest: return "TestMethod";
        case TestFramework::None: break;
    }
    return "";
}

// The compilable form's file up to its method: the namespace, if any, holding the using lines and a
// public class named after the file. The namespace does not indent what it holds, so that the
// method's lines are the same with or without one.
void genFileHead(OutputText& content, const CompilableScaffold& file, std::string_view className) {
    if (!file.namespaceName.empty()) {
        content.put<"namespace $namespace$\n"
                    "{\n">(textSlot<"namespace">(file.namespaceName));
    }
    for (const std::string_view opened : compilable_scaffold::openedNamespaces(file))
        content.put<"using $namespace$;\n">(textSlot<"namespace">(opened));
    content.put<"\n">();
    if (const std::string_view attribute = classAttribute(file.framework); !attribute.empty())
        content.put<"[$attribute$]\n">(slot<"attribute">(attribute));
    content.put<"public class $class$\n"
                "{\n">(slot<"class">(className));
    if (const std::string_view attribute = methodAttribute(file.framework); !attribute.empty())
        content.put<"\t[$attribute$]\n">(slot<"attribute">(attribute));
}

void genFileTail(OutputText& content, const CompilableScaffold& file) {
    content.put<"}\n">();
    if (!file.namespaceName.empty()) content.put<"}\n">();
}

// The classic method stands at the left margin; the compilable one is a public member of the class.
void genMethodHead(OutputText& content, bool compilable, std::string_view dao) {
    if (compilable) {
        content.put<"\tpublic void Test_$dao$()\n"
                    "\t{\n">(slot<"dao">(dao));
    } else {
        content.put<"void Test_$dao$()\n"
                    "{\n">(slot<"dao">(dao));
    }
    content.put<"\t\tPlatformWrapper myVantrel = new PlatformWrapper(\"VTRConfig.vtr\");\n"
                "\t\tstring st = PlatformWrapper.getCurrPlatformStatus();\n"
                "\t\tRMWrapper rm;\n"
                "\t\trm = PlatformWrapper.setCurrentWorkDB(\"MeatModelTestDB.vtr\");\n">();
}

void genMethodTail(OutputText& content, bool compilable) {
    if (compilable) {
        content.put<"\t}\n">();
    } else {
        content.put<"}\n">();
    }
}

// The columns and, at the same index, their attribute names.
struct Attributes {
    const std::vector<M_NormalColumnDAO*>& columns;
    const std::vector<std::string>& names;
};

// The attribute assignments and the save of the instance p<instanceNo>.
void genAssignment(OutputText& content, bool compilable, const Attributes& attributes, std::string_view instanceNo,
                   bool secondAssignment) {
    const auto instance = slot<"instance">(instanceNo);
    for (std::size_t i = 0; i < attributes.columns.size(); ++i) {
        const std::optional<std::string_view> value =
            attributeValue(attributes.columns[i]->_dataType, secondAssignment, compilable);
        if (!value) continue;
        content.put<"\t\tp$instance$.$attribute$ = $value$; \n">(instance, slot<"attribute">(attributes.names[i]),
                                                                  slot<"value">(*value));
    }
    content.put<"\t\trm = p$instance$.save(); \n">(instance);
}

void genCreationLine(OutputText& content, std::string_view dao, std::string_view instanceNo) {
    content.put<"\t\t$dao$Wrapper p$instance$ = new $dao$Wrapper();\n">(slot<"dao">(dao), slot<"instance">(instanceNo));
}

// The compilable form's instances when the new instances are off but a later section uses them.
void genUnsavedInstances(OutputText& content, std::string_view dao) {
    content.put<"\n">();
    for (const std::string_view instanceNo : {"1", "2"}) genCreationLine(content, dao, instanceNo);
}

void genSecondAssignment(OutputText& content, bool compilable, const Attributes& attributes) {
    for (const std::string_view instanceNo : {"1", "2"}) {
        content.put<"\n">();
        genAssignment(content, compilable, attributes, instanceNo, true);
    }
}

// The classic form declares where the find by ID is meant.
void genFindByIdLines(OutputText& content, bool compilable, std::string_view dao) {
    if (compilable) {
        content.put<"\n"
                    "\t\t$dao$Wrapper pFind = null;\n"
                    "\t\trm = $dao$Wrapper.FindByID(p1._id, ref pFind);\n">(slot<"dao">(dao));
    } else {
        content.put<"\n"
                    "\t\t$dao$Wrapper pFind = NULL;\n"
                    "\t\t$dao$Wrapper FindByID(p1._id, ref pFind);\n">(slot<"dao">(dao));
    }
}

// The classic form spells the wrapper's name in "new List<...>()" with a lower-case w.
void genFindAllLines(OutputText& content, bool compilable, std::string_view dao) {
    if (compilable) {
        content.put<"\n"
                    "\t\tList<$dao$Wrapper>\t   pFindList = new List<$dao$Wrapper>();\n"
                    "\t\t$dao$Wrapper.FindAll(ref pFindList);\n">(slot<"dao">(dao));
    } else {
        content.put<"\n"
                    "\t\tList<$dao$Wrapper>\t   pFindList = new List<$dao$wrapper>();\n"
                    "\t\t$dao$Wrapper.FindAll(ref pFindList);\n">(slot<"dao">(dao));
    }
}

// Declares one argument variable per key parameter: the parameter's name, then the call's number.
// A parameter whose type has no declaration still takes its place in the call. The compilable form
// declares them in the call's block.
void genArgumentDecls(OutputText& content, bool compilable, const FuncInfo& func, std::string_view callNo) {
    const auto call = slot<"call">(callNo);
    for (int k = 0; k < func.keyParamCount(); ++k) {
        const std::optional<Placeholder> p = argumentPlaceholder(func.paraTypes[k], compilable);
        if (!p) continue;
        const auto type = slot<"type">(p->type);
        const auto param = slot<"param">(func.paraNames[k]);
        const auto value = slot<"value">(p->value);
        if (compilable) {
            content.put<"\t\t\t$type$ $param$$call$ = $value$;\n">(type, param, call, value);
        } else {
            content.put<"\t\t$type$ $param$$call$ = $value$;\n">(type, param, call, value);
        }
    }
}

// The call's argument text: the argument variables.
auto callArgs(const FuncInfo& func, std::string_view callNo) {
    return commaSeparated(func.keyParamCount(), [&func, callNo](OutputText& content, int k) {
        content.put<"$param$$call$">(slot<"param">(func.paraNames[k]), slot<"call">(callNo));
    });
}

// Each call gets its own result list, declared anew before every call; the find methods take it
// by reference.
void genFindCall(OutputText& content, bool compilable, std::string_view daoName, const FuncInfo& func,
                 std::string_view callNo) {
    const auto dao = slot<"dao">(daoName);
    const auto method = slot<"method">(func.funcName);
    const auto args = slot<"args">(callArgs(func, callNo));
    const bool withKeys = func.keyParamCount() > 0;
    content.put<"\n">();
    if (compilable) {
        content.put<"\t\t{\n">();
        genArgumentDecls(content, compilable, func, callNo);
        if (withKeys) {
            content.put<"\t\t\tList<$dao$Wrapper>\t   pFindList2 = new List<$dao$Wrapper>();\n"
                        "\t\t\trm = $dao$Wrapper.$method$($args$, ref pFindList2);\n"
                        "\t\t}\n">(dao, method, args);
        } else {
            content.put<"\t\t\tList<$dao$Wrapper>\t   pFindList2 = new List<$dao$Wrapper>();\n"
                        "\t\t\trm = $dao$Wrapper.$method$(ref pFindList2);\n"
                        "\t\t}\n">(dao, method);
        }
    } else {
        genArgumentDecls(content, compilable, func, callNo);
        if (withKeys) {
            content.put<"\t\tList<$dao$Wrapper>\t   pFindList2 = new List<$dao$wrapper>();\n"
                        "\t\trm = $dao$Wrapper.$method$($args$, pFindList2);\n">(dao, method, args);
        } else {
            content.put<"\t\tList<$dao$Wrapper>\t   pFindList2 = new List<$dao$wrapper>();\n"
                        "\t\trm = $dao$Wrapper.$method$(pFindList2);\n">(dao, method);
        }
    }
}

void genDelCall(OutputText& content, bool compilable, std::string_view daoName, const FuncInfo& func,
                std::string_view callNo) {
    const auto dao = slot<"dao">(daoName);
    const auto method = slot<"method">(func.funcName);
    const auto args = slot<"args">(callArgs(func, callNo));
    content.put<"\n">();
    if (compilable) {
        content.put<"\t\t{\n">();
        genArgumentDecls(content, compilable, func, callNo);
        content.put<"\t\t\trm = $dao$Wrapper.$method$($args$);\n"
                    "\t\t}\n">(dao, method, args);
    } else {
        genArgumentDecls(content, compilable, func, callNo);
        content.put<"\t\trm = $dao$Wrapper.$method$($args$);\n">(dao, method, args);
    }
}

void genDeleteFirst(OutputText& content) {
    content.put<"\n"
                "\t\trm = p1.delself();\n">();
}

// The calls of one blob accessor on the instance p<instanceNo>, after a file to read. The
// compilable form puts them in a block of their own.
void genBlobCalls(OutputText& content, bool compilable, const FuncInfo& func, std::string_view instanceNo,
                  std::string_view blobNo) {
    const auto instance = slot<"instance">(instanceNo);
    const auto blob = slot<"blob">(blobNo);
    const auto method = slot<"method">(func.funcName);
    const bool save = wrapper_names::isSaveAccessor(func.funcName);
    if (compilable && save) {
        content.put<"\n"
                    "\t\t{\n"
                    "\t\t\tstring filePath$blob$ = \"D:/1.bmp\";\n"
                    "\t\t\tbyte[] content$blob$ = File.ReadAllBytes(filePath$blob$);\n"
                    "\t\t\tp$instance$.$method$(content$blob$, content$blob$.Length);\n"
                    "\t\t}\n">(instance, blob, method);
    } else if (compilable) {
        content.put<"\n"
                    "\t\t{\n"
                    "\t\t\tstring filePath$blob$ = \"D:/1.bmp\";\n"
                    "\t\t\tbyte[] content$blob$ = File.ReadAllBytes(filePath$blob$);\n"
                    "\t\t\tbyte[] outData$blob$ = null;\n"
                    "\t\t\tint count$blob$ = 0;\n"
                    "\t\t\tp$instance$.$method$(ref outData$blob$, ref count$blob$);\n"
                    "\t\t}\n">(instance, blob, method);
    } else if (save) {
        content.put<"\n"
                    "\t\tstring filePath$blob$ = \"D:/1.bmp\";\n"
                    "\t\tbyte[] content$blob$ = File.ReadAllBytes(filePath$blob$);\n"
                    "\t\tp$instance$.$method$(content$blob$, content$blob$.Length);\n">(instance, blob, method);
    } else {
        content.put<"\n"
                    "\t\tstring filePath$blob$ = \"D:/1.bmp\";\n"
                    "\t\tbyte[] content$blob$ = File.ReadAllBytes(filePath$blob$);\n"
                    "\t\tbyte[] outData$blob$ = null;\n"
                    "\t\tint count$blob$ = 0;\n"
                    "\t\tp$instance$.$method$(ref outData$blob$, ref count$blob$);\n">(instance, blob, method);
    }
}

}  // namespace

ResultMsg CodeGenerator::genTestScaffold(std::string& fileName, std::string outDir) {
    // The name is checked before anything is created: it becomes part of the file name.
    ResultMsg rm = setDaoName();
    if (rm.rCode != 0) return rm;
    fileName = outDir + wrapper_names::scaffoldFileName(_daoName, _dateStamp);

    OutputText content(_lineEnd, expectedScaffoldSize(_daoName, _columnList, _blobFuncList, _findFuncList,
                                                      _delFuncList));
    const bool compilable = _scaffoldForm == ScaffoldForm::Compilable;
    if (compilable) genFileHead(content, _compilableScaffold, wrapper_names::scaffoldClassName(_daoName, _dateStamp));
    genMethodHead(content, compilable, _daoName);

    std::vector<std::string> whiteBoxSet;
    splitString(_pTable->_whiteBoxSet, ',', whiteBoxSet);
    const auto on = [&whiteBoxSet](Section section) { return sectionOn(whiteBoxSet, section); };
    const Attributes attributes{_columnList, _attNames};

    if (on(kNewInstances)) {
        content.put<"\n">();
        for (int instanceNo = 1; instanceNo <= 2; ++instanceNo) {
            const NumberText instance(instanceNo);
            genCreationLine(content, _daoName, instance);
            genAssignment(content, compilable, attributes, instance, false);
            genBlobTestLines(content, instanceNo);
        }
    } else if (compilable && (on(kSecondAssignment) || on(kFindById) || on(kDeleteFirst))) {
        genUnsavedInstances(content, _daoName);
    }
    if (on(kSecondAssignment)) genSecondAssignment(content, compilable, attributes);
    if (on(kFindById)) genFindByIdLines(content, compilable, _daoName);
    if (on(kFindAll)) genFindAllLines(content, compilable, _daoName);

    // The argument variables of the find and del calls are numbered on from 4, so that each call
    // declares names of its own; the scopes (WrapperScopes.h) keep them apart from the other locals.
    int callNo = wrapper_names::scaffold::kFirstCallNumber;
    if (on(kFindCalls)) {
        for (const FuncInfo* func : _findFuncList) genFindCall(content, compilable, _daoName, *func, NumberText(callNo++));
    }
    if (on(kDelCalls)) {
        for (const FuncInfo* func : _delFuncList) genDelCall(content, compilable, _daoName, *func, NumberText(callNo++));
    }
    if (on(kDeleteFirst)) genDeleteFirst(content);

    genMethodTail(content, compilable);
    if (compilable) genFileTail(content, _compilableScaffold);
    return writeFile(fileName, content);
}

// The blob accessor calls of one instance, each accessor's with a number of its own. The numbering
// starts afresh for each instance, so both instances use the same names.
void CodeGenerator::genBlobTestLines(OutputText& content, int instanceNo) {
    const bool compilable = _scaffoldForm == ScaffoldForm::Compilable;
    const NumberText instance(instanceNo);
    int blobNo = 1;
    for (const FuncInfo* func : _blobFuncList) genBlobCalls(content, compilable, *func, instance, NumberText(blobNo++));
    content.put<"\n">();
}
