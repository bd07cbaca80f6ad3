"""Protected sources through the real window: what opens them, and how what is made of them is protected."""

import subprocess

import pytest
from desktop import BM_GETCHECK, IDOK, desktop, wait_for  # noqa: F401
from test_wizard_messages import BOX_RIGHT, answer, message
from wizard import *  # noqa: F403

DOCUMENTS, DOCUMENTS_LIST = "Documents Selection List", "Preview and Edit the Documents List"
PASSWORD, PROMPT, GROUPING, ONE_TO_ONE = 1152, 1038, 1208, 1195
USE_SECURITY, NEED_USER, NEED_OWNER, USER, OWNER = 1097, 1098, 1099, 1100, 1101
VK_RIGHT = 0x27
EACH_PAGE, ALL_IN_ONE = 0, 2  # rows of the extraction's grouping list
ASKED, REFUSED = "Please enter a Document Open Password:", "The password was not accepted. Try again:"


def locked_pdf(path, pages=2):
    """Opens with "open", and with all rights for "own"."""
    output_of("qpdf", "--allow-weak-crypto", "--encrypt", "open", "own", "128", "--use-aes=n", "--",
              numbered_pdf(path.with_suffix(".plain.pdf"), pages), path)
    return path


def answer_passwords(wizard, *passwords):
    """Answers each question for a password in turn, checking that a refused one is asked again."""
    for n, password in enumerate(passwords):
        prompt = REFUSED if n else ASKED

        def question():
            return next((w for w in wizard.desktop.windows("Enter Password")
                         if any(c.id == PROMPT and c.text == prompt for c in w.children())), None)

        dialog = wait_for(question, prompt)
        dialog.type(PASSWORD, password)
        dialog.press(IDOK)
        dialog.wait_until_gone()


def security_tab(wizard):
    """Goes to the Security tab, wherever the tool has it."""
    wizard.at("Setup PDF")
    strips = [child for child in wizard.window.children() if child.id == 0]  # the tab strip among them
    for _ in range(4):
        if any(child.id == USE_SECURITY for child in wizard.window.children()):
            break
        for strip in strips:
            strip.key(VK_RIGHT)
    return wizard.window.control(USE_SECURITY)


def optimization_security(wizard, tmp_path):
    """Optimises a plain file of one page, with its security turned on on the Security tab."""
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "plain.pdf", 1))
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup")
    security_tab(wizard)
    wizard.window.check(USE_SECURITY)


def protect(wizard, user, owner):
    security_tab(wizard)
    for box, password_box, password in ((NEED_USER, USER, user), (NEED_OWNER, OWNER, owner)):
        wizard.window.check(USE_SECURITY)
        wizard.window.check(box)
        wizard.window.type(password_box, password)
    wizard.look("Own security")


def opens_with(path, password):
    """The kind of password that opens the file, or None."""
    result = subprocess.run(["qpdf", f"--password={password}", "--show-encryption", path],
                            capture_output=True, text=True)
    if result.returncode != 0 or "Incorrect password supplied" in result.stdout:
        return None
    return "owner" if "Supplied password is owner password" in result.stdout else "user"


def select_pages(wizard, grouping):
    wizard.at("Select Pages for Extraction")
    wizard.window.choose(GROUPING, grouping)
    wizard.leave("Select Pages for Extraction", DOCUMENTS_LIST)


def split(wizard):
    wizard.window.control(ONE_TO_ONE, enabled=True).click(5, 5)
    wizard.leave("Select Method to Group Pages in Target File", DOCUMENTS_LIST)


@pytest.mark.parametrize("tool, grouping, own", [
    (EXTRACT_PAGES, EACH_PAGE, None), (EXTRACT_PAGES, ALL_IN_ONE, None), (EXTRACT_PAGES, EACH_PAGE, ("new", "boss")),
    (SPLIT_MERGE, None, None), (SPLIT_MERGE, None, ("new", "boss"))])
