#!/usr/bin/env python3
"""Measures how the plain text of a folder of PDF files reads, against two other text extractors.

    scripts/with-wine bench/reading_order.py [--jobs N] [--every K] FOLDER

Of the words (split at white space, two characters or more) on which pdftotext and mutool agree
for a file, the share that our text holds: words kept. Of the pairs of words that follow each
other in both of theirs, and whose two words ours holds, the share that follow each other in ours
too: pairs in order. Both are summed over the files that qpdf finds sound and whose agreed text
has 20 words or more, with the default settings of TextFromPDF; a file whose owner forbids taking
its text out, and which is refused so, is left out. The program is the one in build/windows/bin,
or in the folder that KORRIN_BIN names.
"""

import argparse
import collections
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import unicodedata

PROGRAM = pathlib.Path(os.environ.get(
    "KORRIN_BIN", pathlib.Path(__file__).resolve().parent.parent / "build/windows/bin")) / "PDFKorrin3.exe"
OPTIONS = "[Extraction.Text]\nType=Plain\nPlain.CodePage=65001\n"
TIME_LIMIT = 60


def run_process(*command):
    try:
        return subprocess.run(list(map(str, command)), capture_output=True, timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(command, -1, b"", b"")


def run(*command):
    return run_process(*command).stdout


def withholds_text(source):
    """The owner forbids taking the text out to whoever lacks the owner password."""
    return b"extract for any purpose: not allowed" in run("qpdf", "--show-encryption", source)


def word_list(data):
    text = unicodedata.normalize("NFKC", data.decode("utf-8-sig", "ignore"))
    return [w for w in text.split() if len(w) >= 2]


def pairs(listed):
    return collections.Counter(zip(listed, listed[1:]))


def ours(source, work):
    copy = shutil.copyfile(source, work / "in.pdf")
    (work / "options.ini").write_text(OPTIONS)
    output = work / "out.txt"
    done = run_process("wine", PROGRAM, "TextFromPDF", f"/i:Z:{str(copy).replace('/', chr(92))}",
        f"/s:Z:{str(work / 'options.ini').replace('/', chr(92))}",
        f"/o:Z:{str(output).replace('/', chr(92))}")
    return done.returncode, output.read_bytes() if output.exists() else b""


def is_sound(source):
    """Well-formed, with pages, and open to a reader without a password: the others' text of any
    other file says little."""
    report = subprocess.run(["qpdf", "--check", source], capture_output=True, timeout=TIME_LIMIT)
    pages = re.search(rb"^Pages:\s+(\d+)", run("pdfinfo", source), re.M)
    return (report.returncode == 0 and not re.search(rb"^R = [56]", report.stdout, re.M)
            and pages is not None and int(pages[1]) > 0)


def measure(source):
    """Words agreed and kept, and pairs agreed and kept in order, of one file."""
    if not is_sound(source):
        return None
    theirs = [word_list(run("pdftotext", source, "-")),
              word_list(run("mutool", "draw", "-q", "-F", "txt", source))]
    agreed = collections.Counter(theirs[0]) & collections.Counter(theirs[1])
    if sum(agreed.values()) < 20:
        return None
    with tempfile.TemporaryDirectory(prefix="order") as work:
        code, text = ours(source, pathlib.Path(work))
    if code == 1 and withholds_text(source):
        return None
    listed = word_list(text)
    kept = collections.Counter(listed) & agreed
    given = set(listed)
    agreed_pairs = pairs(theirs[0]) & pairs(theirs[1])
    agreed_pairs = collections.Counter(
        {p: n for p, n in agreed_pairs.items() if p[0] in given and p[1] in given})
    in_order = pairs(listed) & agreed_pairs
    return (sum(agreed.values()), sum(kept.values()), sum(agreed_pairs.values()),
            sum(in_order.values()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--jobs", type=int, default=5)
    parser.add_argument("--every", type=int, default=1)
    parser.add_argument("--worst", type=int, default=10, help="files that lose the most words, and pairs")
    args = parser.parse_args()
    files = sorted(args.folder.glob("*.pdf"))[::args.every]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = [(f, r) for f, r in zip(files, pool.map(measure, files)) if r]
    words, kept, agreed, in_order = (sum(r[i] for _, r in results) for i in range(4))
    print(f"{len(results)} of {len(files)} files judged")
    print(f"words kept: {kept / max(words, 1):.4f} ({kept} of {words})")
    print(f"pairs in order: {in_order / max(agreed, 1):.4f} ({in_order} of {agreed})")
    for what, lost in (("words", lambda r: r[0] - r[1]), ("pairs", lambda r: r[2] - r[3])):
        print(f"most {what} lost:")
        for f, r in sorted(results, key=lambda fr: -lost(fr[1]))[:args.worst]:
            if lost(r):
                print(f"  {f.name}: words {r[1]}/{r[0]}, pairs {r[3]}/{r[2]}")


if __name__ == "__main__":
    main()
