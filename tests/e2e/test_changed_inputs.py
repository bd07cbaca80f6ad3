"""A run writes what the input files hold at that run, or names the file that has changed or is gone."""

import re
import subprocess
import time

import pytest
from desktop import IDCANCEL, VK_RETURN, desktop  # noqa: F401
from held_runs import replace_keeping_times
from test_wizard_messages import BOX_RIGHT, IDYES, answer, boxes, message
from test_wizard_runs import HEADLINE, PREVIOUS, TOOLS, link_rule
from wizard import *  # noqa: F403

COLOURS = {"a": "red", "b": "blue"}
# What each input holds in its first state, after it was edited, and after it was replaced by one of
# another shape: words "<letter><number>" for files with text, (width, height, colour) for pictures.
STATES = {
    "first": {"words": lambda name: [f"{name.upper()}{n}" for n in (1, 2, 3)],
              "picture": lambda name: (30, 20, COLOURS[name])},
    "edited": {"words": lambda name: [f"E{name.upper()}{n}" for n in (1, 2, 3)],
               "picture": lambda name: (30, 20, "yellow")},
    "reshaped": {"words": lambda name: [f"R{name.upper()}{n}" for n in range(1, 13)],
                 "picture": lambda name: (200, 100, COLOURS[name])},
    # Written into the file itself, of its size, with its times put back.
    "in place": {"words": lambda name: [f"{name.upper()}{n}" for n in (7, 8, 9)],
                 "picture": lambda name: (20, 30, "green")},
}


def write_document(path, words):
    pages = [path.with_suffix(f".{n}.txt") for n in range(len(words))]
    for page, word in zip(pages, words):
        page.write_text(f"%%MediaBox 0 0 400 500\n%%Font F Helvetica\nBT /F 20 Tf 100 300 Td ({word}) Tj ET\n")
    output_of("mutool", "create", "-o", path, *pages)
    output_of("qpdf", "--force-version=1.4", "--replace-input", path)


def write_input(kind, path, state):
    name = path.stem
    if kind == "text":
        path.write_text("\n".join(STATES[state]["words"](name)) + "\n")
    elif kind == "document":
        write_document(path, STATES[state]["words"](name))
    else:
        width, height, colour = STATES[state]["picture"](name)
        picture = path.with_suffix(".png")
        output_of("convert", "-size", f"{width}x{height}", f"xc:{colour}", picture)
        if kind == "picture document":
            output_of("mutool", "convert", "-o", path, picture)


def colour_of(path):
    return output_of("convert", path, "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:")


def expected(kind, name, state):
    if kind in ("text", "document"):
        return STATES[state]["words"](name)
    width, height, colour = STATES[state]["picture"](name)
    return [(width, height, colour_of(f"xc:{colour}"))]


def pictures_in(path, folder):
    """The pictures of a PDF, each at one resolution across and down; a squeezed one would not be."""
    if path.suffix != ".pdf":
        width, height = map(int, output_of("identify", "-format", "%w %h", path).split())
        return [(width, height, colour_of(path))]
    listed = [line.split() for line in output_of("pdfimages", "-list", path).splitlines()[2:]]
    assert all(row[12] == row[13] for row in listed), "a picture drawn out of its proportions"
    for old in folder.glob("*"):
        old.unlink()
    subprocess.run(["mutool", "extract", path], cwd=folder, capture_output=True, check=True)
    return [pictures_in(picture, folder)[0] for picture in sorted(folder.glob("*.png"))]


def words_in(path):
    text = output_of("pdftotext", path, "-") if path.suffix == ".pdf" else path.read_text("latin-1")
    return re.findall(r"\b[A-Z]+\d+\b", text)


