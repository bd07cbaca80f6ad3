"""A job that needs a right that a protected source withholds asks for the owner password in the window."""

import pathlib
import subprocess

import pytest
from desktop import BM_GETCHECK, IDCANCEL, IDOK, desktop, wait_for  # noqa: F401
from documents import pfx  # noqa: F401
from test_wizard_messages import BOX_RIGHT, DETAIL, answer, message, preset_signing
from test_wizard_protected import NEED_USER, PASSWORD, PROMPT, REFUSED, USE_SECURITY, USER, answer_passwords, security_tab
from wizard import *  # noqa: F403

DOCUMENTS = "Documents Selection List"
OWNER_ASKED = "Please enter the Document Owner Password:"
RESTRICTIONS = ["--extract=n", "--assemble=n", "--modify=none"]
# It allows assembling, and withholds copying and changing.
ASSEMBLABLE = ["--extract=n", "--modify=assembly"]
# The open password of each source; "own" is the owner's.
SOURCES = {"empty user password": "", "user password": "open"}
# What the question and the refusal say the job needs, and the pages that follow the list of sources.
# (the right as the question names it, as the refusal names it, the pages after the documents list,
# the job that the refusal says needs it)
TOOLS = {
    TEXT_FROM_PDF: ("copying its text and pictures", "copying its text and pictures",
                    ["Select Method to Group Extracted Text"], "Convert PDF to .RTF/.DOC/.TXT needs this right."),
    SPLIT_MERGE: ("assembling its pages", "assembling its pages",
                  ["Select Method to Group Pages in Target File", "Preview and Edit the Documents List", "Setup PDF"],
                  "Split/Merge needs this right."),
}


def restricted_pdf(tmp_path, user, restrictions=RESTRICTIONS):
    path = tmp_path / "locked.pdf"
    output_of("qpdf", "--allow-weak-crypto", "--encrypt", user, "own", "128", *restrictions, "--",
              numbered_pdf(tmp_path / "plain.pdf", 2), path)
    return path


def owner_question(wizard):
    """The question for the owner password, with its detail and prompt."""
    def question():
        return next((w for w in wizard.desktop.windows("Enter Password")
                     if any(c.id == PROMPT and c.text in (OWNER_ASKED, REFUSED) for c in w.children())), None)

    dialog = wait_for(question, "the question for the owner password")
    texts = {c.id: c.text for c in dialog.children()}
    return dialog, texts[DETAIL], texts[PROMPT]


def give(dialog, password):
    dialog.type(PASSWORD, password)
    dialog.press(IDOK)
    dialog.wait_until_gone()


def refuse(wizard, dialog):
    """Cancels the question for the owner password; returns the message that follows and its text."""
    dialog.press(IDCANCEL)
    dialog.wait_until_gone()
    return message(wizard)


def written_as_owner(wizard, dialog):
    """Gives the owner password, lets the run end and returns the one file it wrote."""
    give(dialog, "own")
    wizard.at("Completing the Task")
    (written,) = sorted(wizard.output.iterdir())
    return written


def written_text(path):
    return path.read_bytes().replace(b"\0", b"").decode("latin-1")


@pytest.mark.parametrize("owner_given", [True, False], ids=["owner password given", "no owner password"])
@pytest.mark.parametrize("source", SOURCES)
@pytest.mark.parametrize("tool", TOOLS, ids=["TextFromPDF", "Split/Merge"])
def test_a_withheld_right_asks_for_the_owner_password_saying_why(wizard, tmp_path, tool, source, owner_given):
    reason, refusal, pages, job = TOOLS[tool]
    locked = restricted_pdf(tmp_path, SOURCES[source])
    wizard.start(tool)
    wizard.add_files(locked)
    if SOURCES[source]:
        answer_passwords(wizard, SOURCES[source])
    wizard.leave(DOCUMENTS)

    dialog, detail, prompt = owner_question(wizard)
    assert detail == f"'{windows_path(locked)}'\nallows {reason} only with its Owner Password."
    assert prompt == OWNER_ASKED
    wizard.look(f"Owner password for {reason}")
    if not owner_given:
        box, text = refuse(wizard, dialog)
        assert text == f"{windows_path(locked)}\nError: [Application] The document's owner does not allow {refusal}.\n{job}"
        answer(box, BOX_RIGHT)  # Ignore: there is no other source
        wizard.window.control(text=pages[0])
        wizard.window.control(NEXT, enabled=False)
        assert not wizard.output.exists()
        return

    # Neither the open password nor an empty one is the owner's.
    for wrong in ("open", ""):
        give(dialog, wrong)
        dialog, _, prompt = owner_question(wizard)
        assert prompt == REFUSED
    give(dialog, "own")
    wizard.leave(*pages)
    written = wizard.save("out")
    if tool == TEXT_FROM_PDF:
        assert "Page2" in written_text(written[0])
    else:
        assert words_of(written[0]) == ["Page1", "Page2"]


