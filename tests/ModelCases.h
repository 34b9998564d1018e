#pragma once

// Model files that the loader refuses, with their messages, and that it accepts. The loader's tests
// read them, and so does the test that the JSON schema of the model file agrees with the loader
// (through model_verdicts), so that both judge the same files.

#include <string>
#include <vector>

namespace model_cases {

// Whether a JSON schema can tell the fault of a refused model: most rules (types, required and
// unknown keys, ranges, the patterns of names) it can; uniqueness, duplicate keys, what the IDs of
// a paraSpec name, and an integer written as 1.0 or 1e0 it cannot.
enum class Schema { tells, cannotTell };
inline constexpr Schema kBeyondSchema = Schema::cannotTell;

struct BadModel {
    const char* what;
    const char* text;
    const char* message;  // after "m.json: "
    Schema schema = Schema::tells;
};

struct GoodModel {
    const char* what;
    std::string text;
};

inline const char* const kEveryField = R"({
      "name": "Shop",
      "tables": [
        {"name": "Item", "whiteBoxSet": "..1,..0",
         "columns": [
           {"id": 7, "name": "code", "type": 1, "default": "0", "remark": "item\tcode", "findable": 1},
           {"id": 2147483647, "name": "title", "type": "text", "findable": true},
           {"id": -2147483648, "name": "price", "type": "double", "findable": false},
           {"id": 3, "name": "photo", "type": "bytes"},
           {"id": 4, "name": "_9", "type": "doubles", "findable": -1}],
         "findInterfaces": [{"name": "QueryByCode", "paraSpec": "7"}, {"name": "All"}],
         "delInterfaces": [{"name": "DelByCode", "paraSpec": "7#3,ignored"}]},
        {"name": "Bare"}
      ]})";

