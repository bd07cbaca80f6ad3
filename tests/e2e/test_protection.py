"""Protection as it is asked for: what each right grants, passwords as other readers take them, and
sources that cannot be opened."""

import itertools
import pathlib
import subprocess

import pytest

from desktop import BM_GETCHECK, IDOK, desktop, wait_for  # noqa: F401
from documents import korrin, shell, work_folder, write_pdf  # noqa: F401

# What each key grants, in the words of `qpdf --show-encryption`; the file grants their union.
RIGHTS = {
    40: {
        "AllowChanging": {"modify other", "modify document assembly"},
        "AllowPrinting": {"print low resolution", "print high resolution"},
        "AllowCopyExtract": {"extract for any purpose", "extract for accessibility"},
        "AllowAnnotationsChanging": {"modify annotations", "modify forms"},
    },
    128: {
        "AllowAccessing": {"extract for accessibility"},
        "AllowPrinting": {"print low resolution"},
        "AllowFinePrinting": {"print low resolution", "print high resolution"},
        "AllowCopyExtract": {"extract for any purpose"},
        "AllowAssembly": {"modify document assembly"},
        "AllowFormFilling": {"modify forms"},
        "AllowAnnotationsChanging": {"modify annotations", "modify forms"},
        "AllowChanging": {"modify annotations", "modify forms", "modify other"},
    },
}
OWNER = '[Document.Security] / Enable=Yes / EncryptionLevel={} / EnableOwnerPassword=Yes / OwnerPassword="own" / '


def granted(path, password=""):
    """The rights that qpdf reads, and the revision."""
    report = shell(f"qpdf --password={password} --show-encryption {path}").splitlines()
    rights = {line.split(":")[0] for line in report if line.endswith(": allowed")} - {"modify anything"}
    return rights, int(report[0].removeprefix("R = "))


@pytest.mark.parametrize("level", RIGHTS)
def test_every_combination_of_rights_grants_their_union(level):
    write_pdf("a.pdf", ["text"])
    keys = RIGHTS[level]
    wrong = []
    for chosen in itertools.product([False, True], repeat=len(keys)):
        options = OWNER.format(level) + f"[Document.Security.{level}] / " + " / ".join(
            f"{key}={'Yes' if on else 'No'}" for key, on in zip(keys, chosen))
        korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=options)
        expected = set().union(*(rights for rights, on in zip(keys.values(), chosen) if on))
        if granted("out.pdf") != (expected, 2 if level == 40 else 3):
            wrong.append((options, granted("out.pdf")))
        pathlib.Path("out.pdf").unlink()
    assert wrong == []


# A key written as No that another key's grant overrides is named with that key, and the file
# grants what the keys set to Yes grant.
def test_a_right_that_another_key_grants_is_named():
    write_pdf("a.pdf", ["text"])
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=OWNER.format(128) + (
        "[Document.Security.128] / AllowChanging=Yes / AllowAnnotationsChanging=No / AllowFormFilling=No"))
    for key in ("AllowAnnotationsChanging", "AllowFormFilling"):
        assert f"Document.Security.128.{key}: Warning: [Application] The key says No" in errors, errors
    assert errors.count("Document.Security.128.AllowChanging=Yes.") == 2, errors
    assert granted("out.pdf") == (RIGHTS[128]["AllowChanging"], 3)


def pdf_doc_bytes(text):
    """PDFDocEncoding: Latin-1 but for the characters it places from 0x80 to 0xA0."""
    placed = "•†‡…—–ƒ⁄‹›−‰„“”‘’‚™ﬁﬂŁŒŠŸŽıłœšž"
    return bytes(0x80 + placed.index(c) if c in placed else 0xA0 if c == "€" else ord(c) for c in text)


