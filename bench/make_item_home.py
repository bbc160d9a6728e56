#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds an item-heavy home for bench/items.sh.

Three parts, each with ITEMS files of 100 bytes (one block each):
- logs: ITEMS files side by side, each an item of its category
  (Linux: ~/.npm/_logs of the developer caches; macOS: ~/Library/Logs);
- go-build: 256 folders 00..ff of ITEMS / 250 files each (400 at 100,000),
  each folder an item (Linux: $XDG_CACHE_HOME/go-build; macOS:
  ~/Library/Caches/go-build);
- node_modules: one folder of ITEMS files (ITEMS / 100 packages of a
  package.json and 99 files in lib/), made in the home and left for the
  caller to trash (Linux: with trash-put) or made in ~/.Trash (macOS).
`--parts` keeps only some of them (the trash-put reference needs only the
first two).
"""

import argparse
import os

CONTENT = b"x" * 100


def write_files(folder, names):
    os.makedirs(folder, exist_ok=True)
    for name in names:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(CONTENT)


def make_logs(folder, items):
    # npm's names: the run's date and time, then "-debug-0.log".
    write_files(folder, (f"2024-01-01T{i // 3600 % 24:02d}_{i // 60 % 60:02d}_{i % 60:02d}_{i:07d}Z-debug-0.log"
                         for i in range(items)))


def make_go_build(folder, items):
    per_folder = max(1, items // 250)
    for f in range(256):
        write_files(os.path.join(folder, f"{f:02x}"), (f"{f:02x}{i:062x}-d" for i in range(per_folder)))


def make_node_modules(folder, items):
    for p in range(max(1, items // 100)):
        package = os.path.join(folder, f"package-{p:05d}")
        write_files(package, ["package.json"])
        write_files(os.path.join(package, "lib"), (f"module-{i:02d}.js" for i in range(99)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("home")
    parser.add_argument("items", type=int)
    parser.add_argument("--layout", choices=["linux", "macos"], default="linux")
    parser.add_argument("--parts", default="logs,go-build,node_modules")
    args = parser.parse_args()
    parts = args.parts.split(",")
    home = args.home
    if args.layout == "linux":
        places = {"logs": f"{home}/.npm/_logs", "go-build": f"{home}/.cache/go-build",
                  "node_modules": f"{home}/project/node_modules"}
        for folder in (".config", ".local/share", ".local/state"):
            os.makedirs(os.path.join(home, folder), exist_ok=True)
    else:
        places = {"logs": f"{home}/Library/Logs", "go-build": f"{home}/Library/Caches/go-build",
                  "node_modules": f"{home}/.Trash/node_modules"}
        os.makedirs(os.path.join(home, "Library/Preferences"), exist_ok=True)
        os.makedirs(os.path.join(home, ".Trash"), mode=0o700, exist_ok=True)
    builders = {"logs": make_logs, "go-build": make_go_build, "node_modules": make_node_modules}
    for part in parts:
        builders[part](places[part], args.items)


if __name__ == "__main__":
    main()
