// Writes <Dao>Wrapper.cpp, the implementation of the class that the header declares, from the same
// columns and the catalogue that the header emission built. The fixed methods are written here; the
// blob accessor, find and del bodies come from their own writers.

#include "CodeGenerator.h"

#include "MemberType.h"
#include "TextFormat.h"

using namespace VantrelSpace;

namespace {

// The value a new wrapper gives a member: the column's default as stored, without quoting or
// conversion, or the type's zero when the column has none (an empty text for a text column).
std::string initialValue(const M_NormalColumnDAO& column) {
    if (!column._defaultValue.empty()) return column._defaultValue;
    switch (column._dataType) {
        case TYPE_INT: return "0";
        case TYPE_TEXT: return "\"\"";
        case TYPE_DOUBLE: return "0.0";
        default: return "";
    }
}

std::string attNameOf(const M_NormalColumnDAO& column) {
    return M_NormalColumnDAO::NameToDAOAttriName(column._name);
}

void genSourceOpening(std::string& content, const std::string& dao) {
    appendFormatted(content, "#include \"%sWrapper.h\"\n", dao.c_str());
    content += "#include \"templateFun.h\"\n";
    content += "using namespace System::Runtime::InteropServices;\n";
    content += "using namespace clrDBwrapper;\n";
}

void genDestructorBody(std::string& content, const std::string& dao) {
    content += dao + "Wrapper::~" + dao + "Wrapper()\n";
    content += "{\n";
    content += "\tif (_pdao)\n";
    content += "\t{\n";
    content += "\t\tdelete _pdao;\n";
    content += "\t\t_pdao = NULL;\n";
    content += "\t}\n";
    content += "}\n";
    content += "\n";
}

void genFindAllBody(std::string& content, const std::string& dao) {
    appendFormatted(content, "RMWrapper^  %sWrapper::FindAll(List<%sWrapper^>^%% pnewlist)\n", dao.c_str(), dao.c_str());
    content += "{\n";
    content += "\tlist<" + dao + "*> daolist; \n";
    content += "\tResultMsg rm = " + dao + "::FindAll(daolist); \n";
    appendFormatted(content, "\tcopydaolistT<%s,%sWrapper>(daolist, pnewlist);\n", dao.c_str(), dao.c_str());
    content += "\tRMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);\n";
    content += "\treturn ret;\n";
    content += "}\n";
    content += "\n";
}

void genFindByIDBody(std::string& content, const std::string& dao) {
    appendFormatted(content, "RMWrapper^ %sWrapper::FindByID(int id, %sWrapper^%% pnewdao)\n", dao.c_str(), dao.c_str());
    content += "{\n";
    appendFormatted(content, "\treturn findbyIdT<%s,%sWrapper>(id,pnewdao);\n", dao.c_str(), dao.c_str());
    content += "}\n";
}

}  // namespace

ResultMsg CodeGenerator::genWrapperSource(std::string& fileName, std::string outDir) {
    // The header emission of this run has set the DAO name, filled the catalogue and made the
    // output directory.
    std::string content;
    genSourceOpening(content, _daoName);
    genConstructorBody(content);
    content += "\n";
    content += "\n";
    genDestructorBody(content, _daoName);
    genFindAllBody(content, _daoName);
    genFindByIDBody(content, _daoName);
    genSaveDelBodies(content);
    genBlobFuncBodies(content);
    genFindFuncBodies(content);
    genDelFuncBodies(content);
    genLoadBody(content);
    genSavetoDaoBody(content);

    fileName = outDir + _daoName + "Wrapper.cpp";
    return writeFile(fileName, content);
}

// Members of type codes 1 to 3 only: blob columns are no members, and a member of an unknown type
// gets no initial value.
ResultMsg CodeGenerator::genConstructorBody(std::string& content) {
    content += "\n";
    content += _daoName + "Wrapper::" + _daoName + "Wrapper()\n";
    content += "{\n";
    for (const M_NormalColumnDAO* pColumn : _columnList) {
        const char* type = memberTypeText(pColumn->_dataType);
        if (!type) continue;
        appendFormatted(content, "\t\t%s  %s = %s; \n", type, attNameOf(*pColumn).c_str(),
                        initialValue(*pColumn).c_str());
    }
    content += "}\n";
    return {};
}

ResultMsg CodeGenerator::genSaveDelBodies(std::string& content) {
    content += "\n";
    content += "RMWrapper^ " + _daoName + "Wrapper::save()\n";
    content += "{\n";
    content += "\tif( !_pdao )\n";
    content += "\t{\n";
    content += "\t\t_pdao = new " + _daoName + "(); \n";
    content += "\t}\n";
    content += "\treturn saveT<" + _daoName + "," + _daoName + "Wrapper>(_pdao, this); \n";
    content += "}\n";
    content += "\n";
    content += "RMWrapper^ " + _daoName + "Wrapper::delself()\n";
    content += "{\n";
    content += "\treturn delselfT(_pdao);\n";
    content += "}\n";
    content += "\n";
    content += "RMWrapper^ " + _daoName + "Wrapper::delAll()\n";
    content += "{\n";
    content += "\treturn delAllT(_pdao);\n";
    content += "}\n";
    return {};
}

// Copies the DAO's values into the members; a text member gets a managed copy of the native text.
ResultMsg CodeGenerator::genLoadBody(std::string& content) {
    content += "\n";
    content += "void " + _daoName + "Wrapper::load()\n";
    content += "{\n";
    content += "\t_id = _pdao->_ID;\n";
    for (const M_NormalColumnDAO* pColumn : _columnList) {
        if (isBlobColumn(pColumn->_dataType)) continue;
        const std::string attName = attNameOf(*pColumn);
        if (pColumn->_dataType == TYPE_TEXT) {
            appendFormatted(content, "\t%s = gcnew String(_pdao->%s.c_str());\n", attName.c_str(), attName.c_str());
        } else {
            appendFormatted(content, "\t%s = _pdao->%s;\n", attName.c_str(), attName.c_str());
        }
    }
    content += "}\n";
    return {};
}

// Copies the members back into the DAO; a text member goes through a native copy of its text.
ResultMsg CodeGenerator::genSavetoDaoBody(std::string& content) {
    content += "\n";
    content += "void " + _daoName + "Wrapper::savetoDao()\n";
    content += "{\n";
    for (const M_NormalColumnDAO* pColumn : _columnList) {
        if (isBlobColumn(pColumn->_dataType)) continue;
        const std::string attName = attNameOf(*pColumn);
        if (pColumn->_dataType == TYPE_TEXT) {
            appendFormatted(content, "\t_pdao->%s = (char*)(Marshal::StringToHGlobalAnsi(%s)).ToPointer();\n",
                            attName.c_str(), attName.c_str());
        } else {
            appendFormatted(content, "\t_pdao->%s = this->%s;\n", attName.c_str(), attName.c_str());
        }
    }
    content += "}\n";
    return {};
}
