"""The bookmarks editor and the hyperlink rules, through the real window."""

import json

import pytest
from desktop import IDOK, TB_ISBUTTONENABLED, VK_RETURN, WM_LBUTTONDOWN, WM_LBUTTONUP, desktop, wait_for  # noqa: F401
from wizard import *  # noqa: F403

WM_PAINT, WM_MOUSEMOVE, VK_DELETE = 0x0F, 0x200, 0x2E
TREE, TOOLBAR, ADD, GENERATE = 1200, 0xE800, 32900, 32945
TITLE, TABS, PAGE, VIEW_MODE, ZOOM, STYLE = 1020, 1021, 1182, 1083, 1066, 1160
LEFT, TOP = 1062, 1064
TAB_PAGE_VIEW = 0xE810
CUSTOM, BOLD = 13, 2
EDITOR = "Preview and Edit the Bookmarks Tree"


def bookmarked_pdf(path):
    """Three pages, and the bookmarks "Remote", "100%s", "Child" and "Gone"."""
    document = json.loads(output_of("qpdf", "--json-output", numbered_pdf(path, 3), "-"))
    objects = document["qpdf"][1]
    catalog = objects["obj:" + objects["trailer"]["value"]["/Root"]]["value"]
    page = objects["obj:" + catalog["/Pages"]]["value"]["/Kids"][0]
    catalog["/Outlines"] = "100 0 R"
    objects["obj:100 0 R"] = {"value": {"/First": "101 0 R", "/Last": "104 0 R", "/Count": 4}}
    for number, title in enumerate(["Remote", "100%s", "Child", "Gone"], 101):
        item = {"/Title": "u:" + title, "/Parent": "100 0 R"}
        if title == "Remote":
            item["/A"] = {"/S": "/GoToR", "/F": "u:other.pdf", "/D": [2, "/Fit"]}
        else:
            item["/Dest"] = [page, "/Fit"]
        for key, other in (("/Prev", number - 1), ("/Next", number + 1)):
            if 101 <= other <= 104:
                item[key] = f"{other} 0 R"
        objects[f"obj:{number} 0 R"] = {"value": item}
    path.with_suffix(".json").write_text(json.dumps(document))
    output_of("qpdf", "--json-input", path.with_suffix(".json"), path)
    return path


def acting_pdf(path):
    """Two pages, and the bookmarks "Script" (a script and then a jump), "Heading" (no target) and
    "Direct" (written into the one before it)."""
    document = json.loads(output_of("qpdf", "--json-output", numbered_pdf(path, 2), "-"))
    objects = document["qpdf"][1]
    catalog = objects["obj:" + objects["trailer"]["value"]["/Root"]]["value"]
    first, second = objects["obj:" + catalog["/Pages"]]["value"]["/Kids"]
    catalog["/Outlines"] = "100 0 R"
    script = {"/S": "/JavaScript", "/JS": "u:app.alert(1)", "/Next": {"/S": "/GoTo", "/D": [second, "/Fit"]}}
    direct = {"/Title": "u:Direct", "/Dest": [first, "/Fit"]}
    items = {100: {"/First": "101 0 R", "/Last": "102 0 R"},
             101: {"/Title": "u:Script", "/Parent": "100 0 R", "/Next": "102 0 R", "/A": script},
             102: {"/Title": "u:Heading", "/Parent": "100 0 R", "/Prev": "101 0 R", "/Next": direct}}
    objects.update({f"obj:{number} 0 R": {"value": value} for number, value in items.items()})
    path.with_suffix(".json").write_text(json.dumps(document))
    output_of("qpdf", "--json-input", path.with_suffix(".json"), path)
    return path, script


def read_pdf(path):
    document = json.loads(output_of("qpdf", "--json", path))
    return document["outlines"], {key[4:]: entry.get("value") for key, entry in document["qpdf"][1].items()}


def row(index):
    """A point on the title of a top-level row."""
    return 50, 6 + 22 * index + 11


def answer(wizard, text, button):
    def box():
        others = [w for w in wizard.desktop.windows() if w.handle != wizard.window.handle]
        return next((w for w in others if any(text in child.text for child in w.children())), None)

    found = wait_for(box, text)
    found.press(found.control(text=button).id)
    found.wait_until_gone()


