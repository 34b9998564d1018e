// The method catalogue: the FuncInfo records of every find, del and blob accessor method, built by
// the header emitter while it writes the header.

#include "CodeGenerator.h"

#include "FuncInfo.h"
#include "InterfaceRefusal.h"
#include "TextFormat.h"
#include "WrapperNames.h"

#include <memory>

using namespace VantrelSpace;
namespace names = VantrelSpace::wrapper_names;

namespace {

// Hands a record to a list that owns its elements; the record is freed if the list cannot grow.
void appendOwned(std::vector<FuncInfo*>& list, std::unique_ptr<FuncInfo> func) {
    list.push_back(func.get());
    func.release();
}

}  // namespace

// The methods' and parameters' names that a column gives are the naming rules' (WrapperNames.h);
// the parameter types and the parameters no column names (dataSize, pnewlist) are written here as
// the naming rules list them, which the scopes' test reads back from the generated text.

// "savePhoto(cli::array<Byte>^ pphoto, int dataSize)" and "getPhoto(cli::array<Byte>^% pphoto,
// int% dataSize)".
void CodeGenerator::addBlobFuncs(const std::string& column, std::int32_t dataType) {
    const std::string arrayName = names::blobArrayName(column);

    auto save = std::make_unique<FuncInfo>();
    save->bufName = arrayName;
    save->paraTypes[0] = dataType;
    save->funcName = names::columnMethodName(names::ColumnMethod::save, column);
    save->funcDecl = formatted<"$method$(cli::array<Byte>^ $array$, int dataSize)">(slot<"method">(save->funcName),
                                                                                   slot<"array">(arrayName));

    auto get = std::make_unique<FuncInfo>();
    get->bufName = arrayName;
    get->paraTypes[0] = dataType;
    get->funcName = names::columnMethodName(names::ColumnMethod::get, column);
    get->funcDecl = formatted<"$method$(cli::array<Byte>^% $array$, int% dataSize)">(slot<"method">(get->funcName),
                                                                                      slot<"array">(arrayName));

    appendOwned(_blobFuncList, std::move(save));
    appendOwned(_blobFuncList, std::move(get));
}

// "FindByCode(int Code, List<ItemWrapper^>^% pnewlist)": the key parameter is named like the
// method's end. A column of an unknown type code gives a key parameter without a type.
void CodeGenerator::addFindByAttrFunc(const std::string& column, std::int32_t dataType) {
    auto func = std::make_unique<FuncInfo>();
    const char* type = names::memberTypeText(dataType);
    func->funcName = names::columnMethodName(names::ColumnMethod::findBy, column);
    func->paraCount = 1;
    func->paraTypes[0] = dataType;
    func->paraNames[0] = names::capitalised(column);
    func->funcDecl = formatted<"$method$($type$ $param$, List<$dao$Wrapper^>^% pnewlist)">(
        slot<"method">(func->funcName), slot<"type">(type ? type : ""), slot<"param">(func->paraNames[0]),
        slot<"dao">(_daoName));
    appendOwned(_findFuncList, std::move(func));
}

ResultMsg CodeGenerator::addFindInterfaceFunc(const M_FindByInterfaceDAO& iface) {
    auto func = std::make_unique<FuncInfo>();
    ResultMsg rm = buildInterfaceFunc(iface._name, iface._paraSpec, true, *func);
    if (rm.rCode == 0) appendOwned(_findFuncList, std::move(func));
    return rm;
}

ResultMsg CodeGenerator::addDelInterfaceFunc(const M_DelByInterfaceDAO& iface) {
    auto func = std::make_unique<FuncInfo>();
    ResultMsg rm = buildInterfaceFunc(iface._name, iface._paraSpec, false, *func);
    if (rm.rCode == 0) appendOwned(_delFuncList, std::move(func));
    return rm;
}

// The column a key parameter names: most are the table's own, whose copies the run holds already;
// any other is the platform's, whatever its table.
const M_NormalColumnDAO* CodeGenerator::keyColumn(std::int32_t id) const {
    for (const M_NormalColumnDAO* pColumn : _columnList)
        if (pColumn->_ID == id) return pColumn;
    M_NormalColumnDAO* pColumn = nullptr;
    M_NormalColumnDAO::FindByID(id, pColumn);
    return pColumn;
}

// A find record's declaration closes its parameter list after the result list; a del record's is
// left open for the commit-type tail that the header and the source each append.
ResultMsg CodeGenerator::buildInterfaceFunc(const std::string& name, const std::string& paraSpec,
                                            bool isFind, FuncInfo& func) const {
    func.funcName = name;
    std::vector<std::string> parals;
    splitString(paraSpec, '#', parals);
    if (parals.size() > static_cast<std::size_t>(kMaxKeyParams)) {
        return {3, interfaceRefusal(name, std::to_string(parals.size()) + " key parameters, at most " +
                                              std::to_string(kMaxKeyParams) + " are allowed")};
    }

    OutputText decl(LineEnd::Lf, 2 * paraSpec.size() + 64);
    decl.put<"$method$(">(slot<"method">(name));
    for (std::size_t i = 0; i < parals.size(); ++i) {
        func.paraCount = static_cast<std::int32_t>(i + 1);
        const std::string idText = parals[i].substr(0, parals[i].find(','));
        const std::int64_t id = leadingInteger(idText);
        const bool inRange = id >= INT32_MIN && id <= INT32_MAX;

        const M_NormalColumnDAO* pColumn = inRange ? keyColumn(static_cast<std::int32_t>(id)) : nullptr;
        if (!pColumn) {
            return {3, interfaceRefusal(name, "no column has the ID " + (inRange ? std::to_string(id) : idText))};
        }
        // A key parameter is declared with its column's member type; blobs and unknown codes have none.
        const char* type = names::memberTypeText(pColumn->_dataType);
        if (!type) {
            return {3, interfaceRefusal(name, "column " + std::to_string(id) + " (" + pColumn->_name + ") has type code " +
                                                  std::to_string(pColumn->_dataType) +
                                                  "; key parameters must be of type 1, 2 or 3")};
        }
        func.paraTypes[i] = pColumn->_dataType;
        func.paraNames[i] = names::keyParamName(pColumn->_name);
        if (i > 0) decl.put<",">();
        decl.put<"$type$ $param$">(slot<"type">(type), slot<"param">(func.paraNames[i]));
    }
    if (isFind) {
        if (!parals.empty()) decl.put<",">();
        decl.put<"List<$dao$Wrapper^>^% pnewlist)">(slot<"dao">(_daoName));
    }
    func.funcDecl = decl.take();
    return {};
}
