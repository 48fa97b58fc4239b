#!/usr/bin/env python3
"""Prints the accuracy figures of measure-heldout.sh as one table.

Reads, from standard input, tab-separated lines:

  row     SPLIT  ROW-TITLE
  column  COLUMN-TITLE  SPLIT,SPLIT...   (the splits those tables learned from)
  cell    COLUMN-TITLE  SPLIT  SENTENCES  CORRECT

and prints a Markdown table: a row per split, a column per set of tables,
each cell the share read right; a cell whose sentences the tables learned
from is marked.
"""

import sys


def main():
    rows, columns, seen, cells = [], [], {}, {}
    for line in sys.stdin:
        fields = line.rstrip("\n").split("\t")
        if fields[0] == "row":
            rows.append((fields[1], fields[2]))
        elif fields[0] == "column":
            columns.append(fields[1])
            seen[fields[1]] = set(filter(None, fields[2].split(",")))
        elif fields[0] == "cell":
            cells[(fields[1], fields[2])] = (int(fields[3]), int(fields[4]))
    sizes = {split: cells[key][0] for key in cells for split in [key[1]]}
    print("| split | sentences | " + " | ".join(columns) + " |")
    print("|---|---:|" + "---:|" * len(columns))
    for split, title in rows:
        out = []
        for column in columns:
            figure = cells.get((column, split))
            if figure is None:
                out.append("")
                continue
            total, correct = figure
            text = f"{100.0 * correct / total:.2f} %" if total else "-"
            out.append(text + (" *" if split in seen[column] else ""))
        print(f"| {title} | {sizes.get(split, 0):,} | " + " | ".join(out) + " |")
    print()
    print("* measured on sentences the tables learned from")


if __name__ == "__main__":
    main()
