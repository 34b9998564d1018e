"""Seeded random models of one table for the compile check, with the awkward names: short ones,
leading underscores, keywords of C++, C++/CLI, C# and Microsoft's compiler, .NET type names, the
names of the templates' own locals and parameters, and names close to all of those; defaults that
are initializers and some that are not; remarks with backslashes. The same seed gives the same
model on every machine (Python's random with a seed of its own per table).
"""

import random

# A model of many tables of one shape is compiled by this many of its first tables.
MOST_TABLES_A_MODEL = 8

PLAIN = ["code", "name", "price", "title", "stock", "amount", "label", "note", "photo", "Item", "Order",
         "Customer", "placedOn", "x1", "value2"]
SHORT = ["a", "b", "x", "A", "Q", "_", "ab", "T", "p", "D"]
UNDERSCORED = ["_x", "_a1", "_Item", "_code", "_9", "_Q", "_ID", "_id", "_pdao", "_int64s"]
CPP = ["class", "int", "delete", "and", "asm", "inline", "new", "template", "this", "typename", "auto", "register"]
CLI = ["gcnew", "generic", "property", "event", "delegate", "literal", "initonly", "ref", "value", "interface",
       "sealed", "abstract", "override", "in", "each", "nullptr", "array", "safe_cast", "pin_ptr", "interior_ptr",
       "finally"]
CSHARP = ["lock", "string", "object", "base", "checked", "params", "out", "internal", "is", "as", "readonly",
          "foreach", "decimal", "fixed", "implicit", "operator", "sbyte", "typeof", "unchecked", "unsafe"]
MSVC = ["int64", "int8", "int16", "int32", "asm", "cdecl", "stdcall", "fastcall", "based", "declspec", "inline",
        "w64", "leave", "except", "finally", "forceinline", "uuidof", "alignof", "vectorcall", "ptr64"]
DOTNET = ["Type", "Version", "Object", "Exception", "Guid", "Random", "Math", "Array", "Environment", "Action",
          "Dictionary", "Error", "Currency", "Variant", "Dispatch", "Unknown", "BStr", "Marshal", "String", "List",
          "Byte", "IntPtr", "IO", "Text", "Console", "GC", "Tuple", "Nullable", "Func", "Span", "HashSet", "Attribute",
          "Buffer", "Delegate", "Enum", "Half", "Index", "Range", "Uri", "Lazy", "Progress", "Timer", "Handle",
          "ComTypes", "SafeHandle", "GCHandle", "Comparer", "Queue", "Stack", "Linq", "Threading", "Collections"]
LOCALS = ["daolist", "rm", "ret", "pp", "pch", "pdata", "size", "dataSize", "pnewlist", "pnewdao", "commitType", "id",
          "ID", "strx", "str", "stra", "copydaolistT", "saveT", "findbyIdT", "delselfT", "delAllT", "NULL", "RM", "DAO",
          "cli", "System", "VantrelSpace", "clrDBwrapper", "ResultMsg", "Platform", "data", "list", "load", "save",
          "FindAll", "FindByID", "savetoDao", "delself", "delAll", "filePath4", "content1", "count5", "myVantrel",
          "p1", "pFind", "st", "toNativeText", "native", "ansi", "text"]
CLOSE = ["Types", "TypeCode2", "Items", "Errors", "int64s", "IDs", "Ids", "Id", "iD", "Classes", "Lists", "Strings",
         "Int", "Delete", "Lock", "_Id", "rms", "daolist2", "Marshals", "Arrays", "io", "cdecls", "asm_", "Object1"]
AWKWARD = [SHORT, UNDERSCORED, CPP, CLI, CSHARP, MSVC, DOTNET, LOCALS]

DEFAULTS = {
    1: ["", "0", "-1", "0x1F", "INT_MAX", "1'000", "(2 + 3) * 4", "sizeof(int)", "'a'", "kDefaultCount",
        "COMMIT_T_IMMEDIATELY", "1; x", "{1}", "1 // one", "@"],
    2: ["", '""', '"it\'s"', '"a\\"b"', '"c:\\\\temp"', "nullptr", 'L"w"', '"%d%s%%"', '"caf\u00e9"', '"x // y"',
        "it's", '"open', "\\", "caf\u00e9", '"a\\qb"', 'R"(x)"'],
    3: ["", "0.0", "1.5e3", ".5", "-0.25", "INT_MAX", "1e-3", "2 * 3.5", "1, 2", "f(1"],
}
REMARKS = ["", "plain", "with a \\ inside", "C:\\temp\\x", "100% net", "ends with slash /", "tab\there",
           "ends with \\", "ends with \\  ", "trigraph ??/", "unicode caf\u00e9"]


def name(rng):
    """A name: an awkward one for one name in four, or else a plain one or one close to an awkward one."""
    pool = rng.choice(AWKWARD) if rng.random() < 0.25 else rng.choice([PLAIN, PLAIN, CLOSE])
    return rng.choice(pool)


