#!/usr/bin/python3
"""Validates a report of marrowfane's against the schema of its format.

    validate-report.py json|junit|sarif FILE

Exits 0 when the file is valid, 1 (with the reasons on stderr) when not.
JSON reports go through python3-jsonschema, JUnit XML through python3-lxml.
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
SCHEMAS = {
    "json": HERE.parent.parent / "docs" / "report.schema.json",
    "sarif": HERE / "schemas" / "sarif-2.1.0-rtm.5.json",
    "junit": HERE / "schemas" / "junit.xsd",
}


def validate_json(schema_path, data):
    import jsonschema

    schema = json.loads(schema_path.read_text(encoding="utf-8"))
    document = json.loads(data.decode("utf-8"))
    cls = jsonschema.validators.validator_for(schema)
    cls.check_schema(schema)
    errors = sorted(cls(schema, format_checker=jsonschema.FormatChecker()).iter_errors(document),
                    key=lambda e: list(e.absolute_path))
    return ["%s: %s" % ("/".join(str(p) for p in e.absolute_path), e.message) for e in errors]


def validate_junit(schema_path, data):
    from lxml import etree

    schema = etree.XMLSchema(etree.parse(str(schema_path)))
    # A strict parser: no recovery from broken XML.
    document = etree.fromstring(data, etree.XMLParser(recover=False, resolve_entities=False))
    if schema.validate(document):
        return []
    return [str(e) for e in schema.error_log]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in SCHEMAS:
        print(__doc__, file=sys.stderr)
        return 2
    kind, path = sys.argv[1], sys.argv[2]
    data = pathlib.Path(path).read_bytes()
    try:
        problems = (validate_junit if kind == "junit" else validate_json)(SCHEMAS[kind], data)
    except Exception as e:  # a file that can't be read as its format at all
        problems = ["not readable as %s: %s" % (kind, e)]
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
