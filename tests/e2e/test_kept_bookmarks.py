"""Bookmarks that lead to no page, chained actions and items written directly, through merges,
splits and the bookmarks tool. Every output is read by qpdf, poppler and MuPDF alike."""

import re
import xml.etree.ElementTree as ElementTree

import pytest

from documents import korrin, page_texts, shell, structure, work_folder, write_pdf  # noqa: F401
from test_unusual_files import raw_pdf, stream

MERGE = "[Conversion.Pages] / IncludeBookmarks=Yes"
SPLIT = MERGE + " / Mode=OneToOne"
WIDGET = "<</Type/Annot/Subtype/Widget/FT/Tx/T(%s)/Rect[9 9 90 30]/P %d 0 R>>"
SCRIPT = "<</Length 12>>stream\napp.alert(1)\nendstream"


def page(n):
    return f"{100 + 2 * n} 0 R"


def outline_objects(items, root):
    """The root, numbered `root`, and the items after it in outline order. An item is (title,
    entries, kids)."""
    bodies, numbers = {}, iter(range(root + 1, root + 1000))

    def level(items, parent):
        placed = [(next(numbers), item) for item in items]
        for index, (number, (title, entries, kids)) in enumerate(placed):
            links = f"/Parent {parent} 0 R"
            if index:
                links += f"/Prev {placed[index - 1][0]} 0 R"
            if index + 1 < len(placed):
                links += f"/Next {placed[index + 1][0]} 0 R"
            bodies[number] = [f"/Title({title}){links}{entries}"]
            bodies[number] += level(kids, number)
        return [f"/First {placed[0][0]} 0 R/Last {placed[-1][0]} 0 R"] if placed else []

    bodies[root] = level(items, root)
    return [f"<<{''.join(bodies[number])}>>" for number in sorted(bodies)]


def outline(file):
    """The titles by depth, after checking that qpdf, poppler and MuPDF read the same tree."""
    page_texts(file)

    def walk(items, depth=0):
        for item in items:
            yield depth, item["title"]
            yield from walk(item["kids"], depth + 1)

    read = list(walk(structure(file)["outlines"]))
    lines = shell(f"mutool show {file} outline").splitlines()
    assert [(len(re.match(r"[^\t]*(\t+)", line)[1]) - 1, line.split('"')[1]) for line in lines] == read

    def walk_xml(element, depth=0):
        for child in element:
            if child.tag == "item":
                yield depth, child.text
            elif child.tag == "outline":
                yield from walk_xml(child, depth + 1)

    xml = ElementTree.fromstring(shell(f"pdftohtml -xml -stdout -i -q {file}"))
    tops = xml.find("outline")
    assert (list(walk_xml(tops)) if tops is not None else []) == read
    return read


def objects_of(file):
    return {key[4:]: entry.get("value") for key, entry in structure(file)["qpdf"][1].items()}


def annotations_on_pages(objects):
    return {annotation for value in objects.values() if isinstance(value, dict) and value.get("/Type") == "/Page"
            for annotation in value.get("/Annots", [])}


def no_orphan_annotations(objects):
    """Every annotation of the file is on a page."""
    shown = annotations_on_pages(objects)
    loose = [key for key, value in objects.items() if isinstance(value, dict) and "/Rect" in value
             and "/Subtype" in value and key not in shown]
    return not loose


def plain():
    write_pdf("plain.pdf", ["plain"])


# The top level of the form has no page bookmark, nor has the level below its first heading.
FORM = [("Part I", "", [("Name", "", []), ("Address", "/A<</Type/Action>>", [])]),
        ("Help", "/A<</S/JavaScript/JS 12 0 R>>", []),
        ("Web", "/A<</S/URI/URI(http://a.example/)>>", []),
        ("Forward", "/A<</S/Named/N/NextPage>>", [])]
FORM_TITLES = [(0, "Part I"), (1, "Name"), (1, "Address"), (0, "Help"), (0, "Web"), (0, "Forward")]
MIXED = [("Form", "", [("One", f"/Dest[{page(0)}/Fit]", []), ("Notes", "", [])]),
         ("Help", "/A<</S/JavaScript/JS 12 0 R>>", []),
         ("Second", "", [("Print", "/A<</S/Named/N/Print>>", []),
                         ("Details", "", [("Three", f"/Dest[{page(2)}/Fit]", [])])]),
         ("Two", f"/Dest[{page(1)}/Fit]", [("Note", "", [])])]
