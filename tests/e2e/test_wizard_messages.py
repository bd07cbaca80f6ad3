"""What the window tells a user who meets a failure, and how it looks when it is small."""

import hashlib
import pathlib
import re
import struct
import subprocess
import time

import pytest
from desktop import VK_RETURN, desktop, wait_for  # noqa: F401
from documents import korrin, pfx, unusable_pfx  # noqa: F401
from test_damaged_sources import POTATO, pages_pdf, text
from wizard import *  # noqa: F403

DOCUMENTS = "Documents Selection List"
LIST, REMOVE, IMPORT, HELP = 1165, 1026, 1030, 57670
BOX_RIGHT, BOX_TEXT, OUTCOMES_LIST = 1126, 1127, 1391
PROMPT, PASSWORD = 1038, 1152
DETAIL, IDABORT, IDYES, YES_TO_ALL, AUTOMATIC = 1170, 3, 6, 1168, 1173


def boxes(wizard):
    """The message boxes that are open, with their texts: a question's, or the list of a stage's
    outcomes, whose lines an edit control breaks at "\r\n"."""
    others = [w for w in wizard.desktop.windows() if w.handle != wizard.window.handle]
    return [
        (w, c.text.replace("\r\n", "\n"))
        for w in others
        for c in w.children()
        if c.id in (BOX_TEXT, OUTCOMES_LIST) and c.text
    ]


def message(wizard):
    """Waits for a message box and returns it with its text."""
    return wait_for(lambda: boxes(wizard), "the message")[0]


def answer(box, button):
    box.press(button)
    box.wait_until_gone()


def test_an_unreadable_input_is_named_and_can_be_skipped(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    broken = tmp_path / "broken.pdf"
    broken.write_bytes(b"%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n")
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"), broken)
    wizard.leave(DOCUMENTS)
    box, text = message(wizard)
    file_line, error_line = text.split("\n", 1)
    assert file_line == windows_path(broken)
    assert error_line.startswith("Error: ")
    wizard.look("Named file in a question")
    answer(box, BOX_RIGHT)  # Ignore
    wizard.leave("Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF")
    wizard.start_run("all")
    box, text = message(wizard)
    merged = wizard.output / "all.pdf"
    assert text == f"{windows_path(merged)}: written without {windows_path(broken)}, which cannot be read."
    answer(box, BOX_RIGHT)
    assert wizard.save_ended() == [merged] and words_of(merged) == ["A1"]


@pytest.mark.parametrize("button", ["Abort", "Ignore", None])
def test_the_keyboard_starts_on_a_usable_control_after_the_stage(wizard, tmp_path, button):
    """After a question's answer, or without a question after a stage long enough for the progress
    window, which has the keyboard while it runs."""
    window = wizard.start(SPLIT_MERGE)
    if button:
        broken = tmp_path / "broken.pdf"
        broken.write_bytes(b"%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n")
        wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"), broken)
    else:
        pages_pdf(tmp_path / "long.pdf", [[(b"", text(b"P"))]] * 50000)
        wizard.add_files(tmp_path / "long.pdf")
    wizard.leave(DOCUMENTS)
    controls = {c.handle for c in window.children()}
    if button:
        box, _ = message(wizard)
        box.press(box.control(text=button).id)
    else:
        wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != window.handle], "the progress window")
    focus = wait_for(lambda: (f := window.focus()) and f.handle in controls and f, "the focus on a control")
    assert window.now().enabled
    # Nothing takes it afterwards, such as a progress window that was due while the question was up.
    settled = time.monotonic() + 0.5
    while time.monotonic() < settled:
        assert (now := window.focus()) and now.handle == focus.handle, now and now.text
    wizard.look(f"Focus after {button or 'a long stage'}")
    if button == "Abort":  # the page cannot be used: the way back can
        assert focus.id == PREVIOUS and focus.enabled
    else:
        assert focus.enabled and focus.id not in (NEXT, PREVIOUS)