# The inputs of each tool, and whether it keeps the user's edits of its source, which reading the
# source again would undo.
INPUTS = {
    "images": ("picture", ["a", "b"], False),
    "text": ("text", ["a", "b"], False),
    "split and merge": ("document", ["a", "b"], False),
    "extraction": ("document", ["a"], False),
    "bookmarks": ("document", ["a"], True),
    "page setup": ("document", ["a"], True),
    "optimization": ("document", ["a", "b"], False),
    "hyperlinks": ("document", ["a", "b"], False),
    "pictures out": ("picture document", ["a", "b"], False),
    "text out": ("document", ["a", "b"], False),
}
# The tools that write one file of all their inputs.
GATHERS = {"images", "text", "split and merge"}
# The page whose Next reads the inputs, where it is not the first.
READ_ON_LEAVING = {"hyperlinks": "Setup text search/hyperlink"}
SUFFIXES = {"picture": ".png", "text": ".txt", "document": ".pdf", "picture document": ".pdf"}


class Run:
    def __init__(self, wizard, tmp_path, tool):
        self.wizard, self.tool = wizard, tool
        self.number, _, self.pages = TOOLS[tool]
        self.kind, names, self.keeps_edits = INPUTS[tool]
        self.files = {name: tmp_path / f"{name}{SUFFIXES[self.kind]}" for name in names}
        self.states = dict.fromkeys(names, "first")
        self.pictures = tmp_path / "pictures"
        self.pictures.mkdir()
        self.seen = set()
        for name, path in self.files.items():
            write_input(self.kind, path, "first")

    @property
    def reads_at_once(self):
        """Whether the inputs are read as the first page is left, rather than by the run."""
        return self.kind not in ("picture", "text")

    def start(self, missing=None):
        self.wizard.start(self.number)
        inputs = [self.files[name] for name in self.files]
        if len(inputs) == 1:
            self.wizard.open_file(inputs[0])
        else:
            self.wizard.add_files(*inputs)
        if missing:
            self.remove(missing)
        for page in self.pages:
            if callable(page):
                page(self.wizard)
                continue
            self.wizard.leave(page)
            if missing and page == READ_ON_LEAVING.get(self.tool, self.pages[0]) and self.reads_at_once:
                self.answer_for(missing)

    def remove(self, name):
        self.files[name].unlink()
        self.states[name] = None

    def change(self, name, state):
        path = self.files[name]
        if state == "in place":
            new = path.parent / "in place" / path.name
            new.parent.mkdir(exist_ok=True)
            write_input(self.kind, new, state)
            replace_keeping_times(path, new.read_bytes())
        else:
            write_input(self.kind, path, state)
        self.states[name] = state

    def answer_for(self, name, said=None):
        box, text = message(self.wizard)
        assert windows_path(self.files[name]) in text and (said or "") in text
        self.wizard.look(f"{self.tool} names {self.files[name].name}")
        answer(box, BOX_RIGHT)  # Ignore, or OK

    def run(self, name, asked_about=None, said=None, from_save_page=False):
        """Runs from the Save Setup page, going back to it from the end of the run before unless it
        is there, and returns what the files written hold."""
        window = self.wizard.window
        if self.seen and not from_save_page:
            window.press(PREVIOUS)
        self.wizard.at("Save Setup")
        window.type(FOLDER, windows_path(self.wizard.output))
        window.type(FILE_NAME, name)
        window.check(VIEW_AFTERWARDS, False)
        window.press(NEXT)
        if asked_about:
            self.answer_for(asked_about, said)
        if not self.writes_nothing and self.tool in GATHERS and None in self.states.values():
            # The one file written is said to lack what is missing.
            missing = next(name for name, state in self.states.items() if state is None)
            box, text = message(self.wizard)
            assert text.endswith(f": written without {windows_path(self.files[missing])}, which is not there."), text
            answer(box, BOX_RIGHT)
        self.wizard.window.control(text="Completing the Task")
        if self.writes_nothing:
            self.settle()
        else:
            self.wizard.at("Completing the Task")
        written = sorted(set(self.wizard.output.iterdir()) - self.seen)
        self.seen.update(written)
        if self.kind in ("picture", "picture document"):
            return [picture for path in written for picture in pictures_in(path, self.pictures)]
        return sorted(word for path in written for word in words_in(path))

    writes_nothing = False

    def settle(self):
        """A run that stops writes nothing: it ends with the window usable and no question open."""
        for _ in range(2):
            wait_for(lambda: self.wizard.window.now().enabled and not boxes(self.wizard), "the end of the run")
            time.sleep(1)

    def now(self):
        """What a run over the files as they are now holds."""
        found = [item for name, state in self.states.items() if state for item in expected(self.kind, name, state)]
        return found if self.kind in ("picture", "picture document") else sorted(found)