def test_what_is_made_of_a_protected_file_is_protected_only_as_the_tool_says(wizard, tmp_path, tool, grouping, own):
    source = locked_pdf(tmp_path / "locked.pdf")
    wizard.start(tool)
    if tool == EXTRACT_PAGES:
        wizard.open_file(source)
        answer_passwords(wizard, "open")
        wizard.leave("Open PDF File")
        select_pages(wizard, grouping)
    else:
        wizard.add_files(source)
        answer_passwords(wizard, "open")
        wizard.leave(DOCUMENTS)
        split(wizard)
    if own:
        protect(wizard, *own)
    else:
        assert not security_tab(wizard).send(BM_GETCHECK)
        wizard.look("Security of a part")
    wizard.leave("Setup PDF")
    parts = wizard.save("part")
    assert len(parts) == (1 if grouping == ALL_IN_ONE else 2)
    for part in parts:
        if own:
            user, owner = own
            assert [opens_with(part, password) for password in ("", "open", "own", user, owner)] == [
                None, None, None, "user", "owner"]
        else:
            assert "File is not encrypted" in output_of("qpdf", "--show-encryption", part)
    texts = [output_of("pdftotext", "-upw", own[0] if own else "", part, "-").split() for part in parts]
    assert sum(texts, []) == ["Page1", "Page2"]


def test_a_rewritten_file_shows_and_keeps_the_password_that_opened_it(wizard, tmp_path):
    source = locked_pdf(tmp_path / "locked.pdf")
    wizard.start(OPTIMIZE)
    wizard.add_files(source)
    wizard.leave(DOCUMENTS)
    # An empty answer is refused as any wrong one.
    answer_passwords(wizard, "", "wrong", "open")
    wizard.leave("PDF(s) Optimization Setup")
    assert security_tab(wizard).send(BM_GETCHECK) and wizard.window.control(NEED_USER).send(BM_GETCHECK)
    wizard.look("Security of a rewritten file")
    wizard.leave("Setup PDF")
    (written,) = wizard.save("small")
    assert [opens_with(written, password) for password in ("", "open", "own")] == [None, "user", "owner"]


@pytest.mark.parametrize("tool, page", [(EXTRACT_PAGES, "Select Pages for Extraction"),
                                        (EDIT_BOOKMARKS, "Preview and Edit the Bookmarks Tree"),
                                        (PAGES_SETUP, "Page(s) Setup")])
def test_one_next_opens_a_protected_file_after_a_wrong_password(wizard, tmp_path, tool, page):
    wizard.start(tool)
    wizard.open_file(numbered_pdf(tmp_path / "plain.pdf", 1))
    wizard.at("Open PDF File")
    # Next at once after the name: the preview is still reading the file as the next page opens it.
    # The page reads a name only a moment after it was typed, and then asks for the password itself
    # with the window disabled, where no Next can come; so Next is found first and comes with the
    # name, as a search of the window's controls between the two could outlast that moment.
    next_button = wizard.window.control(NEXT, enabled=True)
    wizard.open_file(locked_pdf(tmp_path / "locked.pdf"))
    next_button.clicked()
    answer_passwords(wizard, "wrong", "open")
    wizard.at(page)
    wizard.look(f"Opened after a wrong password ({page})")
    wait_for(lambda: not [w for w in wizard.desktop.windows() if w.handle != wizard.window.handle],
             "no question and no progress left")
    wizard.leave(page)
    if tool == EXTRACT_PAGES:
        wizard.leave(DOCUMENTS_LIST)
    wizard.leave("Setup PDF")
    texts = [output_of("pdftotext", "-upw", "open", part, "-").split() for part in wizard.save("opened")]
    assert sum(texts, []) == ["Page1", "Page2"]


def test_a_password_is_written_as_other_readers_take_it(wizard, tmp_path):
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "plain.pdf", 1))
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup")
    protect(wizard, "€uro", "own")
    wizard.leave("Setup PDF")
    (written,) = wizard.save("out")
    subprocess.run(["mutool", "draw", "-q", "-p", "€uro", "-o", tmp_path / "page.png", written], check=True)
    report = subprocess.run(["qpdf", "--password=own", "--show-encryption", written], capture_output=True).stdout
    assert b"Supplied password is owner password" in report and b"User password = \xa0uro\n" in report


LONG_USER, LONG_OWNER = "Northwind-Quarterly-Report-2026-reader", "Northwind-Quarterly-Report-2026-editor"
HELD = "holds a character that a PDF password cannot hold."
LONGER = ("is longer than the 32 bytes that 40- and 128-bit protection reads of it: any password that begins with "
          "those 32 bytes would open the file.")


