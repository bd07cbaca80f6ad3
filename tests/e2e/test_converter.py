"""Brenna2PDF with doubles for the printer driver, its preferences object and the applications."""

import shutil
import subprocess
import time

import pytest
from desktop import BIN, BM_GETCHECK, IDCANCEL, IDOK, VK_ESCAPE, desktop, wait_for  # noqa: F401

TITLE = "BRenna2PDF"
WM_COMMAND, ID_DOCUMENT, ID_EXIT, IDYES, IDC_ADD = 0x111, 32775, 32779, 6, 1005
ID_LANGUAGE, ID_ABOUT = 32773, 32778
READ_ONLY_BOX = 0x410
IDC_TREE, TVM_GETCOUNT, TREE_GROUPS = 1136, 0x1105, 4

VENDOR = r"HKEY_CURRENT_USER\Software\Morvane Software"
CLASSES = r"HKEY_LOCAL_MACHINE\Software\Classes"
PRINTING = r"HKEY_CURRENT_USER\Software\Microsoft\Windows NT\CurrentVersion"
PRINTER = r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Printers\PDF-Ambrix 3.0"
DOUBLE_ID = "{7E570000-0000-0000-0000-000000000001}"
BROWSER_ID = "{0002DF01-0000-0000-C000-000000000046}"
PREFERENCES = rf"{CLASSES}\pdfqvctrl.PdfPrinterPreferences"
REAL_PRINTER = "Paper,winspool,LPT1:"
DRIVER_PRINTER = "PDF-Ambrix 3.0,winspool,Ne01:"


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def query(key):
    command = ["wine", "reg", "query", key, "/s"]
    return subprocess.run(command, capture_output=True, text=True).stdout


class Machine:
    """The registry with the doubles installed, and a start-up folder that watches `inbox`."""

    def __init__(self, folder, desktop):
        self.folder, self.desktop = folder, desktop
        self.inbox = folder / "inbox"
        self.inbox.mkdir()
        (folder / "folders.wch").write_text(windows_path(self.inbox))
        server = {"@": windows_path(BIN / "office_doubles.dll"), "ThreadingModel": "Apartment"}
        self.installed = {
            rf"{CLASSES}\CLSID\{DOUBLE_ID}\InprocServer32": server,
            rf"{CLASSES}\CLSID\{BROWSER_ID}\InprocServer32": server,
            rf"{CLASSES}\Word.Application\CLSID": {"@": DOUBLE_ID},
            rf"{CLASSES}\Excel.Application\CLSID": {"@": DOUBLE_ID},
            rf"{PREFERENCES}\CLSID": {"@": DOUBLE_ID},
            PRINTER: {"Name": "PDF-Ambrix 3.0", "Port": "Ne01:"},
            rf"{PRINTING}\Devices": {"PDF-Ambrix 3.0": "winspool,Ne01:"},
            rf"{PRINTING}\Windows": {"device": REAL_PRINTER},
        }
        self.edit_registry(add=self.installed)

    def edit_registry(self, add=None, remove=()):
        def quoted(text):
            return text if text == "@" else '"' + text.replace("\\", "\\\\") + '"'

        lines = ["REGEDIT4", *(f"[-{key}]" for key in remove)]
        for key, values in (add or {}).items():
            lines += [f"[{key}]", *(f"{quoted(name)}={quoted(v)}" for name, v in values.items())]
        (self.folder / "edit.reg").write_text("\n".join(lines) + "\n")
        subprocess.run(["wine", "reg", "import", "edit.reg"], cwd=self.folder, check=True)

    def start(self, *documents):
        """With documents in the inbox it agrees to process them."""
        for name in documents:
            (self.inbox / name).touch()
        self.program = self.desktop.start("Brenna2PDF", cwd=self.folder)
        if documents:
            self.box("contains files that may be processed").press(IDYES)

    def watching(self):
        """The window, once the inbox is watched: a file put there before is one found at the start,
        which the program asks about."""
        window = self.desktop.window(TITLE)
        tree = window.control(IDC_TREE)
        wait_for(lambda: tree.send(TVM_GETCOUNT) > TREE_GROUPS, "the watched inbox")
        return window

    def box(self, text):
        def find():
            boxes = self.desktop.windows()
            return next((w for w in boxes if any(text in c.text for c in w.children())), None)

        return wait_for(find, text)

    def calls(self):
        log = self.folder / "calls.log"
        return log.read_text().splitlines() if log.exists() else []

    def exit(self):
        self.desktop.window(TITLE).press(IDCANCEL)
        assert self.program.wait(60) == IDCANCEL
        assert REAL_PRINTER in query(rf"{PRINTING}\Windows")