MIXED_TITLES = [(0, "Form"), (1, "One"), (1, "Notes"), (0, "Help"), (0, "Second"), (1, "Print"),
                (1, "Details"), (2, "Three"), (0, "Two"), (1, "Note")]


def form_pdf(name, items, texts):
    """A widget on the first page, a link on the second; the outline's root is object 13."""
    write_pdf(name, texts, page=lambda n: ["/Annots[10 0 R]", "/Annots[11 0 R]"][n] if n < 2 else "",
              catalog="/Outlines 13 0 R/AcroForm<</Fields[10 0 R]>>",
              objects=[WIDGET % ("name", 100), f"<</Type/Annot/Subtype/Link/Rect[0 0 50 50]/Dest[{page(0)}/Fit]>>",
                       SCRIPT, *outline_objects(items, 13)])


@pytest.mark.parametrize("items, texts, tool, options, expected", [
    (FORM, ["a", "b"], "RuzadOdADE", MERGE, {"m.pdf": FORM_TITLES}),
    (FORM, ["a", "b"], "RuzadOdADE", SPLIT, {"p01.pdf": FORM_TITLES, "p02.pdf": []}),
    (MIXED, ["a", "b", "c"], "RuzadOdADE", MERGE, {"m.pdf": MIXED_TITLES}),
    (MIXED, ["a", "b", "c"], "VavarOravAVO", MERGE, {
        "p01.pdf": [(0, "Form"), (1, "One"), (1, "Notes"), (0, "Help")],
        "p02.pdf": [(0, "Two"), (1, "Note")],
        "p03.pdf": [(0, "Second"), (1, "Print"), (1, "Details"), (2, "Three")]}),
])
def test_bookmarks_that_lead_to_no_page_go_with_the_pages_near_them(items, texts, tool, options, expected):
    form_pdf("a.pdf", items, texts)
    plain()
    inputs = ["/i:a.pdf", "/i:plain.pdf"] if "m.pdf" in expected else ["/i:a.pdf"]
    korrin(tool, *inputs, "/o:m.pdf" if "m.pdf" in expected else "/o:p<Auto Number>.pdf", options=options)
    for file, titles in expected.items():
        assert outline(file) == titles, file
    if "m.pdf" not in expected:
        return
    objects = objects_of("m.pdf")
    kinds = {value["/Title"][2:]: value.get("/A", {}).get("/S") for value in objects.values()
             if isinstance(value, dict) and "/Title" in value and "/Parent" in value}
    assert {title: kinds[title] for _, title in expected["m.pdf"] if kinds[title]} == {
        "Help": "/JavaScript", **({"Web": "/URI", "Forward": "/Named"} if items is FORM else {"Print": "/Named"})}
    merged = structure("m.pdf")
    assert [field["fullname"] for field in merged["acroform"]["fields"]] == ["name"]
    links = [value for value in objects.values() if isinstance(value, dict) and value.get("/Subtype") == "/Link"]
    assert len(links) == 1 and no_orphan_annotations(objects)


def chained_pdf(name, qpdf):
    """Three pages, two with a widget; bookmarks whose actions go on, or name pages and fields; on
    the first page a link that hides the widget of the third."""
    items = [
        ("Jump", f"/A<</S/GoTo/D[{page(1)}/Fit]/Next<</S/JavaScript/JS(app.alert(2))>>>>", []),
        ("Web", "/A<</S/URI/URI(http://a.example/)/Next[<</S/Named/N/NextPage>>]>>", []),
        ("Script", f"/A<</S/JavaScript/JS 12 0 R/Next<</S/GoTo/D[{page(2)}/FitH 300]>>>>", []),
        ("Hide", "/A<</S/Hide/T[10 0 R 11 0 R]>>", []),
        ("Reset", "/A<</S/ResetForm/Fields[10 0 R 11 0 R]>>", []),
    ]
    write_pdf(name, ["a", "b", "c"], page=lambda n: ["/Annots[10 0 R 19 0 R]", "", "/Annots[11 0 R]"][n],
              catalog="/Outlines 13 0 R/AcroForm<</Fields[10 0 R 11 0 R]>>",
              objects=[WIDGET % ("first", 100), WIDGET % ("third", 104), SCRIPT, *outline_objects(items, 13),
                       "<</Type/Annot/Subtype/Link/Rect[0 0 50 50]/A<</S/Hide/T 11 0 R>>>>"],
              qpdf=qpdf)


