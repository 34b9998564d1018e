#pragma once

// The scopes of the generated code, beside the naming rules (WrapperNames.h): every name that the
// templates of <Dao>Wrapper.h, <Dao>Wrapper.cpp and the C# test scaffold declare themselves, in
// the scope they declare it in, and the names those templates use without declaring them. The
// templates write these names literally, the model file loader's check of names
// (WrapperMembers.cpp) judges the names a model brings in against these lists, so that a model
// whose names would not compile is refused, and the scopes' test reads the names back from the
// generated text, so that a template and the lists cannot drift apart.
//
// Where a model's name lands in the generated C++:
//   file scope    the DAO class <Dao> (in namespace VantrelSpace, which the header uses) and the
//                 class <Dao>Wrapper (in namespace clrDBwrapper, which the source uses);
//   class scope   the data members _<column>, the methods FindBy<Column>, save<Column>,
//                 get<Column> and each interface's, which hide a namespace-scope name of theirs in
//                 every member's declaration and body;
//   a method      its parameters and the locals of its body, which hide every other name there.
// The C# scaffold names the interfaces' methods bare, and declares one argument variable per key
// parameter of each call, numbered.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VantrelSpace::wrapper_names {

// The locals that the bodies of <Dao>Wrapper.cpp declare.
namespace local {
inline constexpr std::string_view daoList = "daolist";  // FindAll and each find method: the DAO objects found
inline constexpr std::string_view result = "rm";        // each body that calls the DAO: the DAO's ResultMsg
inline constexpr std::string_view wrapped = "ret";      // ...and the RMWrapper it returns
inline constexpr std::string_view pinned = "pp";        // a save accessor: the array pinned
inline constexpr std::string_view pinnedBytes = "pch";  // ...and its bytes as char*
inline constexpr std::string_view daoData = "pdata";    // a get accessor: the DAO's buffer
inline constexpr std::string_view daoSize = "size";     // ...and its size
// A find or del method converts each text key parameter to native text, into "str" and the
// parameter's name.
inline constexpr std::string_view nativeTextPrefix = "str";
}  // namespace local

// The parameters and locals of each body that a model's names share a scope with. The class's
// FindByID, constructor, destructor, finalizer, save, delself, delAll, load and savetoDao declare
// none a model names; a del method's overload without the commit type declares its key parameters
// alone, and calls the del method by its bare name.
struct BodyScope {
    std::string_view body;
    std::string_view fixedParams[1];  // after the key parameters, or after a blob accessor's array
    std::string_view locals[4];       // empty ones unused
    bool nativeTexts;                 // declares a native text local per text key parameter
    bool namesTheClasses;             // names the DAO class and the wrapper class
};
inline constexpr BodyScope kFindBody{"find method", {"pnewlist"}, {local::daoList, local::result, local::wrapped}, true, true};
inline constexpr BodyScope kDelBody{"del method", {"commitType"}, {local::result, local::wrapped}, true, true};
inline constexpr BodyScope kSaveAccessorBody{
    "save accessor", {"dataSize"}, {local::pinned, local::pinnedBytes, local::result, local::wrapped}, false, false};
inline constexpr BodyScope kGetAccessorBody{
    "get accessor", {"dataSize"}, {local::daoData, local::daoSize, local::result, local::wrapped}, false, false};
// The names that bodies naming the DAO class declare whatever the model: FindAll's and the find
// and del methods' locals, and the parameters of FindAll, FindByID and the find and del methods.
inline constexpr std::string_view kDeclaredBesideTheDaoClass[] = {
    local::daoList, local::result, local::wrapped, "pnewlist", "id", "pnewdao", "commitType"};