def confirm(dialog):
    dialog.press(IDOK)
    dialog.wait_until_gone()


def open_editor(wizard, tmp_path, path=None):
    wizard.start(EDIT_BOOKMARKS)
    wizard.open_file(path or bookmarked_pdf(tmp_path / "a.pdf"))
    wizard.leave("Open PDF File")
    toolbar = wizard.window.control(TOOLBAR)
    wait_for(lambda: toolbar.send(TB_ISBUTTONENABLED, ADD), "the Add button")
    return wizard.window.control(TREE)


def test_the_bookmark_dialog_shows_each_tab_page_whole(wizard, tmp_path):
    open_editor(wizard, tmp_path)
    wizard.window.press_tool(TOOLBAR, ADD)
    dialog = wizard.desktop.window("Add New Bookmark")
    for tab in (VK_HOME, VK_END):
        dialog.control(TABS).key(tab)
        view = dialog.control(TAB_PAGE_VIEW)
        # Scroll bars would take their room from the client area.
        assert view.client() == view.rect, tab
        page = view.children()[0]
        assert page.rect[2] <= view.rect[2] and page.rect[3] <= view.rect[3], tab
    wizard.look("Bookmark dialog tabs")


def test_edit_bookmarks(wizard, tmp_path):
    tree = open_editor(wizard, tmp_path)
    tree.click(*row(0))
    wizard.look("Bookmark kept action")
    tree.click(*row(3))
    tree.key(VK_DELETE)
    answer(wizard, "delete 'Gone' Bookmark", "Yes")
    for index, title in ((0, "Renamed"), (1, "%d%s")):
        tree.click(*row(index))
        tree.key(VK_RETURN)
        dialog = wizard.desktop.window("Edit Existing Bookmark")
        dialog.type(TITLE, title)
        confirm(dialog)

    (x, start), (_, end) = row(2), row(1)
    for message, y in ((WM_LBUTTONDOWN, start), (WM_MOUSEMOVE, end), (WM_LBUTTONUP, end)):
        tree.send(message, 1, y << 16 | x)

    wizard.window.press_tool(TOOLBAR, ADD)
    dialog = wizard.desktop.window("Add New Bookmark")
    dialog.type(PAGE, "3")
    dialog.choose(VIEW_MODE, CUSTOM)
    dialog.type(ZOOM, "150")
    wizard.look("Bookmark destination")
    dialog.control(TABS).click(40, 75)
    dialog.choose(STYLE, BOLD)
    wizard.look("Bookmark appearance")
    confirm(dialog)
    wizard.leave(EDITOR, "Setup PDF")

    (remote, parent), objects = read_pdf(wizard.save("edited")[0])
    assert (remote["title"], parent["title"]) == ("Renamed", "%d%s")
    assert objects[remote["object"]]["/A"] == {"/S": "/GoToR", "/F": "u:other.pdf", "/D": [2, "/Fit"]}
    child, added = parent["kids"]
    assert (child["title"], added["destpageposfrom1"]) == ("Child", 3)
    assert added["dest"][1:] == ["/XYZ", 0, 500, 1.5]
    assert objects[added["object"]]["/F"] == BOLD


def turned_pdf(path):
    """One page turned a quarter clockwise, whose box does not start at 0 0."""
    document = json.loads(output_of("qpdf", "--json-output", numbered_pdf(path, 1), "-"))
    objects = document["qpdf"][1]
    catalog = objects["obj:" + objects["trailer"]["value"]["/Root"]]["value"]
    page = objects["obj:" + objects["obj:" + catalog["/Pages"]]["value"]["/Kids"][0]]["value"]
    page.update({"/MediaBox": [100, 50, 500, 350], "/Rotate": 90})
    path.with_suffix(".json").write_text(json.dumps(document))
    output_of("qpdf", "--json-input", path.with_suffix(".json"), path)
    return path


TEN_MM = pytest.approx(28.35, abs=0.01)


