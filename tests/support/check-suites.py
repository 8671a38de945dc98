#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# check-suites.py CTEST BUILD: fails when a GoogleTest suite of a program that CTest runs one
# entry a suite (cmake/TestSuites.cmake) has no entry of its own, so that no suite of the unit
# tests can drop out of the inner loop unseen.
import json
import subprocess
import sys

FILTER = "--gtest_filter="


def entries_by_program(ctest, build):
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    programs = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command", [])
        if not command or not command[-1].startswith(FILTER) or not command[-1].endswith(".*"):
            continue
        suite = command[-1][len(FILTER):-2]
        programs.setdefault(tuple(command[:-1]), set()).add(suite)
    return programs


def suites_of(command):
    """The suites the program lists: the lines without indent, "Suite." or "Suite.  # ..."."""
    listing = subprocess.run([*command, "--gtest_list_tests"], check=True, capture_output=True,
                             text=True).stdout
    suites = set()
    for line in listing.splitlines():
        name = line.split("  #")[0]
        if name and not name.startswith(" ") and name.endswith("."):
            suites.add(name[:-1])
    return suites


def main():
    ctest, build = sys.argv[1:3]
    programs = entries_by_program(ctest, build)
    missing = []
    for command, entries in programs.items():
        for suite in sorted(suites_of(command) - entries):
            missing.append(f"{command[-1]}: no entry for the suite {suite}")
    for line in missing:
        print(line)
    if not programs:
        print("no program runs one entry a suite")
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
