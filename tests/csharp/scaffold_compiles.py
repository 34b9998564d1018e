#!/usr/bin/env python3
"""Compiles the C# test scaffolds that wrapgen writes, with a real C# compiler.

For the golden tables (but the column of an unknown type code, which a model file cannot hold),
tables of awkward names, the example model, the accepted models of the loader tests' case tables
and seeded random tables, every section on (the random tables' names drawn from a pool of awkward
ones: C# keywords and contextual keywords, the scaffold's own locals, .NET names, short names; the
tables that the loader refuses are left out and counted), the tool writes each table's files
twice, with --scaffold compilable and with the classic default. They are compiled over a C# stand-in
of the wrappers' public API, translated from the generated headers (so it follows the templates),
and of PlatformWrapper, RMWrapper and DAOWrapper, in one compiler run per form (the classic ones
again, as said below), as a test project compiles the folders it takes:

- every compilable scaffold, a whole C# file, compiles as it stands without an error, as C# 7.3
  (the default of a .NET Framework project) and beside the other tables' and models' (each model's
  files in a namespace of their own, which the tool is given, and the stand-ins' namespace opened
  with --scaffold-using); so do the golden tables' in the global namespace, with each test
  framework's attributes (over stand-ins of those), and a table's scaffolds of two days in one
  folder;
- a classic scaffold, the method alone, is placed in a test class, and has no error that its plain
  twin lacks: the twin is the same model with every name replaced by a plain one, so its scaffolds
  have the same lines, and its errors are those that the classic text carries whatever the names.
  An error on a line where the twin has none is one that a name adds. (On a line that has one
  already, such as a call without the ref its result list needs, a name may change how the compiler
  words the fault, by the overloads it finds; the compilable form, which has none of those faults,
  shows whether the name compiles there.)

A control copy of one scaffold with one name misspelt is compiled with each form, and each check must
find it: a check that could not fail would pass unnoticed.

  scaffold_compiles.py --wrapgen WRAPGEN --compiler 'dotnet exec csc.dll' --references DIR
                       --source SOURCE_DIR --work WORK [--tables 300] [--seed 1]
                       [--verdicts MODEL_VERDICTS]
"""

import argparse
import json
import os
import pathlib
import random
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from csharp_compiler import blank_statements, compile_all, source_line, write  # noqa: E402
from csharp_stand_ins import FRAMEWORKS, PROBE, SUPPORT, in_test_class, stand_in  # noqa: E402
from scaffold_models import ALL_ON, DATE, Tool, random_table, twin  # noqa: E402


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
    compilable_files = [support, write(os.path.join(args.work, "cs", "Frameworks.cs"), FRAMEWORKS)]
    classic_files = [support]

    def stand_ins(headers, label, form, namespace):
        written = []
        for header in headers:
            with open(header) as f:
                written.append(write(os.path.join(args.work, "cs", label, form, os.path.basename(header) + ".cs"),
                                     stand_in(f.read(), namespace)))
        return written

    # The compilable scaffolds as the tool writes them. Its namespace opens the model's stand-ins:
    # "using clrDBwrapper;" inside Check_Model_<k> finds Check_Model_<k>.clrDBwrapper.
    def compilable(model, label, namespace, *options, dates=(DATE,)):
        settings = ["--scaffold-using", "VantrelSupport", *options]
        if namespace:
            settings += ["--scaffold-namespace", namespace]
        for date in dates:
            headers, scaffolds = tool.generate(model, label, "compilable", *settings, date=date)
            compilable_files.extend(os.path.realpath(p) for p in scaffolds)
        compilable_files.extend(stand_ins(headers, label, "compilable", namespace))
        return scaffolds

    pairs = []  # (the classic scaffold of a table, that of its twin)
    for k, (name, model) in enumerate(models):
        # Namespaces of their own, which no name of a scaffold can be: their names end in digits
        # after "_", and the digits of a scaffold's names come after its own letters.
        model_namespace, twin_namespace = "Check_Model_%d" % k, "Check_Twin_%d" % k
        compilable(model, name, model_namespace)
        for namespace, source in ((model_namespace, model), (twin_namespace, twin(model, "Plain"))):
            label = name if namespace == model_namespace else name + "_twin"
            headers, scaffolds = tool.generate(source, label, "classic")
            classic_files.extend(stand_ins(headers, label, "classic", namespace))
            placed = []
            for scaffold in scaffolds:
                stem = os.path.basename(scaffold)[:-3]
                with open(scaffold) as f:
                    placed.append(write(os.path.join(args.work, "cs", label, "classic", stem + ".cs"),
                                        in_test_class(f.read(), namespace, "Scaffold_" + stem)))
            classic_files.extend(placed)
            if namespace == model_namespace:
                originals = placed
            else:
                pairs += zip(originals, placed)

    # The golden tables in the global namespace, with each framework's attributes, and with the
    # scaffolds of two days in one folder: each file's class is named after it.
    golden = models[0][1]
    golden_scaffolds = compilable(golden, "golden_global", None)
    for framework in ("nunit", "xunit", "mstest"):
        compilable(golden, "golden_" + framework, "Check_" + framework, "--scaffold-framework", framework)
    two_days = compilable(golden, "golden_days", "Check_Days", dates=(DATE, "2024-01-03"))
    assert sum(os.path.basename(p).startswith("Test_") for p in compilable_files if "golden_days" in p) == 2 * len(two_days)

    # The controls: one scaffold of each form with a member's name misspelt, its class renamed.
    def control(path, name, classes):
        with open(path) as f:
            text = f.read()
        assert "p1._age = 1; " in text and classes in text
        text = text.replace("p1._age = 1; ", "p1._aeg = 1; ", 1).replace(classes, "class Control_", 1)
        return write(os.path.join(args.work, "cs", name), text)
    first_golden = "Test_SampleWrapper_%s.cs" % DATE.replace("-", "")
    assert os.path.basename(golden_scaffolds[0]) == first_golden
    compilable_control = control(golden_scaffolds[0], "ControlCompilable.cs", "class Test_")
    compilable_files.append(compilable_control)
    classic_control = control(os.path.join(args.work, "cs", "golden", "classic", first_golden), "ControlClassic.cs",
                              "class Scaffold_")
    classic_files.append(classic_control)
    pairs.append((classic_control, pairs[0][1]))
    assert pairs[0][0].endswith(first_golden)

    failures = []
    # As C# 7.3, the default of a .NET Framework project, as test projects beside C++/CLI often are.
    errors = compile_all(args.compiler, args.references, compilable_files, os.path.join(args.work, "compilable.rsp"),
                         "7.3")
    if set(errors) != {compilable_control}:
        for path, found in sorted(errors.items()):
            if path == compilable_control:
                continue
            for line, code, message in found:
                failures.append("%s:%d: %s %s\n    %s" % (path, line, code, message, source_line(path, line)))
    if compilable_control not in errors:
        failures.append("the control with a misspelt member compiled: the compilable check cannot fail")
    print("compilable: %d scaffolds and stand-ins compiled" % (len(compilable_files) - 3))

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