def test_a_name_too_long_for_the_system_is_called_so(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"))
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF")
    wizard.at("Save Setup")
    wizard.window.type(FOLDER, windows_path(wizard.output))
    wizard.window.type(FILE_NAME, "n" * 300)
    wizard.window.check(VIEW_AFTERWARDS, False)
    wizard.window.press(NEXT)
    dialog = wizard.desktop.window("Error Writing File")
    assert dialog.control(DETAIL).text.strip() == "Error: [Operating system] File name is too long."
    wizard.look("Name too long")
    answer(dialog, IDABORT)
    assert not list(wizard.output.iterdir())


def test_a_folder_in_the_place_of_the_output_is_called_a_folder(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "A"))
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF")
    wizard.at("Save Setup")
    (wizard.output / "doc.pdf").mkdir(parents=True)
    wizard.window.type(FOLDER, windows_path(wizard.output))
    wizard.window.type(FILE_NAME, "doc")
    wizard.window.check(VIEW_AFTERWARDS, False)
    wizard.window.press(NEXT)
    dialog = wizard.desktop.window("Confirm File Replace")
    assert dialog.control(DETAIL).text.endswith("This is a folder, not a file.")
    assert not dialog.control(IDYES).enabled and not dialog.control(YES_TO_ALL).enabled
    wizard.look("A folder in the place of the output")
    answer(dialog, AUTOMATIC)
    wizard.window.control(IDCANCEL, text="Finish")
    (written,) = [p for p in wizard.output.iterdir() if p.is_file()]
    assert words_of(written) == ["A1"] and (wizard.output / "doc.pdf").is_dir()


def test_a_wrong_password_is_said_to_be_refused(wizard, tmp_path):
    wizard.start(SPLIT_MERGE)
    locked = tmp_path / "locked.pdf"
    output_of("qpdf", "--allow-weak-crypto", "--encrypt", "right", "owner", "128", "--use-aes=n", "--",
              numbered_pdf(tmp_path / "plain.pdf", 1, "Locked"), locked)
    wizard.add_files(locked)
    prompts = []
    for password in ("wrong", "right"):
        dialog = wizard.desktop.window("Enter Password")
        prompts.append(dialog.control(PROMPT).text)
        if password == "right":
            wizard.look("Refused password")
        dialog.type(PASSWORD, password)
        answer(dialog, IDOK)
    assert prompts == ["Please enter a Document Open Password:", "The password was not accepted. Try again:"]
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF")
    (merged,) = wizard.save("opened")
    assert words_of(merged) == ["Locked1"]


def test_help_and_import_send_the_user_nowhere_unusable(wizard):
    window = wizard.start(IMAGES_TO_PDF)
    window.press(HELP)
    box, text = message(wizard)
    assert text.endswith("The help file is not installed.")
    wizard.look("No help file")
    answer(box, BOX_RIGHT)

    window.press(IMPORT)
    box, text = message(wizard)
    assert "import sources are not found" in text and "Select" not in text
    wizard.look("No import source")
    answer(box, BOX_RIGHT)


@pytest.mark.parametrize("tool", [SPLIT_MERGE, IMAGES_TO_PDF])  # without and with Import...
def test_a_small_window_keeps_the_list_buttons_whole(wizard, tool):
    window = wizard.start(tool)
    window.move(0, 0, 640, 480)
    list_right = wait_for(lambda: (r := window.control(LIST).rect)[2] - r[0] < 600 and r[2], "the new size")
    assert window.control(REMOVE).rect[2] <= list_right
    wizard.look(f"Small window {tool}")


BOX_OK, BOX_CANCEL = 1125, 1126
STORE = r"HKCU\Software\Microsoft\SystemCertificates\My\Certificates"


def reg_add(key, name, kind, data):
    output_of("wine", "reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f")


@pytest.fixture
def keyless(tmp_path):
    """A certificate in the user's store without a private key; yields its thumbprint."""
    output_of("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Keyless",
              "-keyout", tmp_path / "keyless.key", "-outform", "DER", "-out", tmp_path / "keyless.der")
    der = (tmp_path / "keyless.der").read_bytes()
    thumbprint = hashlib.sha1(der).hexdigest().upper()
    # A stored certificate is a list of properties: the certificate itself is property 32.
    reg_add(rf"{STORE}\{thumbprint}", "Blob", "REG_BINARY", (struct.pack("<III", 32, 1, len(der)) + der).hex())
    yield thumbprint
    subprocess.run(["wine", "reg", "delete", rf"{STORE}\{thumbprint}", "/f"], capture_output=True)