@pytest.mark.parametrize("change", ["edited", "reshaped", "gone and back"])
@pytest.mark.parametrize("tool", INPUTS)
def test_every_run_reads_the_inputs_as_they_are(wizard, tmp_path, tool, change):
    run = Run(wizard, tmp_path, tool)
    several = len(run.files) > 1
    if change == "gone and back" and several:
        # Left out of the first run, asked about again by the next, and taken once it is back.
        run.start(missing="a")
        asked = None if run.reads_at_once else "a"
        assert run.run("first", asked_about=asked) == run.now()
        assert run.run("second", asked_about="a") == run.now()
        run.change("a", "first")
        assert run.run("third") == run.now()
        return

    run.start()
    assert run.run("first") == run.now()
    if change == "gone and back":
        run.remove("a")
    else:
        run.change("a", change)
    if run.keeps_edits:
        # What the user did on the source as it was is not put on what it is now.
        run.writes_nothing = True
        said = "File not found" if change == "gone and back" else "has changed since it was opened"
        assert run.run("second", asked_about="a", said=said) == []
        return
    if change == "gone and back":
        run.writes_nothing = True
        assert run.run("second", asked_about="a") == []
        run.writes_nothing = False
        run.change("a", "first")
    assert run.run("third") == run.now()


# An input of the size, times and number on its volume that it had, holding other pages, words or
# pixels, is told by its time of change and by what is read of it.
@pytest.mark.parametrize("tool", [tool for tool, (kind, _, _) in INPUTS.items()
                                  if kind in ("document", "text", "picture")])
def test_a_source_written_over_with_its_old_size_and_times_is_read_as_it_is(wizard, tmp_path, tool):
    run = Run(wizard, tmp_path, tool)
    run.start()
    assert run.run("first") == run.now()
    run.change("a", "in place")
    if run.keeps_edits:
        run.writes_nothing = True
        assert run.run("second", asked_about="a", said="has changed since it was opened") == []
        return
    assert run.run("second") == run.now()


RANGES, PAGE_COUNT, LIST, CUSTOM_RANGE = 1204, 1303, 1165, 1197
GROUPING_PAGE = "Select Method to Group Pages in Target File"


def extract_range(wizard, tmp_path):
    """Simple extraction of pages 2-3 of a.pdf, each page a file of its own."""
    source = numbered_pdf(tmp_path / "a.pdf", 3, "A")
    wizard.start(EXTRACT_PAGES)
    wizard.open_file(source)
    wizard.leave("Open PDF File")
    wizard.window.type(RANGES, "2-3")
    wizard.window.control(PAGE_COUNT, text="Selected 2 page(s) total")
    wizard.leave("Select Pages for Extraction", "Preview and Edit the Documents List", "Setup PDF")
    return source, [["A2"], ["A3"]]


def merge_range(wizard, tmp_path):
    """Pages 2-3 of a.pdf, the range set on its row of the list, merged with b.pdf."""
    source = numbered_pdf(tmp_path / "a.pdf", 3, "A")
    wizard.start(SPLIT_MERGE)
    wizard.add_files(source, numbered_pdf(tmp_path / "b.pdf", 1, "B"))
    range_of_first_row(wizard, "2-3")
    wizard.leave("Documents Selection List", GROUPING_PAGE, "Preview and Edit the Documents List", "Setup PDF")
    return source, [["A2", "A3", "B1"]]


