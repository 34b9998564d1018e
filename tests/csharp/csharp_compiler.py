"""One run of the C# compiler over many files, and the files it compiles."""

import os
import re
import shlex
import subprocess

from csharp_stand_ins import HEAD_LINES

ERROR = re.compile(r"^(.*?)\((\d+),(\d+)\): error (CS\d+): (.*)$")


def compile_all(compiler, references, files, rsp, language_version=None):
    """The errors of one compiler run over the files: {path: [(line, code, message)]}; of the C#
    version given, else the compiler's latest."""
    args = ["-nologo", "-nostdlib+", "-t:library", "-warn:0", "-out:" + rsp[:-4] + ".dll"]
    if language_version:
        args.append("-langversion:" + language_version)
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

