/*
 * Model texts that mark from both sides where a name clash begins: one array pairs each refused
 * model with the message expected for it, the other holds near misses that must load. For example,
 * two find interfaces Q keyed by columns 1 and 4 clash since both keys are int, while keys 1 and 2
 * give int and text and pass as overloads. Most cases extend one fixed table through a macro, so
 * an entry shows little but the names that matter. The macros are undefined at the end and so do
 * not reach including files. The arrays are inline, so several translation units can include them.
 */
#pragma once

// Model files whose names would clash in the generated code, refused with their messages, and those
// whose names come close to a clash and are accepted.

#include "ModelCasesTypes.h"

namespace model_cases {

// Models whose wrapper class would declare a member twice, or make a call ambiguous, or whose
// tables' files would be one on a file system that ignores case. Table Item has the columns code
// (1, int, findable), title (2, text), photo (3, bytes) and stock (4, int) before the columns and
// interfaces that each case adds.
#define WRAPGEN_ITEM_COLUMNS                                                                         \
    R"({"id": 1, "name": "code", "type": 1, "findable": 1}, {"id": 2, "name": "title", "type": 2}, )" \
    R"({"id": 3, "name": "photo", "type": 4}, {"id": 4, "name": "stock", "type": 1})"
// Builds a whole model by joining adjacent string literals, so both arguments must be literals,
// not variables. Commas inside a literal do not split macro arguments. Added columns must begin
// with a comma, as they follow the four fixed ones, and "" adds none. The interfaces text may not
// be empty, because a comma already stands before it and the JSON would not parse; cases that need
// no interface pass an empty delInterfaces list. The first added column has index 4, hence
// /tables/0/columns/4 in the messages, and changing the fixed columns would shift those paths and
// the key types.
#define WRAPGEN_ITEM(columns, interfaces) \
    R"({"tables": [{"name": "Item", "columns": [)" WRAPGEN_ITEM_COLUMNS columns "], " interfaces "}]}"

// Each entry holds a label, the model text and the expected message. Paths count from 0, but
// parameters in messages count from 1. Column IDs in paraSpec are separated by #, and text after a
// comma is no key, so "2,again" means the same key as "2". A del method takes its keys plus an int
// commit type, and its overload drops that int: D on "1#4" gives D(int, int, int) and D(int, int),
// and the latter meets D on "4", which is D(int, int) with its commit type. Scaffold arguments
// join name and number, so a1 with 4 and a with 14 both spell a14.
inline const BadModel kClashingModels[] = {
    {"find interface named like a findable column's method, with its key",
     WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "FindByCode", "paraSpec": "1"}])"),
     "/tables/0/findInterfaces/0/name: ItemWrapper would declare FindByCode(int, List<ItemWrapper^>^%) twice; "
     "the first is from /tables/0/columns/0/name", kBeyondSchema},
    {"two find interfaces of one name and the same key types",
     WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "Q", "paraSpec": "1"}, {"name": "Q", "paraSpec": "4"}])"),
     "/tables/0/findInterfaces/1/name: ItemWrapper would declare Q(int, List<ItemWrapper^>^%) twice; "
     "the first is from /tables/0/findInterfaces/0/name", kBeyondSchema},
    {"find interface FindAll without keys", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "FindAll"}])"),
     "/tables/0/findInterfaces/0/name: ItemWrapper would declare FindAll(List<ItemWrapper^>^%) twice; "
     "the first is one of the class's own", kBeyondSchema},
    {"interface named like a column's member", WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "_code", "paraSpec": "2"}])"),
     "/tables/0/delInterfaces/0/name: ItemWrapper would have two members named _code; the first is a data member, "
     "from /tables/0/columns/0/name", kBeyondSchema},
    {"interface named like the DAO pointer", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "_pdao"}])"),
     "/tables/0/findInterfaces/0/name: ItemWrapper would have two members named _pdao; the first is a data member, "
     "one of the class's own", kBeyondSchema},
    {"interface named like the class", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "ItemWrapper", "paraSpec": "1"}])"),
     "/tables/0/findInterfaces/0/name: ItemWrapper is the name of the class (/tables/0/name); no member may have it",
     kBeyondSchema},
    {"interface named like the DAO class", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "Item", "paraSpec": "1"}])"),
     "/tables/0/findInterfaces/0/name: Item is the name of the DAO class that the class wraps (/tables/0/name); "
     "a member of that name would hide it", kBeyondSchema},
    {"column whose member is named like the DAO class",
     R"({"tables": [{"name": "_code", "columns": [{"id": 1, "name": "code", "type": 1}]}]})",
     "/tables/0/columns/0/name: _code is the name of the DAO class that the class wraps (/tables/0/name); "
     "a member of that name would hide it", kBeyondSchema},
    {"column whose member is the DAO pointer", WRAPGEN_ITEM(R"(, {"id": 5, "name": "pdao", "type": 3})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: ItemWrapper would have two members named _pdao; the first is a data member, "
     "one of the class's own", kBeyondSchema},
    {"column whose member is named like the class",
     R"({"tables": [{"name": "_x", "columns": [{"id": 1, "name": "xWrapper", "type": 1}]}]})",
     "/tables/0/columns/0/name: _xWrapper is the name of the class (/tables/0/name); no member may have it", kBeyondSchema},
    {"two findable columns whose names differ in the first letter's case",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "Code", "type": "int", "findable": true})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: ItemWrapper would declare FindByCode(int, List<ItemWrapper^>^%) twice; "
     "the first is from /tables/0/columns/0/name", kBeyondSchema},
    {"two blob columns whose names differ in the first letter's case",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "Photo", "type": "doubles"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: ItemWrapper would declare savePhoto(cli::array<Byte>^, int) twice; "
     "the first is from /tables/0/columns/2/name", kBeyondSchema},
    // A del method has an overload without its commit type.
    {"del interface save without keys", WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "save"}])"),
     "/tables/0/delInterfaces/0/name: ItemWrapper would declare save() twice; the first is one of the class's own",
     kBeyondSchema},
    {"del interfaces one key apart, the overload of one the other's method",
     WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "D", "paraSpec": "1"}, {"name": "D"}])"),
     "/tables/0/delInterfaces/1/name: ItemWrapper would declare D(int) twice; the first is from "
     "/tables/0/delInterfaces/0/name", kBeyondSchema},
    {"del interfaces whose overloads without the commit type are alike",
     WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "D", "paraSpec": "1#4"}, {"name": "D", "paraSpec": "4"}])"),
     "/tables/0/delInterfaces/1/name: ItemWrapper would declare D(int, int) twice; the first is from "
     "/tables/0/delInterfaces/0/name", kBeyondSchema},
    {"two del interfaces of one name and the same key types",
     WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "D", "paraSpec": "2"}, {"name": "D", "paraSpec": "2,again"}])"),
     "/tables/0/delInterfaces/1/name: ItemWrapper would declare D(String^, int) twice; "
     "the first is from /tables/0/delInterfaces/0/name", kBeyondSchema},
    {"del interface keyed by a column of its own name",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "D", "type": 1})", R"("delInterfaces": [{"name": "D", "paraSpec": "5"}])"),
     "/tables/0/delInterfaces/0/paraSpec: the parameter D of D would hide the method D, which its overload without the "
     "commit type calls", kBeyondSchema},
    // Key parameters are named after their columns, and IDs name columns of any table.
    {"key columns of one name from two tables",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "code", "type": 1}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "1#2"}]},
                    {"name": "B", "columns": [{"id": 2, "name": "code", "type": 2}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: parameters 1 and 2 of the method would both be named code", kBeyondSchema},
    {"key column of another table whose ID lies between the own table's",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "code", "type": 1}, {"id": 3, "name": "qty", "type": 1}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "1#2"}]},
                    {"name": "B", "columns": [{"id": 2, "name": "code", "type": 2}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: parameters 1 and 2 of the method would both be named code", kBeyondSchema},
    {"key columns of the own table, numbered on by one from 2, and of another table",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "code", "type": 1}]},
                    {"name": "B", "columns": [{"id": 2, "name": "code", "type": 2}, {"id": 3, "name": "qty", "type": 1}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "3#2#1"}]}]})",
     "/tables/1/findInterfaces/0/paraSpec: parameters 2 and 3 of the method would both be named code", kBeyondSchema},
    {"key column named like a find method's result list",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "pnewlist", "type": 1})", R"("findInterfaces": [{"name": "Q", "paraSpec": "5"}])"),
     "/tables/0/findInterfaces/0/paraSpec: parameters 1 and 2 of the method would both be named pnewlist", kBeyondSchema},
    {"key column named like a del method's commit type",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "commitType", "type": 1})", R"("delInterfaces": [{"name": "D", "paraSpec": "1#5"}])"),
     "/tables/0/delInterfaces/0/paraSpec: parameters 2 and 3 of the method would both be named commitType", kBeyondSchema},
    // Names that would not compile where the generated code puts them: a parameter named like a
    // local of its method's body, a keyword, a name that hides or clashes with one the code uses,
    // and the test scaffold's argument variables declared twice.
    {"blob column whose get accessor's array is named like its buffer",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "data", "type": "bytes"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the parameter pdata of getData would be named like a local of its body", kBeyondSchema},
    {"blob column whose save accessor's array is named like the pinned array",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "p", "type": "doubles"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the parameter pp of saveP would be named like a local of its body", kBeyondSchema},
    {"blob column whose save accessor's array is named like its bytes",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "ch", "type": "bytes"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the parameter pch of saveCh would be named like a local of its body", kBeyondSchema},
    {"blob column whose array is named like a type the body uses",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "in_ptr", "type": "bytes"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the parameter pin_ptr of saveIn_ptr would hide the type pin_ptr, which the generated "
     "code uses", kBeyondSchema},
    {"blob column whose accessor hides a function the class's code calls",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "T", "type": "bytes"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the method saveT would hide the function saveT, which the generated code uses", kBeyondSchema},
    {"find interface keyed by a column named like the DAO's result",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "rm", "type": "int"})", R"("findInterfaces": [{"name": "QueryByRm", "paraSpec": "5"}])"),
     "/tables/0/findInterfaces/0/paraSpec: the parameter rm of QueryByRm would be named like a local of its body", kBeyondSchema},
    {"del interface keyed by a column named like the wrapped result",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "ret", "type": "double"})", R"("delInterfaces": [{"name": "D", "paraSpec": "5"}])"),
     "/tables/0/delInterfaces/0/paraSpec: the parameter ret of D would be named like a local of its body", kBeyondSchema},
    {"find interface keyed by a column named like the list of DAO objects",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "daolist", "type": "text"})", R"("findInterfaces": [{"name": "Q", "paraSpec": "5"}])"),
     "/tables/0/findInterfaces/0/paraSpec: the parameter daolist of Q would be named like a local of its body", kBeyondSchema},
    {"text key whose native copy is named like another key",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "x", "type": "text"}, {"id": 6, "name": "strx", "type": "int"})",
                  R"("findInterfaces": [{"name": "Q", "paraSpec": "5#6"}])"),
     "/tables/0/findInterfaces/0/paraSpec: the parameter strx of Q would be named like a local of its body", kBeyondSchema},
    {"key column named like a C++ keyword",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "int", "type": "int"})", R"("delInterfaces": [{"name": "D", "paraSpec": "5"}])"),
     "/tables/0/delInterfaces/0/paraSpec: the parameter int of D would be named like a C++ keyword", kBeyondSchema},
    {"key column named like a type the method's code uses",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "list", "type": "int"})", R"("findInterfaces": [{"name": "Q", "paraSpec": "5"}])"),
     "/tables/0/findInterfaces/0/paraSpec: the parameter list of Q would hide the type list, which the generated code uses",
     kBeyondSchema},
    {"key column named like the DAO class",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "Item", "type": "int"})", R"("findInterfaces": [{"name": "Q", "paraSpec": "5"}])"),
     "/tables/0/findInterfaces/0/paraSpec: the parameter Item of Q would hide the DAO class Item", kBeyondSchema},
    {"findable column whose parameter is named like the DAO class",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": "int", "findable": true}]}]})",
     "/tables/0/columns/0/name: the parameter A of FindByA would hide the DAO class A", kBeyondSchema},
    {"findable column whose parameter is named like a type the method uses",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "list", "type": "int", "findable": true})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the parameter List of FindByList would hide the type List, which the generated code uses",
     kBeyondSchema},
    {"findable column whose name begins with a digit",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "9lives", "type": "int", "findable": true})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the parameter 9lives of FindBy9lives would not be a C++ identifier", kBeyondSchema},
    {"key column whose name begins with a digit",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "9lives", "type": "text"})", R"("findInterfaces": [{"name": "Q", "paraSpec": "5"}])"),
     "/tables/0/findInterfaces/0/paraSpec: the parameter 9lives of Q would not be a C++ identifier", kBeyondSchema},
    {"text column whose member hides the inherited ID",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "id", "type": "text"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the data member _id would hide the inherited data member _id, which load() assigns an int",
     kBeyondSchema},
    {"interface named like the inherited ID", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "_id"}])"),
     "/tables/0/findInterfaces/0/name: the method _id would hide the inherited data member _id, which load() assigns an int",
     kBeyondSchema},
    {"column whose member begins with two underscores",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "_int64", "type": "int"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the data member __int64 would begin with two underscores, which C++ reserves to the compiler",
     kBeyondSchema},
    {"interface named like a C++ keyword", WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "delete", "paraSpec": "1"}])"),
     "/tables/0/delInterfaces/0/name: the method delete would be named like a C++ keyword", kBeyondSchema},
    {"interface named like an alternative token", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "and"}])"),
     "/tables/0/findInterfaces/0/name: the method and would be named like a C++ keyword", kBeyondSchema},
    {"interface named like a C++/CLI keyword", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "gcnew"}])"),
     "/tables/0/findInterfaces/0/name: the method gcnew would be named like a C++/CLI keyword", kBeyondSchema},
    {"interface named like a C# keyword", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "lock", "paraSpec": "1"}])"),
     "/tables/0/findInterfaces/0/name: the method lock would be named like a C# keyword, by which the test scaffold calls it",
     kBeyondSchema},
    {"interface named like the result type", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "RMWrapper"}])"),
     "/tables/0/findInterfaces/0/name: the method RMWrapper would hide the type RMWrapper, which the generated code uses",
     kBeyondSchema},
    {"interface named like the managed list", WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "List"}])"),
     "/tables/0/delInterfaces/0/name: the method List would hide the type List, which the generated code uses", kBeyondSchema},
    {"interface named like the managed text", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "String", "paraSpec": "2"}])"),
     "/tables/0/findInterfaces/0/name: the method String would hide the type String, which the generated code uses",
     kBeyondSchema},
    {"interface named like the byte type", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "Byte"}])"),
     "/tables/0/findInterfaces/0/name: the method Byte would hide the type Byte, which the generated code uses", kBeyondSchema},
    {"interface named like the namespace of the managed array", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "cli"}])"),
     "/tables/0/findInterfaces/0/name: the method cli would hide the namespace cli, which the generated code uses",
     kBeyondSchema},
    {"interface named like the commit type's default", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "COMMIT_T_IMMEDIATELY"}])"),
     "/tables/0/findInterfaces/0/name: the method COMMIT_T_IMMEDIATELY would hide the constant COMMIT_T_IMMEDIATELY, which "
     "the generated code uses", kBeyondSchema},
    {"table named like one of the class's methods", R"({"tables": [{"name": "load"}]})",
     "/tables/0/name: load is the name of the DAO class that the class wraps (/tables/0/name); a member of that name "
     "would hide it", kBeyondSchema},
    {"table named like the class's FindAll", R"({"tables": [{"name": "FindAll"}]})",
     "/tables/0/name: FindAll is the name of the DAO class that the class wraps (/tables/0/name); a member of that name "
     "would hide it", kBeyondSchema},
    {"table named like the DAO pointer", R"({"tables": [{"name": "_pdao"}]})",
     "/tables/0/name: _pdao is the name of the DAO class that the class wraps (/tables/0/name); a member of that name "
     "would hide it", kBeyondSchema},
    {"table whose class is the result type", R"({"tables": [{"name": "RM"}]})",
     "/tables/0/name: the class RMWrapper would clash with the type RMWrapper, which the generated code uses", kBeyondSchema},
    {"table whose class is the base class", R"({"tables": [{"name": "DAO"}]})",
     "/tables/0/name: the class DAOWrapper would clash with the base class DAOWrapper, which the generated code uses",
     kBeyondSchema},
    {"table whose class is the one the test scaffold opens the platform with", R"({"tables": [{"name": "Platform"}]})",
     "/tables/0/name: the class PlatformWrapper would clash with the class PlatformWrapper, which the test scaffold uses",
     kBeyondSchema},
    {"table named like the managed text", R"({"tables": [{"name": "String"}]})",
     "/tables/0/name: the DAO class String would clash with the type String, which the generated code uses", kBeyondSchema},
    {"table named like the managed list", R"({"tables": [{"name": "List"}]})",
     "/tables/0/name: the DAO class List would clash with the type List, which the generated code uses", kBeyondSchema},
    {"table named like a namespace the code uses", R"({"tables": [{"name": "System"}]})",
     "/tables/0/name: the DAO class System would clash with the namespace System, which the generated code uses", kBeyondSchema},
    {"table named like a C++ keyword", R"({"tables": [{"name": "class"}]})",
     "/tables/0/name: the DAO class class would be named like a C++ keyword", kBeyondSchema},
    {"table named like a C++/CLI keyword that begins a member declaration", R"({"tables": [{"name": "property"}]})",
     "/tables/0/name: the DAO class property would be named like a C++/CLI keyword that begins a member declaration",
     kBeyondSchema},
    {"table named like a local of the bodies that name it", R"({"tables": [{"name": "daolist"}]})",
     "/tables/0/name: the DAO class daolist would be hidden by the parameter or local daolist of the methods that name it",
     kBeyondSchema},
    // The test scaffold declares all its locals in one method body.
    {"scaffold argument named like a blob accessor's local",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "b1", "type": "bytes"}, {"id": 2, "name": "b2", "type": "bytes"},
                                             {"id": 3, "name": "count", "type": "int"}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "3"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: the test scaffold would declare count4 twice: as the argument of its call of Q and "
     "for the calls of a blob accessor", kBeyondSchema},
    {"scaffold arguments of two calls whose names and numbers run together",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": "int"}, {"id": 2, "name": "a1", "type": "int"}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "2"}, {"name": "F"}, {"name": "F", "paraSpec": "1,a"}],
                     "delInterfaces": [{"name": "D"}, {"name": "D", "paraSpec": "1#2"}, {"name": "D2"}, {"name": "D3"},
                                       {"name": "D4"}, {"name": "D5"}, {"name": "D6"}, {"name": "R", "paraSpec": "1"}]}]})",
     "/tables/0/delInterfaces/7/paraSpec: the test scaffold would declare a14 twice: as the argument of its call of R and "
     "as the argument of its call of Q", kBeyondSchema},
    // The header and the source open System, System::Collections::Generic and
    // System::Runtime::InteropServices, whose names would make the DAO class or the class ambiguous.
    {"table named like a type of System", R"({"tables": [{"name": "Type"}]})",
     "/tables/0/name: the DAO class Type would be ambiguous with System::Type, which the generated code brings into scope",
     kBeyondSchema},
    {"table named like a generic type", R"({"tables": [{"name": "Dictionary"}]})",
     "/tables/0/name: the DAO class Dictionary would be ambiguous with System::Collections::Generic::Dictionary, which the "
     "generated code brings into scope", kBeyondSchema},
    {"table named like a namespace in System", R"({"tables": [{"name": "IO"}]})",
     "/tables/0/name: the DAO class IO would be ambiguous with the namespace System::IO, which the generated code brings "
     "into scope", kBeyondSchema},
    {"table whose class is a type of the interop services", R"({"tables": [{"name": "Error"}]})",
     "/tables/0/name: the class ErrorWrapper would be ambiguous with System::Runtime::InteropServices::ErrorWrapper, which "
     "the generated code brings into scope", kBeyondSchema},
    {"table named like a name of C++/CLI's namespace cli", R"({"tables": [{"name": "array"}]})",
     "/tables/0/name: the DAO class array would be ambiguous with cli::array, which C++/CLI brings into every scope",
     kBeyondSchema},
    // Microsoft's compiler takes its keywords with one leading underscore as well as with two.
    {"column whose member is a keyword of Microsoft's compiler", WRAPGEN_ITEM(R"(, {"id": 5, "name": "int64", "type": "int"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the data member _int64 would be a keyword of Microsoft's compiler, which takes _int64 for "
     "__int64", kBeyondSchema},
    {"text column whose member is a keyword of Microsoft's compiler", WRAPGEN_ITEM(R"(, {"id": 5, "name": "cdecl", "type": "text"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the data member _cdecl would be a keyword of Microsoft's compiler, which takes _cdecl for "
     "__cdecl", kBeyondSchema},
    {"interface named like a keyword of Microsoft's compiler", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "_asm"}])"),
     "/tables/0/findInterfaces/0/name: the method _asm would be a keyword of Microsoft's compiler, which takes _asm for __asm",
     kBeyondSchema},
    {"table named like a keyword of Microsoft's compiler", R"({"tables": [{"name": "_stdcall"}]})",
     "/tables/0/name: the DAO class _stdcall would be a keyword of Microsoft's compiler, which takes _stdcall for __stdcall",
     kBeyondSchema},
    // load() reads the DAO class's _ID into the inherited _id.
    {"column ID, a second record ID of the DAO class", WRAPGEN_ITEM(R"(, {"id": 5, "name": "ID", "type": "int"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the data member _ID would be a second _ID of the DAO class beside its record ID, which "
     "load() reads", kBeyondSchema},
    {"int column id, which hides the inherited _id", WRAPGEN_ITEM(R"(, {"id": 5, "name": "id", "type": "int"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the data member _id would hide the inherited data member _id, which load() assigns an int",
     kBeyondSchema},
    {"interface _ID, which would call the DAO class's record ID", WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "_ID", "paraSpec": "1"}])"),
     "/tables/0/delInterfaces/0/name: the method _ID would call _ID of the DAO class, which is its record ID and no method",
     kBeyondSchema},
    {"double column id, which hides the inherited _id", WRAPGEN_ITEM(R"(, {"id": 5, "name": "id", "type": "double"})", R"("delInterfaces": [])"),
     "/tables/0/columns/4/name: the data member _id would hide the inherited data member _id, which load() assigns an int",
     kBeyondSchema},
    {"table names that differ only in case", R"({"tables": [{"name": "Item"}, {"name": "Order"}, {"name": "item"}]})",
     "/tables/2/name: table name \"item\" differs from \"Item\" at /tables/0/name only in case; on Windows and macOS "
     "their files would be the same files", kBeyondSchema},
};

