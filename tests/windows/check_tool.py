"""Checks the tool built for Windows (kelvo.exe under Wine) against the Linux build.

    check_tool.py LINUX_KELVO WINDOWS_KELVO WORK_FOLDER [--cases N]

- reports, results, checks, week lists, suggestions and normalized case files of the
  examples and of N generated cases are byte-identical (the case file with CR LF, the
  platform's line break on Windows), as are the exit statuses and error messages;
- the documents (contract, workbook, work-status log, HR pack) hold the same entries with
  the same contents (only the time of writing may differ), and openpyxl reads the Windows
  workbooks as it reads the Linux ones;
- Korean folder and file names with spaces work for open, save and every export;
- the wage-standard files in use are listed alike, and a bad one in the user's folder
  stops the tool with the same message;
- replacing a document another program holds open fails with a Korean message naming the
  file and leaves the old file as it was.
Prints one line per failed check and a closing "N passed, N failed" line; exits 1 on failure.
"""
import datetime
import json
import os
import random
import re
import shutil
import subprocess
import sys
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
EXAMPLES = sorted((ROOT / "examples").glob("*.json"))
WINE = os.environ.get("KELVO_WINE", "wine64")
# One wine call takes a second or more: the generated cases run as one batch inside Wine.
TEXT_COMMANDS = ["report", "result", "check", "weeks", "normalize", "suggest"]
EXPORTS = [("export-contract", "contract.hwpx"), ("export-xlsx", "calc.xlsx"), ("export-worklog", "worklog.xlsx")]

# cmd's exit status for a program it could not start ("not recognized as a command").
CMD_NOT_STARTED = 9009

passed = 0
failures = []


def check(ok, what):
    global passed
    if ok:
        passed += 1
    else:
        failures.append(what)
        print("FAILED:", what, flush=True)


def run_linux(kelvo, args, cwd, env=None):
    p = subprocess.run([str(kelvo)] + args, cwd=cwd, capture_output=True, timeout=120,
                       env=dict(os.environ, **(env or {})))
    return p.returncode, p.stdout, p.stderr


def run_wine(exe, args, cwd, timeout=180, env=None):
    p = subprocess.run([WINE, str(exe)] + args, cwd=cwd, capture_output=True, timeout=timeout,
                       env=dict(os.environ, **(env or {})))
    return p.returncode, p.stdout, p.stderr


def windows_name(path):
    """The Windows form of a Unix path (Wine maps / to drive Z:)."""
    return "Z:" + str(path).replace("/", "\\")


# ---- generated cases ----------------------------------------------------------------

def generated_cases(n, seed=20261012):
    """Variations of the examples: dates, hours, amounts, workdays, absences, families."""
    rnd = random.Random(seed)
    bases = [json.loads(p.read_text(encoding="utf-8")) for p in EXAMPLES]
    weekdays = ["월화수목금", "월수금", "화목", "월화수목금토", "월화수목"]
    for i in range(n):
        c = json.loads(json.dumps(bases[i % len(bases)]))
        year = rnd.choice([2025, 2026, 2027])
        month = rnd.randint(1, 12)
        day = rnd.randint(1, 28)
        length = rnd.choice([3, 10, 20, 45, 90, 180, 300])
        start = f"{year}-{month:02d}-{day:02d}"
        end = (datetime.date(year, month, day) + datetime.timedelta(days=length)).isoformat()
        c["start"], c["end"] = start, end
        if "leave_start" in c and c.get("leave_start"):
            c["leave_start"], c["leave_end"] = start, end
        c["daily_hours"] = rnd.choice([8.0, 6.0, 4.0, 5.5, 7.25])
        c["workdays"] = rnd.choice(weekdays)
        c["amounts"]["기본급"] = rnd.choice([2144500, 2098000, 1990000, 2260000 + rnd.randint(0, 99) * 10])
        c["amounts"]["정액급식비"] = rnd.choice([0, 140000, 160000])
        c["longevity_years"] = rnd.randint(0, 6)
        c["family_children"] = rnd.randint(0, 3)
        c["family_spouse"] = rnd.random() < 0.5
        if rnd.random() < 0.3:
            c["absent_dates"] = start
        if rnd.random() < 0.1:
            c["start"] = "2026-02-30"  # an input problem: both builds must report it alike
        yield f"case{i:03d}", c


