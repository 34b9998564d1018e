// Writes <Dao>Wrapper.cpp, the implementation of the class that the header declares, from the same
// columns and the catalogue that the header emission built. The fixed methods are written here; the
// blob accessor, find and del bodies come from their own writers.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "TextFormat.h"
#include "WrapperNames.h"

#include <algorithm>

using namespace VantrelSpace;
namespace names = VantrelSpace::wrapper_names;

namespace {

// The value a new wrapper gives a member: the column's default as stored, without quoting or
// conversion, or the type's zero when the column has none (an empty text for a text column).
std::string_view initialValue(const M_NormalColumnDAO& column) {
    if (!column._defaultValue.empty()) return column._defaultValue;
    switch (column._dataType) {
        case TYPE_INT: return "0";
        case TYPE_TEXT: return "\"\"";
        case TYPE_DOUBLE: return "0.0";
        default: return "";
    }
}

// Room for the source of a usual table: the fixed methods and the text conversion, three lines for
// each column, and the body of each method of the catalogue (two of a del method).
std::size_t expectedSourceSize(const std::string& dao, const std::vector<M_NormalColumnDAO*>& columns,
                               const std::vector<FuncInfo*>& blobFuncs, const std::vector<FuncInfo*>& findFuncs,
                               const std::vector<FuncInfo*>& delFuncs) {
    std::size_t size = 2060 + 24 * dao.size();
    for (const M_NormalColumnDAO* pColumn : columns) {
        size += 100 + 6 * pColumn->_name.size() + pColumn->_defaultValue.size();
    }
    for (const FuncInfo* func : blobFuncs) size += 640 + dao.size() + 2 * func->funcDecl.size();
    for (const FuncInfo* func : findFuncs) {
        size += 260 + 3 * dao.size() + func->funcDecl.size() + 60 * static_cast<std::size_t>(func->keyParamCount());
    }
    for (const FuncInfo* func : delFuncs) {
        size += 280 + 3 * dao.size() + 2 * func->funcDecl.size() + func->funcName.size() +
                80 * static_cast<std::size_t>(func->keyParamCount());
    }
    return size;
}

void genSourceOpening(OutputText& content, const std::string& dao) {
    content.put<"#include \"$dao$Wrapper.h\"\n"
                "#include \"templateFun.h\"\n"
                "using namespace System::Runtime::InteropServices;\n"
                "using namespace clrDBwrapper;\n">(slot<"dao">(dao));
}

// Whether the source converts a managed text to native text: savetoDao does for each text member,
// a find or del method for each text key parameter.
bool convertsTexts(const std::vector<M_NormalColumnDAO*>& columns, const std::vector<FuncInfo*>& findFuncs,
                   const std::vector<FuncInfo*>& delFuncs) {
    const auto hasTextKey = [](const FuncInfo* func) {
        for (int i = 0; i < func->keyParamCount(); ++i)
            if (func->paraTypes[i] == TYPE_TEXT) return true;
        return false;
    };
    const auto isText = [](const M_NormalColumnDAO* column) { return column->_dataType == TYPE_TEXT; };
    return std::any_of(columns.begin(), columns.end(), isText) ||
           std::any_of(findFuncs.begin(), findFuncs.end(), hasTextKey) ||
           std::any_of(delFuncs.begin(), delFuncs.end(), hasTextKey);
}

// The one conversion of a managed text to native text, written only where it is called (an unused
// function would be warned of), before the first method that calls it. The memory that Marshal
// gives is freed whatever happens, and a null handle gives an empty text. The function has internal
// linkage, as every wrapper's source defines one, and the bodies call it qualified, so that no
// member of the class, nor of the platform's base class, can hide it; its parameter and locals hide
// nothing that it uses.
void genNativeTextFunction(OutputText& content) {
    content.put<"\n"
                "// A managed text as native text, in the system's ANSI code page; a null handle gives an empty text.\n"
                "static string toNativeText(String^ text)\n"
                "{\n"
                "\tstring native;\n"
                "\tif (text == nullptr)\n"
                "\t{\n"
                "\t\treturn native;\n"
                "\t}\n"
                "\tIntPtr ansi = Marshal::StringToHGlobalAnsi(text);\n"
                "\ttry\n"
                "\t{\n"
                "\t\tnative = static_cast<char*>(ansi.ToPointer());\n"
                "\t}\n"
                "\tfinally\n"
                "\t{\n"
                "\t\tMarshal::FreeHGlobal(ansi);\n"
                "\t}\n"
                "\treturn native;\n"
                "}\n">();
}

// The finalizer frees the DAO object, so that a wrapper that is never disposed does not leak it;
// the destructor, which disposing runs, calls the finalizer.
void genDestructorAndFinalizerBodies(OutputText& content, const std::string& dao) {
    content.put<"$dao$Wrapper::~$dao$Wrapper()\n"
                "{\n"
                "\tthis->!$dao$Wrapper();\n"
                "}\n"
                "\n"
                "$dao$Wrapper::!$dao$Wrapper()\n"
                "{\n"
                "\tif (_pdao)\n"
                "\t{\n"
                "\t\tdelete _pdao;\n"
                "\t\t_pdao = NULL;\n"
                "\t}\n"
                "}\n"
                "\n">(slot<"dao">(dao));
}

// The class's own methods and their parameters are named as the header declares them, after the
// naming rules (WrapperNames.h); FindAll's locals are those the scopes list (WrapperScopes.h). The
// scopes' test reads them back from this text.
void genFindAllBody(OutputText& content, const std::string& dao) {
    content.put<"RMWrapper^  $dao$Wrapper::FindAll(List<$dao$Wrapper^>^% pnewlist)\n"
                "{\n"
                "\tlist<$dao$*> daolist; \n"
                "\tResultMsg rm = $dao$::FindAll(daolist); \n"
                "\tcopydaolistT<$dao$,$dao$Wrapper>(daolist, pnewlist);\n"
                "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n"
                "\treturn ret;\n"
                "}\n"
                "\n">(slot<"dao">(dao));
}

void genFindByIDBody(OutputText& content, const std::string& dao) {
    content.put<"RMWrapper^ $dao$Wrapper::FindByID(int id, $dao$Wrapper^% pnewdao)\n"
                "{\n"
                "\treturn findbyIdT<$dao$,$dao$Wrapper>(id,pnewdao);\n"
                "}\n">(slot<"dao">(dao));
}

}  // namespace