# What the user types is kept as typed; only what is left as preset follows the page.
@pytest.mark.parametrize("typed, left_top", [(None, [100, 50]), (LEFT, [TEN_MM, 50]), (TOP, [100, TEN_MM])])
def test_custom_starts_at_the_shown_top_left_of_a_turned_page(wizard, tmp_path, typed, left_top):
    open_editor(wizard, tmp_path, turned_pdf(tmp_path / "a.pdf"))
    wizard.window.press_tool(TOOLBAR, ADD)
    dialog = wizard.desktop.window("Add New Bookmark")
    dialog.choose(VIEW_MODE, CUSTOM)
    # Turned a quarter clockwise, the box's bottom left corner (100, 50 points) is shown top left.
    assert (dialog.control(LEFT).text, dialog.control(TOP).text) == ("35.3", "17.6")
    if typed is None:
        wizard.look("Bookmark custom on a turned page")
    else:
        dialog.type(typed, "10")
    confirm(dialog)
    wizard.leave(EDITOR, "Setup PDF")
    (added,), _ = read_pdf(wizard.save("turned")[0])
    assert added["dest"][1:] == ["/XYZ", *left_top, 1]


def test_what_the_dialog_cannot_show_is_kept_through_ok(wizard, tmp_path):
    path, script = acting_pdf(tmp_path / "a.pdf")
    tree = open_editor(wizard, tmp_path, path)
    for index in (0, 1):
        tree.click(*row(index))
        tree.key(VK_RETURN)
        dialog = wizard.desktop.window("Edit Existing Bookmark")
        wizard.look(f"Bookmark without a page {index}")
        confirm(dialog)
    wizard.leave(EDITOR, "Setup PDF")

    saved = wizard.save("kept")[0]
    outline, objects = read_pdf(saved)
    assert [(item["title"], item["kids"]) for item in outline] == [("Script", []), ("Heading", []), ("Direct", [])]
    script_item, heading, _ = (objects[item["object"]] for item in outline)
    jump = script_item["/A"]["/Next"]
    jump = objects[jump] if isinstance(jump, str) else jump
    second_page = json.loads(output_of("qpdf", "--json", saved))["pages"][1]["object"]
    assert {**script_item["/A"], "/Next": jump} == {**script, "/Next": {"/S": "/GoTo", "/D": [second_page, "/Fit"]}}
    assert "/A" not in heading and "/Dest" not in heading
    assert outline[2]["destpageposfrom1"] == 1


def test_generate_bookmarks(wizard, tmp_path):
    open_editor(wizard, tmp_path)
    wizard.window.press_tool(TOOLBAR, GENERATE)
    dialog = wizard.desktop.window("Generate New Bookmarks")
    dialog.type(TITLE, "<PAGE> <Bookmark Name>")
    confirm(dialog)
    answer(wizard, "replace all existing bookmarks", "Yes")
    wizard.leave(EDITOR, "Setup PDF")
    outline, _ = read_pdf(wizard.save("generated")[0])
    assert [(item["title"], item["destpageposfrom1"]) for item in outline] == [("1 100%s", 1), ("2 ", 2), ("3 ", 3)]


@pytest.fixture
def opened_addresses(tmp_path):
    """A file to which the handler of https addresses writes them."""
    key, saved, record = r"HKCR\https", windows_path(tmp_path / "https.reg"), tmp_path / "opened.txt"
    output_of("wine", "reg", "export", key, saved)
    output_of("wine", "reg", "delete", key + r"\shell", "/f")
    handler = f"cmd.exe /c echo %1>>{windows_path(record)}"
    output_of("wine", "reg", "add", key + r"\shell\open\command", "/ve", "/d", handler, "/f")
    yield record
    output_of("wine", "reg", "import", saved)


