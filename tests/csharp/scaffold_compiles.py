#!/usr/bin/env python3
"""Compiles the C# test scaffolds that wrapgen writes, with a real C# compiler.

For the golden tables (but the column of an unknown type code, which a model file cannot hold),
tables of awkward names, the example model, the accepted models of the loader tests' case tables
and seeded random tables, every section on (the random tables' names drawn from a pool of awkward
ones: C# keywords and contextual keywords, the scaffold's own locals, .NET names, short names; the
tables that the loader refuses are left out and counted), the tool writes each table's files
twice, with --scaffold compilable and with the classic default. Each scaffold is placed in a test
class over a C# stand-in of the wrappers' public API, translated from the generated headers (so it
follows the templates), and of PlatformWrapper, RMWrapper and DAOWrapper. All of them are compiled
in one compiler run per form (the classic ones again, as said below):

- every compilable scaffold compiles without an error;
- a classic scaffold has no error that its plain twin lacks: the twin is the same model with every
  name replaced by a plain one, so its scaffolds have the same lines, and its errors are those that
  the classic text carries whatever the names. An error on a line where the twin has none is one
  that a name adds. (On a line that has one already, such as a call without the ref its result list
  needs, a name may change how the compiler words the fault, by the overloads it finds; the
  compilable form, which has none of those faults, shows whether the name compiles there.)

A control copy of one scaffold with one name misspelt is compiled with each form, and each check must
find it: a check that could not fail would pass unnoticed.

  scaffold_compiles.py --wrapgen WRAPGEN --compiler 'dotnet exec csc.dll' --references DIR
                       --source SOURCE_DIR --work WORK [--tables 300] [--seed 1]
                       [--verdicts MODEL_VERDICTS]
"""

import argparse
import json
import os
import random
import re
import shlex
import shutil
import subprocess
import sys

ALL_ON = "..1,..1,..1,..1,..1,..1,..1"
DATE = "2024-01-02"

# --- The C# stand-in of a generated header ------------------------------------------------------

SIMPLE_TYPES = {"int": "int", "double": "double", "String^": "string", "cli::array<Byte>^": "byte[]",
                "RMWrapper^": "RMWrapper", "void": "void"}
# The defaults that the header gives a parameter, as C# constants.
DEFAULTS = {"COMMIT_T_IMMEDIATELY": "0"}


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
    m = re.fullmatch(r"\s*(.*?)\s*\b(\w+)(?:\s*=\s*(\w+))?\s*", text)
    if not m or not m.group(1):
        raise ValueError("parameter not understood: %r" % text)
    declared = "%s @%s" % (cs_type(m.group(1)), m.group(2))
    if m.group(3):
        declared += " = " + DEFAULTS[m.group(3)]
    return declared


def stand_in(header, namespace):
    """The C# declarations of the wrapper class of one generated header. Every declared name is
    written with @, as a C# caller sees a name of another language's assembly: a name that is a C#
    keyword is then the scaffold's fault, not the stand-in's."""
    lines = header.replace("\r\n", "\n").split("\n")
    members = []
    wrapper = None
    for line in lines:
        if m := re.fullmatch(r"\tpublic ref class (\w+):public DAOWrapper", line):
            wrapper = m.group(1)
        elif wrapper is None or line.strip() in ("", "{", "}", "};", "public:"):
            continue
        elif re.fullmatch(r"\t\t~?%s\(\);" % wrapper, line):
            continue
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
    return ("namespace %s.clrDBwrapper {\nusing System.Collections.Generic;\nusing VantrelSupport;\n"
            "public class %s : DAOWrapper {\n%s\n}\n}\n" % (namespace, wrapper, "\n".join(members)))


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


# --- Models ------------------------------------------------------------------------------------

CSHARP_KEYWORDS = """abstract as base bool break byte case catch char checked class const continue decimal default
delegate do double else enum event explicit extern false finally fixed float for foreach goto if implicit in
int interface internal is lock long namespace new null object operator out override params private protected
public readonly ref return sbyte sealed short sizeof stackalloc static string struct switch this throw true
try typeof uint ulong unchecked unsafe ushort using virtual void volatile while""".split()
CONTEXTUAL = """add alias and args ascending async await by descending dynamic equals field file from get global
group init into join let managed nameof nint not notnull nuint on or orderby partial record remove required
scoped select set unmanaged value var when where with yield""".split()
SCAFFOLD_NAMES = """myVantrel st rm p1 p2 pFind pFindList pFindList2 filePath content outData count filePath1
content1 outData2 count2 content4 File ReadAllBytes Length PlatformWrapper Platform RMWrapper RM Test Test_ delself
save FindAll FindByID getCurrPlatformStatus setCurrentWorkDB ScaffoldTests""".split()
DOTNET = """Object Equals GetHashCode ToString GetType MemberwiseClone Finalize ReferenceEquals System IO
Collections Generic Console Exception Type Math Action Count String List""".split()
CPP = "int64 asm cdecl inline class new delete gcnew generic property event id ID _id".split()
PLAIN = "code name price label stock owner note rate limit photo scan region status a b x y Q T _a a_ A1 _ z9".split()
AWKWARD = CSHARP_KEYWORDS + CONTEXTUAL + SCAFFOLD_NAMES + DOTNET + CPP


