#!/usr/bin/env python3
"""Compiles what the fuzz build compiles (the layers below the window, the tool, the template
packers, the fuzz targets) with clang in syntax-only mode, with the flags the build itself
uses (its compile_commands.json), so a construct g++ takes and clang refuses fails here, in
every test run, and not first in `make fuzz`. Exits 77 (skipped) when clang is missing.

    clang_syntax_check.py BUILD_DIR SOURCE_DIR CLANGXX
"""
import concurrent.futures
import glob
import json
import os
import shlex
import shutil
import subprocess
import sys


def selected(rel):
    if rel.startswith("kelvo/gui/"):
        return False  # the window is not part of the fuzz build
    return rel.startswith("kelvo/") or rel == "kelvo_cli.cpp" or rel.startswith("templates/")


def syntax_only(args, source):
    """The compiler's arguments without its output, with clang's syntax-only switch."""
    out, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a in ("-c", source) or a.startswith("-o"):
            continue
        else:
            out.append(a)
    return out + ["-fsyntax-only", "-Wno-unknown-warning-option", source]


def main():
    build, src, clang = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    if not shutil.which(clang):
        print(f"{clang} not installed")
        return 77
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    jobs, tool_args, fuzz_args = [], None, None
    for e in entries:
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        rel = os.path.relpath(e["file"], src)
        if rel == "kelvo_cli.cpp":
            tool_args = args
        if rel == os.path.join("tests", "export", "hr_pack_test.cpp"):
            fuzz_args = args
        if selected(rel):
            jobs.append((rel, [clang] + syntax_only(args, e["file"])))
    if tool_args is None or fuzz_args is None:
        print("kelvo_cli.cpp or the documents' tests are not in compile_commands.json")
        return 1
    # The fuzz targets are not in this build: they link what the documents' tests link
    # (the documents and the format kit).
    for path in sorted(glob.glob(os.path.join(src, "fuzz", "*_fuzz.cpp"))):
        flags = [f for f in syntax_only(fuzz_args, fuzz_args[-1])[:-1] if not f.startswith("-DKELVO_SOURCE_DIR=")]
        jobs.append((os.path.relpath(path, src), [clang] + flags + [f'-DKELVO_SOURCE_DIR="{src}"', path]))

    def run(job):
        rel, cmd = job
        r = subprocess.run(cmd, cwd=build, capture_output=True, text=True, errors="replace")
        return rel, r.returncode, r.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for rel, code, err in pool.map(run, jobs):
            if code != 0:
                failed += 1
                print(f"{rel}: clang refuses it\n{err}")
    print(f"{len(jobs) - failed} of {len(jobs)} sources compile with {clang}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
