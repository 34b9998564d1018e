#pragma once

#include "ByteOrderMark.h"
#include "CalendarDate.h"
#include "CodeGeneratorExport.h"
#include "EntityDAO.h"
#include "LineEnd.h"
#include "ResultMsg.h"
#include "ScaffoldForm.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct FuncInfo;
class OutputText;

// Generates, for one entity table per run, the managed wrapper class (<Dao>Wrapper.h and .cpp) and
// a C# test scaffold (Test_<Dao>Wrapper_<YYYYMMDD>.cs). One object serves one run at a time.
class WRAPGEN_API CodeGenerator {
public:
    using DateSource = std::function<CalendarDate()>;

    CodeGenerator();
    ~CodeGenerator();
    CodeGenerator(const CodeGenerator&) = delete;
    CodeGenerator& operator=(const CodeGenerator&) = delete;

    // Writes the three files of `table` into `outDir` (used as a prefix: end it with a separator),
    // all or nothing, and then appends their paths to `fileList`. Stops at the first failure:
    //   1 no table or model, a date that is no calendar date, or a setting of the compilable scaffold's
    //   file that would not compile; 2 a name that would not compile (the naming rules, as a model
    //   file's are judged); 3 an interface that cannot be declared; 4 a file or the output directory
    //   that cannot be written; 5 a failed platform fetch.
    VantrelSpace::ResultMsg generateCSharpCode(VantrelSpace::M_EntityTableDAO* table,
                                               VantrelSpace::M_EntityModelDAO* model,
                                               std::string outDir,
                                               std::vector<std::string>& fileList);

    // Replaces the clock of the test scaffold's date stamp (default: today's local date). A run whose
    // date is no calendar date of a year from 1 to 9999 is refused.
    void setDateSource(DateSource source);
    // Chooses the stored line end (default CR LF, as the Windows builds that consume the files expect).
    void setLineEnd(LineEnd lineEnd);
    // Chooses how the test scaffold is written (default Classic, the scaffold to complete by hand).
    void setScaffoldForm(ScaffoldForm form);
    // Chooses whether a header or source with a byte outside ASCII starts with the UTF-8 byte order
    // mark (default WhenNotAscii, so that every compiler reads it as UTF-8; ByteOrderMark.h).
    void setByteOrderMark(ByteOrderMark mark);
    // Sets what the compilable form's file holds around the test method (default: no namespace, no
    // framework, no using lines besides the scaffold's own); the classic form takes none of it. A
    // run of the compilable form refuses a namespace or a using that would not compile.
    void setCompilableScaffold(CompilableScaffold file);

    // Receives one generated file: the path it would be written to and its bytes as they would be
    // stored. Its result stands for the write: a non-zero rCode stops the run.
    using FileSink = std::function<VantrelSpace::ResultMsg(const std::string& path, const std::string& bytes)>;
    // Hands every file of later runs to `sink` instead of the file system: a run then creates no
    // directory and writes nothing itself. An empty sink restores writing.
    void setFileSink(FileSink sink);

private:
    friend struct GeneratorInternals;  // white-box tests
    friend struct LoaderJudgedRun;     // the tool's route (LoaderJudgedRun.h, neither installed nor exported)

    // The run. A table's names are judged unless the model file loader judged them when it read them.
    enum class NameJudgement { judge, judgedByLoader };
    VantrelSpace::ResultMsg generate(VantrelSpace::M_EntityTableDAO* table, VantrelSpace::M_EntityModelDAO* model,
                                     const std::string& outDir, std::vector<std::string>& fileList,
                                     NameJudgement judgement);
    VantrelSpace::ResultMsg fetchTableInfo();
    void clearLists();
    VantrelSpace::ResultMsg takeDateStamp();
    VantrelSpace::ResultMsg checkScaffoldSettings() const;
    VantrelSpace::ResultMsg writeFile(const std::string& path, OutputText& content);
    VantrelSpace::ResultMsg writeCppFile(const std::string& path, OutputText& content);
    VantrelSpace::ResultMsg writeBytes(const std::string& path, std::string bytes);
    VantrelSpace::ResultMsg setDaoName();
    VantrelSpace::ResultMsg judgeNames() const;

    // The method catalogue, built while the header is written.
    // The methods of a column, named after it by the naming rules (WrapperNames.h).
    void addBlobFuncs(const std::string& column, std::int32_t dataType);
    void addFindByAttrFunc(const std::string& column, std::int32_t dataType);
    VantrelSpace::ResultMsg addFindInterfaceFunc(const VantrelSpace::M_FindByInterfaceDAO& iface);
    VantrelSpace::ResultMsg addDelInterfaceFunc(const VantrelSpace::M_DelByInterfaceDAO& iface);
    const VantrelSpace::M_NormalColumnDAO* keyColumn(std::int32_t id) const;
    VantrelSpace::ResultMsg buildInterfaceFunc(const std::string& name, const std::string& paraSpec,
                                               bool isFind, FuncInfo& func) const;

    // The wrapper header.
    VantrelSpace::ResultMsg genWrapperHeader(std::string& fileName, std::string outDir);
    VantrelSpace::ResultMsg genBlobFuncDecls(OutputText& content);

    // The wrapper source.
    VantrelSpace::ResultMsg genWrapperSource(std::string& fileName, std::string outDir);
    VantrelSpace::ResultMsg genConstructorBody(OutputText& content);
    VantrelSpace::ResultMsg genSaveDelBodies(OutputText& content);
    VantrelSpace::ResultMsg genBlobFuncBodies(OutputText& content);
    VantrelSpace::ResultMsg genFindFuncBodies(OutputText& content);
    VantrelSpace::ResultMsg genDelFuncBodies(OutputText& content);
    VantrelSpace::ResultMsg genLoadBody(OutputText& content);
    VantrelSpace::ResultMsg genSavetoDaoBody(OutputText& content);

    // The test scaffold.
    VantrelSpace::ResultMsg genTestScaffold(std::string& fileName, std::string outDir);
    void genBlobTestLines(OutputText& content, int instanceNo);

    VantrelSpace::M_EntityTableDAO* _pTable = nullptr;  // the caller's
    std::string _daoName;
    VantrelSpace::M_EntityModelDAO* _pModel = nullptr;  // the caller's
    // The six lists own their elements; clearLists() deletes them at the start of each run and the
    // destructor deletes what the last run left.
    std::vector<VantrelSpace::M_NormalColumnDAO*> _columnList;
    std::vector<std::string> _attNames;  // the member name of each column of _columnList, in its order
    std::vector<VantrelSpace::M_FindByInterfaceDAO*> _findInterfaceList;
    std::vector<VantrelSpace::M_DelByInterfaceDAO*> _delInterfaceList;
    std::vector<FuncInfo*> _findFuncList;
    std::vector<FuncInfo*> _delFuncList;
    std::vector<FuncInfo*> _blobFuncList;

    DateSource _dateSource;
    std::string _dateStamp;  // of the current run: "YYYYMMDD"
    // The files of the current run, path and stored bytes, until they are written together.
    std::vector<std::pair<std::string, std::string>> _stagedFiles;
    LineEnd _lineEnd = LineEnd::CrLf;
    ScaffoldForm _scaffoldForm = ScaffoldForm::Classic;
    ByteOrderMark _byteOrderMark = ByteOrderMark::WhenNotAscii;
    CompilableScaffold _compilableScaffold;
    FileSink _fileSink;
    // The output directory of the last run that wrote files: what killed runs left in it is removed
    // once, not by every table's run.
    std::optional<std::string> _leftoversRemovedIn;
};