def hyperlink_range(wizard, tmp_path):
    """Links on pages 2-3 of a.pdf, the range set on its row of the list; the file keeps all pages."""
    source = listed_range(wizard, tmp_path, ADD_HYPERLINK)
    wizard.leave("Documents Selection List")
    link_rule(wizard)
    wizard.leave("Setup text search/hyperlink", "Setup PDF")
    return source, [["A1", "A2", "A3"]]


def text_range(wizard, tmp_path):
    """Pages 2-3 of a.pdf, the range set on its row of the list, as rich text."""
    source = listed_range(wizard, tmp_path, TEXT_FROM_PDF)
    wizard.leave("Documents Selection List", "Select Method to Group Extracted Text")
    return source, [["A2", "A3"]]


def numbered_tiff(path, count):
    """A TIFF whose page n is n*10 pixels wide."""
    pages = [arg for n in range(1, count + 1) for arg in ("-size", f"{n * 10}x10", "xc:red")]
    output_of("convert", *pages, path)
    return path


def tiff_range(wizard, tmp_path):
    """Pages 2-3 of a.tif, the range set on its row of the images list, in one PDF."""
    source = numbered_tiff(tmp_path / "a.tif", 3)
    wizard.start(IMAGES_TO_PDF)
    wizard.add_files(source)
    range_of_first_row(wizard, "2-3", "Edit the Image's Page Range(s)")
    wizard.leave("Images Selection List", "Image(s) Conversion Setup", "Setup PDF")
    return source, [[20, 30]]


def pages_in(path):
    """The words of each page, or the widths of the pictures of a PDF made of pictures."""
    words = words_in(path)
    if words:
        return words
    return [int(row.split()[3]) for row in output_of("pdfimages", "-list", path).splitlines()[2:]]


def listed_range(wizard, tmp_path, tool):
    source = numbered_pdf(tmp_path / "a.pdf", 3, "A")
    wizard.start(tool)
    wizard.add_files(source)
    range_of_first_row(wizard, "2-3")
    return source


def range_of_first_row(wizard, ranges, title="Edit the Document's Page Range(s)"):
    listed = wizard.window.control(LIST)
    listed.key(VK_HOME)
    listed.key(VK_RETURN)
    dialog = wizard.desktop.window(title)
    dialog.check(CUSTOM_RANGE)
    dialog.type(RANGES, ranges)
    dialog.press(IDOK)
    dialog.wait_until_gone()


# Pages that a range names and the file, read again, no longer holds are named with the file, and
# nothing is written for the output that would hold them.
@pytest.mark.parametrize("pages_now, named", [(1, "pages 2-3"), (2, "page 3")])
@pytest.mark.parametrize("tool", [extract_range, merge_range, text_range, hyperlink_range, tiff_range])
def test_a_range_past_the_end_of_a_file_read_again_is_named(wizard, tmp_path, tool, pages_now, named):
    source, pages = tool(wizard, tmp_path)
    first = wizard.save("first")
    assert [pages_in(path) for path in first] == pages
    if source.suffix == ".tif":
        numbered_tiff(source, pages_now)
    else:
        numbered_pdf(source, pages_now, "A")
    window = wizard.window
    window.press(PREVIOUS)
    wizard.start_run("second")
    box, text = message(wizard)
    assert text == (f"{windows_path(source)}, {named}\nError: [Application] The file no longer holds these"
                    " pages of its page range. Choose its pages again.")
    wizard.look(f"Range past the end {named}")
    answer(box, BOX_RIGHT)
    wait_for(lambda: window.now().enabled and not boxes(wizard), "the end of the run")
    assert sorted(wizard.output.iterdir()) == first
    if tool is extract_range:  # the count of the extraction page follows the pages that are left
        for title in ("Completing the Task", "Save Setup", "Setup PDF", "Preview and Edit the Documents List"):
            window.control(text=title)
            wait_for(lambda: window.now().enabled, "the end of the stage")
            window.press(PREVIOUS)
        window.control(text="Select Pages for Extraction")
        window.control(PAGE_COUNT, text=f"Selected {pages_now - 1} page(s) total")
        if pages_now == 1:  # with no page left, Next names the range
            wizard.at("Select Pages for Extraction")
            window.press(NEXT)
            box, text = message(wizard)
            assert text.startswith("'2-3' lies past the end of the file, which has one page.")
            answer(box, BOX_RIGHT)
        wizard.look(f"Pages left {named}")


