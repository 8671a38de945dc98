#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# check-labels.py CTEST BUILD: fails when a CTest entry of BUILD carries no label, more than one,
# or one that tests/CMakeLists.txt does not list; `ctest -L unit` is the quick loop only as long
# as every other test says what it needs.
import json
import subprocess
import sys

KINDS = {"unit", "x11", "wayland", "a11y", "strace", "soak", "package", "cross"}


def labels_of(test):
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            return prop["value"]
    return []


def main():
    ctest, build = sys.argv[1:3]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    wrong = [f"{test['name']}: {labels_of(test)}" for test in json.loads(listing)["tests"]
             if len(labels_of(test)) != 1 or labels_of(test)[0] not in KINDS]
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