// The names that the generated C++ uses unqualified without declaring them: a class member, a
// parameter or a local of that name would hide them, and the DAO class of that name, in a namespace
// that the code uses, would make them ambiguous. The DAO class and the wrapper class of the table
// belong here too.
struct UsedName {
    std::string_view name;
    std::string_view what;
};
inline constexpr UsedName kUsedNames[] = {
    {"System", "namespace"},          {"VantrelSpace", "namespace"},      {"clrDBwrapper", "namespace"},
    {"cli", "namespace"},             {"DAOWrapper", "base class"},       {"RMWrapper", "type"},
    {"ResultMsg", "type"},            {"String", "type"},                 {"string", "type"},
    {"List", "type"},                 {"list", "type"},                   {"Byte", "type"},
    {"IntPtr", "type"},               {"Marshal", "type"},                {"pin_ptr", "type"},
    {"copydaolistT", "function"},     {"findbyIdT", "function"},          {"saveT", "function"},
    {"delselfT", "function"},         {"delAllT", "function"},            {"NULL", "macro"},
    {"COMMIT_T_IMMEDIATELY", "constant"},
};
// The data member of the base class DAOWrapper that load() assigns the DAO's int ID to: no member
// of the class may have its name, as one would hide it and load() would set that one instead.
inline constexpr std::string_view kInheritedID = "_id";
// The DAO class's record ID, which load() reads: a column's data member of that name would be a
// second one in the DAO class.
inline constexpr std::string_view kDaoRecordID = "_ID";

// The names that C++/CLI brings into every scope from its namespace cli: a class of one of these
// names at file scope would be ambiguous with it.
inline constexpr std::string_view kCliNamespaceNames[] = {"array", "interior_ptr", "pin_ptr", "safe_cast"};

// The public names of the .NET namespaces that the generated code opens with using directives
// (System, System::Collections::Generic, System::Runtime::InteropServices): their types, and the
// namespaces nested in them. The DAO class and the wrapper class, at file scope, would be ambiguous
// with one of them; members, parameters and locals hide them, which only matters for the names the
// code uses (kUsedNames). Read from the class libraries' assemblies into DotNetNames.inc.
struct DotNetName {
    std::string_view ns;    // "System::Runtime::InteropServices"
    std::string_view kind;  // "type" or "namespace"
    std::string_view name;
};
inline constexpr DotNetName kDotNetNames[] = {
#include "DotNetNames.inc"
};
// The .NET name of that spelling, if there is one.
const DotNetName* dotNetNameOf(std::string_view name);

// The keywords of C++20, the alternative tokens among them.
inline constexpr std::string_view kCppKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
};
// The keywords that Microsoft's compiler also takes with a single leading underscore (_int64, _asm,
// _cdecl, ...), listed in MsvcKeywords.inc.
inline constexpr std::string_view kMsvcKeywords[] = {
#include "MsvcKeywords.inc"
};
// The keywords that C++/CLI reserves besides; its other keywords are context-sensitive, and C++
// reserves names that begin with two underscores to the compiler, whose own keywords are spelt so.
inline constexpr std::string_view kCliKeywords[] = {"gcnew", "generic"};
// The context-sensitive keywords of C++/CLI that make the first word of a member declaration
// something other than a type: the header declares the DAO pointer as "<Dao>* _pdao".
inline constexpr std::string_view kCliMemberDeclarationKeywords[] = {"property", "event", "delegate", "literal",
                                                                     "initonly"};

// The keywords of C#: the scaffold calls each interface's method by its bare name.
inline constexpr std::string_view kCSharpKeywords[] = {
    "abstract", "as", "base", "bool", "break", "byte", "case", "catch", "char", "checked", "class", "const",
    "continue", "decimal", "default", "delegate", "do", "double", "else", "enum", "event", "explicit", "extern",
    "false", "finally", "fixed", "float", "for", "foreach", "goto", "if", "implicit", "in", "int", "interface",
    "internal", "is", "lock", "long", "namespace", "new", "null", "object", "operator", "out", "override",
    "params", "private", "protected", "public", "readonly", "ref", "return", "sbyte", "sealed", "short",
    "sizeof", "stackalloc", "static", "string", "struct", "switch", "this", "throw", "true", "try", "typeof",
    "uint", "ulong", "unchecked", "unsafe", "ushort", "using", "virtual", "void", "volatile", "while",
};