@pytest.mark.parametrize("encoding", ["utf-8-sig", "utf-16", "cp1252"])
@pytest.mark.parametrize("level", [40, 128])
@pytest.mark.parametrize("user, owner", [("€uro", "–“”‘’…™"), ("Œuvre été", "ÿ•")])
def test_a_password_opens_the_file_in_every_reader_as_it_was_typed(level, user, owner, encoding):
    write_pdf("a.pdf", ["text"])
    options = OWNER.format(level).replace('"own"', f'"{owner}"') + f'EnableUserPassword=Yes / UserPassword="{user}"'
    # A file without a mark may be read otherwise: then the run refuses the password it read.
    result = korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=options, encoding=encoding, status=None)
    if result.returncode and encoding == "cp1252":
        assert "Document.Security." in result.stderr and not pathlib.Path("out.pdf").exists()
        return
    for password, kind in ((user, "user"), (owner, "owner")):
        subprocess.run(["mutool", "draw", "-q", "-p", password, "-o", "page.png", "out.pdf"], check=True)
        report = subprocess.run([b"qpdf", b"--password-mode=bytes", b"--password=" + pdf_doc_bytes(password),
                                 b"--show-encryption", b"out.pdf"], capture_output=True, check=True).stdout
        assert f"Supplied password is {kind} password".encode() in report
        assert b"User password = " + pdf_doc_bytes(user) + b"\n" in report


@pytest.mark.parametrize("password", ["Müller", "été", "€uro", "Grüße"])
def test_an_options_file_in_utf8_without_its_mark_writes_the_password_typed(password):
    write_pdf("a.pdf", ["text"])
    options = OWNER.format(128) + f'EnableUserPassword=Yes / UserPassword="{password}"'
    korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=options)
    subprocess.run(["mutool", "draw", "-q", "-p", password, "-o", "page.png", "out.pdf"], check=True)


@pytest.mark.parametrize("key", ["UserPassword", "OwnerPassword"])
def test_a_password_that_a_pdf_cannot_hold_is_refused_by_its_key(key):
    write_pdf("a.pdf", ["text"])
    passwords = {"UserPassword": "user", "OwnerPassword": "own", key: "пароль"}
    options = OWNER.format(128).replace('"own"', f'"{passwords["OwnerPassword"]}"') + (
        f'EnableUserPassword=Yes / UserPassword="{passwords["UserPassword"]}"')
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=options, encoding="utf-8-sig", status=1)
    # Named after the options file, as its other bad values are.
    assert any(line.startswith(f"options.ini: Document.Security.{key}: Error: [Application] ")
               for line in errors.splitlines()), errors
    assert "a PDF password cannot hold" in errors and "a.pdf" not in errors
    assert not pathlib.Path("out.pdf").exists()


def test_a_source_protected_with_256_bit_aes_is_named_for_it():
    write_pdf("plain.pdf", ["text"])
    for revision, encryption in (("R6", "'' own 256"), ("R5", "'' own 256 --force-R5")):
        shell(f"qpdf --allow-weak-crypto --encrypt {encryption} -- plain.pdf {revision}.pdf")
        errors = korrin("OptimizePDF", f"/i:{revision}.pdf", "/o:out.pdf", status=1)
        assert f"{revision}.pdf: Error: [" in errors and (
            "protected with 256-bit AES, which this program does not open") in errors, errors
        assert not pathlib.Path("out.pdf").exists()


# The handler reads 32 bytes of a password: these two would both be their first 32, the same.
LONG = {"UserPassword": "Northwind-Quarterly-Report-2026-reader",
        "OwnerPassword": "Northwind-Quarterly-Report-2026-editor"}


@pytest.mark.parametrize("level", [40, 128])
@pytest.mark.parametrize("key", ["UserPassword", "OwnerPassword"])
@pytest.mark.parametrize("tool", ["OptimizePDF", "TextToPDF"])
def test_a_password_longer_than_the_protection_reads_is_refused_by_its_key(tool, key, level):
    write_pdf("a.pdf", ["text"])
    pathlib.Path("a.txt").write_text("text\n")
    passwords = {"UserPassword": "Northwind-reader", "OwnerPassword": "Northwind-editor", key: LONG[key]}
    options = OWNER.format(level).replace('"own"', f'"{passwords["OwnerPassword"]}"') + (
        f'EnableUserPassword=Yes / UserPassword="{passwords["UserPassword"]}"')
    source = "a.pdf" if tool == "OptimizePDF" else "a.txt"
    errors = korrin(tool, f"/i:{source}", "/o:out.pdf", options=options, status=1)
    assert f"options.ini: Document.Security.{key}: Error: [Application] " in errors, errors
    assert "longer than the 32 bytes that 40- and 128-bit protection reads" in errors
    assert not pathlib.Path("out.pdf").exists()
    # Cut to 32 bytes that differ in their last, the two stay apart.
    user, owner = LONG["UserPassword"][:31] + "r", LONG["OwnerPassword"][:31] + "e"
    korrin(tool, f"/i:{source}", "/o:out.pdf", options=OWNER.format(level).replace('"own"', f'"{owner}"')
           + f'EnableUserPassword=Yes / UserPassword="{user}"')
    for password, kind in ((user, "user"), (owner, "owner")):
        assert f"Supplied password is {kind} password" in shell(f"qpdf --password={password} --show-encryption out.pdf")


