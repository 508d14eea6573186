#!/usr/bin/env python3
"""Checks that the resource manifest covers every picture and sound the game's code names.

    resource_coverage.py --manifest M --sources DIR... [--resources OUT]

Every ".png"/".mp3" string literal in the C++ (and Objective-C) sources under the given folders
must name a manifest entry. A printf pattern ("load_teacher%d.png", "%02d.png") must match at
least one entry; a literal that starts with "/" is a path suffix ("/back.png"); a bare extension
(".png") is a piece of a built name and is skipped. Malformed manifest lines fail the check too.
With --resources, the generated folder must hold every entry: whole pictures of exactly their
declared size, sounds that are MP3 data.
"""

import argparse
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True  # keep the source tree free of caches
import resgen  # noqa: E402

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh", ".inl", ".mm", ".m")
# Comments and character literals are matched only so that they are skipped.
TOKEN_RE = re.compile(r'//[^\n]*|/\*.*?\*/|"((?:\\.|[^"\\\n])*)"|\'(?:\\.|[^\'\\\n])*\'', re.S)
NAME_RE = re.compile(r"\.(png|mp3)$")
CONVERSION_RE = re.compile(r"%(%|[-+ #0]*(\d*)(?:\.\d+)?(?:hh|h|ll|l|z)?([diuxXsc]))")


def literals(path):
    """(line, text) of every string literal in a source file that names a .png or .mp3."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    found = []
    for m in TOKEN_RE.finditer(text):
        value = m.group(1)
        if value is not None and NAME_RE.search(value):
            found.append((text.count("\n", 0, m.start()) + 1, value))
    return found


def pattern_regex(literal):
    """A regular expression for the names a literal can stand for (printf conversions expanded)."""
    parts, pos = [], 0
    for m in CONVERSION_RE.finditer(literal):
        parts.append(re.escape(literal[pos:m.start()]))
        whole, width, conv = m.group(1), m.group(2), m.group(3)
        if whole == "%":
            parts.append("%")
        elif conv in "diu":
            parts.append(r"\d{%d}" % int(width) if width and whole.startswith("0") else r"-? *\d+")
        elif conv in "xX":
            parts.append(r"[0-9a-fA-F]+")
        else:
            parts.append(r".+")
        pos = m.end()
    parts.append(re.escape(literal[pos:]))
    return re.compile("".join(parts))


def covered(literal, names):
    """True when a literal names at least one manifest entry."""
    wanted = literal.lstrip("/")
    regex = pattern_regex(wanted)
    if any(regex.fullmatch(n) for n in names):
        return True
    # "/back.png" and "bundle/back.png" may also be found by their last path element.
    if "/" in literal:
        base = pattern_regex(wanted.rsplit("/", 1)[-1])
        return any(base.fullmatch(n.rsplit("/", 1)[-1]) for n in names)
    return False


def is_fragment(literal):
    """A bare extension such as ".png" is glued onto a built name, not a name of its own."""
    return literal.rsplit("/", 1)[-1].startswith(".")


def source_files(roots):
    for root in roots:
        if not os.path.isdir(root):
            continue
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def missing_names(roots, names):
    """(file, line, literal) of every literal that names nothing in the manifest."""
    problems = []
    for path in source_files(roots):
        for line, literal in literals(path):
            if not is_fragment(literal) and not covered(literal, names):
                problems.append((path, line, literal))
    return problems


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def generated_problems(entries, folder):
    problems = []
    for e in entries:
        path = os.path.join(folder, e.name)
        if not os.path.isfile(path):
            problems.append(f"{e.name}: not generated")
        else:
            problem = resgen.written_problem(path, e)
            if problem:
                problems.append(f"{e.name}: {problem}")
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--sources", nargs="*", default=[])
    parser.add_argument("--resources", help="the generated folder to check against the manifest")
    args = parser.parse_args(argv)

    entries, errors = resgen.read_manifest(args.manifest)
    failed = False
    for e in errors:
        print(f"{args.manifest}: malformed {e}")
        failed = True

    names = [e.name for e in entries]
    for path, line, literal in missing_names(args.sources, names):
        print(f"{path}:{line}: \"{literal}\" is not in {args.manifest}")
        failed = True

    if args.resources:
        for problem in generated_problems(entries, args.resources):
            print(f"{args.resources}: {problem}")
            failed = True

    if not failed:
        print(f"{len(entries)} resources in the manifest cover every name the code loads")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