@pytest.mark.parametrize("qpdf", ["", "--object-streams=generate --encrypt '' owner 128 --use-aes=y --"])
def test_chained_actions_are_kept_and_lead_to_the_copies_that_are_in_the_output(qpdf):
    chained_pdf("a.pdf", qpdf)
    plain()
    korrin("RuzadOdADE", "/i:a.pdf", "/i:plain.pdf", "/o:m.pdf", options=MERGE)
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT)
    titles = [(0, title) for title in ("Jump", "Web", "Script", "Hide", "Reset")]
    for file, pages in [("m.pdf", 4), ("p02.pdf", 1)]:
        assert outline(file) == titles, file
        objects = objects_of(file)
        document = structure(file)
        page_objects = [entry["object"] for entry in document["pages"]]
        assert len(page_objects) == pages
        actions = {item["title"]: objects[item["object"]]["/A"] for item in document["outlines"]}

        def follow(value):
            return objects[value] if isinstance(value, str) and value.endswith(" R") else value

        jump = actions["Jump"]
        assert (jump["/S"], follow(jump["/Next"])["/JS"]) == ("/GoTo", "u:app.alert(2)")
        assert jump["/D"][0] == page_objects[1 if pages > 1 else 0]
        assert [follow(step)["/N"] for step in follow(actions["Web"]["/Next"])] == ["/NextPage"]
        # The pages and widgets that stayed behind in a split are named by nothing, and a jump to
        # such a page is no longer in the chain.
        if pages > 1:
            assert follow(actions["Script"]["/Next"])["/D"] == [page_objects[2], "/FitH", 300]
        else:
            assert "/Next" not in actions["Script"]
        shown = annotations_on_pages(objects)
        for named in (actions["Hide"]["/T"], actions["Reset"]["/Fields"]):
            assert [reference and reference in shown for reference in named] == [pages > 1 or None] * 2
        assert no_orphan_annotations(objects)
        assert shell(f"qpdf --qdf {file} - | grep -ac app.alert") == "2\n"
    for n, fields in [(1, ["first"]), (2, []), (3, ["third"])]:
        assert no_orphan_annotations(objects_of(f"p0{n}.pdf"))
        assert [field["fullname"] for field in structure(f"p0{n}.pdf")["acroform"]["fields"]] == fields


def goto(n):
    return f"<</S/GoTo/D[{page(n)}/Fit]"


URI = "<</S/URI/URI(http://a.example/)"
# Chains of actions of a bookmark and of a link on the first page, and what is left of each in the
# part that holds the first page alone: (kind, page) of each action, in the order they run.
CHAINS = {
    "a jump, then a jump away": (goto(0) + "/Next" + goto(1) + ">>>>", [("/GoTo", 0)]),
    "a jump away, then a jump": (goto(1) + "/Next" + goto(0) + ">>>>", [("/GoTo", 0)]),
    "a web address between jumps away": (goto(1) + "/Next" + URI + "/Next" + goto(1) + ">>>>>>",
                                         [("/URI", None)]),
    "jumps around a web address": (goto(0) + "/Next" + URI + "/Next" + goto(1) + ">>>>>>",
                                   [("/GoTo", 0), ("/URI", None)]),
    "a list with a jump away in it": (goto(0) + "/Next[" + goto(1) + "/Next" + URI + ">>>>" + goto(0) + ">>]>>",
                                      [("/GoTo", 0), ("/URI", None), ("/GoTo", 0)]),
    "only jumps away": (goto(1) + "/Next" + goto(1) + ">>>>", []),
}


def chain_steps(objects, action, pages):
    """The actions of a chain in the order they run, each checked to be a whole action."""
    def follow(value):
        return objects[value] if isinstance(value, str) and value.endswith(" R") else value

    steps, waiting = [], [action]
    while waiting:
        value = follow(waiting.pop())
        if isinstance(value, list):
            waiting += reversed(value)
            continue
        if value["/S"] == "/GoTo":
            steps.append(("/GoTo", pages.index(value["/D"][0])))
        else:
            steps.append((value["/S"], None))
        if "/Next" in value:
            waiting.append(value["/Next"])
    return steps