def opening_password_kind(path, password):
    report = subprocess.run(["qpdf", f"--password={password}", "--show-encryption", path], capture_output=True,
                            text=True).stdout
    return next((kind for kind in ("user", "owner") if f"Supplied password is {kind} password" in report), None)


# Each would write a file that gives its reader a right or a protection away, and exits 0.
GIVEN_AWAY = {
    "open password is the owner's, 40 bits": (
        "/s:options.ini", OWNER.format(40).replace('"own"', '"same"') + 'EnableUserPassword=Yes / UserPassword="same"',
        ["options.ini: Document.Security.UserPassword: Error: [Application] ",
         "is the owner password (OwnerPassword) as well"]),
    "open password is the owner's, 128 bits, rights withheld": (
        "/s:options.ini", OWNER.format(128).replace('"own"', "Same") + 'EnableUserPassword=Yes / UserPassword=Same / '
        "[Document.Security.128] / AllowPrinting=No / AllowChanging=No",
        ["options.ini: Document.Security.UserPassword: Error: [Application] ", "with every right"]),
    "options file named AUX": ("/s:aux.ini", OWNER.format(128), ["aux.ini: Error: [Application] ", "device"]),
    "options file named COM1": ("/s:com1.ini", OWNER.format(128), ["com1.ini: Error: [Application] ", "device"]),
    "options file named NUL": ("/s:nul", OWNER.format(128), ["nul: Error: [Application] ", "device"]),
    # The system reads a name up to a colon as well as up to a dot.
    "options file named NUL with a colon": ("/s:nul:", OWNER.format(128), ["nul:: Error: [Application] ", "device"]),
    "options file named AUX with a colon and an extension": (
        "/s:aux:.ini", OWNER.format(128), ["aux:.ini: Error: [Application] ", "device"]),
    "quotes of a password that do not pair": (
        "/s:options.ini", OWNER.format(128) + 'EnableUserPassword=Yes / UserPassword="a;b"c" ; note',
        ["options.ini: 'UserPassword' key of 'Document.Security' section has bad value: a quote in it"]),
    "quotes of the owner password that do not pair": (
        "/s:options.ini", OWNER.format(40).replace('"own"', '"own" er'), ["'OwnerPassword' key of"]),
}


@pytest.mark.parametrize("tool", ["OptimizePDF", "TextToPDF"])
@pytest.mark.parametrize("case", GIVEN_AWAY)
def test_a_run_that_would_give_a_right_away_writes_nothing(case, tool):
    write_pdf("a.pdf", ["text"])
    pathlib.Path("a.txt").write_text("text\n")
    switch, options, said = GIVEN_AWAY[case]
    # Where the system reads the device in the file's place, the file here is never read.
    pathlib.Path(switch[3:]).write_text(options.replace(" / ", "\n") + "\n")
    errors = korrin(tool, "/i:a.pdf" if tool == "OptimizePDF" else "/i:a.txt", "/o:out.pdf", switch,
                    options=options, status=1)
    assert all(text in errors for text in said), errors
    assert not pathlib.Path("out.pdf").exists()


def test_an_open_password_unlike_the_owners_still_opens_as_the_user():
    write_pdf("a.pdf", ["text"])
    korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf",
           options=OWNER.format(128).replace('"own"', '"Same"') + 'EnableUserPassword=Yes / UserPassword="same"')
    assert opening_password_kind("out.pdf", "same") == "user"
    assert opening_password_kind("out.pdf", "Same") == "owner"