def test_taking_the_protection_off_asks_for_the_owner_password(wizard, tmp_path):
    locked = restricted_pdf(tmp_path, "")
    wizard.start(OPTIMIZE)
    wizard.add_files(locked)
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup")
    assert security_tab(wizard).send(BM_GETCHECK)
    wizard.window.check(USE_SECURITY, False)
    wizard.leave("Setup PDF")
    wizard.start_run("open")
    dialog, detail, prompt = owner_question(wizard)
    assert "allows removing or changing its protection only with its Owner Password." in detail
    wizard.look("Owner password for the protection")
    written = written_as_owner(wizard, dialog)
    assert "File is not encrypted" in output_of("qpdf", "--show-encryption", written)
    assert words_of(written) == ["Page1", "Page2"]


def owner_words(path):
    decrypted = path.with_name("decrypted.pdf")
    output_of("qpdf", "--password=own", "--decrypt", path, decrypted)
    return words_of(decrypted)


@pytest.mark.parametrize("source", SOURCES)
def test_pages_of_a_source_that_withholds_rights_keep_its_protection(wizard, tmp_path, source):
    locked = restricted_pdf(tmp_path, SOURCES[source], ASSEMBLABLE)
    wizard.start(SPLIT_MERGE)
    wizard.add_files(locked)
    if SOURCES[source]:
        answer_passwords(wizard, SOURCES[source])
    wizard.leave(DOCUMENTS, *TOOLS[SPLIT_MERGE][2])
    (written,) = wizard.save("out")
    password = f"--password={SOURCES[source]}"
    assert output_of("qpdf", password, "--show-encryption", written) == \
        output_of("qpdf", password, "--show-encryption", locked)
    assert owner_words(written) == ["Page1", "Page2"]


@pytest.mark.parametrize("owner_given", [True, False], ids=["owner password given", "no owner password"])
def test_other_protection_for_pages_of_such_a_source_asks_for_the_owner_password(wizard, tmp_path, owner_given):
    locked = restricted_pdf(tmp_path, "", ASSEMBLABLE)
    wizard.start(SPLIT_MERGE)
    wizard.add_files(locked)
    wizard.leave(DOCUMENTS, *TOOLS[SPLIT_MERGE][2][:2])
    security_tab(wizard)
    wizard.window.check(USE_SECURITY, True)
    wizard.leave("Setup PDF")
    wizard.start_run("out")
    dialog, detail, prompt = owner_question(wizard)
    assert detail == f"'{windows_path(locked)}'\nallows removing or changing its protection only with its Owner Password."
    if not owner_given:
        box, text = refuse(wizard, dialog)
        assert text == (f"{windows_path(locked)}\nError: [Application] "
                        "Only the document's owner password allows removing or changing its protection.")
        wizard.look("Other protection refused")
        answer(box, BOX_RIGHT)  # OK
        assert list(wizard.output.glob("*.pdf")) == []
        return
    written = written_as_owner(wizard, dialog)
    # Protected as the settings say, and no longer by the source's owner password.
    assert output_of("qpdf", "--show-encryption", written) != output_of("qpdf", "--show-encryption", locked)
    assert subprocess.run(["qpdf", "--password=own", "--check", written], capture_output=True).returncode != 0
    output_of("qpdf", "--decrypt", written, tmp_path / "decrypted.pdf")
    assert words_of(tmp_path / "decrypted.pdf") == ["Page1", "Page2"]