def preset_signing(tool, certificate, scope, security, password=None):
    """Stores the settings of a signature with the certificate, a store's thumbprint or a file."""
    private = rf"{REGISTRY}\Settings\{tool}\Document\Security"
    reg_add(private, "Enable", "REG_DWORD", str(int(security)))
    reg_add(rf"{private}\DigitalSign", "Enable", "REG_DWORD", "1")
    reg_add(rf"{private}\DigitalSign", "Mode", "REG_DWORD", "1" if scope == "private" else "0")
    sign = rf"{private}\DigitalSign" if scope == "private" else rf"{REGISTRY}\Settings\Application\Globals\DigitalSign"
    if isinstance(certificate, str):
        reg_add(sign, "Type", "REG_DWORD", "0")
        reg_add(rf"{sign}\System", "CertHash", "REG_BINARY", certificate)
    else:
        reg_add(sign, "Type", "REG_DWORD", "1")
        for key, value in (("FileName", windows_path(certificate)), ("Password", password)):
            if value is not None:
                reg_add(rf"{sign}\Personal", key, "REG_BINARY", (value + "\0").encode("utf-16-le").hex())


FAILURES = {
    "keyless": "Error: [Operating system] Cannot find the certificate and private key for decryption.",
    "unusable_pfx": "Error: [Operating system] Invalid Signature.",
}
UNSIGNED = "OK writes this file, and the later ones of this run, without a signature. Cancel stops."
GROUPING, ONE_TO_ONE = "Select Method to Group Pages in Target File", 1195
# Name in the settings, tool, list, grouping, pages up to "Setup PDF", input, last word of each file.
TOOLS = {
    "merge": ("RuzadOdADE", SPLIT_MERGE, DOCUMENTS, None, [GROUPING, "Preview and Edit the Documents List"],
              "pdf", ["b1"]),
    "split": ("RuzadOdADE", SPLIT_MERGE, DOCUMENTS, ONE_TO_ONE,
              [GROUPING, "Preview and Edit the Documents List"], "pdf", ["a1", "b1"]),
    "optimize": ("OptimizePDF", OPTIMIZE, DOCUMENTS, None, ["PDF(s) Optimization Setup"], "pdf", ["a1", "b1"]),
    "text": ("TextToPDF", TEXT_TO_PDF, "Text Files Selection List", None, ["Text Conversion Setup"], "txt", ["b1"]),
}


# Optimize takes the security of its sources, so it is not among those with security on.
@pytest.mark.parametrize(
    "certificate, scope, security, tool, button",
    [
        ("keyless", "private", False, "merge", BOX_OK),
        ("keyless", "global", True, "split", BOX_OK),
        ("keyless", "private", False, "optimize", BOX_CANCEL),
        ("keyless", "global", True, "text", BOX_OK),
        ("unusable_pfx", "global", False, "optimize", BOX_OK),
        ("unusable_pfx", "private", True, "split", BOX_OK),
        ("unusable_pfx", "global", True, "merge", BOX_CANCEL),
        ("unusable_pfx", "private", False, "text", BOX_CANCEL),
    ],
)
def test_a_failed_signature_asks_whether_to_go_on_unsigned(wizard, tmp_path, request, certificate, scope,
                                                           security, tool, button):
    internal_name, tool_id, list_page, grouping, pages, kind, words = TOOLS[tool]
    preset_signing(internal_name, request.getfixturevalue(certificate), scope, security, password="pw")
    window = wizard.start(tool_id)
    sources = [tmp_path / f"{name}.{kind}" for name in ("a", "b")]
    for path in sources:
        if kind == "txt":
            path.write_text(f"{path.stem}1\n")
        else:
            numbered_pdf(path, 1, path.stem)
    wizard.add_files(*sources)
    wizard.leave(list_page)
    if grouping:
        window.control(grouping, enabled=True).click(5, 5)
    wizard.leave(*pages, "Setup PDF")
    wizard.at("Save Setup")
    window.type(FOLDER, windows_path(wizard.output))
    window.type(FILE_NAME, "signed")
    window.check(VIEW_AFTERWARDS, False)
    window.press(NEXT)
    box, text = message(wizard)
    assert text == f"{windows_path(sources[0])}\n{FAILURES[certificate]}\n{UNSIGNED}"
    wizard.look(f"Failed signature {request.node.callspec.id}")
    answer(box, button)

    window.control(text="Completing the Task")
    wait_for(lambda: window.now().enabled, "the end of the run")
    assert boxes(wizard) == []  # asked once
    written = sorted(wizard.output.iterdir()) if wizard.output.exists() else []
    if button == BOX_CANCEL:
        assert written == [] and not window.control(NEXT).enabled
        return
    assert [path.name for path in written] == ["signed.pdf", "signed_01.pdf"][: len(words)]
    assert [words_of(path)[-1] for path in written] == words
    for path in written:
        assert b"/ByteRange" not in path.read_bytes()
        assert subprocess.run(["qpdf", "--is-encrypted", path]).returncode == (0 if security else 2)