def case_text(c):
    """The case file as a Windows user's saved file: two-space layout with CR LF breaks."""
    return json.dumps(c, ensure_ascii=False, indent=2).replace("\n", "\r\n").encode("utf-8")


def compare_text_outputs(linux_kelvo, exe, work, names):
    """Runs every text command on every case, Linux directly and Windows in one batch."""
    out = work / "out"
    out.mkdir()
    lines = ["@echo off"]
    for name in names:
        for cmd in TEXT_COMMANDS:
            stem = f"out\\{name}.{cmd}"
            # (the case path as on Linux, so that messages naming it are comparable)
            lines.append(f'"{windows_name(exe)}" {cmd} cases/{name}.json >{stem}.out 2>{stem}.err')
            lines.append(f">{stem}.rc echo %ERRORLEVEL%")
    (work / "run.bat").write_bytes(("\r\n".join(lines) + "\r\n").encode("ascii"))
    subprocess.run([WINE, "cmd", "/c", "run.bat"], cwd=work, capture_output=True, timeout=3600)
    for name in names:
        for cmd in TEXT_COMMANDS:
            rc, stdout, stderr = run_linux(linux_kelvo, [cmd, f"cases/{name}.json"], work)
            if not (out / f"{name}.{cmd}.rc").exists():
                check(False, f"{name} {cmd}: the Windows run left no result")
                continue
            wrc = int((out / f"{name}.{cmd}.rc").read_text().strip() or -1)
            wout = (out / f"{name}.{cmd}.out").read_bytes()
            werr = (out / f"{name}.{cmd}.err").read_bytes()
            if wrc == CMD_NOT_STARTED:
                # Wine's cmd now and then fails to start a program under load; run it again alone.
                print(f"{name} {cmd}: not started by cmd, run again", flush=True)
                wrc, wout, werr = run_wine(exe, [cmd, f"cases/{name}.json"], work)
            expected = stdout
            if cmd == "normalize":
                # The saved layout uses the platform's line break; the final "\n" is the tool's.
                body = stdout[:-1] if stdout.endswith(b"\n") else stdout
                expected = body.replace(b"\n", b"\r\n") + b"\n"
            check(wrc == rc, f"{name} {cmd}: exit status {wrc} on Windows, {rc} on Linux")
            check(wout == expected, f"{name} {cmd}: standard output differs ({len(wout)} bytes, {len(expected)} expected)")
            # Error messages name the file as it was typed; both builds were given the same text.
            check(werr == stderr, f"{name} {cmd}: error output differs: {werr[:200]!r} / {stderr[:200]!r}")


# ---- documents ------------------------------------------------------------------------

TIME = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")


def zip_entries(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, i.compress_type, TIME.sub(b"<time>", z.read(i))) for i in z.infolist()]


def same_document(a, b, what):
    ea, eb = zip_entries(a), zip_entries(b)
    check([e[0] for e in ea] == [e[0] for e in eb], f"{what}: entry names or order differ")
    for (name, method_a, data_a), (_, method_b, data_b) in zip(ea, eb):
        check(method_a == method_b and data_a == data_b, f"{what}: entry {name} differs")


def dump_workbook(path):
    p = subprocess.run(["/usr/bin/python3", str(ROOT / "tests/export/xlsx_dump.py"), str(path)],
                       capture_output=True, timeout=300)
    return p.returncode, p.stdout


def compare_documents(linux_kelvo, exe, work, case_files):
    have_openpyxl = subprocess.run(["/usr/bin/python3", "-c", "import openpyxl"], capture_output=True).returncode == 0
    for case in case_files:
        stem = case.stem
        for cmd, file_name in EXPORTS:
            lin, win = work / f"linux-{stem}-{file_name}", work / f"windows-{stem}-{file_name}"
            rc, _, err = run_linux(linux_kelvo, [cmd, str(case), str(lin)], work)
            wrc, _, werr = run_wine(exe, [cmd, str(case), str(win)], work)
            check(wrc == rc, f"{stem} {cmd}: exit status {wrc} on Windows, {rc} on Linux ({werr[:200]!r})")
            if rc == 0 and wrc == 0:
                same_document(win, lin, f"{stem} {cmd}")
                if have_openpyxl and file_name.endswith(".xlsx"):
                    check(dump_workbook(win) == dump_workbook(lin), f"{stem} {cmd}: openpyxl reads the workbooks differently")
        lin, win = work / f"linux-{stem}-hr", work / f"windows-{stem}-hr"
        rc, lout, _ = run_linux(linux_kelvo, ["export-hr", str(case), str(lin)], work)
        wrc, wout, werr = run_wine(exe, ["export-hr", str(case), str(win)], work)
        check(wrc == rc, f"{stem} export-hr: exit status {wrc} on Windows, {rc} on Linux ({werr[:200]!r})")
        if rc == 0 and wrc == 0:
            names = sorted(p.name for p in lin.iterdir())
            check(sorted(p.name for p in win.iterdir()) == names, f"{stem} export-hr: other file names")
            for n in names:
                if (win / n).exists():
                    same_document(win / n, lin / n, f"{stem} export-hr {n}")