@pytest.mark.parametrize("owner_given", [True, False], ids=["owner password given", "no owner password"])
def test_signing_asks_for_the_owner_password_of_a_source_that_withholds_changing(wizard, tmp_path, pfx,
                                                                                 owner_given):
    preset_signing("OptimizePDF", pathlib.Path(pfx.removeprefix("Z:")), "private", False, password="pw")
    locked = restricted_pdf(tmp_path, "")
    wizard.start(OPTIMIZE)
    wizard.add_files(locked)
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup", "Setup PDF")
    wizard.start_run("signed")
    dialog, detail, _ = owner_question(wizard)
    assert detail == f"'{windows_path(locked)}'\nallows changing it only with its Owner Password."
    if not owner_given:
        box, text = refuse(wizard, dialog)
        assert text == (f"{windows_path(locked)}\nError: [Application] The document's owner does not allow changing it.\n"
                        "The signature needs this right, as it adds a form field and its annotation.")
        answer(box, BOX_RIGHT)  # OK
        assert list(wizard.output.glob("*.pdf")) == []
        return
    written = written_as_owner(wizard, dialog)
    assert output_of("qpdf", "--show-encryption", written) == output_of("qpdf", "--show-encryption", locked)
    assert "Total document signed" in output_of("pdfsig", "-nocert", written)


def rights_of(path, password=""):
    report = output_of("qpdf", f"--password={password}", "--show-encryption", path).splitlines()
    return [line for line in report if line.endswith("allowed")]


def test_new_protection_from_the_source_shown_keeps_every_right_that_it_grants(wizard, tmp_path):
    # Full printing, assembling and form filling: each list of the security tab shows one of them.
    source = tmp_path / "rights.pdf"
    output_of("qpdf", "--allow-weak-crypto", "--encrypt", "", "own", "128", "--use-aes=n", "--print=full", "--modify=form",
              "--extract=n", "--accessibility=n", "--", numbered_pdf(tmp_path / "plain.pdf", 2), source)
    wizard.start(OPTIMIZE)
    wizard.add_files(source)
    wizard.leave(DOCUMENTS, "PDF(s) Optimization Setup")
    security_tab(wizard)
    wizard.window.check(NEED_USER)
    wizard.window.type(USER, "new")
    wizard.look("A password added to the source's protection")
    wizard.leave("Setup PDF")
    wizard.start_run("out")
    dialog, _, _ = owner_question(wizard)
    written = written_as_owner(wizard, dialog)
    assert rights_of(written, "new") == rights_of(source)
    assert "modify document assembly: allowed" in rights_of(source)


@pytest.mark.parametrize("owner_given", [True, False], ids=["owner password given", "no owner password"])
def test_merging_such_a_source_with_another_file_asks_for_the_owner_password(wizard, tmp_path, owner_given):
    locked = restricted_pdf(tmp_path, "", ["--extract=n"])
    other = numbered_pdf(tmp_path / "other.pdf", 1)
    wizard.start(SPLIT_MERGE)
    wizard.add_files(locked, other)
    wizard.leave(DOCUMENTS, *TOOLS[SPLIT_MERGE][2])
    wizard.start_run("out")
    dialog, detail, _ = owner_question(wizard)
    assert detail == f"'{windows_path(locked)}'\nallows merging its pages with those of other files only with its Owner Password."
    wizard.look("Owner password for merging")
    if not owner_given:
        box, text = refuse(wizard, dialog)
        assert text == (f"{windows_path(locked)}\nError: [Application] Merging its pages with those of other files "
                        "takes its protection off, which only the document's owner password allows.")
        answer(box, BOX_RIGHT)  # OK
        assert list(wizard.output.glob("*.pdf")) == []
        return
    written = written_as_owner(wizard, dialog)
    assert "File is not encrypted" in output_of("qpdf", "--show-encryption", written)
    assert words_of(written) == ["Page1", "Page2", "Page1"]