EDIT_COMMAND, ROTATE_RIGHT = 32942, 6


def turn_right(wizard, picture):
    """Turns the picture in the Edit Image dialog of the information pane."""
    wizard.window.control(LIST).key(VK_HOME)  # selects it, and the pane shows it
    wizard.window.control(text=windows_path(picture)).post(0x111, EDIT_COMMAND)
    dialog = wizard.desktop.window("Edit Image")
    time.sleep(1)  # the dialog decodes the picture once it is shown, and takes edits after that
    dialog.press(ROTATE_RIGHT)
    wizard.look("Turned picture")
    dialog.press(IDCANCEL)  # "Close"
    dialog.wait_until_gone()


def rename_away_and_back(path):
    """Moves the file away and back, which changes its time of change alone."""
    path.rename(path.with_name("moved" + path.suffix))
    path.with_name("moved" + path.suffix).rename(path)


# An edit made on what the file held is not written over what it holds now, nor dropped in silence;
# a file only renamed away and back still holds it.
@pytest.mark.parametrize("change", ["replaced", "gone", "renamed away and back"])
def test_an_edited_picture_whose_file_changed_is_named(wizard, tmp_path, change):
    picture = tmp_path / "a.png"
    output_of("convert", "-size", "30x20", "xc:red", picture)
    window = wizard.start(IMAGES_TO_PDF)
    wizard.add_files(picture)
    turn_right(wizard, picture)
    wizard.leave("Images Selection List", "Image(s) Conversion Setup", "Setup PDF")
    [first] = wizard.save("first")
    (folder := tmp_path / "pictures").mkdir()
    assert pictures_in(first, folder) == [(20, 30, colour_of("xc:red"))]
    if change == "gone":
        picture.unlink()
    elif change == "replaced":
        output_of("convert", "-size", "200x100", "xc:blue", picture)
    else:
        rename_away_and_back(picture)
        window.press(PREVIOUS)
        [second] = [path for path in wizard.save("second") if path != first]
        assert pictures_in(second, folder) == [(20, 30, colour_of("xc:red"))]
        return
    window.press(PREVIOUS)
    wizard.start_run("second")
    box, text = message(wizard)
    said = "File not found" if change == "gone" else "has changed since it was opened"
    assert text.startswith(windows_path(picture) + "\n") and said in text, text
    wizard.look(f"Edited picture {change}")
    answer(box, BOX_RIGHT)
    wait_for(lambda: window.now().enabled and not boxes(wizard), "the end of the run")
    assert sorted(wizard.output.iterdir()) == [first]


def run_saying_yes(wizard, name):
    """Runs into `name`, answering Yes to each Confirm File Replace and the right-hand button of each
    box; returns the names asked about and the texts of the boxes."""
    wizard.start_run(name)
    asked, said = [], []

    def answered():
        for window in wizard.desktop.windows("Confirm File Replace"):
            asked.append(re.search(r"File '(.*)':", window.control(HEADLINE).text)[1])
            answer(window, IDYES)
            return False
        for box, text in boxes(wizard):
            said.append(text)
            wizard.look(f"Said {len(said)}")
            answer(box, BOX_RIGHT)
            return False
        children = wizard.window.children()
        return wizard.window.now().enabled and any(c.text == "Completing the Task" for c in children)

    # A run that stops leaves the window usable a moment before its last box comes up.
    for _ in range(2):
        wait_for(answered, "the end of the run")
        time.sleep(1)
    return asked, said


# A run that wrote a.pdf over its source, answered Yes, still reads the source through the copy that
# it keeps; what the user then puts in a.pdf's place, or its removal, is what the next run reads.
# The tools that keep edits of the source name it and write nothing; none writes the old version back.
@pytest.mark.parametrize("change", ["replaced", "gone", "run twice again, then replaced"])
@pytest.mark.parametrize("tool", ["optimization", "split and merge", "extraction", "bookmarks", "page setup",
                                  "hyperlinks"])
