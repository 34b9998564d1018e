"""The models whose scaffolds are compiled: random tables of awkward names, the plain twin of a
model, and the tool that generates their files and leaves out the tables that the loader refuses."""

import json
import os
import re
import subprocess

ALL_ON = "..1,..1,..1,..1,..1,..1,..1"
DATE = "2024-01-02"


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

    def run(self, model_path, out_dir, *options, date=DATE):
        return subprocess.run([self.wrapgen, "--model", model_path, "--out", out_dir, "--date", date,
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

    def generate(self, model, name, form, *options, date=DATE):
        """The paths of the headers and scaffolds, in table order; the options follow --scaffold FORM."""
        path = self.write_model(model, name)
        out = os.path.join(self.work, name, form)
        run = self.run(path, out, "--scaffold", form, *options, date=date)
        if run.returncode != 0:
            raise RuntimeError("wrapgen failed on %s: %s" % (path, run.stderr))
        listed = run.stdout.split()
        return [p for p in listed if p.endswith(".h")], [p for p in listed if p.endswith(".cs")]

