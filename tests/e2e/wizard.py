"""Takes the real window through a tool's pages. Import the `wizard` and `desktop` fixtures."""

import os
import pathlib
import subprocess

import pytest
from desktop import IDCANCEL, IDOK, VK_DOWN, VK_END, VK_HOME, wait_for

REGISTRY = r"HKCU\Software\Morvane Software\PDFVarnel3"
WM_COMMAND = 0x111
NEXT = 1009
SECOND_PROMPT = 1044
ADD_FILES, OPEN_FILE_NAME, DIALOG_FILE_NAME = 1024, 1014, 1148
FOLDER, FILE_NAME, VIEW_AFTERWARDS = 1041, 1042, 1137

IMAGES_TO_PDF, TEXT_TO_PDF, SEND_FILES, EDIT_BOOKMARKS = 258, 259, 261, 262
SPLIT_MERGE, PAGES_SETUP, OPTIMIZE, EXTRACT_PAGES = 264, 265, 266, 267
IMAGES_FROM_PDF, TEXT_FROM_PDF, ADD_HYPERLINK = 268, 269, 270
USE_WATERMARKS, WATERMARKS_SETUP, ADD_WATERMARK = 1258, 1332, 1024
WATERMARK_TEXT, WATERMARK_TYPE, APPLY_TO = 1080, 1161, 1162


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def output_of(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def numbered_pdf(path, count, word="Page"):
    """Page n holds the one word "<word><n>"."""
    pages = [path.with_suffix(f".{n}.txt") for n in range(1, count + 1)]
    for n, page in enumerate(pages, 1):
        page.write_text(f"%%MediaBox 0 0 400 500\n%%Font F Helvetica\nBT /F 20 Tf 100 300 Td ({word}{n}) Tj ET\n")
    output_of("mutool", "create", "-o", path, *pages)
    # A later version than the one that the tools write would raise a question.
    output_of("qpdf", "--force-version=1.4", "--replace-input", path)
    return path


def words_of(path):
    output_of("qpdf", "--check", path)
    return output_of("pdftotext", path, "-").split()


class Wizard:
    def __init__(self, desktop, folder):
        self.desktop = desktop
        self.output = folder / "written"
        self.program = None
        self.window = None

    def start(self, tool):
        """Opens the program with the tool selected, and starts it."""
        key = REGISTRY + r"\Settings\SelectWizard\LastSelectedWizar"
        output_of("wine", "reg", "add", key, "/ve", "/t", "REG_DWORD", "/d", str(tool), "/f")
        self.program = self.desktop.start("PDFKorrin3")
        self.window = self.desktop.window("PDF-Korrin")
        self.window.control(IDOK, enabled=True)
        self.look("Tool selection")
        self.window.press(IDOK)
        return self.window

    def look(self, name):
        """Leaves a picture in the folder that KORRIN_SCREENSHOTS names."""
        if folder := os.environ.get("KORRIN_SCREENSHOTS"):
            # The picture writer reads brackets, as in the names of parametrised tests, as a frame; a
            # slash in a page title would name a folder.
            name = name.replace("[", "(").replace("]", ")").replace("/", "-")
            self.desktop.screenshot(pathlib.Path(folder) / f"{name}.png")

    def file_dialog(self):
        """The file dialog that has come up. The progress window of a stage just ended may still
        be shown a moment beside it."""
        def shown():
            return [w for w in self.desktop.windows() if w.handle != self.window.handle
                    and any(child.id == DIALOG_FILE_NAME for child in w.children())]
        return wait_for(shown, "the file dialog")[0]

    def add_files(self, *paths):
        for path in paths:
            self.window.press(ADD_FILES)
            dialog = self.file_dialog()
            dialog.type(DIALOG_FILE_NAME, windows_path(path))
            dialog.post(WM_COMMAND, IDOK)
            dialog.wait_until_gone()

    def open_file(self, path):
        self.window.type(OPEN_FILE_NAME, windows_path(path))

    def at(self, title):
        """Waits until the page has done its work and lets the user go on."""
        self.window.control(text=title)
        self.window.control(NEXT, enabled=True)
        wait_for(lambda: self.window.now().enabled, "the end of the stage")

    def leave(self, *titles):
        for title in titles:
            self.at(title)
            self.look(title)
            self.window.press(NEXT)

    def start_run(self, name):
        """Fills in the save page and starts the run, without waiting for it."""
        self.at("Save Setup")
        self.window.type(FOLDER, windows_path(self.output))
        self.window.type(FILE_NAME, name)
        self.window.check(VIEW_AFTERWARDS, False)
        self.leave("Save Setup")

    def save(self, name):
        """Fills in the save page, runs the tool and returns all that is in the output folder."""
        self.start_run(name)
        return self.save_ended()

    def save_ended(self):
        """Waits for the end of a run that was started, and returns all that is in the output folder."""
        self.at("Completing the Task")
        self.window.control(IDCANCEL, text="Finish")
        self.look("Completing the Task")
        # Only a run that the user stopped says that it was cancelled.
        assert not self.window.control(id=SECOND_PROMPT).text.startswith("Cancelled")
        return sorted(self.output.iterdir())


def forget_settings():
    subprocess.run(["wine", "reg", "delete", REGISTRY, "/f"], capture_output=True)


@pytest.fixture
def wizard(desktop, tmp_path, request):
    forget_settings()
    instance = Wizard(desktop, tmp_path)
    yield instance
    instance.look(request.node.name)
    forget_settings()


def select_tab(window, index):
    """Shows the tab of that index on the page's tab strip."""
    for child in window.children():
        if child.id == 0:  # the tab strip is among them
            child.key(VK_HOME)
            for _ in range(index):
                child.key(VK_DOWN)


def open_watermarks_list(wizard):
    """Turns watermarks on at the Setup PDF page and opens their list."""
    for child in wizard.window.children():
        if child.id == 0:  # the tab strip is among them, and its last tab is "Advanced"
            child.key(VK_END)
    wizard.window.check(USE_WATERMARKS)
    wizard.window.press(WATERMARKS_SETUP)
    return wizard.desktop.window("Watermarks List Setup")
