#!/usr/bin/env python3
"""Mutation figures for the shared layers and the programs' cores.

Each mutant is one small edit that changes behaviour (a comparison flipped, a bound off by one, a call
dropped, a constant changed). One at a time it is applied, the release build is made, and the tests
run: first the tests named by the mutant's hint (quick), then the whole suite, stopping at the first
failure. A mutant is killed when a test fails; it survives when the whole suite passes. Whatever
happens, the file gets its bytes back.

    tools/mutants.py                 every mutant (the release build must be configured)
    tools/mutants.py --list          the mutants, not run
    tools/mutants.py --area forms    one area: textfile, forms or cores
    tools/mutants.py T03 F07         these mutants
    tools/mutants.py --keep T03      this one again, the others' results kept from the last run

Code that has moved is found in the one source file of the tree that holds the edit's text; a
mutant whose text is nowhere (or in several files) is reported as not applicable. Results go to
build/release/mutants.json as they come; the figures per area are printed at the end.
Needs python3, cmake and ctest; uses at most -j 6.
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
JOBS = os.environ.get("MUTANTS_JOBS", "6")

# (id, file, text, replacement, hint): hint is a ctest -R pattern run before the whole suite.
MUTANTS = [
    # ---- lib/textfile --------------------------------------------------------------------------
    ("T01", "lib/textfile/encodings.cpp", "len = 3;\n            min = 0x800;", "len = 3;\n            min = 0x80;", "textfile"),
    ("T02", "lib/textfile/encodings.cpp", "cp > 0x10FFFF", "cp > 0x110000", "textfile"),
    ("T03", "lib/textfile/encodings.cpp", "else if (b < 0xA0 && kCp1252High[b - 0x80] != 0)",
     "else if (b < 0x9F && kCp1252High[b - 0x80] != 0)", "textfile"),
    ("T04", "lib/textfile/encodings.cpp", "if (lo >= 0xDC00 && lo <= 0xDFFF)", "if (lo > 0xDC00 && lo <= 0xDFFF)", "textfile"),
    ("T05", "lib/textfile/encodings.cpp", "(cp >= 0xA0 && cp <= 0xFF)", "(cp > 0xA0 && cp <= 0xFF)", "textfile"),
    ("T06", "lib/textfile/encodings.cpp", "if (has_bom(bytes) && is_valid_utf8(bytes.substr(3)))\n        return std::string(bytes.substr(3));",
     "if (has_bom(bytes))\n        return std::string(bytes.substr(3));", "textfile"),
    ("T07", "lib/textfile/number_texts.cpp", "if (tail >= 62) {", "if (tail > 62) {", "textfile"),
    ("T08", "lib/textfile/number_texts.cpp", "if (d.exp10 >= 15 || d.exp10 < -5) {", "if (d.exp10 >= 16 || d.exp10 < -5) {", "textfile"),
    ("T09", "lib/textfile/number_texts.cpp", "if (digits[std::size_t(keep)] >= '5') {", "if (digits[std::size_t(keep)] > '5') {", "textfile"),
    ("T10", "lib/textfile/number_texts.cpp", "if (i > 0 && (intPart.size() - i) % 3 == 0)", "if ((intPart.size() - i) % 3 == 0)", "textfile"),
    ("T11", "lib/textfile/conversions.cpp", "if (value < INT32_MIN || value > INT32_MAX)", "if (value > INT32_MAX)", "textfile"),
    ("T12", "lib/textfile/conversions.cpp", "if (value < INT32_MIN || value > INT32_MAX)", "if (value <= INT32_MIN || value > INT32_MAX)", "textfile"),
    ("T13", "lib/textfile/conversions.cpp", "return true; // a number too large for a double is not 0", "break;", "textfile"),
    ("T14", "lib/textfile/conversions.cpp", "if (exponent < 1000000000)\n                exponent", "exponent", "textfile"),
    ("T15", "lib/textfile/conversions.cpp", "static_cast<unsigned char>(text[i + 1]) < 0xA0", "static_cast<unsigned char>(text[i + 1]) <= 0xA0", "textfile"),
    ("T16", "lib/textfile/conversions.cpp", "return c == ' ' || c == '\\t' || c == '\\r' || c == '\\n'; };", "return c == ' ' || c == '\\r' || c == '\\n'; };", "textfile"),
    ("T17", "lib/textfile/encodings.h", "end > start && text_[end - 1] == '\\r' ? end - 1 : end", "end", "textfile"),
    ("T18", "lib/textfile/unread.cpp", "fs::copy_options::overwrite_existing", "fs::copy_options::none", "textfile_unread"),
    ("T19", "lib/textfile/unread.cpp", "fs::exists(fs::symlink_status(path, ec))", "fs::exists(fs::status(path, ec))", "textfile_unread"),
    ("T20", "lib/textfile/files.cpp", "if (std::uint64_t(st.st_size) > kMaxFileBytes)", "if (std::uint64_t(st.st_size) >= kMaxFileBytes)", "textfile"),
    ("T21", "lib/textfile/files.cpp", "if (entry.size() != prefix.size() + kTempRandom || entry.substr", "if (entry.substr", "textfile"),
    ("T22", "lib/textfile/errors.cpp", "err == EPERM || err == EROFS;", "err == EPERM;", "textfile"),
    ("T23", "lib/textfile/files.cpp", "(bytes + mb - 1) / mb", "bytes / mb", "textfile"),
    ("T24", "lib/textfile/kept.cpp", "    if (::fchmod(temp.fd.get(), st.st_mode & 0777) != 0)\n        return fail(errno);\n", "",
     "textfile_unread"),
    ("T25", "lib/textfile/save_io.cpp", "!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())", "!S_ISREG(st.st_mode))",
     "textfile"),
    ("T26", "lib/textfile/save_io.cpp", "(err == EINVAL || err == EROFS || err == ENOTSUP)", "(err == EROFS || err == ENOTSUP)",
     "textfile"),
    ("T27", "lib/textfile/kept.cpp", "    if (waiting.find(note) == std::string::npos)\n        waiting +=", "    waiting +=",
     "textfile_unread"),
    # ---- lib/forms -----------------------------------------------------------------------------
    ("F01", "lib/forms/memo.cpp", "if (run > kLongRun)", "if (run >= kLongRun)", "forms_test"),
    ("F02", "lib/forms/memo.cpp", "memo->setTabStopDistance(8 * average);", "memo->setTabStopDistance(4 * average);", "forms_test"),
    ("F03", "lib/forms/memo.cpp", "saved.note = unread_.saved(path); // also when an earlier save kept the old bytes, then failed\n    memo->document()->setModified(false);",
     "saved.note = unread_.saved(path); // also when an earlier save kept the old bytes, then failed", "forms_test"),
    ("F04", "lib/forms/timer.cpp", "if (enabled_)\n        timer_.start(); // restarts", "if (false)\n        timer_.start(); // restarts", "forms_test"),
    ("F05", "lib/forms/label.cpp", "    setTextFormat(Qt::PlainText);\n", "", "forms_test"),
    ("F06", "lib/forms/list_view.cpp", "if (text.at(keep - 1).isHighSurrogate())", "if (false)", "forms_test"),
    ("F07", "lib/forms/list_view.cpp", "if (text.size() <= kMaxDrawnChars)", "if (text.size() < kMaxDrawnChars)", "forms_test"),
    ("F08", "lib/forms/memo.cpp", "    unread_.forget(path);\n    encoding_ = whole.encoding;", "    encoding_ = whole.encoding;", "forms_test"),
    ("F09", "lib/forms/canvas.cpp", "width_ = std::max(width, 1);", "width_ = width;", "canvas"),
    ("F10", "lib/forms/canvas.cpp", "k < corner.size() && k < insets.size()", "k < corner.size()", "canvas"),
    ("F11", "lib/forms/guard.cpp", "    if (g_queue.contains(message))\n        return;\n", "", "forms_test"),
    ("F12", "lib/forms/guard.cpp", "    g_haveLastShown = false;\n    g_lastShown.clear();", "    g_lastShown.clear();", "forms_test"),
    ("F13", "lib/forms/combo.cpp", "    if (currentText() != kept)\n        setEditText(kept);\n", "", "forms_test"),
    ("F14", "lib/forms/forms.cpp", "if (fills[std::size_t(i)] <= room) {", "if (fills[std::size_t(i)] < room) {", "forms_test"),
    ("F15", "lib/forms/grid.cpp", "if (x >= left && x < left + std::max(0, colWidths_[c]))", "if (x >= left && x <= left + std::max(0, colWidths_[c]))", "forms_test"),
    ("F16", "lib/forms/grid.cpp", "    if (editing_ && (col_ >= cols || row_ >= rows))\n        hideEditor();\n", "", "forms_test"),
    ("F17", "lib/forms/chart.cpp", "        maxY_ = std::max(maxY_, y);\n    }\n    graph_->addData(x, y);", "    }\n    graph_->addData(x, y);", "forms_test"),
    ("F18", "lib/forms/label.cpp", "leftPressed_ && rect().contains(event->position().toPoint())", "leftPressed_", "forms_test"),
    ("F19", "lib/forms/timer.cpp", "timer_.setInterval(intervalMs < 0 ? 0 : intervalMs);", "timer_.setInterval(intervalMs);", "forms_test"),
    ("F20", "lib/forms/forms.cpp", "run = c.isSpace() ? 0 : run + 1;", "run = c.isSpace() ? run : run + 1;", "forms_test"),
    ("F21", "lib/forms/memo.cpp", "if (!memo->document()->isModified()) {", "if (false) {", "forms_test"),
    ("F22", "lib/forms/grid.cpp", "if (cache.size() > 4096)", "if (cache.size() > 4)", "forms_test"),
    ("F23", "lib/forms/grid.cpp", "event->modifiers() & Qt::ControlModifier ? rows_ - 1 : row_",
     "event->modifiers() & Qt::ControlModifier ? row_ : rows_ - 1", "forms_test"),
    ("F24", "lib/forms/grid.cpp", "!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))",
     "!(event->modifiers() & Qt::ControlModifier)", "forms_test"),
    ("F25", "lib/forms/grid.cpp", "reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason",
     "reason != Qt::ActiveWindowFocusReason", "forms_test"),
    ("F26", "lib/forms/chart.cpp", "y0 = std::min(y0, s->minY_)", "y0 = std::max(y0, s->minY_)", "forms_test"),
    ("F27", "lib/forms/chart.cpp", "double my = (y1 - y0) * 0.02;", "double my = (y1 - y0) * 0.05;", "forms_test"),
    ("F28", "lib/forms/chart.cpp", "if (r.width() < 3 || r.height() < 3)", "if (r.width() < 3 && r.height() < 3)", "forms_test"),
    ("F29", "lib/forms/chart.cpp", "x0 = std::min(x0, s->minX_)", "x0 = std::max(x0, s->minX_)", "forms_test"),
    # ---- the programs' cores -------------------------------------------------------------------
    ("C01", "kettridge/draw_board.cpp", "if (g + s < 255)", "if (g + s <= 255)", "kettridge"),
    ("C02", "kettridge/draw_board.cpp", "else if (r - s > 0)", "else if (r - s >= 0)", "kettridge"),
    ("C03", "kettridge/board.cpp", "buttons.leftVisible = state > kLowestState;", "buttons.leftVisible = state >= kLowestState;", "kettridge"),
    ("C04", "kettridge/rates.cpp", "value > kHighestState ? kHighestState", "value >= kHighestState ? kHighestState - 1", "kettridge"),
    ("C05", "sorvane/state_files.cpp", "static_cast<unsigned char>(c[i + 1]) <= 0x9F", "static_cast<unsigned char>(c[i + 1]) < 0x9F", "sorvane"),
    ("C06", "sorvane/state_files.cpp", "static_cast<unsigned char>(c[i + 1]) <= 0x9F", "static_cast<unsigned char>(c[i + 1]) <= 0xA0", "sorvane"),
    ("C07", "sorvane/state_files.cpp", "    if (text.substr(0, 3) == \"\\xEF\\xBB\\xBF\")\n        text.remove_prefix(3);\n", "", "sorvane"),
    ("C08", "sorvane/session.cpp", "        unread_.read_failed(settingsFile);\n", "", "sorvane"),
    ("C09", "sorvane/session.cpp", "return e.code() == ENOENT || e.code() == ENOTDIR;", "return e.code() == ENOENT;", "sorvane"),
    ("C10", "sorvane/draw_board.cpp", "for (int y = H - 72; y <= H; ++y) {", "for (int y = H - 72; y < H; ++y) {", "sorvane"),
    ("C11", "quillet/toss_engine.cpp", "const std::uint64_t bytesPerToss = plotted ? 64 : 16;", "const std::uint64_t bytesPerToss = plotted ? 48 : 16;", "quillet"),
    ("C12", "quillet/toss_engine.cpp", "if (done < n && !goOn(done))", "if (!goOn(done))", "quillet"),
    ("C13", "fennick/lifespan.cpp", "if (riskRatio >= 1 && endBalance < 0)", "if (riskRatio >= 1 && endBalance <= 0)", "fennick"),
    ("C14", "fennick/replay.cpp", "if (stepCount == targetSteps - 20)", "if (stepCount == targetSteps - 19)", "fennick"),
    ("C15", "pellamy/deviation.cpp", "static_cast<std::size_t>(pocetZaznamov) + 1;", "static_cast<std::size_t>(pocetZaznamov);", "pellamy"),
    ("C16", "wistrel/state_log.cpp", "const std::size_t comma = line.find(',');", "const std::size_t comma = line.rfind(',');", "wistrel"),
    ("C17", "wistrel/state_log.cpp", "std::max(outerHeight - 133, 0)", "std::max(outerHeight - 132, 0)", "wistrel"),
    ("C18", "lib/scoregrid/table.cpp", "for (int r = 1; r <= profile.indicator_rows(); ++r)\n            n +=", "for (int r = 1; r < profile.indicator_rows(); ++r)\n            n +=", "scoregrid|oxbrind|dallowen"),
    ("C19", "sorvane/draw_board.cpp", "if (r < 255)\n            r += s;", "if (r < 256)\n            r += s;", "sorvane"),
    ("C20", "pellamy/deviation.cpp", "if (shift < 0 || shift > 22)", "if (shift < 0 || shift > 15)", "pellamy"),
]

AREAS = {"T": "lib/textfile", "F": "lib/forms", "C": "cores"}


def run(args, log):
    with open(log, "ab") as out:
        return subprocess.run(args, cwd=ROOT, stdout=out, stderr=subprocess.STDOUT).returncode


def sources():
    for q in ROOT.rglob("*"):
        parts = q.relative_to(ROOT).parts
        if q.suffix in (".cpp", ".h") and q.is_file() and parts[0] not in ("build", ".git"):
            yield q


def locate(path, text):
    """The file that holds text once: path itself, or the one source file elsewhere that does (the
    code has moved)."""
    p = ROOT / path
    if p.is_file() and p.read_text().count(text) == 1:
        return p
    found = [q for q in sources() if q.read_text(errors="replace").count(text) == 1]
    return found[0] if len(found) == 1 else None


def failed_tests(log):
    text = pathlib.Path(log).read_text(errors="replace")
    part = text.rsplit("The following tests FAILED:", 1)
    if len(part) < 2:
        return []
    return [m.group(1) for m in re.finditer(r"^\s*\d+ - (\S+)", part[1], re.M)][:3]


def try_mutant(m, logdir):
    mid, path, text, replacement, hint = m
    f = locate(path, text)
    if f is None:
        return {"id": mid, "result": "not applicable", "file": path}
    log = logdir / f"{mid}.log"
    log.write_bytes(b"")
    original = f.read_bytes()
    started = time.time()
    try:
        f.write_text(original.decode().replace(text, replacement, 1))
        if run(["cmake", "--build", "--preset", "release", "-j", JOBS], log) != 0:
            result, by = "build failed", []
        else:
            result, by = "survived", []
            for extra in ([["-R", hint]] if hint else []) + [[]]:
                rc = run(["ctest", "--preset", "release", "-j", JOBS, "--timeout", "180", "--stop-on-failure"]
                         + extra, log)
                if rc != 0:
                    result, by = "killed", failed_tests(log)
                    break
    finally:
        f.write_bytes(original)
    return {"id": mid, "result": result, "by": by, "file": str(f.relative_to(ROOT)),
            "seconds": round(time.time() - started)}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("ids", nargs="*")
    ap.add_argument("--area", choices=["textfile", "forms", "cores"])
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--keep", action="store_true",
                    help="count the results of the mutants not run now from the last mutants.json (a rerun of survivors)")
    a = ap.parse_args()
    prefix = {"textfile": "T", "forms": "F", "cores": "C"}.get(a.area)
    chosen = [m for m in MUTANTS if (not a.ids or m[0] in a.ids) and (not prefix or m[0].startswith(prefix))]
    if a.list:
        for mid, path, text, replacement, _ in chosen:
            where = locate(path, text)
            print(f"{mid} {where.relative_to(ROOT) if where else path + ' (not applicable)'}: {text!r} -> {replacement!r}")
        return 0
    build = ROOT / "build" / "release"
    if not (build / "CMakeCache.txt").exists():
        sys.exit("configure first: cmake --preset release")
    logdir = build / "mutants"
    logdir.mkdir(exist_ok=True)
    saved = build / "mutants.json"
    kept = {r["id"]: r for r in json.loads(saved.read_text())} if a.keep and saved.exists() else {}
    ran = {}
    for m in chosen:
        r = try_mutant(m, logdir)
        ran[r["id"]] = r
        print(f"{r['id']} {r['result']:<15} {' '.join(r.get('by', []))}", flush=True)
        results = sorted({**kept, **ran}.values(), key=lambda r: r["id"])
        saved.write_text(json.dumps(results, indent=1))
    # The build again as the tree stands, so that what is left built is what is checked in.
    run(["cmake", "--build", "--preset", "release", "-j", JOBS], logdir / "rebuild.log")
    print()
    results = sorted({**kept, **ran}.values(), key=lambda r: r["id"])
    for letter, area in AREAS.items():
        mine = [r for r in results if r["id"].startswith(letter)]
        counted = [r for r in mine if r["result"] in ("killed", "survived")]
        if counted:
            killed = sum(r["result"] == "killed" for r in counted)
            survivors = " ".join(r["id"] for r in counted if r["result"] == "survived")
            print(f"{area}: {killed}/{len(counted)} killed" + (f"; survived: {survivors}" if survivors else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