@pytest.mark.parametrize("user, owner, box, refusal", [
    ("пароль", "own", USER, "Open the Document\nError: [Application] The password to open the document " + HELD),
    (LONG_USER, "own", USER, "Open the Document\nError: [Application] The password to open the document " + LONGER),
    ("open", LONG_OWNER, OWNER,
     "Change Permissions and/or Passwords\nError: [Application] The owner password " + LONGER),
    ("same", "same", USER, "Open the Document\nError: [Application] The password to open the document is the owner "
     'password ("Password Required to Change Permissions and/or Passwords") as well, so it would open the file with '
     "every right. Give the two passwords different values."),
], ids=["character", "long open password", "long owner password", "open password is the owner's"])
def test_a_password_that_cannot_be_written_keeps_its_tab_at_next(wizard, tmp_path, user, owner, box, refusal):
    wizard.start(OPTIMIZE)
    wizard.add_files(numbered_pdf(tmp_path / "plain.pdf", 1))
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup")
    protect(wizard, user, owner)
    wizard.window.press(NEXT)
    message_box, text = message(wizard)
    assert text == "Setup PDF, Security, Password Required to " + refusal, text
    wizard.look("A password that cannot be written")
    answer(message_box, BOX_RIGHT)
    wizard.at("Setup PDF")
    assert wizard.window.focus().id == box
    wizard.window.type(box, "Northwind-reader" if box == USER else "Northwind-editor")
    wizard.leave("Setup PDF")
    (written,) = wizard.save("out")
    assert opens_with(written, "Northwind-reader" if box == USER else "open") == "user"


@pytest.mark.parametrize("stored", [b"\xa0uro", b"\x80uro"], ids=["PDFDocEncoding", "code page"])
def test_a_source_opens_with_its_password_as_typed_however_its_writer_stored_it(wizard, tmp_path, stored):
    source = tmp_path / "locked.pdf"
    subprocess.run([b"qpdf", b"--allow-weak-crypto", b"--password-mode=bytes", b"--encrypt", stored, b"own", b"128",
                    b"--use-aes=n", b"--", bytes(numbered_pdf(tmp_path / "plain.pdf", 2)), bytes(source)], check=True)
    wizard.start(OPTIMIZE)
    wizard.add_files(source)
    wizard.leave(DOCUMENTS)
    answer_passwords(wizard, "€uro")
    wizard.leave("PDF(s) Optimization Setup", "Setup PDF")
    (written,) = wizard.save("out")
    # The protection is kept as it was, bytes and all.
    text = subprocess.run([b"pdftotext", b"-upw", stored, bytes(written), b"-"], capture_output=True, check=True)
    assert text.stdout.split() == [b"Page1", b"Page2"]


def test_a_required_open_password_left_empty_keeps_the_page_until_it_is_typed(wizard, tmp_path):
    optimization_security(wizard, tmp_path)
    wizard.window.check(NEED_USER)
    wizard.window.press(NEXT)
    box, text = message(wizard)
    assert text == ("The password required to open the document is empty.\n\nPlease type the password, or "
                    'clear "Password Required to Open the Document".'), text
    wizard.look("An empty open password")
    answer(box, BOX_RIGHT)
    wizard.at("Setup PDF")
    assert wizard.window.focus().id == USER
    wizard.window.type(USER, "open")
    wizard.leave("Setup PDF")
    (written,) = wizard.save("out")
    assert opens_with(written, "") is None and opens_with(written, "open") == "user"


# As another writer protects it: the rules of 32 bytes and of two different passwords are for passwords
# typed for new protection, in each tool that writes its source again.
KEPT_BY = {
    "optimize": (OPTIMIZE, None, ["PDF(s) Optimization Setup"]),
    "bookmarks": (EDIT_BOOKMARKS, "open", ["Open PDF File", "Preview and Edit the Bookmarks Tree"]),
    "page setup": (PAGES_SETUP, "open", ["Open PDF File", "Page(s) Setup"]),
}


@pytest.mark.parametrize("tool", KEPT_BY)
@pytest.mark.parametrize("user, owner", [(LONG_USER + "-2027", "own"), ("same", "same")], ids=["long", "alike"])
def test_a_source_protection_kept_as_it_is_asks_nothing_of_its_passwords(wizard, tmp_path, tool, user, owner):
    number, way, pages = KEPT_BY[tool]
    source = tmp_path / "locked.pdf"
    output_of("qpdf", "--allow-weak-crypto", "--encrypt", user, owner, "128", "--use-aes=n", "--print=none",
              "--", numbered_pdf(tmp_path / "plain.pdf", 2), source)
    wizard.start(number)
    if way == "open":
        wizard.open_file(source)
    else:
        wizard.add_files(source)
        wizard.leave(DOCUMENTS)
    answer_passwords(wizard, user)
    wizard.leave(*pages, "Setup PDF")
    (written,) = wizard.save("out")
    assert opens_with(written, user) == ("owner" if user == owner else "user") and opens_with(written, owner) == "owner"
    assert "print low resolution: not allowed" in output_of("qpdf", f"--password={user}", "--show-encryption", written)