def random_name(draw, used):
    for _ in range(100):
        if draw.random() < 0.4:
            name = draw.choice(AWKWARD)
        else:
            name = draw.choice(PLAIN) + (str(draw.randrange(10)) if draw.random() < 0.5 else "")
        if name.lower() not in used:
            used.add(name.lower())
            return name
    raise RuntimeError("no unused name left")


def random_table(draw, number, table_names):
    table = {"name": random_name(draw, table_names), "whiteBoxSet": ALL_ON}
    column_names = set()
    columns, keys = [], []
    for c in range(draw.randrange(7)):
        kind = draw.randrange(1, 6)
        column = {"id": number * 100 + c + 1, "name": random_name(draw, column_names), "type": kind}
        if kind <= 3:
            keys.append(column["id"])
            column["findable"] = draw.random() < 0.4
        columns.append(column)
    table["columns"] = columns
    interface_names = set()
    for key in ("findInterfaces", "delInterfaces"):
        interfaces = []
        for _ in range(draw.randrange(4)):
            chosen = draw.sample(keys, min(len(keys), draw.randrange(4)))
            name = random_name(draw, interface_names)
            if draw.random() < 0.5:
                name = ("QueryBy" if key == "findInterfaces" else "DelBy") + name
            interfaces.append({"name": name, "paraSpec": "#".join(str(k) for k in chosen)})
        table[key] = interfaces
    return table


def twin(model, prefix):
    """The model with every name replaced by a plain one of its own: the same tables, columns,
    types, interfaces and keys, so the same scaffold lines."""
    copy = json.loads(json.dumps(model))
    copy["name"] = "Twin"
    for t, table in enumerate(copy["tables"]):
        table["name"] = "%s%d" % (prefix, t)
        for c, column in enumerate(table.get("columns", [])):
            column["name"] = "c%d" % c
        for key, stem in (("findInterfaces", "Find"), ("delInterfaces", "Del")):
            for i, interface in enumerate(table.get(key, [])):
                interface["name"] = "%s%d" % (stem, i)
    return copy


class Tool:
    def __init__(self, wrapgen, work):
        self.wrapgen = wrapgen
        self.work = work

    def run(self, model_path, out_dir, *options):
        return subprocess.run([self.wrapgen, "--model", model_path, "--out", out_dir, "--date", DATE,
                               "--newline", "lf", "--quiet", *options], capture_output=True, text=True)

    def accepted(self, model, name):
        """The model less the tables that the loader refuses, one run per refusal; and how many
        were refused."""
        path = os.path.join(self.work, name + ".json")
        refused = 0
        while True:
            with open(path, "w") as f:
                json.dump(model, f, indent=1)
            run = self.run(path, os.path.join(self.work, "dry"), "--dry-run")
            if run.returncode == 0:
                return model, refused
            place = re.search(r"/tables/(\d+)", run.stderr)
            if run.returncode != 2 or not place:
                raise RuntimeError("wrapgen failed on %s: %s" % (path, run.stderr))
            del model["tables"][int(place.group(1))]
            refused += 1

    def write_model(self, model, name):
        path = os.path.join(self.work, name + ".json")
        with open(path, "w") as f:
            json.dump(model, f, indent=1)
        return path

    def generate(self, model, name, form):
        """The paths of the headers and scaffolds, in table order."""
        path = self.write_model(model, name)
        out = os.path.join(self.work, name, form)
        run = self.run(path, out, "--scaffold", form)
        if run.returncode != 0:
            raise RuntimeError("wrapgen failed on %s: %s" % (path, run.stderr))
        listed = run.stdout.split()
        return [p for p in listed if p.endswith(".h")], [p for p in listed if p.endswith(".cs")]


# --- The compiler ------------------------------------------------------------------------------

ERROR = re.compile(r"^(.*?)\((\d+),(\d+)\): error (CS\d+): (.*)$")