def test_text_that_cannot_be_read_is_named_with_its_page_and_the_rest_written(wizard, tmp_path):
    source = tmp_path / "a.pdf"
    pages_pdf(source, [[(b"", text(b"first")), (b"/Filter/Potato", POTATO)], [(b"", text(b"second"))]])
    window = wizard.start(TEXT_FROM_PDF)
    wizard.add_files(source)
    wizard.leave(DOCUMENTS, "Select Method to Group Extracted Text")
    wizard.at("Save Setup")
    window.type(FOLDER, windows_path(wizard.output))
    window.type(FILE_NAME, "text")
    window.check(VIEW_AFTERWARDS, False)
    window.press(NEXT)
    box, said = message(wizard)
    assert said == f"{windows_path(source)}, page 1\nError: [PDF Trellan 35] Unsupported filter: /Potato"
    wizard.look("Text left out")
    answer(box, BOX_RIGHT)
    window.control(text="Completing the Task")
    wait_for(lambda: window.now().enabled, "the end of the run")
    (written,) = wizard.output.iterdir()
    assert [word in written.read_text(encoding="ascii") for word in ("first", "second")] == [True, True]


def test_a_warning_of_a_run_is_shown_with_its_file_and_what_it_says(wizard, tmp_path):
    source = tmp_path / "a.txt"
    source.write_bytes(b"\xef\xbb\xbfone\ntwo \xe9x\nthree\n")
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(source)
    wizard.leave("Text Files Selection List", "Text Conversion Setup", "Setup PDF")
    wizard.start_run("text")
    box, said = message(wizard)
    # As the command line writes it.
    assert said == (f"{windows_path(source)}: Warning: [Application] The text holds bytes that cannot be read in its "
                    "encoding, and each is set as U+FFFD. Read as UTF-8; lines: 2.")
    wizard.look("Text read with a warning")
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    (written,) = wizard.output.iterdir()
    assert [word in words_of(written) for word in ("one", "three")] == [True, True]


# The first-line indent of the Paragraph dialog in spaces, more than a column holds: set without it,
# and named by its field as the command line names its key.
def test_an_indent_as_wide_as_a_column_is_named_by_its_field(wizard, tmp_path):
    reg_add(rf"{REGISTRY}\Settings\TextToPDF\Document\Text", "ParagraphIndent", "REG_BINARY",
            struct.pack("<d", -300).hex())
    source = tmp_path / "a.txt"
    source.write_text("Hello world\n")
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(source)
    wizard.leave("Text Files Selection List", "Text Conversion Setup", "Setup PDF")
    wizard.start_run("text")
    box, said = message(wizard)
    assert said == ("Text Conversion Setup, Text Conversion, Paragraph, Indent first line: Warning: [Application] The "
                    "first-line indent is as wide as a column or wider, so the paragraphs are set without it. It is "
                    "300 spaces; a column is 538.6 pt wide.")
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    (written,) = wizard.output.iterdir()
    assert words_of(written) == ["Hello", "world"]


SECURITY_TAB, SIGN_SETUP = 2, 1354  # Split/Merge has no Compression or Graphics tab
PFX_QUESTION = "The Personal Information Exchange(PFX) Storage:\n'{}'\n{}"
ASKED, REFUSED = "Requires a valid Password to Open:", "The password was not accepted. Try again:"
PFX_REFUSED = "Error: [Application] Incorrect Password specified to open Personal Information Exchange (PFX) values."


def open_signature_setup(wizard, tmp_path):
    """Starts Split/Merge on one PDF and presses the signature's setup on its Security tab."""
    window = wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "a"))
    wizard.leave(DOCUMENTS, GROUPING, "Preview and Edit the Documents List")
    wizard.at("Setup PDF")
    select_tab(window, SECURITY_TAB)
    window.press(SIGN_SETUP)
    return window


def new_windows(wizard, before):
    return wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle not in before], "a new window")