@pytest.fixture
def machine(tmp_path, desktop):
    instance = Machine(tmp_path, desktop)
    yield instance
    own_keys = [rf"{VENDOR}\BRenna2PDF", rf"{VENDOR}\PDF-Ambrix 3.0", PREFERENCES]
    applications = [rf"{CLASSES}\{name}.Application" for name in ("Word", "Excel")]
    instance.edit_registry(remove=[*instance.installed, *own_keys, *applications])


@pytest.mark.parametrize("missing, text", [
    (PREFERENCES, "The PDF-Ambrix 3.0 printer driver is not installed: its settings cannot be reached."
                  " Install the driver, then start Brenna2PDF again."),
    (PRINTER, "The PDF-Ambrix Print driver was not found in your printers list - please install"),
])
def test_without_the_driver_it_says_so_and_changes_nothing(machine, missing, text):
    machine.edit_registry(remove=[missing])
    machine.start()
    box = machine.box(text)
    assert box.text == TITLE and any(child.text == text for child in box.children())
    box.close()
    assert machine.program.wait(60) == 0
    assert "ShowGUI" not in query(VENDOR)
    assert (machine.folder / "folders.wch").read_text() == windows_path(machine.inbox)


def test_groups_are_printed_in_order_and_failures_are_named(machine):
    machine.start("page.htm", "three.xls", "letter.doc", "broken.doc")
    report = machine.box("could not be converted")
    assert report.text == TITLE
    assert any(child.text.endswith("broken.doc (the application could not open it)") for child in report.children())
    report.close()
    report.wait_until_gone()
    machine.desktop.window(TITLE).control(IDOK, text="Go", enabled=False)

    def job(when_exists):
        return rf"job {when_exists} {windows_path(machine.inbox)}\%[DocName] on {DRIVER_PRINTER}"

    safety = ["AutomationSecurity 3", "DisplayAlerts 0", "Visible -1"]
    assert machine.calls() == [
        "Load -1 Brenna2Pdf",
        *(*safety, "Activate", "Visible -1", "Open broken.doc 0 -1", "Open letter.doc 0 -1"),
        *("PrintOut 0", job(0), "Close 0", "Quit 0"),
        *(*safety, "Open three.xls 0 -1", "PrintOut", job(0), job(3), job(3), "Close 0", "Quit"),
        *("Visible -1", "Navigate page.htm", "Exec 27 2 loaded", job(0), "close", "Quit"),
    ]
    assert "Save.Type" not in query(VENDOR)
    machine.exit()


def test_exit_in_mid_run_quits_the_application_and_restores_the_printer(machine):
    machine.start("silent.doc", "unreached.doc")
    wait_for(lambda: "PrintOut 0" in machine.calls(), "the print")
    assert DRIVER_PRINTER in query(rf"{PRINTING}\Windows")
    machine.exit()
    assert machine.calls()[-3:] == ["PrintOut 0", "Close 0", "Quit 0"]


NOT_INSTALLED = "(the application that prints it is not installed)"