@pytest.mark.parametrize("chain", CHAINS)
def test_a_split_drops_each_jump_of_a_chain_that_leads_out_of_the_part(chain):
    action, expected = CHAINS[chain]
    items = [("Start", "/A" + action, [])]
    link = f"<</Type/Annot/Subtype/Link/Rect[0 0 50 50]/A{action}>>"
    write_pdf("a.pdf", ["a", "b"], page=lambda n: "/Annots[10 0 R]" if n == 0 else "",
              catalog="/Outlines 13 0 R", objects=[link, "<<>>", "<<>>", *outline_objects(items, 13)])
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT)
    shell("qpdf --check p01.pdf && mutool show p01.pdf outline && pdftotext p01.pdf /dev/null")
    objects = objects_of("p01.pdf")
    document = structure("p01.pdf")
    pages = [entry["object"] for entry in document["pages"]]
    links = [objects[key] for key in annotations_on_pages(objects)]
    bookmarks = [objects[item["object"]] for item in document["outlines"]]
    for holder in links + bookmarks:
        steps = chain_steps(objects, holder["/A"], pages) if "/A" in holder else []
        if "/Dest" in holder:
            steps = [("/GoTo", pages.index(holder["/Dest"][0]))]
        assert steps == expected, holder
    assert len(links) == (1 if expected else 0)


def direct_pdf(name):
    """Items written into the root and into one another."""
    kid = f"<</Title(Kid)/Dest[{page(1)}/XYZ 0 300 0]>>"
    second = f"<</Title(Second)/Dest[{page(1)}/Fit]/First {kid}/Last {kid}/Count 1>>"
    first = f"<</Title(First)/Dest[{page(0)}/Fit]/Next {second}>>"
    write_pdf(name, ["a", "b"], catalog="/Outlines 10 0 R",
              objects=[f"<</Type/Outlines/First {first}/Last {second}/Count 3>>"])


def test_items_written_directly_get_objects_of_their_own():
    direct_pdf("a.pdf")
    plain()
    korrin("RuzadOdADE", "/i:a.pdf", "/i:plain.pdf", "/o:m.pdf", options=MERGE)
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT)
    korrin("EditBookmarks", "/i:a.pdf", "/o:e.pdf")
    every = [(0, "First"), (0, "Second"), (1, "Kid")]
    for file, titles in [("m.pdf", every), ("e.pdf", every), ("p01.pdf", every[:1]), ("p02.pdf", every[1:])]:
        assert outline(file) == titles, file
    pages = [[item["destpageposfrom1"] for item in document] for document in
             ([top, *top["kids"]] for top in structure("e.pdf")["outlines"])]
    assert pages == [[1], [2, 2]]


def test_actions_follow_the_names_of_fields_that_a_merge_moved_below_a_new_one():
    items = [("Reset", "/A<</S/ResetForm/Fields[(name)]>>", []),
             ("Script", "/A<</S/JavaScript/JS(this.getField('name'))/Next 12 0 R>>", [])]
    write_pdf("a.pdf", ["a"], page="/Annots[10 0 R]", catalog="/Outlines 13 0 R/AcroForm<</Fields[10 0 R]>>",
              objects=[WIDGET % ("name", 100), "<<>>", "<</S/ResetForm/Fields[(name)]>>", *outline_objects(items, 13)])
    shell("cp a.pdf b.pdf")
    korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", "/o:m.pdf", options=MERGE)
    assert outline("m.pdf") == [(0, "Reset"), (0, "Script")] * 2
    objects = objects_of("m.pdf")

    def follow(value):
        return objects[value] if isinstance(value, str) and value.endswith(" R") else value

    names = []
    for item in structure("m.pdf")["outlines"]:
        action = follow(objects[item["object"]]["/A"])
        names.append(action.get("/Fields") or [action["/JS"], follow(action["/Next"])["/Fields"]])
    assert names == [["u:name"], ["u:this.getField('name')", ["u:name"]],
                     ["u:Merged-0.name"], ["u:this.getField('Merged-0.name')", ["u:Merged-0.name"]]]
    assert [field["fullname"] for field in structure("m.pdf")["acroform"]["fields"]] == ["name", "Merged-0.name"]