def test_only_web_addresses_are_opened(wizard, tmp_path, opened_addresses):
    action, web_link, url, preview = 1161, 1, 1181, 1201
    script = tmp_path / "run.bat"
    script.write_text(f"echo started>>{windows_path(opened_addresses)}")
    open_editor(wizard, tmp_path)
    for address in (windows_path(script), "https://a.example/"):
        wizard.window.press_tool(TOOLBAR, ADD)
        dialog = wizard.desktop.window("Add New Bookmark")
        dialog.choose(action, web_link)
        dialog.type(url, address)
        confirm(dialog)
        view = wizard.window.control(preview)
        view.send(WM_PAINT)
        left, top, right, bottom = view.rect
        view.click((right - left) // 2, (bottom - top) // 2 + 20)
    wait_for(lambda: opened_addresses.exists() and "https" in opened_addresses.read_text(), "the handler")
    wizard.look("Bookmark web link")
    assert opened_addresses.read_text().split() == ["https://a.example/"]


def test_hyperlink_rules(wizard, tmp_path):
    add_rule, text, address, dont_print = 1380, 1383, 1384, 1138
    window = wizard.start(ADD_HYPERLINK)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 2))
    wizard.leave("Documents Selection List")
    for word, uri in (("Page1", "https://a.example/x"), ("Page2", "b.example")):
        window.press(add_rule)
        dialog = wizard.desktop.window("Add Text to Search")
        dialog.type(text, word)
        dialog.type(address, uri)
        dialog.check(dont_print, word == "Page1")
        dialog.press(IDOK)
        if word == "Page2":
            answer(wizard, "Do you want the prefix", "Yes")
        dialog.wait_until_gone()
    wizard.leave("Setup text search/hyperlink", "Setup PDF")
    _, objects = read_pdf(wizard.save("linked")[0])
    links = [value for value in objects.values() if isinstance(value, dict) and value.get("/Subtype") == "/Link"]
    found = {link["/A"]["/URI"]: link.get("/F", 0) for link in links}
    assert found == {"u:https://a.example/x": 0, "u:http://b.example": 4}


LEAVE = "The changes made here have not been written to a file.\nLeave without writing them?"


def delete_gone(wizard, tree):
    tree.click(*row(3))
    tree.key(VK_DELETE)
    answer(wizard, "delete 'Gone' Bookmark", "Yes")


def drag_child_up(wizard, tree):
    (x, start), (_, end) = row(2), row(1)
    for message, y in ((WM_LBUTTONDOWN, start), (WM_MOUSEMOVE, end), (WM_LBUTTONUP, end)):
        tree.send(message, 1, y << 16 | x)


def leave_by_cancel(wizard):
    wizard.window.press(IDCANCEL)


def leave_by_closing(wizard):
    wizard.window.close()


def question(wizard):
    """The open message box that asks about leaving, with its whole text, or None."""
    for box in wizard.desktop.windows():
        if box.handle != wizard.window.handle and any(LEAVE in child.text for child in box.children()):
            return box
    return None


# Each way out of the editor asks while its edits are unwritten: No stays, Yes goes.
@pytest.mark.parametrize("edit", [delete_gone, drag_child_up])
@pytest.mark.parametrize("leave", [leave_by_cancel, leave_by_closing])
def test_leaving_unwritten_bookmark_edits_asks_first(wizard, tmp_path, edit, leave):
    source = bookmarked_pdf(tmp_path / "a.pdf")
    before = source.read_bytes()
    tree = open_editor(wizard, tmp_path, source)
    edit(wizard, tree)
    leave(wizard)
    wait_for(lambda: question(wizard), "the question")
    wizard.look(f"Leaving unwritten bookmarks {edit.__name__}")
    answer(wizard, LEAVE, "No")
    assert tree.now() and wizard.window.now()
    leave(wizard)
    answer(wizard, LEAVE, "Yes")
    if leave is leave_by_closing:
        wait_for(lambda: not wizard.window.now(), "the program to end")
    else:
        wait_for(lambda: not tree.now(), "the tool selection")
    assert source.read_bytes() == before


def test_written_bookmark_edits_leave_without_a_question(wizard, tmp_path):
    tree = open_editor(wizard, tmp_path)
    delete_gone(wizard, tree)
    wizard.leave(EDITOR, "Setup PDF")
    wizard.save("edited")
    wizard.window.press(IDCANCEL)  # "Finish"
    wizard.window.control(IDOK, enabled=True)  # the tool selection
    assert question(wizard) is None
