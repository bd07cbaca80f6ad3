"""A run stops from the keyboard and the progress window's close box as it does on its Cancel button."""

import pathlib

import pytest

from desktop import VK_ESCAPE, desktop, wait_for  # noqa: F401
from documents import work_folder  # noqa: F401
from test_wizard_messages import boxes
from wizard import *  # noqa: F403

PROGRESS_CANCEL = 32894
WM_SYSCOMMAND, SC_CLOSE = 0x112, 0xF060
VK_MENU, VK_F4 = 0x12, 0x73


def progress_window(wizard):
    return wizard.desktop.window("Building Document")


def last_page_says(wizard):
    """What the last page says of how the run ended, where it asks how to go on."""
    return wizard.window.control(id=SECOND_PROMPT).text


STOPS = {
    "Escape": lambda window: window.type_keys(str(VK_ESCAPE)),
    "Enter on the focused Cancel": lambda window: window.type_keys("enter"),
    "Alt+F4": lambda window: window.type_keys(f"{VK_MENU}+{VK_F4}"),
    "the close box": lambda window: window.post(WM_SYSCOMMAND, SC_CLOSE),
    "Cancel": lambda window: window.press(PROGRESS_CANCEL),
}


@pytest.mark.parametrize("stop", STOPS)
def test_a_run_stops_as_cancel_stops_it(wizard, stop):
    # Enough text to keep the run going for many seconds.
    pathlib.Path("long.txt").write_text("Words of a long text that fills many pages.\n" * 400000)
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(pathlib.Path("long.txt").absolute())
    wizard.leave("Text Files Selection List", "Text Conversion Setup", "Setup PDF")
    wizard.start_run("long")
    progress = progress_window(wizard)
    cancel = progress.control(PROGRESS_CANCEL, enabled=True)
    wait_for(lambda: (focus := progress.focus()) and focus.handle == cancel.handle, "the focus on Cancel")
    wizard.look(f"Running, before {stop}")
    STOPS[stop](progress)
    wait_for(lambda: "Stopping" in (progress.now() or progress).text or not progress.now(), "the run to stop")
    said = []

    def ended():
        for box, text in boxes(wizard):
            said.append(text)
            box.close()
            box.wait_until_gone()
        window = wizard.window.now()
        return window and window.enabled and any(c.text == "Finish" for c in wizard.window.children())

    wait_for(ended, "the end of the run")
    wizard.look(f"Stopped by {stop}")
    assert not (wizard.output / "long.pdf").exists()
    # Said on the page, not in a box.
    assert said == [], said
    assert last_page_says(wizard) == "Cancelled: 0 file(s) written"


# Escape on the page while a run goes on is Cancel, as in the progress window, which may not show
# yet: to the window itself, as Windows gives it where no control has the focus, or to the control
# that kept it. The run went on to its end.
@pytest.mark.parametrize("to", ["the window", "its Next button"])
def test_escape_on_the_page_during_a_run_cancels_it(wizard, to):
    pathlib.Path("long.txt").write_text("Words of a long text that fills many pages.\n" * 400000)
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(pathlib.Path("long.txt").absolute())
    wizard.leave("Text Files Selection List", "Text Conversion Setup", "Setup PDF")
    target = wizard.window if to == "the window" else wizard.window.control(NEXT)
    wizard.start_run("long")
    progress_window(wizard).control(PROGRESS_CANCEL, enabled=True)  # the stage takes a Cancel
    target.key(VK_ESCAPE)

    def ended():
        window = wizard.window.now()
        return window and window.enabled and any(c.text == "Finish" for c in wizard.window.children())

    wait_for(ended, "the end of the run")
    wizard.look(f"Escape to {to}")
    assert not (wizard.output / "long.pdf").exists()
    assert last_page_says(wizard) == "Cancelled: 0 file(s) written"


# A stage between two pages stops on Escape to the page as on the progress window's Cancel: the
# reading of a long document stops, and the next page has none of its pages to go on with.
@pytest.mark.parametrize("stop", ["Escape to the page", "Cancel"])
def test_a_stage_between_pages_stops_on_escape_as_on_cancel(wizard, tmp_path, stop):
    from test_damaged_sources import pages_pdf, text

    pages_pdf(tmp_path / "long.pdf", [[(b"", text(b"P"))]] * 50000)
    wizard.start(SPLIT_MERGE)
    wizard.add_files(tmp_path / "long.pdf")
    wizard.at("Documents Selection List")
    wizard.window.press(NEXT)
    progress = wizard.desktop.window("Opening Document")
    if stop == "Cancel":
        progress.press(PROGRESS_CANCEL)
    else:
        wizard.window.key(VK_ESCAPE)
    wizard.window.control(text="Select Method to Group Pages in Target File")
    wait_for(lambda: wizard.window.now().enabled, "the end of the stage")
    wizard.window.control(text="Selected 0 page(s) total")
    assert not wizard.window.control(NEXT).enabled


# Escape on the last page before its first stage has begun is Cancel for the stages to come, where
# it was dropped and the run went on to its end. The key comes right behind Next, while the page
# waits for its run to start.
def test_escape_before_the_first_stage_cancels_the_run(wizard):
    pathlib.Path("short.txt").write_text("A short text.\n")
    wizard.start(TEXT_TO_PDF)
    wizard.add_files(pathlib.Path("short.txt").absolute())
    wizard.leave("Text Files Selection List", "Text Conversion Setup", "Setup PDF")
    wizard.at("Save Setup")
    wizard.window.type(FOLDER, windows_path(wizard.output))
    wizard.window.type(FILE_NAME, "short")
    wizard.window.check(VIEW_AFTERWARDS, False)
    wizard.window.control(NEXT, enabled=True).clicked_then_key(VK_ESCAPE)

    def ended():
        window = wizard.window.now()
        return window and window.enabled and any(c.text == "Finish" for c in wizard.window.children())

    wait_for(ended, "the end of the run")
    assert not (wizard.output / "short.pdf").exists()
    assert last_page_says(wizard) == "Cancelled: 0 file(s) written"


# Cancel while a split writes its files stops within the files being written, where the files
# already built went on to be written: each file kept is whole, and none is left half written.
def test_a_split_cancelled_while_it_writes_stops_within_its_files(wizard, tmp_path):
    from test_wizard_runs import DOCUMENTS, DOCUMENTS_LIST, one_file_a_page

    wizard.start(SPLIT_MERGE)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1500, "A"))
    wizard.leave(DOCUMENTS)
    one_file_a_page(wizard)
    wizard.leave("Select Method to Group Pages in Target File", DOCUMENTS_LIST, "Setup PDF")
    wizard.start_run("p")
    wait_for(lambda: wizard.output.is_dir() and any(wizard.output.glob("*.pdf")), "the first file")
    progress = wait_for(lambda: [w for w in wizard.desktop.windows() if w.handle != wizard.window.handle
                                 and any(c.id == PROGRESS_CANCEL for c in w.children())], "the progress")[0]
    progress.press(PROGRESS_CANCEL)
    at_cancel = len(list(wizard.output.iterdir()))
    wait_for(lambda: (window := wizard.window.now()) and window.enabled, "the end of the run")
    for box, _ in boxes(wizard):
        box.close()
    written = sorted(wizard.output.iterdir())
    wizard.look("Split cancelled")
    assert at_cancel < 1500 - 256
    assert len(written) - at_cancel < 32, (at_cancel, len(written))
    assert all(path.suffix == ".pdf" for path in written)
    assert last_page_says(wizard) == f"Cancelled: {len(written)} file(s) written"
    output_of("qpdf", "--check", written[-1])