def model(seed):
    rng = random.Random("wrapgen compile check %d" % seed)
    table = {"name": name(rng)}
    columns = []
    used = set()
    for i in range(rng.randrange(0, 6)):
        column_name = name(rng)
        if column_name in used:
            continue
        used.add(column_name)
        code = rng.choice([1, 1, 2, 2, 3, 4, 5])
        column = {"id": i + 1, "name": column_name, "type": code}
        if code in DEFAULTS and rng.random() < 0.5:
            column["default"] = rng.choice(DEFAULTS[code])
        if rng.random() < 0.5:
            column["remark"] = rng.choice(REMARKS)
        if rng.random() < 0.4:
            column["findable"] = 1
        columns.append(column)
    keys = [c["id"] for c in columns if c["type"] in (1, 2, 3)]
    table["columns"] = columns
    for kind in ("findInterfaces", "delInterfaces"):
        interfaces = []
        for _ in range(rng.randrange(0, 3)):
            chosen = rng.sample(keys, rng.randrange(0, min(2, len(keys)) + 1)) if keys else []
            interfaces.append({"name": name(rng), "paraSpec": "#".join(str(k) for k in chosen)})
        table[kind] = interfaces
    return {"tables": [table]}


def _item(columns=(), **interfaces):
    """Table Item of a findable int column code and a text column title, with more columns."""
    table = {"name": "Item", "columns": [{"id": 1, "name": "code", "type": 1, "findable": 1},
                                         {"id": 2, "name": "title", "type": 2}] + list(columns)}
    table.update(interfaces)
    return {"tables": [table]}


# Tables that the loader refuses, each for a name, default or remark whose wrapper would not compile.
REFUSED = [
    ("table Type, ambiguous with System::Type", {"tables": [{"name": "Type"}]}),
    ("table Version", {"tables": [{"name": "Version"}]}),
    ("table Dictionary, ambiguous with the generic one", {"tables": [{"name": "Dictionary"}]}),
    ("table IO, ambiguous with the namespace System::IO", {"tables": [{"name": "IO"}]}),
    ("table Error, whose ErrorWrapper the interop services have", {"tables": [{"name": "Error"}]}),
    ("table BStr", {"tables": [{"name": "BStr"}]}),
    ("table array, ambiguous with cli::array", {"tables": [{"name": "array"}]}),
    ("table List, which the code uses", {"tables": [{"name": "List"}]}),
    ("table class, a C++ keyword", {"tables": [{"name": "class"}]}),
    ("table _stdcall, a keyword of Microsoft's compiler", {"tables": [{"name": "_stdcall"}]}),
    ("column int64, whose member is _int64", _item([{"id": 3, "name": "int64", "type": 1}])),
    ("column cdecl, whose member is _cdecl", _item([{"id": 3, "name": "cdecl", "type": 2}])),
    ("interface _asm", _item(findInterfaces=[{"name": "_asm"}])),
    ("column ID, a second _ID of the DAO class", _item([{"id": 3, "name": "ID", "type": 1}])),
    ("int column id, hiding the inherited _id", _item([{"id": 3, "name": "id", "type": 1}])),
    ("double column id", _item([{"id": 3, "name": "id", "type": 3}])),
    ("text column id", _item([{"id": 3, "name": "id", "type": 2}])),
    ("key column rm, a local of the body", _item([{"id": 3, "name": "rm", "type": 1}],
                                                  findInterfaces=[{"name": "Q", "paraSpec": "3"}])),
    ("two find interfaces of one signature", _item(findInterfaces=[{"name": "Q", "paraSpec": "1"},
                                                                   {"name": "Q", "paraSpec": "1"}])),
    ("default with a quote left open", _item([{"id": 3, "name": "a", "type": 2, "default": "it's"}])),
    ("default text not closed", _item([{"id": 3, "name": "a", "type": 2, "default": '"EUR'}])),
    ("default with an unknown escape", _item([{"id": 3, "name": "a", "type": 2, "default": '"a\\qb"'}])),
    ("default with a stray backslash", _item([{"id": 3, "name": "a", "type": 1, "default": "1 \\ 2"}])),
    ("default with a bracket left open", _item([{"id": 3, "name": "a", "type": 1, "default": "(1"}])),
    ("interface _ID, which would call the DAO class's record ID", _item(delInterfaces=[{"name": "_ID", "paraSpec": "1"}])),
    ("del interface D keyed by a column D, which hides D from its overload",
     _item([{"id": 3, "name": "D", "type": 1}], delInterfaces=[{"name": "D", "paraSpec": "3"}])),
    ("del interface save without keys, whose overload is the class's save()", _item(delInterfaces=[{"name": "save"}])),
    ("remark that ends with a backslash", _item([{"id": 3, "name": "a", "type": 1, "remark": "C:\\temp\\"},
                                                 {"id": 4, "name": "b", "type": 1}])),
]
