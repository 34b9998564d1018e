#include "CodeGenerator.h"

#include "CompilableScaffoldFile.h"
#include "DateStamp.h"
#include "FuncInfo.h"
#include "LoaderJudgedRun.h"
#include "OutputFile.h"
#include "TableVerdict.h"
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

void CodeGenerator::setByteOrderMark(ByteOrderMark mark) { _byteOrderMark = mark; }
void CodeGenerator::setCompilableScaffold(CompilableScaffold file) { _compilableScaffold = std::move(file); }

void CodeGenerator::setFileSink(FileSink sink) { _fileSink = std::move(sink); }

ResultMsg CodeGenerator::generateCSharpCode(M_EntityTableDAO* table, M_EntityModelDAO* model,
                                            std::string outDir, std::vector<std::string>& fileList) {
    return generate(table, model, outDir, fileList, NameJudgement::judge);
}

ResultMsg LoaderJudgedRun::generate(CodeGenerator& generator, M_EntityTableDAO* table, M_EntityModelDAO* model,
                                    const std::string& outDir, std::vector<std::string>& fileList) {
    return generator.generate(table, model, outDir, fileList, CodeGenerator::NameJudgement::judgedByLoader);
}

ResultMsg CodeGenerator::generate(M_EntityTableDAO* table, M_EntityModelDAO* model, const std::string& outDir,
                                  std::vector<std::string>& fileList, NameJudgement judgement) {
    if (!table) return {1, "no table given"};
    if (!model) return {1, "no model given"};
    ResultMsg rm = takeDateStamp();
    if (rm.rCode == 0) rm = checkScaffoldSettings();
    if (rm.rCode != 0) return rm;
    _pTable = table;
    _pModel = model;

    rm = fetchTableInfo();
    if (rm.rCode == 0) rm = setDaoName();
    if (rm.rCode == 0 && judgement == NameJudgement::judge) rm = judgeNames();
    if (rm.rCode != 0) return rm;

    // Each emitter relies on the one before: the header fills the catalogue that the source and the
    // scaffold read.
    // The three files are written together at the end, and listed only once they all are.
    using Emitter = ResultMsg (CodeGenerator::*)(std::string&, std::string);
    std::vector<std::string> written;
    _stagedFiles.clear();
    for (Emitter emit : {&CodeGenerator::genWrapperHeader, &CodeGenerator::genWrapperSource,
                         &CodeGenerator::genTestScaffold}) {
        std::string newfileName;
        rm = (this->*emit)(newfileName, outDir);
        if (rm.rCode != 0) break;
        written.push_back(newfileName);
    }
    if (rm.rCode == 0 && !_fileSink) {
        rm = writeOutputFiles(outDir, _stagedFiles, outDir != _leftoversRemovedIn);
        if (rm.rCode == 0) _leftoversRemovedIn = outDir;
    }
    _stagedFiles.clear();
    if (rm.rCode != 0) return rm;
    fileList.insert(fileList.end(), written.begin(), written.end());
    return rm;
}

// A fetch that fails stops the run before any file, with a code of its own: the platform's codes
// would be taken for the generator's.
ResultMsg CodeGenerator::fetchTableInfo() {
    clearLists();
    const char* what = "columns";
    ResultMsg rm = _pTable->getNormalColumnDAOList(_pModel, _columnList);
    // The members are named like the DAO's attributes that load() and savetoDao() copy.
    for (const M_NormalColumnDAO* pColumn : _columnList)
        _attNames.push_back(M_NormalColumnDAO::NameToDAOAttriName(pColumn->_name));
    if (rm.rCode == 0) {
        what = "find interfaces";
        rm = _pTable->getFindByInterfaceDAOList(_pModel, _findInterfaceList);
    }
    if (rm.rCode == 0) {
        what = "del interfaces";
        rm = _pTable->getDelByInterfaceDAOList(_pModel, _delInterfaceList);
    }
    if (rm.rCode == 0) return rm;
    return {5, "table " + _pTable->_name + ": the platform could not give its " + what + " (rCode " +
                   std::to_string(rm.rCode) + "): " + rm.rMsg};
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

// The naming rules over the table's records, as a model file's tables are judged when they are
// read: a name that would not compile is refused before anything is written.
ResultMsg CodeGenerator::judgeNames() const {
    wrapper_members::TableRecords records;
    records.dao = _daoName;
    records.whiteBoxSet = _pTable->_whiteBoxSet;
    records.columns.reserve(_columnList.size());
    for (std::size_t i = 0; i < _columnList.size(); ++i) {
        const M_NormalColumnDAO& c = *_columnList[i];
        records.columns.push_back({c._name, _attNames[i], c._dataType, c._findable != 0, c._defaultValue, c._remark});
    }
    for (const M_FindByInterfaceDAO* i : _findInterfaceList) records.finds.push_back({i->_name, i->_paraSpec});
    for (const M_DelByInterfaceDAO* i : _delInterfaceList) records.dels.push_back({i->_name, i->_paraSpec});
    records.column = [](std::int32_t id, std::int32_t& type, std::string_view& name) {
        M_NormalColumnDAO* pColumn = nullptr;
        M_NormalColumnDAO::FindByID(id, pColumn);
        if (!pColumn) return false;
        type = pColumn->_dataType;
        name = pColumn->_name;
        return true;
    };
    if (std::optional<wrapper_members::Fault> fault = wrapper_members::firstFault(records))
        return {2, "table " + _pTable->_name + ": " + fault->place + ": " + fault->message};
    return {};
}

// The date of the run's test scaffold, taken once, before anything else: the clock of a host may
// give anything.
ResultMsg CodeGenerator::takeDateStamp() {
    const CalendarDate date = _dateSource();
    if (!isCalendarDate(date)) {
        return {1, "the date source gave " + std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
                       std::to_string(date.day) + ", which is no calendar date of a year 1 to 9999"};
    }
    _dateStamp = dateStamp(date);
    return {};
}

// The text holds its stored line ends already.
// The settings of the compilable scaffold's file, which the caller gives as it gives the date.
ResultMsg CodeGenerator::checkScaffoldSettings() const {
    if (_scaffoldForm != ScaffoldForm::Compilable) return {};
    const std::optional<compilable_scaffold::SettingFault> fault = compilable_scaffold::firstFault(_compilableScaffold);
    if (!fault) return {};
    const bool ofNamespace = fault->setting == compilable_scaffold::SettingFault::Setting::Namespace;
    return {1, std::string("the compilable scaffold's ") + (ofNamespace ? "namespace " : "using ") + fault->message};
}

// The text holds its stored line ends already. Without a sink it waits for the run's other files.
ResultMsg CodeGenerator::writeFile(const std::string& path, OutputText& content) {
    return writeBytes(path, content.take());
}

// A header or source, which a C++ compiler is to read as UTF-8. The text knows whether it is all
// ASCII: only one that is not is looked at again for the mark.
ResultMsg CodeGenerator::writeCppFile(const std::string& path, OutputText& content) {
    if (!content.holdsNonAscii()) return writeBytes(path, content.take());
    return writeBytes(path, withByteOrderMark(content.take(), _byteOrderMark));
}

// Without a sink the file waits for the run's other files.
ResultMsg CodeGenerator::writeBytes(const std::string& path, std::string bytes) {
    if (_fileSink) return _fileSink(path, bytes);
    _stagedFiles.emplace_back(path, std::move(bytes));
    return {};
}
