#pragma once

#include "CodeGenerator.h"
#include "FuncInfo.h"
#include "OutputFile.h"
#include "TextFormat.h"

#include <string>
#include <vector>

// Reaches into a CodeGenerator for white-box tests of its run, catalogue and emitters.
struct GeneratorInternals {
    // Keeps a reference and no copy, so the generator must outlive this object.
    explicit GeneratorInternals(CodeGenerator& generator) : g(generator) {}

    // Stores the table and model and fetches their lists, as a run does before its emitters.
    VantrelSpace::ResultMsg fetch(VantrelSpace::M_EntityTableDAO* table, VantrelSpace::M_EntityModelDAO* model) {
        // Both pointers must be stored before the fetch, since fetchTableInfo() takes no arguments
        // and has to find them in the generator.
        g._pTable = table;
        g._pModel = model;
        return g.fetchTableInfo();
    }
    void setDaoName(const std::string& name) { g._daoName = name; }
    const std::string& daoName() const { return g._daoName; }

    void addBlobFuncs(const std::string& column, std::int32_t dataType) { g.addBlobFuncs(column, dataType); }
    void addFindByAttrFunc(const std::string& column, std::int32_t dataType) { g.addFindByAttrFunc(column, dataType); }
    VantrelSpace::ResultMsg addFindInterfaceFunc(const VantrelSpace::M_FindByInterfaceDAO& iface) {
        return g.addFindInterfaceFunc(iface);
    }
    VantrelSpace::ResultMsg addDelInterfaceFunc(const VantrelSpace::M_DelByInterfaceDAO& iface) {
        return g.addDelInterfaceFunc(iface);
    }

    // These accessors return the generator's own lists, not snapshots, so a reference kept by a
    // test shows later additions.
    const std::vector<VantrelSpace::M_NormalColumnDAO*>& columns() const { return g._columnList; }
    const std::vector<VantrelSpace::M_FindByInterfaceDAO*>& findInterfaces() const { return g._findInterfaceList; }
    const std::vector<VantrelSpace::M_DelByInterfaceDAO*>& delInterfaces() const { return g._delInterfaceList; }
    const std::vector<FuncInfo*>& findFuncs() const { return g._findFuncList; }
    const std::vector<FuncInfo*>& delFuncs() const { return g._delFuncList; }
    const std::vector<FuncInfo*>& blobFuncs() const { return g._blobFuncList; }

    // The emitters and their section writers, for tests that pin one file or one section. An
    // emitter's file is written at once, as a run writes its files at its end.
    VantrelSpace::ResultMsg genWrapperHeader(std::string& fileName, const std::string& outDir) {
        return written(g.genWrapperHeader(fileName, outDir), outDir);
    }
    VantrelSpace::ResultMsg genWrapperSource(std::string& fileName, const std::string& outDir) {
        return written(g.genWrapperSource(fileName, outDir), outDir);
    }
    VantrelSpace::ResultMsg genTestScaffold(std::string& fileName, const std::string& outDir) {
        VantrelSpace::ResultMsg rm = g.takeDateStamp();
        return rm.rCode != 0 ? rm : written(g.genTestScaffold(fileName, outDir), outDir);
    }
    // A section's text is appended to content with LF line ends.
    void genBlobFuncDecls(std::string& content) { appendSection(content, &CodeGenerator::genBlobFuncDecls); }
    void genBlobFuncBodies(std::string& content) { appendSection(content, &CodeGenerator::genBlobFuncBodies); }
    void genFindFuncBodies(std::string& content) { appendSection(content, &CodeGenerator::genFindFuncBodies); }
    void genDelFuncBodies(std::string& content) { appendSection(content, &CodeGenerator::genDelFuncBodies); }
    void genBlobTestLines(std::string& content, int instanceNo) {
        OutputText text(LineEnd::Lf);
        g.genBlobTestLines(text, instanceNo);
        content += text.text();
    }

    CodeGenerator& g;

private:
    VantrelSpace::ResultMsg written(VantrelSpace::ResultMsg rm, const std::string& outDir) {
        if (rm.rCode == 0 && !g._fileSink) rm = writeOutputFiles(outDir, g._stagedFiles);
        g._stagedFiles.clear();
        return rm;
    }
    void appendSection(std::string& content, VantrelSpace::ResultMsg (CodeGenerator::*section)(OutputText&)) {
        OutputText text(LineEnd::Lf);
        (g.*section)(text);
        content += text.text();
    }
};
