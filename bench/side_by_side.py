#!/usr/bin/env python3
"""Times the four jobs of many pages on this build beside another build, in interleaved rounds.

    scripts/with-wine bench/side_by_side.py --before FOLDER [--rounds N] [JOB...]

FOLDER holds the programs of the other build (its `bin` folder). Each round runs every job once on
each build, the two in turn, so that a machine that slows down or speeds up weighs on both alike.
The table gives the best round of each: wall time and the peak memory of the process. The program
of this build is the one in build/windows/bin, or in the folder that KORRIN_BIN names.
"""

import argparse
import dataclasses
import os
import pathlib
import random
import shutil
import subprocess
import tempfile
import time
import zlib

from benchmark import write_objects

HERE = pathlib.Path(os.environ.get(
    "KORRIN_BIN", pathlib.Path(__file__).resolve().parent.parent / "build/windows/bin"))
PLAIN = "[Extraction.Text]\nType=Plain\nPlain.CodePage=65001\nWordSpaceMode=Single\n"


@dataclasses.dataclass
class Job:
    description: str
    tool: str
    options: str
    books: int  # copies of one book, each an input
    pages: int  # pages of the book
    output: str


JOBS = {
    "resave": Job("Compress 8,000 pages", "OptimizePDF", "[Document.General]\nVersion=21\n", 1,
                  8000, "a.pdf"),
    "merge": Job("Merge 40 files of 250 pages", "RuzadOdADE", "[General]\nUnits=2\n", 40, 250,
                 "a.pdf"),
    "split": Job("Split 8,000 pages", "RuzadOdADE", "[Conversion.Pages]\nMode=OneToOne\n", 1, 8000,
                 "a<Auto Number>.pdf"),
    "text": Job("Extract the text of 8,000 pages", "TextFromPDF", PLAIN, 1, 8000, "a.txt"),
}


def write_book(path, pages):
    """Pages of 50 lines of 11 words, one shared font, and on each page a link to the next."""
    dice = random.Random(pages)
    words = ["".join(dice.choices("etaoinshrdlucmfw", k=dice.randint(2, 9))) for _ in range(3000)]
    page = lambda n: 4 + 2 * (n % pages)
    kids = b" ".join(b"%d 0 R" % page(n) for n in range(pages))
    objects = [b"<</Type/Catalog/Pages 2 0 R>>",
               b"<</Type/Pages/Count %d/Kids[%s]>>" % (pages, kids),
               b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>"]
    for n in range(pages):
        lines = "".join(f"({' '.join(dice.choices(words, k=11))})Tj T*\n" for _ in range(50))
        data = zlib.compress(f"BT/F1 10 Tf 13 TL 60 740 Td\n{lines}ET".encode(), 1)
        objects += [b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]"
                    b"/Resources<</Font<</F1 3 0 R>>>>"
                    b"/Annots[<</Type/Annot/Subtype/Link/Rect[60 60 200 80]/Dest[%d 0 R/Fit]>>]"
                    b"/Contents %d 0 R>>" % (page(n + 1), page(n) + 1),
                    b"<</Length %d/Filter/FlateDecode>>stream\n%s\nendstream" % (len(data), data)]
    write_objects(path, objects)


def inputs_of(job):
    first = pathlib.Path(f"book{job.pages}.pdf")
    if not first.exists():
        write_book(first, job.pages)
    names = [first.name]
    for n in range(1, job.books):
        copy = pathlib.Path(f"book{job.pages}-{n}.pdf")
        if not copy.exists():
            shutil.copyfile(first, copy)
        names.append(copy.name)
    return names


def run_once(folder, job):
    """Wall seconds, processor seconds and the peak memory of the process (MiB) of one run, which
    must succeed."""
    shutil.rmtree("out", ignore_errors=True)
    os.mkdir("out")
    pathlib.Path("options.ini").write_text(job.options)
    command = ["wine", str(folder / "PDFKorrin3.exe"), job.tool,
               *[f"/i:{name}" for name in inputs_of(job)], f"/o:out\\{job.output}",
               "/s:options.ini"]
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0 or not os.listdir("out"):
        raise SystemExit(f"{job.tool} of {folder} failed")
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--before", type=pathlib.Path, required=True,
                        help="the folder of the other build's programs")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("jobs", nargs="*", metavar="JOB", help=", ".join(JOBS))
    arguments = parser.parse_args()
    if unknown := set(arguments.jobs) - set(JOBS):
        parser.error(f"no such job: {', '.join(sorted(unknown))}")
    folders = {"before": arguments.before.resolve(), "this": HERE.resolve()}
    names = arguments.jobs or list(JOBS)
    best = {}
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        for name in names:
            inputs_of(JOBS[name])
        for _ in range(arguments.rounds):
            for name in names:
                for build, folder in folders.items():
                    seconds, processor, memory = run_once(folder, JOBS[name])
                    old = best.get((name, build), (float("inf"), float("inf"), 0))
                    best[name, build] = (min(old[0], seconds), min(old[1], processor),
                                         max(old[2], memory))
    print("| Job | Before | This build | This / before |\n|---|---|---|---|")
    for name in names:
        was, was_cpu, was_memory = best[name, "before"]
        now, now_cpu, now_memory = best[name, "this"]
        print(f"| {JOBS[name].description} | {was:.2f} s ({was_cpu:.2f} s), {was_memory:.0f} MiB"
              f" | {now:.2f} s ({now_cpu:.2f} s), {now_memory:.0f} MiB"
              f" | {now / was:.2f} ({now_cpu / was_cpu:.2f}) |")
    print(f"\nWall time (processor time), the best of {arguments.rounds} interleaved rounds, and"
          f" the most memory; whole processes under Wine. Load average:"
          f" {os.getloadavg()[0]:.0f} on {os.cpu_count()} cores.")


if __name__ == "__main__":
    main()