def test_a_certificate_password_is_asked_in_its_own_dialog_and_never_by_a_run(wizard, tmp_path, unusable_pfx):
    preset_signing("RuzadOdADE", unusable_pfx, "private", False)
    window = open_signature_setup(wizard, tmp_path)
    for password, question in (("wrong", ASKED), ("pw", REFUSED)):
        dialog = wizard.desktop.window("Enter Password")
        assert dialog.control(DETAIL).text == PFX_QUESTION.format(windows_path(unusable_pfx), question)
        wizard.look(f"Certificate password {password}")
        dialog.type(PASSWORD, password)
        answer(dialog, IDOK)
    setup = wizard.desktop.window("Digital Signature Setup")
    setup.control(IDOK, enabled=True)  # the certificate is found
    answer(setup, IDCANCEL)

    wizard.leave("Setup PDF")
    wizard.at("Save Setup")
    window.type(FOLDER, windows_path(wizard.output))
    window.type(FILE_NAME, "signed")
    window.check(VIEW_AFTERWARDS, False)
    before = {w.handle for w in wizard.desktop.windows()}
    window.press(NEXT)
    shown = new_windows(wizard, before)[0]
    box, text = message(wizard)
    assert shown.handle == box.handle, shown.text
    assert text == f"{windows_path(unusable_pfx)}\n{PFX_REFUSED}\n{UNSIGNED}"
    answer(box, BOX_CANCEL)


PREVIOUS = 1011


def signature_pictures(path):
    return subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, "-"], capture_output=True,
                          check=True).stdout.count(b"/Subtype /Image")


@pytest.mark.parametrize("gone", ["before the first run", "between runs"])
def test_a_signature_picture_that_is_gone_is_named_and_nothing_written(wizard, tmp_path, pfx, gone):
    preset_signing("OptimizePDF", pathlib.Path(pfx[2:]), "private", False, password="pw")
    picture = tmp_path / "seal.png"
    output_of("convert", "-size", "40x30", "xc:orange", picture)
    graphic = rf"{REGISTRY}\Settings\OptimizePDF\Document\Security\DigitalSign\Graphic"
    reg_add(graphic, "Mode", "REG_DWORD", "2")
    reg_add(graphic, "FileName", "REG_SZ", windows_path(picture))
    window = wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1, "a"))
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF")
    if gone == "between runs":
        [signed] = wizard.save("signed")
        assert signature_pictures(signed) == 1 and b"/ByteRange" in signed.read_bytes()
        window.press(PREVIOUS)
    picture.unlink()
    wizard.start_run("second")
    box, text = message(wizard)
    assert text == f"{windows_path(picture)}\nError: [Operating system] File not found."
    answer(box, BOX_RIGHT)
    window.control(text="Completing the Task")
    wait_for(lambda: window.now().enabled, "the end of the run")
    written = sorted(p.name for p in wizard.output.iterdir()) if wizard.output.exists() else []
    assert written == (["signed.pdf"] if gone == "between runs" else [])


def test_text_that_a_link_rule_finds_too_far_from_the_page_is_named_with_its_page(wizard, tmp_path):
    """The rule's text is on the page and 20,000,000 points below it: the first gets its link."""
    from test_unusual_files import raw_pdf
    from test_wizard_runs import link_rule
    source = tmp_path / "a.pdf"
    content = b"BT /F 20 Tf 100 300 Td (A2) Tj 0 -20000000 Td (A2) Tj ET"
    raw_pdf(source, [b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
                     b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 400]/Contents 4 0 R"
                     b"/Resources<</Font<</F<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>>>>>",
                     b"<</Length %d>>stream\n%s\nendstream" % (len(content), content)])
    wizard.start(ADD_HYPERLINK)
    wizard.add_files(source)
    wizard.leave("Documents Selection List")
    link_rule(wizard)
    wizard.leave("Setup text search/hyperlink", "Setup PDF")
    wizard.start_run("links")
    box, said = message(wizard)
    assert said == (f"{windows_path(source)}, page 1: Warning: [PDFqv Pro 35] Part of the page was left out: it "
                    "places text 10000000 points or more from the corner of the page, and that text gets no link")
    wizard.look("Link left out")
    answer(box, BOX_RIGHT)
    wizard.window.control(text="Completing the Task")
    wait_for(lambda: wizard.window.now().enabled, "the end of the run")
    (written,) = wizard.output.iterdir()
    assert subprocess.run(["qpdf", "--qdf", "--object-streams=disable", written, "-"], capture_output=True,
                          check=True).stdout.count(b"/Subtype /Link") == 1