// Names close to the clashes above that C++ and C# take as overloads or as different names.
inline const GoodModel kCloseButLegalModels[] = {
    {"a find and a del interface of one name",
     WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "Q", "paraSpec": "1"}], "delInterfaces": [{"name": "Q", "paraSpec": "1"}])")},
    {"interfaces of one name whose key types differ",
     WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "Q", "paraSpec": "1"}, {"name": "Q", "paraSpec": "2"}, {"name": "Q"}],
                         "delInterfaces": [{"name": "D", "paraSpec": "1#2"}, {"name": "D", "paraSpec": "2#1"}])")},
    {"save with key parameters, and a find save",
     WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "save"}], "delInterfaces": [{"name": "save", "paraSpec": "1"}])")},
    {"findByCode beside FindByCode", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "findByCode", "paraSpec": "1"}])")},
    {"FindByCode with a key of another type", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "FindByCode", "paraSpec": "2"}])")},
    {"FindByID and FindAll with keys", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "FindByID", "paraSpec": "1"},
                                                                             {"name": "FindAll", "paraSpec": "4"}])")},
    {"columns whose names differ in the first letter's case, findable of other types",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "Code", "type": 3, "findable": 1}, {"id": 6, "name": "Photo", "type": 1})",
                  R"("delInterfaces": [])")},
    {"interface names like members but for case", WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "_Code"}, {"name": "itemWrapper"}, {"name": "item"},
                                                                                       {"name": "_pDao"}, {"name": "Save"}])")},
    // The generator refuses these interfaces when it declares them; the loader does not judge their members.
    {"interfaces whose keys the generator refuses",
     WRAPGEN_ITEM("", R"("findInterfaces": [{"name": "FindAll", "paraSpec": "3"}], "delInterfaces": [{"name": "save", "paraSpec": "3"}])")},
    {"a paraSpec naming a column of a later table",
     R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "8"}]},
                    {"name": "B", "columns": [{"id": 8, "name": "b", "type": 1}]}]})"},
    // Names close to those that would not compile: the same words where nothing collides with them.
    {"columns named like locals where they name no parameter of that body",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "data", "type": "int", "findable": true}, {"id": 6, "name": "rm", "type": "bytes"},
                     {"id": 7, "name": "pdata", "type": "bytes"}, {"id": 8, "name": "size", "type": "text", "findable": true})",
                  R"("findInterfaces": [{"name": "Q", "paraSpec": "5#8"}], "delInterfaces": [{"name": "D", "paraSpec": "5"}])")},
    {"a text key beside a key column named like another's native copy",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "x", "type": "text"}, {"id": 6, "name": "stry", "type": "int"})",
                  R"("findInterfaces": [{"name": "Q", "paraSpec": "5#6"}])")},
    {"columns IDs and Id, a blob ID, and int64s",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "IDs", "type": "int", "findable": true}, {"id": 6, "name": "Id", "type": "text"},
                     {"id": 7, "name": "ID", "type": "bytes"}, {"id": 8, "name": "int64s", "type": "double"})",
                  R"("delInterfaces": [])")},
    {"tables named close to .NET names", R"({"tables": [{"name": "Types"}, {"name": "TypeCode2"}, {"name": "Items"},
                                                          {"name": "Errors"}, {"name": "Arrays"}, {"name": "io"}]})"},
    {"defaults that are initializers",
     R"({"tables": [{"name": "A", "columns": [
           {"id": 1, "name": "a", "type": "int", "default": "-1"}, {"id": 2, "name": "b", "type": "double", "default": "1.5e3"},
           {"id": 3, "name": "c", "type": "text", "default": "\"it's\""}, {"id": 4, "name": "d", "type": "int", "default": "INT_MAX"},
           {"id": 5, "name": "e", "type": "int", "default": "0x1F'FF + (2 * 3) % 4"}, {"id": 6, "name": "f", "type": "text",
            "default": "\"%d%s%% caf\u00e9 // not a comment; {\\\"\\x41\\101\\u00e9\\n}\""},
           {"id": 7, "name": "g", "type": "int", "default": "'a' + '\\''"}, {"id": 8, "name": "h", "type": "text", "default": "L\"w\""},
           {"id": 9, "name": "i", "type": "double", "default": ".5 < 1 ? .25 : 0"}, {"id": 10, "name": "j", "type": "text", "default": "nullptr"},
           {"id": 11, "name": "k", "type": "int", "default": "sizeof(int) * 2"}, {"id": 12, "name": "l", "type": "text", "default": "kDefault"},
           {"id": 13, "name": "m", "type": "double", "default": "\t(double)kDefault / 2 "}, {"id": 14, "name": "n", "type": "bytes", "default": "\"x\""}]}]})"},
    {"remarks with a backslash inside", R"({"tables": [{"name": "A", "columns": [
           {"id": 1, "name": "a", "type": "int", "remark": "C:\\temp\\x"}, {"id": 2, "name": "b", "type": "int", "remark": "a \\ b ?? / ?"}]}]})"},
    {"names like keywords and used names but for case",
     WRAPGEN_ITEM(R"(, {"id": 5, "name": "Int", "type": "int"}, {"id": 6, "name": "strings", "type": "text", "findable": true})",
                  R"("findInterfaces": [{"name": "Delete", "paraSpec": "5"}, {"name": "Lock"}, {"name": "list_", "paraSpec": "6"}],
                     "delInterfaces": [{"name": "Gcnew"}, {"name": "string1"}])")},
    {"tables named like keywords and used names but for case",
     R"({"tables": [{"name": "Class"}, {"name": "Rm"}, {"name": "Dao"}, {"name": "Strings"}, {"name": "Load"}, {"name": "Property"}]})"},
    {"names that begin with one underscore", WRAPGEN_ITEM(R"(, {"id": 5, "name": "_x", "type": "bytes"})",
                                                          R"("findInterfaces": [{"name": "_x"}, {"name": "_Id"}])")},
    {"scaffold arguments beside the blob accessors' locals of other numbers",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "b1", "type": "bytes"}, {"id": 2, "name": "count", "type": "int"},
                                             {"id": 3, "name": "content", "type": "int"}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "2#3"}]}]})"},
    {"table names that differ by more than case", R"({"tables": [{"name": "Item"}, {"name": "Items"}, {"name": "item_"}]})"},
};

#undef WRAPGEN_ITEM
#undef WRAPGEN_ITEM_COLUMNS

}  // namespace model_cases
