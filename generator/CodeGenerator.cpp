#include "CodeGenerator.h"

#include "DateStamp.h"
#include "FuncInfo.h"
#include "OutputFile.h"
#include "TextFormat.h"
#include "WrapperNames.h"

using namespace VantrelSpace;

namespace {

template <typename Record>
void deleteAll(std::vector<Record*>& list) {
    for (Record* record : list) delete record;
    list.clear();
}

}  // namespace

CodeGenerator::CodeGenerator() : _dateSource(localToday) {}

CodeGenerator::~CodeGenerator() { clearLists(); }

void CodeGenerator::setDateSource(DateSource source) {
    _dateSource = source ? std::move(source) : DateSource(localToday);
}

void CodeGenerator::setLineEnd(LineEnd lineEnd) { _lineEnd = lineEnd; }

void CodeGenerator::setScaffoldForm(ScaffoldForm form) { _scaffoldForm = form; }

void CodeGenerator::setFileSink(FileSink sink) { _fileSink = std::move(sink); }

ResultMsg CodeGenerator::generateCSharpCode(M_EntityTableDAO* table, M_EntityModelDAO* model,
                                            std::string outDir, std::vector<std::string>& fileList) {
    if (!table) return {1, "no table given"};
    if (!model) return {1, "no model given"};
    _pTable = table;
    _pModel = model;

    ResultMsg rm = fetchTableInfo();
    if (rm.rCode != 0) return rm;

    // Each emitter relies on the one before: the header sets the DAO name and fills the catalogue.
    using Emitter = ResultMsg (CodeGenerator::*)(std::string&, std::string);
    for (Emitter emit : {&CodeGenerator::genWrapperHeader, &CodeGenerator::genWrapperSource,
                         &CodeGenerator::genTestScaffold}) {
        std::string newfileName;
        rm = (this->*emit)(newfileName, outDir);
        if (rm.rCode != 0) return rm;
        fileList.push_back(newfileName);
    }
    return rm;
}

ResultMsg CodeGenerator::fetchTableInfo() {
    clearLists();
    ResultMsg rm = _pTable->getNormalColumnDAOList(_pModel, _columnList);
    // The members are named like the DAO's attributes that load() and savetoDao() copy.
    for (const M_NormalColumnDAO* pColumn : _columnList) _attNames.push_back(wrapper_names::memberName(pColumn->_name));
    if (rm.rCode == 0) rm = _pTable->getFindByInterfaceDAOList(_pModel, _findInterfaceList);
    if (rm.rCode == 0) rm = _pTable->getDelByInterfaceDAOList(_pModel, _delInterfaceList);
    return rm;
}

void CodeGenerator::clearLists() {
    deleteAll(_columnList);
    _attNames.clear();
    deleteAll(_findInterfaceList);
    deleteAll(_delInterfaceList);
    deleteAll(_findFuncList);
    deleteAll(_delFuncList);
    deleteAll(_blobFuncList);
}

ResultMsg CodeGenerator::setDaoName() {
    _daoName = M_EntityTableDAO::tableNameToDAOName(_pTable->_name);
    // The DAO name becomes a class name and part of three file names.
    if (!wrapper_names::isIdentifier(_daoName)) {
        return {2, "table " + _pTable->_name + ": DAO name \"" + _daoName +
                       "\" is not a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"};
    }
    return {};
}

void CodeGenerator::makeOutputDirectory(const std::string& outDir) const {
    if (!_fileSink) ensureOutputDirectory(outDir);
}

// The text holds its stored line ends already: written with LF, it is written as it is.
ResultMsg CodeGenerator::writeFile(const std::string& path, const OutputText& content) const {
    if (_fileSink) return _fileSink(path, content.text());
    return writeOutputFile(path, content.text(), LineEnd::Lf);
}
