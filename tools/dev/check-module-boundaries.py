#!/usr/bin/env python3
"""Checks the module boundaries the build relies on.

A module's public headers sit in its root folder; its sub-folders are
private. A module may include headers of modules below it only:
platform layers, then app, then widgets, then device/output/editing/admin
(which do not include one another), then mainwindow. Tests, tools and
benchmarks may include a module's internal headers only where their
CMakeLists.txt links that module's <target>_internals.

Usage: check-module-boundaries.py [source-root]; prints every breach and
exits 1 when there is one.
"""
import os
import re
import sys

RANKS = {"app": 1, "widgets": 2, "device": 3, "output": 3, "editing": 3, "admin": 3,
         "mainwindow": 4}
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def module_of(path):
    # The application's start-up file belongs to the executable, which links
    # every module.
    if path == "src/app/main.cpp":
        return None
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "src":
        return None
    if parts[1] == "platform":
        return "/".join(parts[:3]) if len(parts) > 3 else None
    return "/".join(parts[:2])


def rank(module):
    return 0 if module.startswith("src/platform/") else RANKS[module.split("/", 1)[1]]


def includes(path):
    with open(path, errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, os.path.basename(m.group(1))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../..")
    os.chdir(root)
    headers = {}
    for folder, _, files in os.walk("src"):
        for name in files:
            if name.endswith(".h"):
                headers.setdefault(name, []).append(os.path.join(folder, name))
    breaches = []
    for top in ("src", "tests", "tools", "bench"):
        for folder, _, files in os.walk(top):
            cmake = os.path.join(folder, "CMakeLists.txt")
            links_internals = os.path.exists(cmake) and "_internals" in open(cmake).read()
            for name in files:
                if not name.endswith((".c", ".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                own = module_of(path)
                for number, base in includes(path):
                    for header in headers.get(base, []):
                        target = module_of(header)
                        if target is None or target == own:
                            continue
                        internal = os.path.dirname(header) != target
                        where = f"{path}:{number}: {header}"
                        if own is not None:
                            if internal:
                                breaches.append(f"{where} is internal to {target}")
                            elif rank(target) > rank(own) or (
                                    rank(target) == rank(own) and rank(own) > 0):
                                breaches.append(f"{where} belongs to a module not below {own}")
                        elif internal and not links_internals:
                            breaches.append(f"{where} is internal; link the module's _internals")
    for line in breaches:
        print(line)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