def test_a_long_chain_of_actions_follows_the_moved_names_to_its_end():
    """75 actions, objects 20 to 94, the last of which leads back to the first."""
    chain = [f"<</S/ResetForm/Fields[(name)]/Next {21 + n} 0 R>>" for n in range(74)]
    chain.append("<</S/ResetForm/Fields[(name)]/Next 20 0 R>>")
    write_pdf("a.pdf", ["a"], page="/Annots[10 0 R]", catalog="/Outlines 13 0 R/AcroForm<</Fields[10 0 R]>>",
              objects=[WIDGET % ("name", 100), "<<>>", "<<>>", *outline_objects([("Reset", "/A 20 0 R", [])], 13),
                       *["<<>>"] * 5, *chain])
    shell("cp a.pdf b.pdf")
    korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", "/o:m.pdf", options=MERGE)
    objects = objects_of("m.pdf")

    def follow(value):
        return objects[value] if isinstance(value, str) and value.endswith(" R") else value

    names = []
    for item in structure("m.pdf")["outlines"]:
        action, met = follow(objects[item["object"]]["/A"]), []
        while len(met) < 150:
            met += follow(action["/Fields"])
            action = follow(action["/Next"])
        names.append(set(met))
    assert names == [{"u:name"}, {"u:Merged-0.name"}]


def field_values(file):
    """The full names and values of the form's fields, walked from the form's list."""
    objects = objects_of(file)
    catalog = next(value for value in objects.values() if isinstance(value, dict) and value.get("/Type") == "/Catalog")
    form = catalog.get("/AcroForm", {})
    form = objects[form] if isinstance(form, str) else form

    def walk(references, prefix):
        for reference in references:
            # A kid may be written in its parent; the form's list names objects of their own.
            field = reference if isinstance(reference, dict) and prefix else objects[reference]
            name = prefix + field["/T"][2:] if "/T" in field else prefix[:-1]
            if "/V" in field:
                yield name, field["/V"]
            yield from walk(field.get("/Kids", []), name + ".")

    return sorted(walk(form.get("/Fields", []), ""))


def test_fields_that_no_widget_shows_go_with_every_part():
    """A value that scripts read, kept in a field on no page, a group of such fields, and a field
    whose only widget is on no page (the widget stays behind)."""
    write_pdf("a.pdf", ["a", "b"], page=lambda n: f"/Annots[{11 + n} 0 R]",
              catalog="/AcroForm<</Fields[10 0 R 13 0 R 14 0 R 16 0 R]>>",
              objects=["<</FT/Tx/T(shown)/V(on pages)/Kids[11 0 R 12 0 R]>>",
                       "<</Type/Annot/Subtype/Widget/Rect[9 9 90 30]/P 100 0 R/Parent 10 0 R>>",
                       "<</Type/Annot/Subtype/Widget/Rect[9 9 90 30]/P 102 0 R/Parent 10 0 R>>",
                       "<</FT/Tx/T(total)/V(42)>>", "<</T(data)/Kids[15 0 R]>>",
                       "<</FT/Tx/T(rate)/V(7)/Parent 14 0 R>>", "<</FT/Tx/T(unshown)/V(x)/Kids[17 0 R]>>",
                       "<</Type/Annot/Subtype/Widget/Rect[9 9 90 30]/Parent 16 0 R>>"])
    plain()
    korrin("RuzadOdADE", "/i:a.pdf", "/i:plain.pdf", "/o:m.pdf", options=MERGE)
    shell("cp a.pdf z.pdf")
    korrin("RuzadOdADE", "/i:plain.pdf", "/i:z.pdf", "/o:n.pdf", options=MERGE)
    shell("cp a.pdf b.pdf")
    korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", "/o:t.pdf", options=MERGE)
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT)
    hidden = [("data.rate", "u:7"), ("total", "u:42"), ("unshown", "u:x")]
    every = sorted([("shown", "u:on pages"), *hidden])
    renamed = sorted(every + [("Merged-0." + name, value) for name, value in every])
    for file, fields in [("m.pdf", every), ("n.pdf", every), ("t.pdf", renamed), ("p01.pdf", every),
                         ("p02.pdf", every)]:
        assert page_texts(file) and field_values(file) == fields, file
        assert no_orphan_annotations(objects_of(file)), file
    assert len(structure("t.pdf")["acroform"]["fields"]) == 4


