"""Checks that the model file's JSON schema agrees with the loader.

Usage: schema_agreement.py MODEL_VERDICTS SCHEMA EXAMPLES_DIR [EMULATOR...]

Every model of the loader tests' tables (printed with the loader's verdict by MODEL_VERDICTS) and
every example model is validated against SCHEMA. Where the schema can tell a model's fault, it must
accept exactly what the loader accepts without a warning (a model that the loader takes with a
warning, the schema refuses, so that an editor marks it); where it cannot (uniqueness, duplicate keys, the columns
that paraSpecs name, integers written as 1.0), the loader must refuse and the schema accept, so
that such a mark hides nothing that the schema could check. MODEL_VERDICTS runs under EMULATOR when
one is given (a cross-built program, such as one for Windows under Wine). Every key the schema describes must
have a description, for editors to show.
"""

import json
import pathlib
import subprocess
import sys

import jsonschema


def refuse_duplicates(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("duplicate key")
    return dict(pairs)


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def parse(data):
    """The JSON document of a file's bytes, or None when they are no JSON that the schema could judge."""
    try:
        text = data.decode("utf-8-sig")
        return json.loads(text, object_pairs_hook=refuse_duplicates, parse_constant=refuse_constant)
    except ValueError:
        return None


def undescribed_keys(node, where="#"):
    """Every property of the schema without a description."""
    found = []
    if isinstance(node, dict):
        for key, sub in node.get("properties", {}).items():
            if "description" not in sub:
                found.append(where + "/properties/" + key)
        for key, sub in node.items():
            found += undescribed_keys(sub, where + "/" + key)
    elif isinstance(node, list):
        for i, sub in enumerate(node):
            found += undescribed_keys(sub, where + "/" + str(i))
    return found


def main():
    verdicts_program, schema_path, examples_dir = sys.argv[1:4]
    emulator = sys.argv[4:]
    schema = json.loads(pathlib.Path(schema_path).read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    faults = ["key without a description: " + k for k in undescribed_keys(schema)]

    examples = sorted(str(p) for p in pathlib.Path(examples_dir).glob("*.json"))
    if not examples:
        faults.append("no example models in " + examples_dir)
    run = subprocess.run(emulator + [verdicts_program] + examples, capture_output=True, check=True)
    cases = [json.loads(line) for line in run.stdout.decode("utf-8").splitlines()]
    for case in cases:
        case["bytes"] = bytes.fromhex(case["text"])
    # The examples are the models that users copy: the loader must take them.
    for path in examples:
        if not any(c["what"] == path and c["accepted"] and not c["warned"] for c in cases):
            faults.append(path + ": the loader refuses the example, or warns of it")

    judged = 0
    for case in cases:
        document = parse(case["bytes"])
        if document is None:
            if case["accepted"]:
                faults.append(case["what"] + ": the loader accepts what Python reads as no JSON")
            continue
        judged += 1
        schema_accepts = validator.is_valid(document)
        loader_accepts = case["accepted"] and not case["warned"]
        if case["schema"] == "tells" and schema_accepts != loader_accepts:
            errors = "; ".join(e.message[:120] for e in validator.iter_errors(document))
            loader = "warns of" if case["warned"] else "accepts" if case["accepted"] else "refuses"
            faults.append("%s: the loader %s it, the schema %s it %s" % (
                case["what"], loader, "accepts" if schema_accepts else "refuses", errors))
        if case["schema"] == "cannotTell" and (case["accepted"] or not schema_accepts):
            faults.append(case["what"] + ": marked as beyond the schema, but the " +
                          ("loader accepts it" if case["accepted"] else "schema refuses it"))

    for fault in faults:
        print(fault)
    print("%d models, %d judged by the schema, %d faults" % (len(cases), judged, len(faults)))
    return 1 if faults or judged == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