ENCRYPT, LEVEL, CHANGES, PRINTING, COPY_128, ACCESSIBILITY = 1013, 1042, 1028, 1029, 1025, 1030
PRINT, MODIFY, COPY_40, ANNOTATE = 1031, 1032, 1033, 1034
CB_GETCURSEL = 0x147
# The rows of the Save as PDF page's lists, by the keys that grant as much.
CHANGES_KEYS = [[], ["AllowAssembly"], ["AllowFormFilling"], ["AllowAnnotationsChanging"], ["AllowChanging"]]
PRINTING_KEYS = [[], ["AllowPrinting"], ["AllowFinePrinting"]]
# The bits of each level as the writer writes it.
CHANGES_BITS, PRINTING_BITS = [0, 0x400, 0x100, 0x120, 0x128], [0, 0x4, 0x804]


def save_page_rows():
    """A document's key length and permissions, with what the page is to show of them: for 128
    bits the rows of the two lists and the two boxes, for 40 the four boxes."""
    rows = [(128, CHANGES_BITS[c] | PRINTING_BITS[p] | (0x10 if (c + p) % 2 else 0) | (0x200 if (c + p) % 3 == 0 else 0),
             (c, p, (c + p) % 2 == 1, (c + p) % 3 == 0)) for c in range(5) for p in range(3)]
    # As other writers grant: annotating alone, forms with changing, assembly beside general
    # editing, fine printing without printing, everything.
    rows += [(128, 0x20, (3, 0, False, False)), (128, 0x108, (2, 0, False, False)),
             (128, 0x52C, (4, 1, False, False)), (128, 0x800, (0, 0, False, False)),
             (128, 0xFFFFF3C, (4, 2, True, True))]
    boxes = ["AllowPrinting", "AllowChanging", "AllowCopyExtract", "AllowAnnotationsChanging"]
    rows += [(40, bits, tuple(bool(bits & bit) for bit in (0x4, 0x8, 0x10, 0x20))) for bits in (0, 0x4, 0x8, 0x10, 0x20, 0x3C)]
    return rows, boxes


def test_the_save_page_shows_a_documents_rights_and_writes_what_it_shows(desktop):
    rows, boxes = save_page_rows()
    program = desktop.start("gallery", "save-pdf-rights", *(f"{length}:{bits:x}" for length, bits, _ in rows))
    seen, shown = set(), []
    for _ in rows:
        sheet = wait_for(lambda: next((w for w in desktop.windows("Additional Properties") if w.handle not in seen),
                                      None), "the next document's properties")
        seen.add(sheet.handle)
        sheet.type_keys("ctrl+tab")
        assert sheet.control(ENCRYPT).send(BM_GETCHECK) == 1
        if sheet.control(LEVEL).send(CB_GETCURSEL) == 1:
            shown.append((128, sheet.control(CHANGES).send(CB_GETCURSEL), sheet.control(PRINTING).send(CB_GETCURSEL),
                          *(sheet.control(id).send(BM_GETCHECK) == 1 for id in (COPY_128, ACCESSIBILITY))))
        else:
            shown.append((40, *(sheet.control(id).send(BM_GETCHECK) == 1 for id in (PRINT, MODIFY, COPY_40, ANNOTATE))))
        sheet.press(IDOK)
    assert program.wait(timeout=60) == 0
    assert program.stdout.read().splitlines() == ["written 0"] * len(rows)
    wrong = []
    for number, ((length, bits, meant), (level, *page)) in enumerate(zip(rows, shown), 1):
        if level == 40:
            keys = [key for key, on in zip(boxes, page) if on]
            rights = RIGHTS[40]
        else:
            keys = CHANGES_KEYS[page[0]] + PRINTING_KEYS[page[1]] + ["AllowCopyExtract"] * page[2] + ["AllowAccessing"] * page[3]
            rights = RIGHTS[128]
        written = granted(f"rights-{number}.pdf")[0]
        expected = set().union(*(rights[key] for key in keys))
        if (level, *page) != (length, *meant) or written != expected:
            wrong.append((f"{length}:{bits:x}", (level, *page), sorted(written ^ expected)))
    assert not wrong
