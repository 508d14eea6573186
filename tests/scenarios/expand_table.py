#!/usr/bin/env python3
"""Expands a scenario table (tests/scenarios/*.table) into driver scripts.

A table is a scenario template, then the line "[rows]", then a table: a line
of column names, then one line per row, cells separated by "|" (blanks around a
cell are dropped; lines starting with "#" and blank lines are skipped). In the
template, {NAME} stands for the row's cell in column NAME.

- With a line "[for each row]" in the template, the lines above it run once
  and the lines below it run once per row, all in one script: one scenario,
  named after the table. A line "[next game]" among the rows splits them into
  games of their own: scenarios "<table>-1", "<table>-2", ...
- Without it, every row is a scenario of its own (its own game, its own data
  folder), named "<table>.<first cell of the row>": the way to vary command
  line options ("# args: {ARGS}").

Usage: expand_table.py TABLE OUTDIR. Writes OUTDIR/<scenario>.txt and prints
the scenario names, one a line. Exit status 2 with a message for a bad table.
"""
import os
import re
import sys

PLACEHOLDER = re.compile(r"\{([A-Za-z_][A-Za-z0-9_]*)\}")


def fail(table, message):
    sys.stderr.write(f"{table}: {message}\n")
    sys.exit(2)


def parse(table, text):
    lines = text.split("\n")
    if "[rows]" not in lines:
        fail(table, 'no "[rows]" line')
    cut = lines.index("[rows]")
    template, rest = lines[:cut], lines[cut + 1:]
    table_lines = [(i + cut + 2, l) for i, l in enumerate(rest) if l.strip() and not l.lstrip().startswith("#")]
    if not table_lines:
        fail(table, "no column names after [rows]")
    names = [c.strip() for c in table_lines[0][1].split("|")]
    rows = []
    for number, line in table_lines[1:]:
        if line.strip() == "[next game]":
            rows.append(None)
            continue
        cells = [c.strip() for c in line.split("|")]
        if len(cells) != len(names):
            fail(table, f"line {number}: {len(cells)} cells, {len(names)} columns")
        rows.append(dict(zip(names, cells)))
    if not [row for row in rows if row]:
        fail(table, "no rows")
    for number, line in enumerate(template, 1):
        for name in PLACEHOLDER.findall(line):
            if name not in names:
                fail(table, f"line {number}: no column {name}")
    return template, names, rows


def fill(lines, row):
    return [PLACEHOLDER.sub(lambda m: row[m.group(1)], line) for line in lines]


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: expand_table.py TABLE OUTDIR\n")
        return 2
    table, outdir = sys.argv[1], sys.argv[2]
    with open(table, encoding="utf-8") as f:
        template, names, rows = parse(table, f.read())
    base = os.path.splitext(os.path.basename(table))[0]
    scripts = {}
    if "[for each row]" in template:
        cut = template.index("[for each row]")
        once, block = template[:cut], template[cut + 1:]
        if any(PLACEHOLDER.search(line) for line in once):
            fail(table, "a column is used above [for each row]")
        games = [[]]
        for row in rows:
            if row is None:
                games.append([])
            else:
                games[-1].append(row)
        games = [game for game in games if game]
        for number, game in enumerate(games, 1):
            out = list(once)
            for row in game:
                out += fill(block, row)
            scripts[base if len(games) == 1 else f"{base}-{number}"] = out
    else:
        if None in rows:
            fail(table, "[next game] needs [for each row]: without it every row is a game of its own")
        for row in rows:
            name = f"{base}.{row[names[0]]}"
            if name in scripts or not re.fullmatch(r"[A-Za-z0-9_.-]+", row[names[0]]):
                fail(table, f'row "{row[names[0]]}": the first cell must be a unique name (letters, digits, - _ .)')
            scripts[name] = fill(template, row)
    os.makedirs(outdir, exist_ok=True)
    for name, lines in scripts.items():
        path = os.path.join(outdir, name + ".txt")
        text = "\n".join(lines).rstrip("\n") + "\n"
        # Rewritten only when changed, so the scenarios' time stamps stay put.
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
