#!/usr/bin/env python3
"""Checks the layers' include rules, which the targets alone cannot: every target sees the
project root, so a header of a higher layer would compile anywhere. Run from anywhere; exits 1
and names each file and line that breaks a rule."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OURS = ("platform", "id3", "naming", "shell", "cli", "app")
# The layers' own code and its tests, fuzzers included: none of it may see Qt.
QT_FREE = ("platform", "id3", "naming", "shell", "cli", "fuzz", "tests/platform", "tests/id3",
           "tests/naming", "tests/shell", "tests/cli")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]*(/|$)")
# naming/run/ (plan, moves, fill, journal, undo) may read tags and files; naming/pattern/
# (transforms, pattern, name matching) stands alone.


def is_pure_naming(path):
    return path.parts[:2] == ("naming", "pattern")


def allowed(path):
    """The top folders of ours a file may include, or None when the file has no rule."""
    top = path.parts[0]
    if top == "platform":
        return {"platform"}
    if top == "id3":
        return {"platform", "id3"}
    if is_pure_naming(path):
        return {"naming"}
    if top == "naming":
        return {"platform", "id3", "naming"}
    return None


def main():
    faults = []
    files = (f for top in ("platform", "id3", "naming", "shell", "cli", "fuzz", "tests") for f in (ROOT / top).rglob("*"))
    for file in sorted(files):
        if file.suffix not in (".h", ".cpp", ".inc") or not file.is_file():
            continue
        path = file.relative_to(ROOT)
        rule = allowed(path)
        qt_free = any(str(path).startswith(d + "/") for d in QT_FREE)
        if rule is None and not qt_free:
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            target = pathlib.PurePosixPath(header)
            first = target.parts[0] if target.parts else ""
            if qt_free and QT_HEADER.match(header):
                faults.append(f"{path}:{number}: Qt header <{header}> outside app/")
            if rule is None or first not in OURS:
                continue
            if is_pure_naming(path):
                if first != "naming" or not is_pure_naming(target):
                    faults.append(f"{path}:{number}: naming/pattern/ includes nothing of ours "
                                  f"but itself, not {header}")
            elif first not in rule:
                faults.append(f"{path}:{number}: {path.parts[0]}/ may include only "
                              f"{' and '.join(d + '/' for d in sorted(rule))}, not {header}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-layers: {len(faults)} include(s) break the layers' rules", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