# Documents that the missing application leaves unconverted are reported with those that failed.
@pytest.mark.parametrize(
    "missing, text, reported",
    [
        (rf"{PRINTING}\Devices", "can't be made the default printer", None),
        (rf"{CLASSES}\Word.Application", "MS Word application is not installed", [f"letter.doc {NOT_INSTALLED}"]),
    ],
)
def test_nothing_is_printed_when_a_group_cannot_start(machine, missing, text, reported):
    machine.edit_registry(remove=[missing])
    machine.start("letter.doc")
    box = machine.box(text)
    box.close()
    box.wait_until_gone()
    if reported:
        report = machine.box("could not be converted")
        assert report.text == TITLE
        lines = [line for child in report.children() for line in child.text.splitlines()]
        assert [line.split("\\")[-1] for line in lines if "\\" in line] == reported
        report.close()
        report.wait_until_gone()
    machine.exit()
    assert machine.calls() == ["Load -1 Brenna2Pdf"]


def test_a_missing_application_names_each_document_it_leaves_with_those_that_failed(machine):
    machine.edit_registry(remove=[rf"{CLASSES}\Excel.Application"])
    machine.start("broken.doc", "letter.doc", "three.xls", "four.xls")
    box = machine.box("MS Excel application is not installed")
    assert box.text == TITLE
    box.close()
    box.wait_until_gone()
    report = machine.box("could not be converted")
    assert report.text == TITLE
    lines = [line for child in report.children() for line in child.text.splitlines()]
    assert sorted(line.split("\\")[-1] for line in lines if "\\" in line) == [
        "broken.doc (the application could not open it)", f"four.xls {NOT_INSTALLED}", f"three.xls {NOT_INSTALLED}"]
    report.close()
    report.wait_until_gone()
    machine.exit()
    assert "Open letter.doc 0 -1" in machine.calls() and not any(".xls" in call for call in machine.calls())


def test_a_run_that_did_not_end_leaves_the_users_printer_for_the_next_start(machine):
    machine.start("silent.doc")
    wait_for(lambda: "PrintOut 0" in machine.calls(), "the print")
    assert DRIVER_PRINTER in query(rf"{PRINTING}\Windows")
    machine.program.kill()
    machine.program.wait(60)
    assert DRIVER_PRINTER in query(rf"{PRINTING}\Windows")
    (machine.inbox / "silent.doc").unlink()
    machine.start()
    machine.desktop.window(TITLE)
    wait_for(lambda: REAL_PRINTER in query(rf"{PRINTING}\Windows"), "the user's printer")
    machine.exit()
    # Kept no longer, it is not put back over a printer that the user chooses later.
    assert "UsersDefaultPrinter" not in query(rf"{VENDOR}\BRenna2PDF")


# A job's key holds the passwords of the driver's profile, in the clear as the driver reads them.
def test_the_job_keys_that_a_run_which_did_not_end_left_are_deleted_at_the_next_start(machine):
    control = rf"{VENDOR}\PDF-Ambrix 3.0\Drivers\Control"
    machine.edit_registry(add={rf"{control}\000000a1": {"Security.UserPwd": "Left-secret"},
                               rf"{control}\Other": {"Kept": "yes"}})
    machine.start()
    machine.desktop.window(TITLE)
    wait_for(lambda: "Left-secret" not in query(control), "the left job's key to go")
    machine.exit()
    assert "000000a1" not in query(control) and "Kept" in query(control)


def test_watched_folder_survives_a_restart(machine):
    machine.start()
    machine.desktop.window(TITLE)
    assert machine.desktop.start("Brenna2PDF").wait(60) == 0
    machine.exit()

    machine.start()
    window = machine.desktop.window(TITLE)
    window.post(WM_COMMAND, ID_DOCUMENT)
    wait_for(lambda: "Store -1 Brenna2Pdf" in machine.calls(), "the stored profile")
    (machine.inbox / "new.csv").touch()
    wait_for(lambda: "Quit" in machine.calls(), "the conversion")
    assert machine.calls().count("Open new.csv 0 -1") == 1
    window.post(WM_COMMAND, ID_EXIT)
    assert machine.program.wait(60) == ID_EXIT % 256


