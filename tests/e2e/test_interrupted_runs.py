"""A run that is killed leaves no file under a final name that is not whole, and no temporary file."""

import os
import pathlib
import re
import subprocess
import time

import pytest

from desktop import BIN
from documents import korrin, shell, work_folder  # noqa: F401

INPUTS = {"big.pdf", "copy.pdf", "m.pdf", "pages.pdf", "options.ini"}


def write_raw_pdf(name, pages):
    """`pages` are (content, image bytes or None); an image is 1000 pixels wide, in RGB."""
    objects = {1: b"<</Type/Catalog/Pages 2 0 R>>", 3: b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"}
    kids = []
    for n, (content, image) in enumerate(pages):
        page, stream, picture = 10 + 3 * n, 11 + 3 * n, 12 + 3 * n
        kids.append(b"%d 0 R" % page)
        resources = b"/Resources<</XObject<</Im %d 0 R>>>>" % picture if image else b""
        objects[page] = b"<</Type/Page/Parent 2 0 R/Contents %d 0 R%s>>" % (stream, resources)
        objects[stream] = b"<</Length %d>>stream\n%s\nendstream" % (len(content), content)
        if image:
            objects[picture] = (b"<</Type/XObject/Subtype/Image/Width 1000/Height %d/ColorSpace/DeviceRGB"
                                b"/BitsPerComponent 8/Length %d>>stream\n" % (len(image) // 3000, len(image))
                                + image + b"\nendstream")
    objects[2] = (b"<</Type/Pages/Count %d/Kids[%s]/MediaBox[0 0 300 200]"
                  b"/Resources<</Font<</F 3 0 R>>>>>>" % (len(kids), b" ".join(kids)))
    body, offsets = bytearray(b"%PDF-1.4\n"), {}
    for number in sorted(objects):
        offsets[number] = len(body)
        body += b"%d 0 obj %s endobj\n" % (number, objects[number])
    size, start = max(objects) + 1, len(body)
    body += b"xref\n0 %d\n" % size
    body += b"".join(b"%010d 00000 n \n" % offsets[n] if n in offsets else b"0000000000 65535 f \n"
                     for n in range(size))
    body += b"trailer <</Root 1 0 R/Size %d>>\nstartxref\n%d\n%%%%EOF\n" % (size, start)
    pathlib.Path(name).write_bytes(body)


@pytest.fixture
def big():
    """Too much picture data for memory: a merge of two copies spills it to a temporary file."""
    write_raw_pdf("big.pdf", [(b"q 300 0 0 200 0 0 cm /Im Do Q", os.urandom(6_000_000)) for _ in range(8)])
    shell("cp big.pdf copy.pdf && cp big.pdf m.pdf")
    return pathlib.Path("big.pdf").stat().st_size


def start(tool, *arguments, options=""):
    pathlib.Path("options.ini").write_text(options.replace(" / ", "\n") + "\n")
    command = ["wine", BIN / "PDFKorrin3.exe", tool, "/s:options.ini", *arguments]
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait_while_running(run, condition):
    """Returns what the condition gave."""
    while not (value := condition()):
        assert run.poll() is None, "the run ended too soon"
        time.sleep(0.005)
    return value


def kill_when(run, condition):
    value = wait_while_running(run, condition)
    run.kill()
    run.wait()
    return value


def outputs(folder="."):
    return {entry.name: entry.stat().st_size for entry in os.scandir(folder) if entry.name not in INPUTS}


def is_whole(path):
    return subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0


@pytest.fixture(scope="module")
def temp_folder():
    windows = subprocess.run(["wine", "cmd", "/c", "echo %TEMP%"], capture_output=True, text=True).stdout
    return pathlib.Path(shell(f"winepath -u '{windows.strip()}'").strip())


def spill_files(temp_folder):
    """Wherever below the Temp folder they are."""
    return {path.relative_to(temp_folder) for path in temp_folder.rglob("kst*")}


@pytest.mark.parametrize("share", [0.0, 0.5, 0.9])
def test_a_killed_merge_leaves_no_broken_file_and_no_number_taken(big, share):
    run = start("RuzadOdADE", "/i:big.pdf", "/i:copy.pdf", "/o:m.pdf")
    kill_when(run, lambda: any(size >= share * 2 * big for size in outputs().values()))
    finals = [name for name in outputs() if not re.fullmatch(r"~pk[\w-]+\.tmp", name)]
    assert finals in ([], ["m_01.pdf"]), finals
    assert all(is_whole(name) for name in finals)

    korrin("RuzadOdADE", "/i:big.pdf", "/i:copy.pdf", "/o:m.pdf")
    expected = {"m_01.pdf", "m_02.pdf"} if finals else {"m_01.pdf"}
    assert {name for name in outputs() if name.endswith(".pdf")} == expected
    assert is_whole(sorted(expected)[-1])


def test_a_name_taken_while_the_file_is_written_is_left_to_its_owner(big):
    run = start("RuzadOdADE", "/i:big.pdf", "/i:copy.pdf", "/o:n.pdf")
    while not any(size > big // 2 for size in outputs().values()):
        assert run.poll() is None, "the file was written before its name could be taken"
        time.sleep(0.005)
    with open("n.pdf", "xb") as taken:
        taken.write(b"mine")
    assert run.wait() == 0
    assert pathlib.Path("n.pdf").read_bytes() == b"mine"
    assert is_whole("n_01.pdf")


@pytest.mark.parametrize("written", [1, 300])
def test_a_killed_split_leaves_only_whole_files_and_goes_on_numbering(written):
    pages = 1500
    # A comment of 40 KB in each page keeps each file's temporary there long enough for the kill
    # to find one, which a run that is killed between two files would not leave.
    filler = b" %" + os.urandom(20_000).hex().encode()
    write_raw_pdf("pages.pdf", [(b"BT /F 20 Tf 50 100 Td (P%d) Tj ET" % n + filler, None) for n in range(pages)])
    options = "[Conversion.Pages] / Mode=OneToOne"
    run = start("RuzadOdADE", "/i:pages.pdf", r"/o:out\p_<Auto Number>.pdf", options=options)

    def written_and_writing():
        names = os.listdir("out") if os.path.isdir("out") else []
        return len(names) >= written and any(name.endswith(".tmp") for name in names)

    kill_when(run, written_and_writing)
    finals = {name: size for name, size in outputs("out").items() if name.endswith(".pdf")}
    broken = [name for name, size in finals.items()
              if size == 0 or not pathlib.Path("out", name).read_bytes().rstrip().endswith(b"%%EOF")]
    assert not broken, f"{len(broken)} of {len(finals)} files are not whole"
    assert all(is_whole(pathlib.Path("out", name)) for name in sorted(finals)[-3:])

    left = [name for name in os.listdir("out") if name.endswith(".tmp")]
    korrin("RuzadOdADE", "/i:pages.pdf", r"/o:out\p_<Auto Number>.pdf", options=options)
    numbers = sorted(int(re.search(r"\d+", name)[0]) for name in os.listdir("out") if name.endswith(".pdf"))
    assert numbers == list(range(1, len(finals) + pages + 1))
    # The next run into the folder removes what the killed one left.
    assert left and not [name for name in os.listdir("out") if name.endswith(".tmp")]


LONG_AGO = 2 * 3600

# What the next run into a folder does with a file there: (name, content, seconds since it was
# written, whether it is removed). "{live}" is the process tag of a run that still goes on.
BESIDE_OUTPUTS = [
    ("~pk4000-0000000000000000-0123ABCD.tmp", b"%PDF-1.4 part", 0, True),  # its process ended
    ("~pk{live}-0123ABCD.tmp", b"%PDF-1.4 part", LONG_AGO, False),
    # Earlier builds named no process: what nobody has written for long is left behind, what was
    # written just now may be about to take its name.
    ("~pk0123ABCD.tmp", b"", LONG_AGO, True),
    ("~pk89ABCDEF.tmp", b"%PDF-1.4 part", LONG_AGO, True),
    ("~pk0123ABCE.tmp", b"%PDF-1.4 whole", 0, False),
    # The case of their letters counts for nothing, as a copy or an archive may change it.
    ("~pkdeadbeef.tmp", b"", LONG_AGO, True),
    ("~pkDeadBeef.Tmp", b"%PDF-1.4 part", LONG_AGO, True),
    ("~PK4000-00000000000000ab-abcdef01.TMP", b"%PDF-1.4 part", 0, True),
    # Not ours.
    ("~pkNotes.tmp", b"notes", LONG_AGO, False),
    ("~pk0123ABCD.txt", b"notes", LONG_AGO, False),
    ("~pk0123ABCD9.tmp", b"notes", LONG_AGO, False),
]


def test_the_next_run_into_a_folder_removes_only_what_runs_that_ended_left(temp_folder):
    pathlib.Path("long.txt").write_text("".join(f"word{n}" + (" " if n % 13 else "\r\n") for n in range(1_600_000)))
    folders = private_folders(temp_folder)
    live = start("TextToPDF", "/i:long.txt", "/o:long.pdf", options="[Conversion.Text] / Tag.Enable=0")
    folder = wait_while_running(live, lambda: private_folders(temp_folder) - folders).pop()
    tag = folder.removeprefix("PDFKorrin3-")
    pathlib.Path("out").mkdir()
    for name, content, age, _ in BESIDE_OUTPUTS:
        path = pathlib.Path("out", name.format(live=tag))
        path.write_bytes(content)
        os.utime(path, (time.time() - age,) * 2)
    write_raw_pdf("pages.pdf", [(b"BT /F 20 Tf 50 100 Td (P%d) Tj ET" % n, None) for n in range(3)])
    korrin("RuzadOdADE", "/i:pages.pdf", r"/o:out\p_<Auto Number>.pdf", options="[Conversion.Pages] / Mode=OneToOne")
    assert live.poll() is None, "the run whose file is kept ended too soon to tell"
    live.kill()
    live.wait()
    # Else the next start would remove it while another test looks through the Temp folder.
    shell(f"rm -r '{temp_folder / folder}'")
    kept = {name.format(live=tag) for name, _, _, removed in BESIDE_OUTPUTS if not removed}
    assert {name for name in os.listdir("out") if not name.endswith(".pdf")} == kept
    assert len([name for name in os.listdir("out") if name.endswith(".pdf")]) == 3


def test_a_killed_run_leaves_no_spill_file(big, temp_folder):
    before = spill_files(temp_folder)
    run = start("RuzadOdADE", "/i:big.pdf", "/i:copy.pdf", "/o:m.pdf")
    spilled = kill_when(run, lambda: spill_files(temp_folder) - before)
    # Only the program's private folder, which a start sweeps, may hold decrypted data.
    assert all(path.parts[0].startswith("PDFKorrin3-") for path in spilled), spilled
    time.sleep(0.5)
    assert not spill_files(temp_folder) - before


@pytest.fixture
def noise_pictures():
    """Pictures whose coded data waits in a temporary file until the PDF file is written."""
    names = [f"noise{n}.png" for n in range(6)]
    for seed, name in enumerate(names, 1):
        shell(f"convert -size 1500x1500 xc: -seed {seed} +noise Random -depth 8 {name}")
    return names


def picture_spills(temp_folder):
    return {path.relative_to(temp_folder) for path in temp_folder.rglob("pic*.tmp")}


@pytest.mark.parametrize("killed", [False, True])
def test_a_picture_run_leaves_no_spill_file_however_it_ends(noise_pictures, temp_folder, killed):
    before = picture_spills(temp_folder)
    protect = "[Document.Security] / Enable=Yes / UserPassword=open"
    run = start("ImagesToPDF", *(f"/i:{name}" for name in noise_pictures), "/o:p.pdf", options=protect)
    spilled = wait_while_running(run, lambda: picture_spills(temp_folder) - before)
    # Pictures of a protected file are in the clear there: only in the private folder that a
    # start sweeps, and only while the run lasts.
    assert all(path.parts[0].startswith("PDFKorrin3-") for path in spilled), spilled
    if killed:
        run.kill()
    assert run.wait() != 0 if killed else run.wait() == 0
    time.sleep(0.5)
    assert not picture_spills(temp_folder) - before
    assert os.path.exists("p.pdf") != killed
    if not killed:
        assert shell("pdfimages -upw open -list p.pdf").count(" 1500  1500 ") == len(noise_pictures)


def named_temporaries(temp_folder):
    """Our temporaries that are found by name, wherever below the Temp folder they are."""
    return {path.relative_to(temp_folder) for prefix in ("~WZ", "img", "rtf")
            for path in temp_folder.rglob(f"{prefix}*.tmp")}


def private_folders(temp_folder):
    return {path.name for program in ("PDFKorrin3", "Brenna2PDF") for path in temp_folder.glob(f"{program}-*")}


CLASSES = r"HKEY_LOCAL_MACHINE\Software\Classes"
WORD_ID = "{000209FF-0000-0000-C000-000000000046}"


def edit_registry(lines):
    pathlib.Path("edit.reg").write_text("\n".join(["REGEDIT4", *lines]) + "\n")
    subprocess.run(["wine", "reg", "import", "edit.reg"], check=True)


@pytest.fixture
def word():
    """A double for the word processor, which the DOC writer hands a temporary RTF file by name."""
    server = "Z:" + str(BIN / "office_doubles.dll").replace("/", "\\\\")
    key = rf"{CLASSES}\CLSID\{WORD_ID}"
    edit_registry([f"[{key}\\InprocServer32]", f'@="{server}"', '"ThreadingModel"="Apartment"'])
    yield
    edit_registry([f"[-{key}]"])


def test_a_doc_export_ends_with_the_word_processors_document(word):
    write_raw_pdf("pages.pdf", [(b"BT /F 20 Tf 50 100 Td (P%d) Tj ET" % n, None) for n in range(3)])
    korrin("TextFromPDF", "/i:pages.pdf", "/o:out.doc", options="[Extraction.Text] / Type=DOC")
    written = pathlib.Path("out.doc").read_bytes()
    assert written.startswith(b"Word document of rtf") and all(b"P%d" % n in written for n in range(3))
    assert pathlib.Path("calls.log").read_text().splitlines()[-1] == "Quit 0"


NUMBERS = '[Document.Pages.Numbering] / Enable=1 / Mode=Private / Text="<PAGE>" / Position=Bottom'


@pytest.mark.parametrize("tool, source, options", [
    ("TextToPDF", "long.txt", "[Conversion.Text] / Tag.Enable=0"),
    ("RuzadOdADE", "pages.pdf", NUMBERS),
    ("TextFromPDF", "pages.pdf", "[Extraction.Text] / Type=DOC"),
])
def test_a_killed_run_leaves_no_named_temporary_once_the_program_starts_again(temp_folder, word, tool, source,
                                                                              options):
    pathlib.Path("long.txt").write_text("".join(f"word{n}" + (" " if n % 13 else "\r\n") for n in range(400_000)))
    line = b"BT /F 2 Tf 0 100 Td (" + b"words " * 60 + b") Tj ET "
    write_raw_pdf("pages.pdf", [(b"BT /F 20 Tf 50 100 Td (P%d) Tj ET " % n + line * 20, None) for n in range(3000)])
    before, folders = named_temporaries(temp_folder), private_folders(temp_folder)
    output = "out.doc" if tool == "TextFromPDF" else "out.pdf"
    run = start(tool, f"/i:{source}", f"/o:{output}", options=options)
    kill_when(run, lambda: named_temporaries(temp_folder) - before)
    time.sleep(0.5)

    pathlib.Path("short.txt").write_text("a")
    korrin("TextToPDF", "/i:short.txt", "/o:short.pdf")
    assert not named_temporaries(temp_folder) - before
    assert not private_folders(temp_folder) - folders


def test_a_start_leaves_the_folders_of_running_programs_and_folders_not_ours(temp_folder):
    pathlib.Path("long.txt").write_text("".join(f"word{n}" + (" " if n % 13 else "\r\n") for n in range(400_000)))
    foreign = [temp_folder / "PDFKorrin3-1-x", temp_folder / "PDFKorrin3-notes"]
    for folder in foreign:
        folder.mkdir(exist_ok=True)
        (folder / "~WZ00000000.tmp").write_text("kept")
    before = named_temporaries(temp_folder)
    run = start("TextToPDF", "/i:long.txt", "/o:long.pdf", options="[Conversion.Text] / Tag.Enable=0")
    while not named_temporaries(temp_folder) - before:
        assert run.poll() is None, "the run ended before another could start"
        time.sleep(0.005)
    running = named_temporaries(temp_folder) - before

    pathlib.Path("short.txt").write_text("a")
    subprocess.run(["wine", BIN / "PDFKorrin3.exe", "TextToPDF", "/i:short.txt", "/o:short.pdf"], check=True)
    assert run.poll() is not None or running <= named_temporaries(temp_folder)
    assert run.wait() == 0 and is_whole("long.pdf")
    assert all((folder / "~WZ00000000.tmp").read_text() == "kept" for folder in foreign)
    for folder in foreign:
        shell(f"rm -r '{folder}'")
