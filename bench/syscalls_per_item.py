#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the system calls per item of commands counted by `strace -f -c`.

Each argument is LABEL=COUNTS:ITEMS[:BASELINE]: COUNTS the `strace -c -o`
file of the command, ITEMS what it handled, BASELINE the counts of the same
command on an empty home, taken off first (the start, the catalogue, the
list of running programs), so what is left is what the items cost. Prints
one column per command, one row per system call that reaches 0.05 per item
in some column, then the total; "(N e)" gives the calls per item that failed.
"""

import sys


def counts(path):
    """{syscall: (calls, errors)} from one `strace -c` table."""
    table = {}
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) < 5 or not fields[3].isdigit() or fields[-1] == "total":
                continue
            errors = int(fields[4]) if len(fields) == 6 else 0
            table[fields[-1]] = (int(fields[3]), errors)
    return table


def per_item(argument):
    label, measured = argument.split("=", 1)
    parts = measured.split(":")
    table = counts(parts[0])
    items = int(parts[1])
    baseline = counts(parts[2]) if len(parts) > 2 else {}
    result = {}
    for name, (calls, errors) in table.items():
        base_calls, base_errors = baseline.get(name, (0, 0))
        result[name] = (max(0, calls - base_calls) / items, max(0, errors - base_errors) / items)
    return label, result


def main():
    columns = [per_item(argument) for argument in sys.argv[1:]]
    names = sorted({name for _, table in columns for name, (calls, _) in table.items() if calls >= 0.05},
                   key=lambda name: -max(table.get(name, (0, 0))[0] for _, table in columns))
    print("| system call | " + " | ".join(label for label, _ in columns) + " |")
    print("|---|" + "---|" * len(columns))

    def cell(calls, errors):
        if calls < 0.005:
            return ""
        return f"{calls:.2f}" + (f" ({errors:.2f} e)" if errors >= 0.005 else "")

    for name in names:
        print(f"| `{name}` | " + " | ".join(cell(*table.get(name, (0, 0))) for _, table in columns) + " |")
    totals = [(sum(c for c, _ in table.values()), sum(e for _, e in table.values())) for _, table in columns]
    print("| **total** | " + " | ".join(f"**{cell(*total)}**" for total in totals) + " |")


if __name__ == "__main__":
    main()