@pytest.mark.parametrize("fields, objects, hidden", [
    ("<</FT/Tx/T(total)/V(42)>>", [], [("total", "u:42")]),
    ("13 0 R", ["<</T(data)/Kids[<</FT/Tx/T(rate)/V(7)>>]>>"], [("data.rate", "u:7")]),
    ("<</T(data)/Kids[<</FT/Tx/T(rate)/V(7)>> <</FT/Tx/T(sum)/V(9)>>]>>", [],
     [("data.rate", "u:7"), ("data.sum", "u:9")]),
], ids=["in the list", "kid", "kids of one in the list"])
def test_fields_written_in_the_form_or_in_their_parent_go_with_every_part(fields, objects, hidden):
    """The format wants references in the form's list, but a field written in it holds data all the
    same. A kid written in a field shown on pages goes with it too."""
    write_pdf("a.pdf", ["a", "b"], page=lambda n: f"/Annots[{11 + n} 0 R]",
              catalog=f"/AcroForm<</Fields[10 0 R {fields}]>>",
              objects=["<</FT/Tx/T(shown)/V(on pages)/Kids[11 0 R 12 0 R <</T(note)/V(n)>>]>>",
                       "<</Type/Annot/Subtype/Widget/Rect[9 9 90 30]/P 100 0 R/Parent 10 0 R>>",
                       "<</Type/Annot/Subtype/Widget/Rect[9 9 90 30]/P 102 0 R/Parent 10 0 R>>", *objects])
    plain()
    korrin("RuzadOdADE", "/i:a.pdf", "/i:plain.pdf", "/o:m.pdf", options=MERGE)
    shell("cp a.pdf b.pdf")
    korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", "/o:t.pdf", options=MERGE)
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT)
    every = sorted([("shown", "u:on pages"), ("shown.note", "u:n"), *hidden])
    renamed = sorted(every + [("Merged-0." + name, value) for name, value in every])
    for file, wanted in [("m.pdf", every), ("t.pdf", renamed), ("p01.pdf", every), ("p02.pdf", every)]:
        assert page_texts(file) and field_values(file) == wanted, file
    # The two widgets of each copy of the shown field.
    assert len(structure("t.pdf")["acroform"]["fields"]) == 4


def test_an_item_with_both_a_destination_and_an_action_keeps_both_and_goes_by_its_destination():
    """The format forbids the pair, but readers follow the destination, so the item goes with the
    page that it names."""
    items = [("Web", f"/Dest[{page(1)}/Fit]/A<</S/URI/URI(http://a.example/)>>", []),
             ("Script", f"/Dest[{page(2)}/FitH 300]/A<</S/JavaScript/JS 12 0 R>>", [])]
    write_pdf("a.pdf", ["a", "b", "c"], catalog="/Outlines 13 0 R",
              objects=["<<>>", "<<>>", SCRIPT, *outline_objects(items, 13)])
    plain()
    korrin("RuzadOdADE", "/i:a.pdf", "/i:plain.pdf", "/o:m.pdf", options=MERGE)
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT)
    korrin("EditBookmarks", "/i:a.pdf", "/o:e.pdf")
    for file, shown in [("m.pdf", ["Web", "Script"]), ("e.pdf", ["Web", "Script"]), ("p01.pdf", []),
                        ("p02.pdf", ["Web"]), ("p03.pdf", ["Script"])]:
        assert [title for _, title in outline(file)] == shown, file
        objects = objects_of(file)
        document = structure(file)
        pages = [entry["object"] for entry in document["pages"]]
        for item in document["outlines"]:
            entries = objects[item["object"]]
            kind = {"Web": "/URI", "Script": "/JavaScript"}[item["title"]]
            assert entries["/A"]["/S"] == kind, file
            wanted = {"Web": 1, "Script": 2}[item["title"]] if len(pages) > 1 else 0
            assert entries["/Dest"][0] == pages[wanted], file
        if file != "p01.pdf" and file.startswith("p"):
            assert shell(f"qpdf --qdf {file} - | grep -ac -e a.example -e app.alert") == "1\n", file