# ---- Korean folder and file names -----------------------------------------------------

def korean_paths(linux_kelvo, exe, work):
    folder = work / "바탕 화면" / "인사 서류"
    folder.mkdir(parents=True)
    case = folder / "김하늘.json"
    shutil.copy(EXAMPLES[0], case)
    rc, report, err = run_wine(exe, ["report", str(case)], work)
    check(rc == 0 and report == run_linux(linux_kelvo, ["report", str(EXAMPLES[0])], work)[1],
          f"report of {case}: status {rc}, {err[:200]!r}")
    # Open through a Windows path as Explorer hands it over, relative to the folder too.
    rc, _, err = run_wine(exe, ["check", windows_name(case)], work)
    check(rc == 0, f"check of {windows_name(case)}: status {rc}, {err[:200]!r}")
    rc, _, err = run_wine(exe, ["check", "인사 서류\\김하늘.json"], folder.parent)
    check(rc == 0, f"check of a relative Korean path: status {rc}, {err[:200]!r}")
    for cmd, file_name in EXPORTS:
        target = folder / ("김하늘 " + file_name)
        rc, out, err = run_wine(exe, [cmd, windows_name(case), windows_name(target)], work)
        check(rc == 0 and target.is_file() and zipfile.is_zipfile(target),
              f"{cmd} into {target}: status {rc}, {err[:300]!r}")
    pack = folder / "인사 서류 묶음"
    rc, out, err = run_wine(exe, ["export-hr", windows_name(case), windows_name(pack)], work)
    check(rc == 0 and pack.is_dir() and len(list(pack.iterdir())) == 6,
          f"export-hr into {pack}: status {rc}, {err[:300]!r}")
    leftovers = [p.name for p in folder.iterdir()
                 if p.name not in {"김하늘.json", "인사 서류 묶음"} and not p.name.startswith("김하늘 ")]
    check(not leftovers, f"files left beside the documents: {leftovers}")


# ---- the wage-standard files ------------------------------------------------------------

def wine_appdata():
    """The Unix folder of %APPDATA% in the Wine prefix (Wine sets the variable itself)."""
    said = subprocess.run([WINE, "cmd", "/c", "echo %APPDATA%"], capture_output=True, timeout=120).stdout
    unix = subprocess.run([WINE, "winepath", "-u", said.decode().strip()], capture_output=True, timeout=120).stdout
    return Path(unix.decode().strip())