# The file name as typed on the save page, the folder and name that it writes to below the output
# folder, or what the refusal names, which the command line names alike for /o:written\<name>.
TYPED_NAMES = {
    "a folder": (r"sub\x", "sub/x.pdf", None),
    "a folder with slashes": ("sub/deeper/x", "sub/deeper/x.pdf", None),
    "the folder above": (r"..\up", "../up.pdf", None),
    "a macro in a folder": (r"<File Name>\x", None, "'<File Name>' in {} stands in the folder, where no macro is "
                                                   "expanded: macros go in the file name."),
    "no macro": ("x<Foo>", None, "'<Foo>' in {} is not a name macro of {}, which takes <Tool Name>, "),
    "a character no name holds": ("x?y", None, "'?' in {} is a character that no file name holds."),
    # Below a folder a drive is part of the name, which cannot hold its colon.
    "a drive without its folder": ("x:y", None, "':' in {} is a character that no file name holds."),
    # The system drops the dots and blanks that end a name.
    "a dot at the end": ("a.pdf.", "a.pdf", None),
    "blanks alone": ("  ", "Untitled.pdf", None),
    "a folder that ends in a blank": (r"sub \x", "sub/x.pdf", None),
}


@pytest.mark.parametrize("case", TYPED_NAMES)
def test_the_window_reads_a_typed_name_as_the_command_line_does(wizard, tmp_path, case, monkeypatch):
    typed, where, refusal = TYPED_NAMES[case]
    source = numbered_pdf(tmp_path / "a.pdf", 1, "A")
    monkeypatch.chdir(tmp_path)
    output = f"/o:{windows_path(tmp_path / 'line' / 'written')}\\{typed}"
    line = korrin("RuzadOdADE", f"/i:{windows_path(source)}", output, status=2 if refusal else 0)
    if refusal:
        assert refusal.format(output, "RuzadOdADE") in line
    else:
        assert words_of((tmp_path / "line" / "written" / where).resolve()) == ["A1"]

    wizard.start(SPLIT_MERGE)
    wizard.add_files(source)
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File", "Preview and Edit the Documents List",
                 "Setup PDF")
    wizard.at("Save Setup")
    wizard.window.type(FOLDER, windows_path(wizard.output))
    wizard.window.type(FILE_NAME, typed)
    wizard.window.check(VIEW_AFTERWARDS, False)
    wizard.window.press(NEXT)
    if not refusal:
        wizard.save_ended()
        assert words_of((wizard.output / where).resolve()) == ["A1"]
        return
    box, text = message(wizard)
    assert text.startswith(refusal.format(f"the file name {typed}", "Split/Merge"))
    assert text.endswith(".\n\nPlease correct the File Name.") and text.count("\n") == 2
    wizard.look(f"Refused name: {case}")
    answer(box, BOX_RIGHT)
    # The page stays, with the name to be corrected, and nothing is written.
    wizard.at("Save Setup")
    assert wizard.window.focus().id == FILE_NAME
    assert not wizard.output.exists() or not list(wizard.output.iterdir())
    wizard.window.type(FILE_NAME, "x")
    wizard.window.press(NEXT)
    assert wizard.save_ended() == [wizard.output / "x.pdf"]


EXTRACT_RANGES, ROW_RANGES, CUSTOM_RANGE = 1204, 1204, 1197


# What is typed as the pages of a three-page file, and what names each part that selects none of
# them; the run would write the other pages.
TYPED_RANGES = {
    "a part that is no page": ("1,x", ["'x' is no page and no range of pages."]),
    "a page past the end": ("2,9", ["'9' lies past the end of the file, which has 3 pages."]),
    "a range past the end": ("1,5-7", ["'5-7' lies past the end of the file, which has 3 pages."]),
    "no part that is a page": ("x;9", ["'x' is no page and no range of pages.",
                                       "'9' lies past the end of the file, which has 3 pages."]),
}


def named_ranges(named):
    return "\n".join(named) + "\n\nPlease correct the page range(s)."