# A folder that the list names twice, by another spelling or through a link, is one folder: it is
# watched once, a document that arrives in it is converted once, and the list is kept with it once.
@pytest.mark.parametrize("spelling", ["\\..\\inbox", "\\.\\", "link"])
def test_a_folder_listed_twice_is_watched_once(machine, spelling):
    if spelling == "link":
        (machine.folder / "link").symlink_to(machine.inbox, target_is_directory=True)
        second = windows_path(machine.folder / "link")
    else:
        second = windows_path(machine.inbox) + spelling
    (machine.folder / "folders.wch").write_text(f"{windows_path(machine.inbox)}\r\n{second}\r\n")
    machine.start()
    machine.watching()
    (machine.inbox / "new.csv").touch()
    wait_for(lambda: "Quit" in machine.calls(), "the conversion")
    time.sleep(2)  # where a second watcher saw it too, its conversion follows
    assert converted(machine, "new.csv") == 1
    machine.exit()
    assert (machine.folder / "folders.wch").read_text().splitlines() == [windows_path(machine.inbox) + "\\"]


def test_a_document_gone_before_its_turn_is_named_as_not_opened(machine):
    machine.start("letter.doc", "gone.xls", "sheet.xls")
    wait_for(lambda: "Open letter.doc 0 -1" in machine.calls(), "the letter")
    (machine.inbox / "gone.xls").unlink()
    report = machine.box("could not be converted")
    assert report.text == TITLE
    lines = [line for child in report.children() for line in child.text.splitlines()]
    assert [line.split("\\")[-1] for line in lines if "xls" in line] == ["gone.xls (the application could not open it)"]
    report.close()
    report.wait_until_gone()
    calls = machine.calls()
    assert "Open gone.xls 0 -1" in calls and calls.count("PrintOut") == 1
    machine.exit()


def test_the_same_web_page_is_printed_again_by_a_later_batch(machine):
    """The second page has the same name, in a second watched folder."""
    other = machine.folder / "other"
    other.mkdir()
    with (machine.folder / "folders.wch").open("a") as listing:
        listing.write("\n" + windows_path(other) + "\n")
    machine.start("page.htm")
    wait_for(lambda: machine.calls().count("Quit") == 1, "the first batch")
    (other / "page.htm").write_text("<p>again</p>")
    wait_for(lambda: machine.calls().count("Quit") == 2, "the second batch")
    calls = machine.calls()
    assert calls.count("Navigate page.htm") == 2 and calls.count("Exec 27 2 loaded") == 2
    assert not [w for w in machine.desktop.windows() if any("could not be converted" in c.text for c in w.children())]
    machine.exit()


def test_the_add_dialog_offers_no_read_only_box(machine):
    machine.start()
    window = machine.desktop.window(TITLE)
    window.post(WM_COMMAND, IDC_ADD)
    dialog = machine.desktop.window("Open")
    dialog.control(IDOK)
    assert not [child for child in dialog.children() if child.id == READ_ONLY_BOX]
    dialog.press(IDCANCEL)
    dialog.wait_until_gone()
    machine.exit()


