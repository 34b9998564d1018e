"""The C# stand-ins that a scaffold is compiled over: the wrapper class of a generated header, the
platform's support classes, and the test class that a scaffold is placed in."""

import re

SIMPLE_TYPES = {"int": "int", "double": "double", "String^": "string", "cli::array<Byte>^": "byte[]",
                "RMWrapper^": "RMWrapper", "void": "void"}


def cs_type(cpp):
    """The C# type that a C++/CLI type of the header is to a C# caller; a tracking reference (%)
    becomes ref."""
    ref = cpp.endswith("%")
    if ref:
        cpp = cpp[:-1]
    if cpp in SIMPLE_TYPES:
        base = SIMPLE_TYPES[cpp]
    elif m := re.fullmatch(r"List<(\w+)\^>\^", cpp):
        base = "List<%s>" % m.group(1)
    elif m := re.fullmatch(r"(\w+)\^", cpp):
        base = m.group(1)
    else:
        raise ValueError("no C# type for the C++/CLI type %r" % cpp)
    return ("ref " if ref else "") + base


def cs_parameter(text):
    """A parameter as a C# caller sees it. A member of a ref class can declare no default argument,
    so the assembly has none to show: a default in the header is refused, not carried over."""
    if "=" in text:
        raise ValueError("a default argument, which a member of a ref class cannot declare: %r" % text)
    m = re.fullmatch(r"\s*(.*?)\s*\b(\w+)\s*", text)
    if not m or not m.group(1):
        raise ValueError("parameter not understood: %r" % text)
    return "%s @%s" % (cs_type(m.group(1)), m.group(2))


def stand_in(header, namespace):
    """The C# declarations of the wrapper class of one generated header. Every declared name is
    written with @, as a C# caller sees a name of another language's assembly: a name that is a C#
    keyword is then the scaffold's fault, not the stand-in's. In the namespace's clrDBwrapper; with
    None, in the global one, as the header declares it."""
    lines = header.replace("\r\n", "\n").split("\n")
    members = []
    wrapper = None
    for line in lines:
        if m := re.fullmatch(r"\tpublic ref class (\w+):public DAOWrapper", line):
            wrapper = m.group(1)
        elif wrapper is None or line.strip() in ("", "{", "}", "};", "public:"):
            continue
        elif re.fullmatch(r"\t\t[~!]?%s\(\);" % wrapper, line):
            continue  # the constructor, and the destructor and finalizer, which C# callers do not call
        elif re.fullmatch(r"\t\t\w+\*\t\t_pdao = NULL;", line):
            continue  # a native pointer: no member of the C# view
        elif m := re.fullmatch(r"\t\t([^\t]+)\t\t(\w+);\t//.*", line):
            members.append("public %s @%s;" % (cs_type(m.group(1)), m.group(2)))
        elif m := re.fullmatch(r"\s*(static )?(RMWrapper\^|void) (\w+)\((.*)\)\s*;\s*", line):
            params = [cs_parameter(p) for p in m.group(4).split(",")] if m.group(4).strip() else []
            returned = cs_type(m.group(2))
            body = "{ }" if returned == "void" else "{ return null; }"
            members.append("public %s%s @%s(%s) %s" % (m.group(1) or "", returned, m.group(3), ", ".join(params), body))
        else:
            raise ValueError("header line not understood: %r" % line)
    if wrapper is None:
        raise ValueError("no wrapper class in the header")
    return ("namespace %s {\nusing System.Collections.Generic;\nusing VantrelSupport;\n"
            "public class %s : DAOWrapper {\n%s\n}\n}\n" % (
                namespace + ".clrDBwrapper" if namespace else "clrDBwrapper", wrapper, "\n".join(members)))


SUPPORT = """namespace VantrelSupport {
public class RMWrapper { public int rCode; public string rMsg; }
public class DAOWrapper { public int _id; }
public class PlatformWrapper {
    public PlatformWrapper(string configFile) { }
    public static string getCurrPlatformStatus() { return ""; }
    public static RMWrapper setCurrentWorkDB(string workDB) { return null; }
}
}
"""

# The attributes of the test frameworks that a compilable scaffold may carry, each where its
# framework declares it and usable only where the framework allows it.
FRAMEWORKS = """namespace NUnit.Framework {
[System.AttributeUsage(System.AttributeTargets.Method)] public class TestAttribute : System.Attribute { }
}
namespace Xunit {
[System.AttributeUsage(System.AttributeTargets.Method)] public class FactAttribute : System.Attribute { }
}
namespace Microsoft.VisualStudio.TestTools.UnitTesting {
[System.AttributeUsage(System.AttributeTargets.Class)] public class TestClassAttribute : System.Attribute { }
[System.AttributeUsage(System.AttributeTargets.Method)] public class TestMethodAttribute : System.Attribute { }
}
"""

# A method with an error that only binding finds.
PROBE = "class Probe { void M() { int x = \"text\"; } }\n"

# The lines that put a scaffold into a test class, as a tester does; the scaffold's lines follow
# HEAD_LINES of them.
TEST_CLASS_HEAD = """namespace %s {
using System;
using System.Collections.Generic;
using System.IO;
using VantrelSupport;
using clrDBwrapper;
public class %s {
"""
HEAD_LINES = TEST_CLASS_HEAD.count("\n")


def in_test_class(scaffold, namespace, name):
    return TEST_CLASS_HEAD % (namespace, name) + scaffold.replace("\r\n", "\n") + "}\n}\n"