def compile_all(compiler, references, files, rsp):
    """The errors of one compiler run over the files: {path: [(line, code, message)]}."""
    args = ["-nologo", "-nostdlib+", "-t:library", "-warn:0", "-out:" + rsp[:-4] + ".dll"]
    args += ["-r:" + os.path.join(references, r) for r in sorted(os.listdir(references)) if r.endswith(".dll")]
    with open(rsp, "w") as f:
        f.write("\n".join(args + ['"%s"' % p for p in files]) + "\n")
    # No first-run banner or telemetry notice of the SDK among the compiler's lines.
    env = dict(os.environ, DOTNET_NOLOGO="1", DOTNET_CLI_TELEMETRY_OPTOUT="1", DOTNET_SKIP_FIRST_TIME_EXPERIENCE="1")
    run = subprocess.run(shlex.split(compiler) + ["-noconfig", "@" + rsp], capture_output=True, text=True, env=env)
    errors = {}
    for line in run.stdout.splitlines():
        if m := ERROR.match(line):
            path = os.path.realpath(m.group(1))
            errors.setdefault(path, []).append((int(m.group(2)), m.group(4), m.group(5)))
        elif " error " in line:
            raise RuntimeError("compiler error without a place: " + line)
    if run.returncode != 0 and not errors:
        raise RuntimeError("the compiler failed:\n" + run.stdout + run.stderr)
    return errors


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    return os.path.realpath(path)


def blank_statements(path, numbers):
    """Empties the lines of those numbers that hold a statement of the method body, keeping every
    line where it is; returns how many it emptied."""
    with open(path) as f:
        lines = f.read().split("\n")
    emptied = 0
    for n in numbers:
        # After the test class's head, the method's head and its "{".
        if n > HEAD_LINES + 2 and lines[n - 1].strip() not in ("", "{", "}"):
            lines[n - 1] = ""
            emptied += 1
    with open(path, "w") as f:
        f.write("\n".join(lines))
    return emptied