# Wherever "/?" stands, as PDFKorrin3 takes it.
@pytest.mark.parametrize("arguments", [["/?"], ["/?", "extra"], ["extra", "/?"], ["/?", "/?"]])
def test_its_usage_is_written_without_a_window(arguments):
    result = subprocess.run(["wine", BIN / "Brenna2PDF.exe", *arguments], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("Usage: Brenna2PDF\nBrenna2PDF takes no arguments.")


@pytest.mark.parametrize("removed", ["before the start", "while it runs", "a file in its place"])
def test_a_watched_folder_that_is_not_there_is_named_the_same_way(machine, removed):
    if removed != "while it runs":
        machine.inbox.rmdir()
    if removed == "a file in its place":
        machine.inbox.write_text("not a folder")
    machine.start()
    machine.desktop.window(TITLE)
    if removed == "while it runs":
        shutil.rmtree(machine.inbox)
    list_file = windows_path(machine.folder / "folders.wch")
    reason = "it is a file, not a folder" if removed == "a file in its place" else "it doesn't exist"
    name = "'" if removed == "a file in its place" else "Folder '"
    text = (f"{name}{windows_path(machine.inbox)}\\' can't be watched, because {reason}."
            f" Please correct the list of folders in '{list_file}'.")
    box = machine.box("can't be watched")
    assert box.text == "Application warning"
    assert [child.text for child in box.children() if "watched" in child.text] == [text]
    box.close()
    box.wait_until_gone()
    machine.exit()
    assert (machine.folder / "folders.wch").read_text().strip() == ""


def converted(machine, name):
    return machine.calls().count(f"Open {name} 0 -1")


# A new version put over a document of a watched folder, as the command line's copy and move put
# it, is a document to convert again, also when it comes while the one before is being printed
# (the double holds a "held" document in print until the test releases it).
@pytest.mark.parametrize("when", ["after", "while printed"])
@pytest.mark.parametrize("command", ["copy", "move"])
def test_a_new_version_over_a_watched_document_is_converted_again(machine, command, when):
    machine.start()
    machine.watching()
    name = "letter.doc" if when == "after" else "held.doc"
    (machine.inbox / name).write_text("first version")
    if when == "after":
        wait_for(lambda: converted(machine, name) == 1 and "Quit 0" in machine.calls(), "the first conversion")
    else:
        wait_for(lambda: "PrintOut 0" in machine.calls(), "the first print")
    (machine.folder / name).write_text("second version, longer")
    subprocess.run(["wine", "cmd", "/c", command, "/y", windows_path(machine.folder / name),
                    windows_path(machine.inbox / name)], capture_output=True, check=True)
    if when != "after":
        time.sleep(3)  # for the watcher to see it; seen later, it is a document of its own
        (machine.folder / "release").touch()
    wait_for(lambda: converted(machine, name) == 2, "the second conversion")
    machine.exit()


# A document that arrives in a watched folder is converted once: written in two steps, where its
# first bytes were converted and then the whole, and renamed into the folder from another.
@pytest.mark.parametrize("way", ["written in two steps", "renamed into it"])
def test_an_arriving_document_is_converted_once(machine, way):
    machine.start()
    machine.watching()
    if way == "renamed into it":
        (machine.folder / "letter.doc").write_text("a letter")
        (machine.folder / "letter.doc").rename(machine.inbox / "letter.doc")
    else:
        write_in_two_steps(machine.inbox / "letter.doc", b"a letter")
    wait_for(lambda: "Quit 0" in machine.calls(), "the conversion")
    time.sleep(2)  # where a second version was seen, its conversion follows
    assert converted(machine, "letter.doc") == 1
    machine.exit()


def write_in_two_steps(path, data):
    """As a writer that lets others open the file meanwhile writes it, with a pause between."""
    with open(path, "wb") as file:
        file.write(data[:2])
        file.flush()
        time.sleep(0.3)
        file.write(data[2:])


DIALOG_FILE_NAME = 1148
OWN_EXTENSION = "(none of the document types takes a file of its extension)"


# A file that no document type takes, added or arriving in a watched folder, is named with why,
# once, also when it is written in two steps, and is not listed; the window is usable after.
@pytest.mark.parametrize("name", ["report.docx", "sheet.xlsx"])
@pytest.mark.parametrize("way", ["added", "watched", "written in two steps", "there at the start"])
def test_a_file_that_no_document_type_takes_is_named_with_why(machine, way, name):
    path = (machine.folder if way == "added" else machine.inbox) / name
    if way == "there at the start":  # and processed with the documents found there
        path.write_bytes(b"PK\x03\x04")
        machine.start("letter.doc")
    else:
        machine.start()
    window = machine.watching()
    if way == "added":
        path.write_bytes(b"PK\x03\x04")
        window.post(WM_COMMAND, IDC_ADD)
        dialog = machine.desktop.window("Open")
        dialog.type(DIALOG_FILE_NAME, windows_path(path))
        dialog.post(WM_COMMAND, IDOK)
        dialog.wait_until_gone()
    elif way == "watched":
        path.write_bytes(b"PK\x03\x04")
    elif way == "written in two steps":
        write_in_two_steps(path, b"PK\x03\x04")
    report = machine.box("could not be converted")
    lines = [line for child in report.children() for line in child.text.splitlines() if line]
    assert lines.count(f"{windows_path(path)} {OWN_EXTENSION}") == 1
    report.close()
    report.wait_until_gone()
    if way == "written in two steps":
        time.sleep(1)  # where its first bytes were taken for a version, the second one is named too
    assert [shown.handle for shown in machine.desktop.windows()] == [window.handle]
    window.control(IDOK, text="Go", enabled=False)
    assert not converted(machine, name)
    machine.exit()


# A switch that an earlier or hand-edited run kept is 0 or 1, as the yes-or-no keys of PDFKorrin3 take;
# another value is named by its box, which shows its default, where 7 showed as on and a text as the
# default without a word.
@pytest.mark.parametrize("name, kind, data, label, shown", [
    ("ShowGUI", "REG_DWORD", "7", "Show Application GUI", True),
    ("AutoProcessWatchedFolder", "REG_SZ", "1", "Automatically process files from just added 'watched' folder", False),
])
def test_a_kept_switch_that_is_not_0_or_1_is_named_by_its_box(machine, name, kind, data, label, shown):
    key = rf"{VENDOR}\BRenna2PDF"
    subprocess.run(["wine", "reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f"], check=True,
                   capture_output=True)
    machine.start()
    box = machine.box("is not 0 or 1")
    assert box.text == "Application warning"
    assert [child.text for child in box.children() if "0 or 1" in child.text] == [
        f"The value that an earlier run kept for '{label}' is not 0 or 1, so the box shows its default, and its "
        "state is kept when Brenna2PDF ends."]
    box.close()
    box.wait_until_gone()
    window = machine.desktop.window(TITLE)
    assert window.control({"ShowGUI": 1012, "AutoProcessWatchedFolder": 1044}[name]).send(BM_GETCHECK) == shown
    machine.exit()
    assert f"{name}    REG_DWORD    0x{int(shown)}" in query(key)


# Escape closes each box of the window as its Cancel or OK button does: a language taken on Escape
# would have ended the program to be started again, with an exit code other than Exit's.
@pytest.mark.parametrize("command, title", [(ID_LANGUAGE, "Language options"), (ID_ABOUT, "About")])
def test_escape_closes_a_box_as_its_cancel_button(machine, command, title):
    machine.start()
    window = machine.desktop.window(TITLE)
    window.post(WM_COMMAND, command)
    box = machine.desktop.window(title)
    box.type_keys(str(VK_ESCAPE))
    box.wait_until_gone()
    assert [shown.handle for shown in machine.desktop.windows()] == [window.handle]
    machine.exit()


# The report of failures has OK alone: Escape takes it as OK, whether the button or the list that
# scrolls has the keyboard, and the program watches on.
@pytest.mark.parametrize("focus", ["OK", "the list"])
def test_escape_closes_the_report_of_failures_as_its_ok_button(machine, focus):
    machine.start("broken.doc")
    report = machine.box("could not be converted")
    if focus == "the list":
        report.type_keys("tab")
        wait_for(lambda: (now := report.focus()) and now.id != IDOK, "the list to have the keyboard")
    report.type_keys(str(VK_ESCAPE))
    report.wait_until_gone()
    window = machine.desktop.window(TITLE)
    assert [shown.handle for shown in machine.desktop.windows()] == [window.handle]
    (machine.inbox / "later.doc").touch()
    wait_for(lambda: "Open later.doc 0 -1" in machine.calls(), "the document that came after")
    machine.exit()