// The test scaffold: one C# method whose locals all share its body.
namespace scaffold {
// The class that the scaffold names besides the wrapper class and RMWrapper.
inline constexpr std::string_view kUsedClass = "PlatformWrapper";
// Its own locals: the platform, its status, the result, the two instances, the result of the find by
// ID and the result lists of the find of all and of each find call.
inline constexpr std::string_view kLocals[] = {"myVantrel", "st", "rm", "p1", "p2", "pFind", "pFindList", "pFindList2"};
// The accessor calls of the blob columns declare these, each followed by the accessor's number,
// from 1: two accessors per blob column.
inline constexpr std::string_view kBlobLocalPrefixes[] = {"filePath", "content", "outData", "count"};
// Each find and del call declares an argument variable per key parameter: the parameter's name and
// the call's number, which counts on from this for each find method, then each del method.
inline constexpr int kFirstCallNumber = 4;
}  // namespace scaffold

// What a name is among those above, as bits.
enum NameKind : unsigned {
    cppKeyword = 1,
    cliKeyword = 2,
    cliMemberDeclarationKeyword = 4,
    cSharpKeyword = 8,
    usedName = 16,
    msvcKeyword = 32,
};
// The kinds of a name of the lists above, 0 for none; `what` is set to the kind of a used name.
unsigned listedKinds(std::string_view name, std::string_view* what);

// Most names that the loader asks about are in none of the lists, and the lengths, first and last
// characters of the listed ones tell most of those apart without a look-up: for each length, a bit
// per first character (its low seven bits, so that no digit shares one with a letter) that some
// listed name of that length begins with, and one per last character that one ends with.
namespace shapes {
struct Characters {
    std::uint64_t bits[2] = {};

    constexpr void add(char c) {
        const unsigned b = static_cast<unsigned char>(c) & 127u;
        bits[b >> 6] |= std::uint64_t{1} << (b & 63);
    }
    constexpr bool has(char c) const {
        const unsigned b = static_cast<unsigned char>(c) & 127u;
        return bits[b >> 6] >> (b & 63) & 1;
    }
};
struct Shape {
    Characters first;
    Characters last;
};

template <typename Shapes, typename List>
constexpr void note(Shapes& shapes, const List& list) {
    for (const auto& entry : list) {
        std::string_view name;
        if constexpr (requires { entry.name; }) name = entry.name;
        else name = entry;
        shapes[name.size()].first.add(name.front());
        shapes[name.size()].last.add(name.back());
    }
}

constexpr std::size_t longestListed() {
    std::size_t longest = 0;
    for (const std::string_view n : kCppKeywords) longest = std::max(longest, n.size());
    for (const std::string_view n : kCliKeywords) longest = std::max(longest, n.size());
    for (const std::string_view n : kMsvcKeywords) longest = std::max(longest, n.size());
    for (const std::string_view n : kCliMemberDeclarationKeywords) longest = std::max(longest, n.size());
    for (const std::string_view n : kCSharpKeywords) longest = std::max(longest, n.size());
    for (const UsedName& used : kUsedNames) longest = std::max(longest, used.name.size());
    return longest;
}

inline constexpr auto kListed = [] {
    std::array<Shape, longestListed() + 1> listed{};
    note(listed, kCppKeywords);
    note(listed, kCliKeywords);
    note(listed, kMsvcKeywords);
    note(listed, kCliMemberDeclarationKeywords);
    note(listed, kCSharpKeywords);
    note(listed, kUsedNames);
    return listed;
}();

constexpr bool mayBeListed(std::string_view name) {
    if (name.empty() || name.size() >= kListed.size()) return false;
    const Shape& shape = kListed[name.size()];
    return shape.first.has(name.front()) && shape.last.has(name.back());
}
}  // namespace shapes

// The kinds of the name, 0 for none; `what` is set to the kind of a used name.
inline unsigned kindsOf(std::string_view name, std::string_view* what = nullptr) {
    return shapes::mayBeListed(name) ? listedKinds(name, what) : 0;
}

// Whether the name begins with two underscores.
constexpr bool isReservedToTheCompiler(std::string_view name) { return name.starts_with("__"); }

}  // namespace VantrelSpace::wrapper_names