// Tables of one valid column, to put a fault somewhere specific.
inline const BadModel kBadModels[] = {
    {"top level not an object", R"([])", "(top level): must be an object (found array)"},
    {"top level a string", R"("Shop")", "(top level): must be an object (found string)"},
    {"top level null", R"(null)", "(top level): must be an object (found null)"},
    {"no tables", R"({"name": "Shop"})", "/tables: missing; it is required"},
    {"misspelt top key", R"({"tables": [], "nmae": "Shop"})",
     "/nmae: unknown key; did you mean \"name\"?"},
    // The whole key is shown, the NUL in it too, spelt out.
    {"top key with a NUL", R"({"tables": [], "name\u0000x": ""})",
     "/name\\u0000x: unknown key; did you mean \"name\"?"},
    {"tables not an array", R"({"tables": {}})", "/tables: must be an array (found object)"},
    {"model name not text", R"({"name": 1, "tables": []})", "/name: must be a string (found number)"},
    {"model name a boolean", R"({"name": true, "tables": []})", "/name: must be a string (found boolean)"},
    {"table not an object", R"({"tables": ["Item"]})", "/tables/0: must be an object (found string)"},
    {"misspelt table key", R"({"tables": [{"name": "A", "colums": []}]})",
     "/tables/0/colums: unknown key; did you mean \"columns\"?"},
    {"table without name", R"({"tables": [{"columns": []}]})", "/tables/0/name: missing; it is required"},
    {"table name with a space", R"({"tables": [{"name": "My Table"}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"table name with a leading digit", R"({"tables": [{"name": "9Lives"}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"empty table name", R"({"tables": [{"name": ""}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"table name with a tab", R"({"tables": [{"name": "A\tB"}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"table name with a line break", R"({"tables": [{"name": "A\nB"}]})",
     "/tables/0/name: contains the control character U+000A; line breaks and control characters other than tab are not allowed"},
    {"table name in an array", R"({"tables": [{"name": ["A"]}]})", "/tables/0/name: must be a string (found array)"},
    {"duplicate table name", R"({"tables": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
     "/tables/2/name: duplicate table name \"A\"; it is used at /tables/0/name already", kBeyondSchema},
    {"switch text not text", R"({"tables": [{"name": "A", "whiteBoxSet": 1}]})",
     "/tables/0/whiteBoxSet: must be a string (found number)"},
    // An object that would be a valid interface, where no object may be.
    {"switch text an object", R"({"tables": [{"name": "A", "whiteBoxSet": {"name": "Q"}}]})",
     "/tables/0/whiteBoxSet: must be a string (found object)"},
    {"columns not an array", R"({"tables": [{"name": "A", "columns": null}]})",
     "/tables/0/columns: must be an array (found null)"},
    {"misspelt column key", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remarks": ""}]}]})",
     "/tables/0/columns/0/remarks: unknown key; did you mean \"remark\"?"},
    {"column key like none", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "colour": "red"}]}]})",
     "/tables/0/columns/0/colour: unknown key; expected one of id, name, type, default, remark, findable"},
    {"column key like two", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "taxe": 1}]}]})",
     "/tables/0/columns/0/taxe: unknown key; did you mean \"name\" or \"type\"?"},
    {"column key misspelt in case and a letter", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "Findabel": 1}]}]})",
     "/tables/0/columns/0/Findabel: unknown key; did you mean \"findable\"?"},
    {"column without ID", R"({"tables": [{"name": "A", "columns": [{"name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: missing; it is required"},
    {"ID as text", R"({"tables": [{"name": "A", "columns": [{"id": "7", "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found string)"},
    {"ID with a fraction", R"({"tables": [{"name": "A", "columns": [{"id": 7.5, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)"},
    {"ID with a zero fraction", R"({"tables": [{"name": "A", "columns": [{"id": 1.0, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)", kBeyondSchema},
    {"ID with an exponent", R"({"tables": [{"name": "A", "columns": [{"id": 1e2, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)", kBeyondSchema},
    {"ID of 64 bits", R"({"tables": [{"name": "A", "columns": [{"id": 18446744073709551615, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must fit in 32 bits (-2147483648..2147483647)"},
    {"ID above 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": 2147483648, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must fit in 32 bits (-2147483648..2147483647)"},
    {"ID below 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": -2147483649, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must fit in 32 bits (-2147483648..2147483647)"},
    {"ID beyond 64 bits", R"({"tables": [{"name": "A", "columns": [{"id": 18446744073709551616, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)"},
    {"ID of another table's column",
     R"({"tables": [{"name": "A", "columns": [{"id": 7, "name": "a", "type": 1}]},
                    {"name": "B", "columns": [{"id": 8, "name": "b", "type": 1}, {"id": 7, "name": "c", "type": 1}]}]})",
     "/tables/1/columns/1/id: duplicate column ID 7; it is used at /tables/0/columns/0/id already", kBeyondSchema},
    {"ID twice in a table",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}, {"id": 1, "name": "b", "type": 1}]}]})",
     "/tables/0/columns/1/id: duplicate column ID 1; it is used at /tables/0/columns/0/id already", kBeyondSchema},
    {"column in an array", R"({"tables": [{"name": "A", "columns": [[{"id": 1, "name": "a", "type": 1}]]}]})",
     "/tables/0/columns/0: must be an object (found array)"},
    {"empty column name", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "", "type": 1}]}]})",
     "/tables/0/columns/0/name: must be non-empty, of letters, digits and _ only"},
    {"column name with a hyphen", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "co-de", "type": 1}]}]})",
     "/tables/0/columns/0/name: must be non-empty, of letters, digits and _ only"},
    {"column name with a NUL", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a\u0000", "type": 1}]}]})",
     "/tables/0/columns/0/name: contains the control character U+0000; line breaks and control characters other than tab are not allowed"},
    {"duplicate column name in a table",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}, {"id": 2, "name": "a", "type": 2}]}]})",
     "/tables/0/columns/1/name: duplicate column name \"a\"; it is used at /tables/0/columns/0/name already", kBeyondSchema},
    {"duplicate column name in a later table than a clash of members",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}],
                     "findInterfaces": [{"name": "AWrapper", "paraSpec": "1"}]},
                    {"name": "B", "columns": [{"id": 2, "name": "b", "type": 1}, {"id": 3, "name": "b", "type": 2}]}]})",
     "/tables/1/columns/1/name: duplicate column name \"b\"; it is used at /tables/1/columns/0/name already", kBeyondSchema},
    {"column without type", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a"}]}]})",
     "/tables/0/columns/0/type: missing; it is required"},
    {"type code 0", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 0}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type code 6", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 6}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"unknown type name", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": "string"}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type as a boolean", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": true}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type code -1", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": -1}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type code with a zero fraction", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1.0}]}]})",
     "/tables/0/columns/0/type: must be an integer (found number)", kBeyondSchema},
    {"type code with an exponent", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1e0}]}]})",
     "/tables/0/columns/0/type: must be an integer (found number)", kBeyondSchema},
    {"type code above 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 4294967297}]}]})",
     "/tables/0/columns/0/type: must fit in 32 bits (-2147483648..2147483647)"},
    {"type name capitalised", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": "Int"}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"findable as text", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": "yes"}]}]})",
     "/tables/0/columns/0/findable: must be an integer or a boolean (found string)"},
    {"findable above 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": 4294967296}]}]})",
     "/tables/0/columns/0/findable: must fit in 32 bits (-2147483648..2147483647)"},
    {"findable with a fraction", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": 0.5}]}]})",
     "/tables/0/columns/0/findable: must be an integer or a boolean (found number)"},
    {"findable null", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": null}]}]})",
     "/tables/0/columns/0/findable: must be an integer or a boolean (found null)"},
    {"LF in a default", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 2, "default": "\"a\nb\""}]}]})",
     "/tables/0/columns/0/default: contains the control character U+000A; line breaks and control characters other than tab are not allowed"},
    {"CR in a remark", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "a\r"}]}]})",
     "/tables/0/columns/0/remark: contains the control character U+000D; line breaks and control characters other than tab are not allowed"},
    {"control character deep in a long remark, after bytes above 0x7F", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "déjà vu, déjà lu\u0001 and more"}]}]})",
     "/tables/0/columns/0/remark: contains the control character U+0001; line breaks and control characters other than tab are not allowed"},
    {"escape character in the model name", R"({"name": "\u001b[31m", "tables": []})",
     "/name: contains the control character U+001B; line breaks and control characters other than tab are not allowed"},
    {"control character in a paraSpec", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "1\u0000"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: contains the control character U+0000; line breaks and control characters other than tab are not allowed"},
    {"misspelt interface key", R"({"tables": [{"name": "A", "delInterfaces": [{"name": "D", "paraspec": "1"}]}]})",
     "/tables/0/delInterfaces/0/paraspec: unknown key; did you mean \"paraSpec\"?"},
    {"interface without name", R"({"tables": [{"name": "A", "findInterfaces": [{"paraSpec": "1"}]}]})",
     "/tables/0/findInterfaces/0/name: missing; it is required"},
    {"interface name with a space", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Query By"}]}]})",
     "/tables/0/findInterfaces/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"paraSpec as a number", R"({"tables": [{"name": "A", "delInterfaces": [{"name": "D", "paraSpec": 7}]}]})",
     "/tables/0/delInterfaces/0/paraSpec: must be a string (found number)"},
    // Items of a paraSpec that are no decimal column ID, and a column named twice.
    {"paraSpec item of letters", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "x"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: item \"x\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note"},
    {"paraSpec item with a space and letters", R"({"tables": [{"name": "A", "delInterfaces": [{"name": "D", "paraSpec": "1# 12abc"}]}]})",
     "/tables/0/delInterfaces/0/paraSpec: item \" 12abc\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note"},
    {"paraSpec item of a note only", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": ",note"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: item \",note\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note"},
    {"paraSpec item of two numbers", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "1-2"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: item \"1-2\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note"},
    {"paraSpec item with a plus sign", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "+1"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: item \"+1\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note"},
    {"paraSpec item beyond 32 bits", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "2147483648,n"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: item \"2147483648,n\" is no column ID; each item is a decimal 32-bit column ID, optionally followed by \",\" and a note",
     kBeyondSchema},
    {"paraSpec naming a column twice", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "1#1"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: names the column 1 twice; a method takes each key column once", kBeyondSchema},
    {"paraSpec naming a column twice, once with zeros", R"({"tables": [{"name": "A", "delInterfaces": [{"name": "D", "paraSpec": "-0#7,a##007,b"}]}]})",
     "/tables/0/delInterfaces/0/paraSpec: names the column 7 twice; a method takes each key column once", kBeyondSchema},
    // A column ID that no table has, in this file or before it: the generator could not declare the method.
    {"paraSpec naming a column that no table has",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "1"}, {"name": "R", "paraSpec": "1#299,member"}]}]})",
     "/tables/0/findInterfaces/1/paraSpec: no column has the ID 299", kBeyondSchema},
    {"del paraSpec naming a column that no table has",
     R"({"tables": [{"name": "A", "delInterfaces": [{"name": "D", "paraSpec": "7"}]},
                    {"name": "B", "columns": [{"id": 8, "name": "b", "type": 1}]}]})",
     "/tables/0/delInterfaces/0/paraSpec: no column has the ID 7", kBeyondSchema},
    // Nested 16 levels deep, as deep as a file may: refused for its type only.
    {"nested as deep as allowed", R"({"tables": [{"name": "A", "whiteBoxSet": [[[[[[[[[[[[{}]]]]]]]]]]]]}]})",
     "/tables/0/whiteBoxSet: must be a string (found array)"},
    {"$schema not a string", R"({"$schema": 1, "tables": []})", "/$schema: must be a string (found number)"},
    {"interfaces not an array", R"({"tables": [{"name": "A", "findInterfaces": "Q"}]})",
     "/tables/0/findInterfaces: must be an array (found string)"},
    {"interface in an array", R"({"tables": [{"name": "A", "findInterfaces": [["Q"]]}]})",
     "/tables/0/findInterfaces/0: must be an object (found array)"},
    // The parser alone would keep the last of two equal keys.
    {"duplicate key", R"({"tables": [{"name": "A", "name": "B"}]})", "/tables/0/name: duplicate key", kBeyondSchema},
    {"duplicate key deep in arrays",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}], "findInterfaces": []},
                    {"name": "B", "columns": [{"id": 2, "name": "b", "type": 1}, {"id": 3, "name": "c", "id": 4}]}]})",
     "/tables/1/columns/1/id: duplicate key", kBeyondSchema},
    {"duplicate key at the top", R"({"tables": [], "tables": []})", "/tables: duplicate key", kBeyondSchema},
    {"duplicate key spelt with an escape", R"({"tables": [], "t\u0061bles": []})", "/tables: duplicate key", kBeyondSchema},
    // An object where no object may be is refused where it opens, whatever it holds.
    {"duplicate key in a value that must be a string", R"({"tables": [{"name": "A", "whiteBoxSet": {"a": 1, "a": 2}}]})",
     "/tables/0/whiteBoxSet: must be a string (found object)", kBeyondSchema},
    {"empty key", R"({"tables": [], "": 1})", "/: unknown key; expected one of name, tables, $schema"},
    // A key with a line break must not break the message's line.
    {"unknown key with a line break", R"({"tables": [], "a\nb": 1})",
     "/a\\u000Ab: unknown key; expected one of name, tables, $schema"},
    // Of several faults, the one reported is the first in the file: a key, a value, or a required key
    // missing at the end of its object. Names and IDs that must be unique are judged after the whole
    // file is read.
    {"bad name before a duplicate key", R"({"tables": [{"name": "9Lives", "name": "A"}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)", kBeyondSchema},
    {"duplicate key before a bad name", R"({"tables": [{"name": "A", "name": "9Lives"}]})", "/tables/0/name: duplicate key",
     kBeyondSchema},
    {"unknown keys in file order", R"({"tables": [{"name": "A", "zeta": 1, "alpha": 2}]})",
     "/tables/0/zeta: unknown key; expected one of name, whiteBoxSet, columns, findInterfaces, delInterfaces"},
    {"unknown key deep before one at the top", R"({"tables": [{"name": "A", "columns": [{"id": 1, "x": 1}]}], "a": 2})",
     "/tables/0/columns/0/x: unknown key; expected one of id, name, type, default, remark, findable"},
    {"unknown key after a duplicate table name", R"({"tables": [{"name": "A"}, {"name": "A"}], "nmae": 1})",
     "/nmae: unknown key; did you mean \"name\"?"},
    {"bad value before a duplicate table name", R"({"tables": [{"name": "A"}, {"name": "A"}, {"name": "B", "whiteBoxSet": 1}]})",
     "/tables/2/whiteBoxSet: must be a string (found number)"},
    {"unknown key after a bad table", R"({"tables": [{"name": "9Lives"}], "nmae": 1})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"unknown key after a duplicate ID",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}]},
                    {"name": "B", "columns": [{"id": 1, "name": "a", "type": 1}], "nmae": 2}]})",
     "/tables/1/nmae: unknown key; did you mean \"name\"?"},
    {"columns after a bad interface",
     R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": 1}], "columns": [{"id": "1"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: must be a string (found number)"},
    {"bad type before a bad name and ID", R"({"tables": [{"name": "A", "columns": [{"type": 0, "name": "a-b", "id": "x"}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"bad type before a missing ID", R"({"tables": [{"name": "A", "columns": [{"type": 9, "name": "a"}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"missing name after a bad column", R"({"tables": [{"columns": [{"id": 1, "name": "a", "type": "x"}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"missing ID of a column before a bad later one",
     R"({"tables": [{"name": "A", "columns": [{"name": "a", "type": 1}, {"id": "x"}]}]})",
     "/tables/0/columns/0/id: missing; it is required"},
    // A default is written into the constructor's line as it stands, and a remark ends a member's
    // line as its comment: what cannot lex as C++, or would end or change the code around it.
#define WRAPGEN_DEFAULT(value) R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "default": )" value "}]}]}"
#define WRAPGEN_DEFAULT_FAULT(what) "/tables/0/columns/0/default: " what "; a default is written into the constructor's line as it stands"
    {"default that ends the statement", WRAPGEN_DEFAULT(R"("1; x = 2")"), WRAPGEN_DEFAULT_FAULT(R"(has ";", which would end the constructor's statement or block)"), kBeyondSchema},
    {"default with a brace", WRAPGEN_DEFAULT(R"("{1}")"), WRAPGEN_DEFAULT_FAULT(R"(has "{", which would end the constructor's statement or block)"), kBeyondSchema},
    {"default with the digraph of a brace", WRAPGEN_DEFAULT(R"("1 %> x")"), WRAPGEN_DEFAULT_FAULT(R"(has "%>", which would end the constructor's statement or block)"), kBeyondSchema},
    {"default with a line comment", WRAPGEN_DEFAULT(R"("0 // zero")"), WRAPGEN_DEFAULT_FAULT(R"(has "//", which would begin a comment)"), kBeyondSchema},
    {"default with a block comment", WRAPGEN_DEFAULT(R"("0 /* zero")"), WRAPGEN_DEFAULT_FAULT(R"(has "/*", which would begin a comment)"), kBeyondSchema},
    {"default with a hash", WRAPGEN_DEFAULT(R"("#x")"), WRAPGEN_DEFAULT_FAULT(R"(has "#", which no C++ statement has)"), kBeyondSchema},
    {"default with an unbalanced quote", WRAPGEN_DEFAULT(R"("it's \"q\"")"), WRAPGEN_DEFAULT_FAULT("has a character literal that is not closed (a ' without its pair)"), kBeyondSchema},
    {"default text without its closing quote", WRAPGEN_DEFAULT(R"("\"EUR")"), WRAPGEN_DEFAULT_FAULT(R"(has a string literal that is not closed (a " without its pair))"), kBeyondSchema},
    {"default text ending in an escaped quote", WRAPGEN_DEFAULT(R"("\"EUR\\\"")"), WRAPGEN_DEFAULT_FAULT(R"(has a string literal that is not closed (a " without its pair))"), kBeyondSchema},
    {"default with an escape C++ does not know", WRAPGEN_DEFAULT(R"("\"a\\qb\"")"), WRAPGEN_DEFAULT_FAULT(R"(has the escape "\q", which C++ does not know)"), kBeyondSchema},
    {"default with a hex escape without digits", WRAPGEN_DEFAULT(R"("\"\\xg\"")"), WRAPGEN_DEFAULT_FAULT(R"(has the escape "\x", which C++ does not know)"), kBeyondSchema},
    {"default with a stray backslash", WRAPGEN_DEFAULT(R"("1 \\ 2")"), WRAPGEN_DEFAULT_FAULT("has a backslash outside a string or character literal"), kBeyondSchema},
    {"default of a non-ASCII name", WRAPGEN_DEFAULT(R"("caf\u00e9")"), WRAPGEN_DEFAULT_FAULT("has a non-ASCII character outside a string or character literal, where it begins no C++ token"), kBeyondSchema},
    {"default with an at sign", WRAPGEN_DEFAULT(R"("a@b")"), WRAPGEN_DEFAULT_FAULT(R"(has "@" outside a string or character literal, where it begins no C++ token)"), kBeyondSchema},
    {"default with a raw string literal", WRAPGEN_DEFAULT(R"("R\"x(a)\"")"), WRAPGEN_DEFAULT_FAULT("has a raw string literal, which could run on past the end of its line"), kBeyondSchema},
    {"default that declares another variable", WRAPGEN_DEFAULT(R"("1, b = 2")"), WRAPGEN_DEFAULT_FAULT(R"(has "," outside brackets, which would declare another variable)"), kBeyondSchema},
    {"default with a bracket left open", WRAPGEN_DEFAULT(R"x("f(1")x"), WRAPGEN_DEFAULT_FAULT(R"x(has "(" that is not closed)x"), kBeyondSchema},
    {"default with a bracket closed twice", WRAPGEN_DEFAULT(R"x("(1))")x"), WRAPGEN_DEFAULT_FAULT(R"x(has ")" that closes no bracket opened before it)x"), kBeyondSchema},
    {"remark ending with a backslash", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "C:\\temp\\"}]}]})",
     "/tables/0/columns/0/remark: ends with a backslash, which would join the next line of the header to the member's comment"},
    {"remark ending with a backslash and blanks", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "a\\ \t "}]}]})",
     "/tables/0/columns/0/remark: ends with a backslash, which would join the next line of the header to the member's comment"},
    {"remark ending with the trigraph of a backslash", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "what??/"}]}]})",
     "/tables/0/columns/0/remark: ends with \"?\?/\", the trigraph of a backslash, which would join the next line of the header to "
     "the member's comment"},
#undef WRAPGEN_DEFAULT_FAULT
#undef WRAPGEN_DEFAULT
};

// Many tables of many columns, the IDs falling from table to table and the column names the same
// in every table.
inline std::string largeModel() {
    std::string text = R"({"name": "Large", "tables": [)";
    for (int t = 0; t < 200; ++t) {
        text += (t ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(t) + R"(", "columns": [)";
        for (int c = 0; c < 25; ++c)
            text += (c ? ", " : "") + std::string(R"({"id": )") + std::to_string((200 - t) * 100 - c) +
                    R"(, "name": "c)" + std::to_string(c) + R"(", "type": )" + std::to_string(c % 5 + 1) + "}";
        text += R"(], "findInterfaces": [{"name": "Q", "paraSpec": ")" + std::to_string((200 - t) * 100) + R"("}]})";
    }
    return text + "]}";
}

// Valid models, however they are written.
inline std::vector<GoodModel> goodModels() {
    return {
        {"every field", kEveryField},
        {"members in any order",
         R"({"tables": [{"delInterfaces": [{"paraSpec": "1", "name": "D"}],
                         "columns": [{"findable": true, "remark": "r", "default": "d", "type": "int", "name": "b", "id": 1}],
                         "whiteBoxSet": "..1", "name": "A"}], "name": "M"})"},
        {"keys and texts with escapes",
         R"({"n\u0061me": "\u0053hop", "tables": [{"name": "A", "columns": [
               {"id": 1, "name": "a", "type": "te\u0078t", "remark": "caf\u00e9 \ud83d\ude00 \" \\ \/ \t \u007f"}]}]})"},
        {"byte order mark and white space", "\xEF\xBB\xBF \r\n\t{ \"tables\" : [ ] } \n"},
        {"integers at their limits",
         R"({"tables": [{"name": "A", "columns": [
               {"id": -0, "name": "a", "type": 5, "findable": -2147483648},
               {"id": 2147483647, "name": "b", "type": 1, "findable": 2147483647},
               {"id": -2147483648, "name": "c", "type": 4, "findable": false}]}]})"},
        {"empty texts and lists",
         R"({"name": "", "tables": [{"name": "_", "whiteBoxSet": "", "columns": [], "findInterfaces": [],
                                    "delInterfaces": []}, {"name": "B", "columns": [{"id": 1, "name": "a", "type": 1,
                                    "default": "", "remark": ""}]}]})"},
        {"names unique only where they must be",
         R"({"tables": [
               {"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}, {"id": 2, "name": "A", "type": 1}],
                "findInterfaces": [{"name": "Q"}, {"name": "Q", "paraSpec": "1"}], "delInterfaces": [{"name": "Q"}]},
               {"name": "B", "columns": [{"id": 3, "name": "a", "type": 1}]}]})"},
        {"a schema named", R"({"$schema": "https://example.org/wrapgen-model.schema.json", "tables": []})"},
        {"many tables", largeModel()},
    };
}

// Valid models whose switch text turns no section of the test scaffold on: the loader takes them with
// a warning, and the schema refuses them, so that an editor marks them.
inline const GoodModel kWarnedModels[] = {
    {"switches that are ones", R"({"tables": [{"name": "A", "whiteBoxSet": "1,1,1"}]})"},
    {"switches all off", R"({"tables": [{"name": "A", "whiteBoxSet": "..0,..0,..0,..0,..0,..0,..0"}]})"},
    {"a switch on after the seventh item", R"({"tables": [{"name": "A", "whiteBoxSet": "a,b,c,d,e,f,g,..1"}]})"},
    {"commas only", R"({"tables": [{"name": "B"}, {"name": "A", "whiteBoxSet": ",,"}]})"},
    {"a switch of two characters", R"({"tables": [{"name": "A", "whiteBoxSet": "x1"}]})"},
};

// Valid models whose switch text turns a section on, near those above; the schema takes them too.
inline const GoodModel kSwitchedModels[] = {
    {"the seventh switch on", R"({"tables": [{"name": "A", "whiteBoxSet": "a,b,c,d,e,f,xx1"}]})"},
    {"a switch on after empty items", R"({"tables": [{"name": "A", "whiteBoxSet": ",,..1,"}]})"},
    {"a switch on with more after its third character", R"({"tables": [{"name": "A", "whiteBoxSet": "ab,xx1yy"}]})"},
    {"no switch text", R"({"tables": [{"name": "A", "whiteBoxSet": ""}]})"},
};

// Models whose wrapper class would declare a member twice, or make a call ambiguous, or whose
// tables' files would be one on a file system that ignores case. Table Item has the columns code
// (1, int, findable), title (2, text), photo (3, bytes) and stock (4, int) before the columns and
// interfaces that each case adds.
#define WRAPGEN_ITEM_COLUMNS                                                                         \
    R"({"id": 1, "name": "code", "type": 1, "findable": 1}, {"id": 2, "name": "title", "type": 2}, )" \
    R"({"id": 3, "name": "photo", "type": 4}, {"id": 4, "name": "stock", "type": 1})"
#define WRAPGEN_ITEM(columns, interfaces) \
    R"({"tables": [{"name": "Item", "columns": [)" WRAPGEN_ITEM_COLUMNS columns "], " interfaces "}]}"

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
    // A call of a del method may leave out its commit type.
    {"del interface save without keys", WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "save"}])"),
     "/tables/0/delInterfaces/0/name: a call save() would be ambiguous between save(int = COMMIT_T_IMMEDIATELY) "
     "and save(), one of the class's own", kBeyondSchema},
    {"del interfaces whose calls one key apart are alike",
     WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "D", "paraSpec": "1"}, {"name": "D"}])"),
     "/tables/0/delInterfaces/1/name: a call D(int) would be ambiguous between D(int = COMMIT_T_IMMEDIATELY) "
     "and D(int, int = COMMIT_T_IMMEDIATELY), from /tables/0/delInterfaces/0/name", kBeyondSchema},
    {"del interfaces whose calls with keys only are alike",
     WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "D", "paraSpec": "1#4"}, {"name": "D", "paraSpec": "4"}])"),
     "/tables/0/delInterfaces/1/name: a call D(int, int) would be ambiguous between D(int, int = COMMIT_T_IMMEDIATELY) "
     "and D(int, int, int = COMMIT_T_IMMEDIATELY), from /tables/0/delInterfaces/0/name", kBeyondSchema},
    {"two del interfaces of one name and the same key types",
     WRAPGEN_ITEM("", R"("delInterfaces": [{"name": "D", "paraSpec": "2"}, {"name": "D", "paraSpec": "2,again"}])"),
     "/tables/0/delInterfaces/1/name: ItemWrapper would declare D(String^, int = COMMIT_T_IMMEDIATELY) twice; "
     "the first is from /tables/0/delInterfaces/0/name", kBeyondSchema},
    // Key parameters are named after their columns, and IDs name columns of any table.
    {"key columns of one name from two tables",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "code", "type": 1}],
                     "findInterfaces": [{"name": "Q", "paraSpec": "1#2"}]},
                    {"name": "B", "columns": [{"id": 2, "name": "code", "type": 2}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: parameters 1 and 2 of the method would both be named code", kBeyondSchema},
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
           {"id": 9, "name": "i", "type": "double", "default": ".5 < 1 ? .25 : 0"}, {"id": 10, "name": "j", "type": "text", "default": "nullptr"}]}]})"},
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