def standards_files(linux_kelvo, exe, work):
    """The same files in use with the same coverage; a bad file in the user's folder
    (%APPDATA%\\kelvo\\standards) stops every calculation with the same message."""
    home = work / "사용자 자료"
    (home / "kelvo" / "standards").mkdir(parents=True)
    linux_env = {"XDG_DATA_HOME": str(home)}
    user = wine_appdata() / "kelvo" / "standards"
    user.mkdir(parents=True, exist_ok=True)
    mine = user / "2027.json"
    check(not mine.exists(), f"{mine} is there already")

    def lines(out):
        # "FOLDER/NAME (기본 제공): ..." -> "NAME (기본 제공): ..."; the folders differ.
        return [re.sub(rb"^.*[\\/]", b"", line.split(b" (", 1)[0]) + b" (" + line.split(b" (", 1)[1]
                if b" (" in line else line for line in out.replace(b"\r\n", b"\n").splitlines()]

    try:
        raise_meal = '{"effective": "2027-03-01", "amounts": {"meal_allowance": 170000}}'
        (home / "kelvo" / "standards" / "2027.json").write_text(raise_meal)
        mine.write_text(raise_meal)
        rc_l, out_l, _ = run_linux(linux_kelvo, ["standards"], work, linux_env)
        rc_w, out_w, err_w = run_wine(exe, ["standards"], work)
        check(rc_w == rc_l == 0 and lines(out_w) == lines(out_l) and "(사용자 폴더)".encode() in out_w,
              f"standards: status {rc_w}, {out_w.decode(errors='replace')[:600]!r} {err_w[:200]!r}")

        mine.write_text('{"effective": "2027-03-01",\n "amounts": {"meal_allowance": -5}}')
        message = '임금 기준 파일 "{}"의 항목 amounts.meal_allowance: 금액은 0 이상의 정수(원)여야 합니다 (-5)\n'
        said_path = None
        for args in (["report", str(EXAMPLES[0])], ["standards"], ["standards", "check", windows_name(mine)]):
            rc, out, err = run_wine(exe, args, work)
            said = (out + err).decode("utf-8", "replace").replace("\r\n", "\n")
            # The folder as the program spells it (C:\users\...), the same in every message.
            found = re.match('임금 기준 파일 "(.*)"의', said)
            said_path = said_path or (found.group(1) if found else "?")
            check(rc == 2 and said == message.format(said_path) and said_path.endswith("\\kelvo\\standards\\2027.json"),
                  f"{' '.join(args[:2])} with a bad standard file: status {rc}, {said[:300]!r}")
    finally:
        mine.unlink(missing_ok=True)
    rc, _, _ = run_wine(exe, ["report", str(EXAMPLES[0])], work)
    check(rc == 0, f"report after the bad standard file was removed: status {rc}")


# ---- a document held open by another program ------------------------------------------

def held_document(exe, holder, work):
    folder = work / "열린 문서"
    folder.mkdir()
    target = folder / "근로계약서.hwpx"
    old = b"old contents: must stay"
    target.write_bytes(old)
    ready = folder / "held.flag"
    # The holder opens the file without sharing (as the office's word processor does),
    # creates the flag and keeps the file open until its time is up.
    proc = subprocess.Popen([WINE, str(holder), windows_name(target), windows_name(ready), "60"],
                            cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        for _ in range(600):
            if ready.exists() or proc.poll() is not None:
                break
            time.sleep(0.1)
        check(ready.exists(), "the holder did not open the file")
        rc, out, err = run_wine(exe, ["export-contract", str(EXAMPLES[0]), windows_name(target)], work)
        text = err.decode("utf-8", "replace")
        check(rc != 0, f"replacing a held document reported success: {text!r}")
        # The reason must be readable: UTF-8, not the system's message in the ANSI code page.
        check(b"\xef\xbf\xbd" not in err and "\ufffd" not in text, f"the message is not clean UTF-8: {err!r}")
        check("근로계약서.hwpx" in text and "(다른 프로그램이 사용 중)" in text,
              f"the message does not name the file and say it is in use: {text!r}")
        print("held document message:", text.strip(), flush=True)
    finally:
        proc.kill()
        proc.wait()
    check(target.read_bytes() == old, "the held document was changed")
    check(sorted(p.name for p in folder.iterdir()) == sorted(["근로계약서.hwpx", "held.flag"]),
          f"files left beside the held document: {sorted(p.name for p in folder.iterdir())}")


def main():
    linux_kelvo, exe, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve(), Path(sys.argv[3]).resolve()
    n = int(sys.argv[sys.argv.index("--cases") + 1]) if "--cases" in sys.argv else 300
    holder = exe.parent / "kelvo_hold_file.exe"
    if work.exists():
        shutil.rmtree(work)
    (work / "cases").mkdir(parents=True)
    names = []
    for p in EXAMPLES:
        (work / "cases" / p.name).write_bytes(p.read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
        names.append(p.stem)
    for name, c in generated_cases(n):
        (work / "cases" / f"{name}.json").write_bytes(case_text(c))
        names.append(name)
    compare_text_outputs(linux_kelvo, exe, work, names)
    print(f"text outputs of {len(names)} cases compared", flush=True)
    compare_documents(linux_kelvo, exe, work, [work / "cases" / f"{n}.json" for n in names[:len(EXAMPLES) + 4]])
    print("documents compared", flush=True)
    korean_paths(linux_kelvo, exe, work)
    standards_files(linux_kelvo, exe, work)
    if holder.exists():
        held_document(exe, holder, work)
    print(f"{passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