@pytest.mark.parametrize("file, jumps_to", [("m.pdf", 2), ("e.pdf", 2), ("p02.pdf", None)])
def test_an_action_beside_a_destination_whose_page_is_not_in_the_part_is_left_out(file, jumps_to):
    """Nested one level deeper too. The part that holds the page of the destination keeps the item
    with its destination; the jump to a page of another part would lead nowhere."""
    jump = f"/Dest[{page(1)}/Fit]/A<</S/GoTo/D[{page(2)}/XYZ 0 300 0]>>"
    items = [("Two", jump, []), ("Heading", "", [("Deep", jump, [])])]
    write_pdf("a.pdf", ["a", "b", "c"], catalog="/Outlines 13 0 R",
              objects=["<<>>", "<<>>", "<<>>", *outline_objects(items, 13)])
    plain()
    korrin("RuzadOdADE", "/i:a.pdf", "/i:plain.pdf", "/o:m.pdf", options=MERGE)
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=SPLIT)
    korrin("EditBookmarks", "/i:a.pdf", "/o:e.pdf")
    assert outline(file) == [(0, "Two"), (0, "Heading"), (1, "Deep")]
    assert [title for _, title in outline("p03.pdf")] == []
    objects = objects_of(file)
    pages = [entry["object"] for entry in structure(file)["pages"]]
    for item in [objects[number] for number in objects if "/Title" in (objects[number] or {})]:
        if item["/Title"] == "u:Heading":
            continue
        assert item["/Dest"][0] == pages[1 if jumps_to else 0], file
        if jumps_to is None:
            assert "/A" not in item, file
        else:
            assert item["/A"]["/D"][0] == pages[jumps_to], file


def nested_pdf(name, depth):
    """Two pages, and one bookmark a level, `depth` levels deep, each leading to the first page.
    The outline's root is object 6, and the bookmark of level n object 6 + n."""
    content = b"BT /F 20 Tf 100 200 Td (a) Tj ET"
    objects = [b"<</Type/Catalog/Pages 2 0 R/Outlines 6 0 R>>",
               b"<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]/MediaBox[0 0 500 400]"
               b"/Resources<</Font<</F<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>>>>>",
               b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>", b"<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
               stream(b"", content), b"<</First 7 0 R/Last 7 0 R>>"]
    for level in range(1, depth + 1):
        kids = b"/First %d 0 R/Last %d 0 R" % (7 + level, 7 + level) if level < depth else b""
        objects.append(b"<</Title(Level %d)/Parent %d 0 R/Dest[3 0 R/Fit]%s>>" % (level, 5 + level, kids))
    raw_pdf(name, objects)


@pytest.mark.parametrize("options, output, file", [(MERGE, "/o:m.pdf", "m.pdf"), (SPLIT, "/o:p<Auto Number>.pdf", "p01.pdf")])
def test_bookmarks_nested_deeper_than_the_stack_would_hold_are_kept_at_every_level(options, output, file):
    nested_pdf("a.pdf", 300)
    plain()
    korrin("RuzadOdADE", "/i:a.pdf", *(["/i:plain.pdf"] if file == "m.pdf" else []), output, options=options)
    lines = shell(f"mutool show {file} outline").splitlines()
    assert [(len(re.match(r"[^\t]*(\t+)", line)[1]), line.split('"')[1]) for line in lines] == [
        (level, f"Level {level}") for level in range(1, 301)]


@pytest.mark.parametrize("file, jumps_to", [("m.pdf", 2), ("p02.pdf", None)])
def test_a_link_with_a_destination_in_the_part_loses_only_an_action_that_leads_elsewhere(file, jumps_to):
    link = f"<</Type/Annot/Subtype/Link/Rect[0 0 50 50]/Dest[{page(1)}/Fit]/A<</S/GoTo/D[{page(2)}/Fit]>>>>"
    write_pdf("a.pdf", ["a", "b", "c"], page=lambda n: "/Annots[10 0 R]" if n == 1 else "", objects=[link])
    korrin("RuzadOdADE", "/i:a.pdf", "/o:m.pdf")
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p<Auto Number>.pdf", options="[Conversion.Pages] / Mode=OneToOne")
    page_texts(file)
    objects = objects_of(file)
    pages = [entry["object"] for entry in structure(file)["pages"]]
    [annotation] = [objects[number] for number in objects[pages[1 if jumps_to else 0]]["/Annots"]]
    assert annotation["/Dest"][0] == pages[1 if jumps_to else 0]
    assert (annotation["/A"]["/D"][0] == pages[jumps_to]) if jumps_to else "/A" not in annotation
    assert no_orphan_annotations(objects)
