#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the scenarios of one file through calc-script and reports every outcome that differs.

usage: run-scenarios.py CALC_SCRIPT FILE.scn

The scenarios of each command line run in one calc-script process, a "restart" line between
two; should any answer differ, each scenario runs again in a process of its own, so that the
report names the scenario and the line.

A scenario file holds:
  calc-script ARGS...         a command line (NAME=VALUE words may come before it); every
                              scenario of the file runs once under each such line
  === NAME                    starts a scenario: a fresh calculator
  ACTION                      a line of the script (click, type, key, paste), sent as it stands
  > JSON                      the line calc-script must answer to the action just above
  # ... and blank lines       comments; inside a scenario they are sent too, and must print nothing
"""
import os
import shlex
import subprocess
import sys
import tempfile

# The variables a run starts without, so that only the file decides the locale and calc-script
# has to choose its platform itself.
CLEARED_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE")


class ScenarioFileError(Exception):
    pass


class Scenario:
    def __init__(self, name, line_number):
        self.name = name
        self.line_number = line_number
        self.script = []  # the lines sent to calc-script
        self.actions = []  # (line number, action, expected answer)


def is_comment(line):
    return line.strip(" \t") == "" or line.startswith("#")


def parse_command(words, line_number):
    variables = {}
    while words and "=" in words[0] and words[0] != "calc-script":
        name, value = words.pop(0).split("=", 1)
        variables[name] = value
    if not words or words[0] != "calc-script":
        raise ScenarioFileError(f"line {line_number}: expected [NAME=VALUE...] calc-script ARGS...")
    return variables, words[1:]


def read_scenarios(path):
    commands, scenarios = [], []
    with open(path, encoding="utf-8", newline="\n") as file:
        lines = file.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    pending = None  # (line number, action) waiting for its answer
    for number, line in enumerate(lines, start=1):
        if line.startswith("=== "):
            if pending:
                raise ScenarioFileError(f"line {pending[0]}: no '> ' answer after this action")
            scenarios.append(Scenario(line[4:].strip(), number))
        elif line.startswith("> ") or line == ">":
            if not pending:
                raise ScenarioFileError(f"line {number}: an answer with no action before it")
            scenarios[-1].actions.append((pending[0], pending[1], line[2:]))
            pending = None
        elif pending:
            raise ScenarioFileError(f"line {pending[0]}: no '> ' answer after this action")
        elif not scenarios:
            if not is_comment(line):
                commands.append(parse_command(shlex.split(line), number))
        else:
            scenarios[-1].script.append(line)
            if not is_comment(line):
                pending = (number, line)
    if pending:
        raise ScenarioFileError(f"line {pending[0]}: no '> ' answer after this action")
    if not commands:
        raise ScenarioFileError("no 'calc-script ...' line before the first scenario")
    return commands, scenarios


# Where the locales the file names, and the machine lacks, are compiled (LOCPATH), or None.
compiled_locales = None


def compile_missing_locales(commands, folder):
    """Compiles each SOURCE.CHARSET locale that a command line names and the machine lacks into
    folder, from the C library's locale sources, so that a file holds on any machine. Returns
    the locales it could not make."""
    def normal(name):
        base, _, charset = name.partition(".")
        return base + "." + charset.lower().replace("-", "")
    installed = {normal(name) for name in subprocess.run(
        ["locale", "-a"], capture_output=True, text=True).stdout.split()}
    missing = []
    for variables, _ in commands:
        for name in variables.values():
            if "." not in name or name.startswith("C.") or normal(name) in installed:
                continue
            source, _, charset = name.partition(".")
            try:
                subprocess.run(["localedef", "-c", "-i", source, "-f", charset,
                                os.path.join(folder, name)], capture_output=True)
            except FileNotFoundError:
                pass
            if not os.path.exists(os.path.join(folder, name, "LC_NUMERIC")):
                missing.append(name)
    return missing


def environment(variables):
    env = {k: v for k, v in os.environ.items()
           if k not in CLEARED_VARIABLES and not k.startswith("LC_")}
    if compiled_locales:
        env["LOCPATH"] = compiled_locales
    env.update(variables)
    return env


def answers_of(done):
    answers = done.stdout.decode("utf-8", errors="backslashreplace").split("\n")
    if answers and answers[-1] == "":
        answers.pop()
    return answers


def run_together(calc_script, command, scenarios):
    """True when every scenario gives exactly its answers, run one after another in one process."""
    variables, args = command
    lines = []
    for index, scenario in enumerate(scenarios):
        if index:
            lines.append("restart")
        lines.extend(scenario.script)
    script = "".join(line + "\n" for line in lines).encode("utf-8")
    done = subprocess.run([calc_script, *args], input=script, capture_output=True,
                          env=environment(variables), timeout=600)
    expected = [answer for scenario in scenarios for (_, _, answer) in scenario.actions]
    return done.returncode == 0 and answers_of(done) == expected


def run(calc_script, path, command, scenario):
    variables, args = command
    shown = " ".join([f"{k}={v}" for k, v in variables.items()] + ["calc-script"] + args)
    where = f"{path}:{scenario.line_number}: [{scenario.name}] ({shown})"
    script = "".join(line + "\n" for line in scenario.script).encode("utf-8")
    done = subprocess.run([calc_script, *args], input=script, capture_output=True,
                          env=environment(variables), timeout=120)
    answers = answers_of(done)
    problems = []
    for index, (number, action, expected) in enumerate(scenario.actions):
        actual = answers[index] if index < len(answers) else "(no answer)"
        if actual != expected:
            problems.append(f"  line {number}: {action}\n    expected: {expected}\n"
                            f"    actual:   {actual}")
    for extra in answers[len(scenario.actions):]:
        problems.append(f"  an answer no action asked for: {extra}")
    if done.returncode != 0:
        problems.append(f"  exit status {done.returncode}")
    if problems:
        stderr = done.stderr.decode("utf-8", errors="backslashreplace").strip()
        report = [f"FAIL {where}", *problems]
        if stderr:
            report.append("  standard error:\n    " + stderr.replace("\n", "\n    "))
        print("\n".join(report))
        return False
    return True


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    calc_script, path = argv[1], argv[2]
    try:
        commands, scenarios = read_scenarios(path)
    except ScenarioFileError as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 2
    global compiled_locales
    with tempfile.TemporaryDirectory() as folder:
        missing = compile_missing_locales(commands, folder)
        if missing:
            print(f"{path}: the locales {' '.join(missing)} are not installed and cannot be "
                  "compiled (install the locales package)", file=sys.stderr)
            return 2
        compiled_locales = folder
        return run_all(calc_script, path, commands, scenarios)


def run_all(calc_script, path, commands, scenarios):
    failed = 0
    for command in commands:
        if run_together(calc_script, command, scenarios):
            continue
        for scenario in scenarios:
            if not run(calc_script, path, command, scenario):
                failed += 1
    runs = len(commands) * len(scenarios)
    print(f"{runs - failed} of {runs} scenario runs passed ({len(scenarios)} scenarios in {path})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