def test_a_source_written_over_is_read_as_it_is_now_on_the_next_run(wizard, tmp_path, tool, change):
    run = Run(wizard, tmp_path, tool)
    run.start()
    wizard.output = tmp_path
    # The one file of all sources keeps its name when a.pdf is gone.
    name = "a" if tool in GATHERS else "<File Name>"
    asked, said = run_saying_yes(wizard, name)

    def in_a():
        """What a.pdf holds after a run over the sources as they are now."""
        if tool in GATHERS:
            return run.now()
        words = expected(run.kind, "a", run.states["a"])
        return words[:1] if tool == "extraction" else words  # a file a page

    assert "a.pdf" in asked and sorted(words_in(run.files["a"])) == in_a()
    for _ in range(2 if change.startswith("run twice") else 0):
        # The run's own file in the place of the source is no change of the user's.
        wizard.window.press(PREVIOUS)
        asked, said = run_saying_yes(wizard, name)
        assert not said and "a.pdf" in asked and sorted(words_in(run.files["a"])) == in_a()
    if change == "gone":
        run.remove("a")
    else:
        run.change("a", "edited")
    left = run.files["a"].read_bytes() if change != "gone" else None
    wizard.window.press(PREVIOUS)
    asked, said = run_saying_yes(wizard, name)
    source = windows_path(run.files["a"])
    named = [text for text in said if source in text]
    if change == "gone":
        assert any("File not found" in text for text in named), said
        gathered = tool in GATHERS
        assert run.files["a"].exists() == gathered
        if gathered:  # the other source alone
            assert sorted(words_in(run.files["a"])) == in_a()
    elif run.keeps_edits:
        assert any("has changed since it was opened" in text for text in named), said
        assert run.files["a"].read_bytes() == left
    else:
        assert not named and "a.pdf" in asked
        assert sorted(words_in(run.files["a"])) == in_a()
    wizard.look(f"Written over, {tool} {change}")
    wizard.window.close()
    wizard.program.wait(60)
    # The copy kept of the source goes with the window, and nothing else does.
    assert not [path.name for path in tmp_path.iterdir() if path.name.startswith("~")]
    assert run.files["a"].exists() == (change != "gone" or tool in GATHERS)
    if left is not None and run.keeps_edits:
        assert run.files["a"].read_bytes() == left


def renamed_by_another_program(path, name):
    """Whether the system lets another program rename the file: it refuses while a handle holds it."""
    moved = path.with_name(name)
    subprocess.run(["wine", "cmd", "/c", "move", windows_path(path), windows_path(moved)], capture_output=True)
    return moved.exists() and not path.exists()


# Once a run has ended no page shows the sources, and the window lets go of their files; going back
# to the page that shows them takes them up again, and a second run writes what the first did.
@pytest.mark.parametrize("tool", ["text out", "bookmarks", "page setup"])
def test_the_sources_are_let_go_of_once_the_run_has_ended(wizard, tmp_path, tool):
    run = Run(wizard, tmp_path, tool)
    run.start()
    assert run.run("first") == run.now()
    for name, path in run.files.items():
        assert renamed_by_another_program(path, f"moved {name}.pdf"), f"{path.name} is held"
        assert renamed_by_another_program(path.with_name(f"moved {name}.pdf"), path.name)
    wizard.look(f"Let go of, {tool}")
    window = wizard.window
    page = TOOLS[tool][2][1] if run.keeps_edits else None
    if page:  # back to the page that shows the source, which shows it again
        for title in ("Completing the Task", "Save Setup", "Setup PDF"):
            wizard.at(title)
            window.press(PREVIOUS)
        wizard.at(page)
        wizard.look(f"Taken up again, {tool}")
        wizard.leave(page, "Setup PDF")
    assert run.run("second", from_save_page=bool(page)) == run.now()