ResultMsg CodeGenerator::genWrapperSource(std::string& fileName, std::string outDir) {
    // The header emission of this run has set the DAO name, filled the catalogue and made the
    // output directory.
    OutputText content(_lineEnd, expectedSourceSize(_daoName, _columnList, _blobFuncList, _findFuncList,
                                                    _delFuncList));
    genSourceOpening(content, _daoName);
    genConstructorBody(content);
    content.put<"\n"
                "\n">();
    genDestructorAndFinalizerBodies(content, _daoName);
    genFindAllBody(content, _daoName);
    genFindByIDBody(content, _daoName);
    genSaveDelBodies(content);
    genBlobFuncBodies(content);
    if (convertsTexts(_columnList, _findFuncList, _delFuncList)) genNativeTextFunction(content);
    genFindFuncBodies(content);
    genDelFuncBodies(content);
    genLoadBody(content);
    genSavetoDaoBody(content);

    fileName = outDir + names::sourceFileName(_daoName);
    return writeCppFile(fileName, content);
}

// Assigns each member its initial value. Members of type codes 1 to 3 only: blob columns are no
// members, and a member of an unknown type gets no initial value.
ResultMsg CodeGenerator::genConstructorBody(OutputText& content) {
    content.put<"\n"
                "$dao$Wrapper::$dao$Wrapper()\n"
                "{\n">(slot<"dao">(_daoName));
    for (std::size_t i = 0; i < _columnList.size(); ++i) {
        if (!names::memberTypeText(_columnList[i]->_dataType)) continue;
        content.put<"\t\t$member$ = $value$; \n">(slot<"member">(_attNames[i]),
                                                  textSlot<"value">(initialValue(*_columnList[i])));
    }
    content.put<"}\n">();
    return {};
}

ResultMsg CodeGenerator::genSaveDelBodies(OutputText& content) {
    content.put<"\n"
                "RMWrapper^ $dao$Wrapper::save()\n"
                "{\n"
                "\tif( !_pdao )\n"
                "\t{\n"
                "\t\t_pdao = new $dao$(); \n"
                "\t}\n"
                "\treturn saveT<$dao$,$dao$Wrapper>(_pdao, this); \n"
                "}\n"
                "\n"
                "RMWrapper^ $dao$Wrapper::delself()\n"
                "{\n"
                "\treturn delselfT(_pdao);\n"
                "}\n"
                "\n"
                "RMWrapper^ $dao$Wrapper::delAll()\n"
                "{\n"
                "\treturn delAllT(_pdao);\n"
                "}\n">(slot<"dao">(_daoName));
    return {};
}

// Copies the DAO's values into the members, after the ID into the base class's member _id; a text
// member gets a managed copy of the native text.
ResultMsg CodeGenerator::genLoadBody(OutputText& content) {
    content.put<"\n"
                "void $dao$Wrapper::load()\n"
                "{\n"
                "\t_id = _pdao->_ID;\n">(slot<"dao">(_daoName));
    for (std::size_t i = 0; i < _columnList.size(); ++i) {
        const M_NormalColumnDAO* pColumn = _columnList[i];
        if (names::isBlobColumn(pColumn->_dataType)) continue;
        const std::string& attName = _attNames[i];
        if (pColumn->_dataType == TYPE_TEXT) {
            content.put<"\t$member$ = gcnew String(_pdao->$member$.c_str());\n">(slot<"member">(attName));
        } else {
            content.put<"\t$member$ = _pdao->$member$;\n">(slot<"member">(attName));
        }
    }
    content.put<"}\n">();
    return {};
}

// Copies the members back into the DAO; a text member goes through a native copy of its text
// (genNativeTextFunction).
ResultMsg CodeGenerator::genSavetoDaoBody(OutputText& content) {
    content.put<"\n"
                "void $dao$Wrapper::savetoDao()\n"
                "{\n">(slot<"dao">(_daoName));
    for (std::size_t i = 0; i < _columnList.size(); ++i) {
        const M_NormalColumnDAO* pColumn = _columnList[i];
        if (names::isBlobColumn(pColumn->_dataType)) continue;
        const std::string& attName = _attNames[i];
        if (pColumn->_dataType == TYPE_TEXT) {
            content.put<"\t_pdao->$member$ = ::toNativeText($member$);\n">(slot<"member">(attName));
        } else {
            content.put<"\t_pdao->$member$ = this->$member$;\n">(slot<"member">(attName));
        }
    }
    content.put<"}\n">();
    return {};
}