@pytest.mark.parametrize("case", TYPED_RANGES)
def test_pages_to_extract_that_the_file_lacks_are_named_before_the_run(wizard, tmp_path, case):
    typed, named = TYPED_RANGES[case]
    wizard.start(EXTRACT_PAGES)
    wizard.open_file(numbered_pdf(tmp_path / "a.pdf", 3, "A"))
    wizard.leave("Open PDF File")
    wizard.at("Select Pages for Extraction")
    wizard.window.type(EXTRACT_RANGES, typed)
    wizard.window.press(NEXT)
    box, text = message(wizard)
    assert text == named_ranges(named)
    wizard.look(f"Pages named: {case}")
    answer(box, BOX_RIGHT)
    wizard.at("Select Pages for Extraction")
    assert wizard.window.focus().id == EXTRACT_RANGES
    wizard.window.type(EXTRACT_RANGES, "1,3")
    wizard.leave("Select Pages for Extraction", "Preview and Edit the Documents List", "Setup PDF")
    assert [words_of(path) for path in wizard.save("x")] == [["A1"], ["A3"]]


@pytest.mark.parametrize("case", ["a page past the end", "a part that is no page"])
def test_pages_of_a_row_that_the_file_lacks_are_named_in_its_dialog(wizard, tmp_path, case):
    typed, named = TYPED_RANGES[case]
    typed = typed.replace("1,", "2,")
    wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 3, "A"))
    listed = wizard.window.control(LIST)
    listed.key(VK_HOME)
    listed.key(VK_RETURN)
    dialog = wizard.desktop.window("Edit the Document's Page Range(s)")
    dialog.check(CUSTOM_RANGE)
    dialog.type(ROW_RANGES, typed)
    dialog.press(IDOK)
    box, text = message(wizard)
    assert text == named_ranges(named)
    wizard.look(f"Row pages named: {case}")
    answer(box, BOX_RIGHT)
    assert wait_for(lambda: dialog.focus(), "the focus").id == ROW_RANGES
    dialog.type(ROW_RANGES, "2")
    dialog.press(IDOK)
    dialog.wait_until_gone()
    wizard.leave(DOCUMENTS, "Select Method to Group Pages in Target File", "Preview and Edit the Documents List",
                 "Setup PDF")
    (merged,) = wizard.save("m")
    assert words_of(merged) == ["A2"]


# The tools that write over their source, answered Yes: the old source, which the open tool still
# reads, is kept beside it under a name of the program's process. Closing the program removes it, and
# after a kill the first run into the folder removes it, as it removes what a killed run left.
OVER_THE_SOURCE = {
    "optimization": (OPTIMIZE, lambda wizard, source: wizard.add_files(source),
                     [DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF"]),
    "page setup": (PAGES_SETUP, lambda wizard, source: wizard.open_file(source),
                   ["Open PDF File", "Page(s) Setup", "Setup PDF"]),
}


@pytest.mark.parametrize("killed", [True, False], ids=["killed", "closed"])
@pytest.mark.parametrize("tool", OVER_THE_SOURCE)
def test_an_old_source_kept_beside_its_new_file_goes_with_the_program_or_the_next_run(wizard, tmp_path,
                                                                                      monkeypatch, tool, killed):
    number, add, pages = OVER_THE_SOURCE[tool]
    folder = tmp_path / "src"
    folder.mkdir()
    source = numbered_pdf(folder / "a.pdf", 2, "A")
    for page in folder.glob("*.txt"):
        page.unlink()
    old = source.read_bytes()
    wizard.start(number)
    add(wizard, source)
    wizard.leave(*pages)
    wizard.at("Save Setup")
    wizard.window.type(FOLDER, windows_path(folder))
    wizard.window.type(FILE_NAME, "<File Name>")
    wizard.window.check(VIEW_AFTERWARDS, False)
    wizard.window.press(NEXT)
    answer(wizard.desktop.window("Confirm File Replace"), IDYES)
    wizard.at("Completing the Task")
    wizard.window.control(IDCANCEL, text="Finish")
    (kept,) = [path for path in folder.iterdir() if path.name != "a.pdf"]
    assert re.fullmatch(r"~pk\d+-[0-9A-F]{16}-[0-9A-F]{8}\.tmp", kept.name), kept.name
    assert kept.read_bytes() == old
    if killed:
        wizard.program.kill()
    else:
        wizard.window.close()
    wizard.program.wait(60)
    assert words_of(folder / "a.pdf") == ["A1", "A2"]
    assert killed or [path.name for path in folder.iterdir()] == ["a.pdf"]

    monkeypatch.chdir(tmp_path)
    korrin("OptimizePDF", f"/i:{windows_path(numbered_pdf(tmp_path / 'b.pdf', 1, 'B'))}",
           f"/o:{windows_path(folder / 'b.pdf')}")
    assert sorted(path.name for path in folder.iterdir()) == ["a.pdf", "b.pdf"]