def source_line(path, line):
    with open(path) as f:
        lines = f.read().split("\n")
    return lines[line - 1] if 0 < line <= len(lines) else ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--wrapgen", required=True)
    parser.add_argument("--compiler", required=True, help="the C# compiler's command line")
    parser.add_argument("--references", required=True, help="the folder of the reference assemblies")
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--tables", type=int, default=300, help="random tables that the loader accepts")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--verdicts", help="model_verdicts, which prints the models of the loader tests' case tables")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    tool = Tool(args.wrapgen, args.work)

    # The awkward names hold tables that the loader must refuse since they would not compile (methods
    # named like C# keywords): were the rule taken out of the loader, they would be compiled, and fail.
    models = []
    for name, path, may_refuse in (("golden", "tests/csharp/golden_tables.json", False),
                                   ("awkward", "tests/csharp/awkward_names.json", True),
                                   ("shop", "examples/shop.json", False)):
        with open(os.path.join(args.source, path)) as f:
            model, refused = tool.accepted(json.load(f), name)
        if refused and not may_refuse:
            raise RuntimeError("the loader refuses a table of " + path)
        models.append((name, model))
    all_on = json.loads(json.dumps(models[-1][1]))
    for table in all_on["tables"]:
        table["whiteBoxSet"] = ALL_ON
    models.append(("shop_all_on", all_on))

    # The models of the loader tests' case tables that the loader accepts, with every section on
    # (the first tables of a large one); a model of a table that fails to generate (an interface
    # that names no column of a usable type) is left out.
    cases = 0
    if args.verdicts:
        run = subprocess.run([args.verdicts], capture_output=True, check=True)
        for line in run.stdout.decode("utf-8").splitlines():
            case = json.loads(line)
            if not case["accepted"]:
                continue
            model = json.loads(bytes.fromhex(case["text"]).decode("utf-8-sig"))
            if not isinstance(model.get("tables"), list) or not model["tables"]:
                continue
            model["tables"] = model["tables"][:25]
            for table in model["tables"]:
                table["whiteBoxSet"] = ALL_ON
            name = "case%d" % cases
            if tool.run(tool.write_model(model, name), os.path.join(args.work, "dry"), "--dry-run").returncode != 0:
                continue
            if tool.run(tool.write_model(model, name), os.path.join(args.work, name, "probe")).returncode != 0:
                continue
            models.append((name, model))
            cases += 1
        print("case tables: %d accepted models compiled" % cases)

    draw = random.Random(args.seed)
    accepted = refused = 0
    batch = 0
    while accepted < args.tables:
        table_names = set()
        tables = [random_table(draw, batch * 25 + t, table_names) for t in range(25)]
        model, out = tool.accepted({"name": "Random", "tables": tables}, "random%d" % batch)
        accepted += len(model["tables"])
        refused += out
        models.append(("random%d" % batch, model))
        batch += 1
    print("random tables: %d accepted, %d refused by the loader" % (accepted, refused))

    support = write(os.path.join(args.work, "cs", "Support.cs"), SUPPORT)
    compilable_files, classic_files = [support], [support]
    pairs = []  # (the classic scaffold of a table, that of its twin)
    for k, (name, model) in enumerate(models):
        # Namespaces of their own, which no name of a scaffold can be: their names end in digits
        # after "_", and the digits of a scaffold's names come after its own letters.
        model_namespace, twin_namespace = "Check_Model_%d" % k, "Check_Twin_%d" % k
        for form, namespace, source, files in (("compilable", model_namespace, model, compilable_files),
                                               ("classic", model_namespace, model, classic_files),
                                               ("classic", twin_namespace, twin(model, "Plain"), classic_files)):
            label = name if namespace == model_namespace else name + "_twin"
            headers, scaffolds = tool.generate(source, label, form)
            for header in headers:
                with open(header) as f:
                    files.append(write(os.path.join(args.work, "cs", label, form, os.path.basename(header) + ".cs"),
                                       stand_in(f.read(), namespace)))
            placed = []
            for scaffold in scaffolds:
                stem = os.path.basename(scaffold)[:-3]
                with open(scaffold) as f:
                    placed.append(write(os.path.join(args.work, "cs", label, form, stem + ".cs"),
                                        in_test_class(f.read(), namespace, "Scaffold_" + stem)))
            files += placed
            if form == "classic" and namespace == model_namespace:
                originals = placed
            elif form == "classic":
                pairs += zip(originals, placed)

    # The controls: one scaffold of each form with a member's name misspelt.
    def control(path, name):
        with open(path) as f:
            text = f.read()
        assert "p1._age = 1; " in text
        text = text.replace("p1._age = 1; ", "p1._aeg = 1; ", 1).replace("class Scaffold_", "class Control_", 1)
        return write(os.path.join(args.work, "cs", name), text)
    first_golden = os.path.join(args.work, "cs", "golden", "%s", "Test_SampleWrapper_%s.cs" % DATE.replace("-", ""))
    compilable_control = control(first_golden % "compilable", "ControlCompilable.cs")
    compilable_files.append(compilable_control)
    classic_control = control(first_golden % "classic", "ControlClassic.cs")
    classic_files.append(classic_control)
    pairs.append((classic_control, pairs[0][1]))
    assert pairs[0][0].endswith(os.path.basename(first_golden % "classic"))

    failures = []
    errors = compile_all(args.compiler, args.references, compilable_files, os.path.join(args.work, "compilable.rsp"))
    if set(errors) != {compilable_control}:
        for path, found in sorted(errors.items()):
            if path == compilable_control:
                continue
            for line, code, message in found:
                failures.append("%s:%d: %s %s\n    %s" % (path, line, code, message, source_line(path, line)))
    if compilable_control not in errors:
        failures.append("the control with a misspelt member compiled: the compilable check cannot fail")
    print("compilable: %d scaffolds and stand-ins compiled" % (len(compilable_files) - 2))

    # The compiler reports in stages: syntax errors, if any, hide the errors of binding the method
    # bodies. A probe with an error of binding shows which stage a run reached. Until it is reached,
    # the statements with errors are blanked in both scaffolds of a pair and the files compiled
    # again; each run compares the pair's errors.
    probe = write(os.path.join(args.work, "cs", "Probe.cs"), PROBE)
    scaffolds = {p for pair in pairs for p in pair}
    control_caught = bound = False
    before = len(failures)
    for run in range(1, 6):
        errors = compile_all(args.compiler, args.references, classic_files + [probe],
                             os.path.join(args.work, "classic%d.rsp" % run))
        bound = probe in errors
        for path in errors:
            if path not in scaffolds and path != probe:
                for line, code, message in errors[path]:
                    failures.append("%s:%d: %s %s (not a scaffold)" % (path, line, code, message))
        blanked = 0
        for original, plain in pairs:
            specified = {line for line, _, _ in errors.get(plain, [])}
            extra = [e for e in errors.get(original, []) if e[0] not in specified]
            if original == classic_control:
                control_caught = control_caught or (bound and bool(extra))
            else:
                for line, code, message in extra:
                    failures.append("%s:%d: %s %s, which its plain twin %s lacks\n    %s" % (
                        original, line, code, message, os.path.basename(plain), source_line(original, line)))
            if not bound:
                lines = {e[0] for e in errors.get(original, []) + errors.get(plain, [])}
                blanked += blank_statements(original, lines) + blank_statements(plain, lines)
        if bound or len(failures) > before:
            break
        if not blanked:
            failures.append("the classic scaffolds' syntax errors hide the errors of binding, and none is in a "
                            "statement that can be left out")
            break
    if not bound and len(failures) == before:
        failures.append("the classic scaffolds never reached the binding stage")
    if not control_caught:
        failures.append("the classic control with a misspelt member had no error beyond its twin's: "
                        "the classic check cannot fail")
    print("classic: %d scaffolds compared with their plain twins" % (len(pairs) - 1))

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
