"""What a run writes holds every entry, character and page of what it was given, or says what it
left out."""

import pathlib
import re
import unicodedata

import pytest

from desktop import desktop  # noqa: F401
from documents import korrin, outcomes, page_texts, shell, structure, work_folder, write_pdf  # noqa: F401
from wizard import SPLIT_MERGE, wizard  # noqa: F401

ENTRIES = ("Title", "Author", "Keywords", "Creator", "CreationDate", "ModDate")
# The years of each source's dates, which no run writes of its own.
YEARS = {"A": 2001, "B": 2002}


def info(file):
    """The entries of the document information that pdfinfo shows, and the page mode."""
    text = shell(f"pdfinfo -isodates {file}")
    found = {key: re.search(rf"^{key}:\s*(.*)$", text, re.M)[1] if re.search(rf"^{key}:", text, re.M) else ""
             for key in ENTRIES}
    dictionaries = [value["value"] for value in structure(file)["qpdf"][1].values()
                    if isinstance(value.get("value"), dict)]
    catalog = next(value for value in dictionaries if value.get("/Type") == "/Catalog")
    found["PageMode"] = catalog.get("/PageMode", "")
    # An entry of its own that the source's writer added, which pdfinfo does not show.
    found["Case"] = next((value["/Case"].removeprefix("u:") for value in dictionaries if "/Case" in value), "")
    return found


def source(name, tag):
    info_object = (f"<</Title({tag} title)/Author({tag} author)/Keywords({tag} words)/Creator({tag} maker)"
                   f"/CreationDate(D:{YEARS[tag]}0102030405Z)/ModDate(D:{YEARS[tag]}0607080910Z)/Case({tag} case)>>")
    write_pdf(name, [f"{tag}1", f"{tag}2"], catalog="/PageMode/UseOutlines", objects=[info_object],
              trailer="/Info 10 0 R")


def kept(tag, **given):
    return {"Title": f"{tag} title", "Author": f"{tag} author", "Keywords": f"{tag} words",
            "Creator": f"{tag} maker", "CreationDate": f"{YEARS[tag]}-01-02T03:04:05Z",
            "ModDate": f"{YEARS[tag]}-06-07T08:09:10Z", "PageMode": "/UseOutlines", "Case": f"{tag} case", **given}


# Tool, inputs, options, and the entries of each file written. A file of the pages of several
# sources keeps those of the source of its first page.
KEPT_ENTRIES = {
    "a merge of one file": ("RuzadOdADE", ["a"], "", {"o01.pdf": kept("A")}),
    "a split": ("RuzadOdADE", ["a"], "[Conversion.Pages] / Mode=OneToOne",
                {"o01.pdf": kept("A"), "o02.pdf": kept("A")}),
    "all to one reversed": ("RuzadOdADE", ["a"], "[Conversion.Pages] / Mode=AllToOneReversed", {"o01.pdf": kept("A")}),
    "with the information's group": ("RuzadOdADE", ["a"], "[Document.Info] / Present=Yes", {"o01.pdf": kept("A")}),
    # Present has no effect on a file written again, as the run warns: the entries stay.
    "without the information": ("RuzadOdADE", ["a"], "[Document.Info] / Present=No", {"o01.pdf": kept("A")}),
    "with a title alone": ("RuzadOdADE", ["a"], "[Document.Info] / Title=New",
                           {"o01.pdf": kept("A", Title="New")}),
    "with a page mode": ("RuzadOdADE", ["a"], "[Document.General] / PageMode=ShowThumbnails",
                         {"o01.pdf": kept("A", PageMode="/UseThumbs")}),
    "a merge of two": ("RuzadOdADE", ["a", "b"], "", {"o01.pdf": kept("A")}),
    "two merged in reverse": ("RuzadOdADE", ["a", "b"], "[Conversion.Pages] / Mode=AllToOneReversed",
                              {"o01.pdf": kept("B")}),
    "a split of two": ("RuzadOdADE", ["a", "b"], "[Conversion.Pages] / Mode=OneToOne",
                       {"o01.pdf": kept("A"), "o02.pdf": kept("A"), "o03.pdf": kept("B"), "o04.pdf": kept("B")}),
    "page extraction of two": ("VavarOravAVO", ["a", "b"], "",
                               {"o01.pdf": kept("A"), "o02.pdf": kept("A"), "o03.pdf": kept("B"), "o04.pdf": kept("B")}),
}


@pytest.mark.parametrize("case", KEPT_ENTRIES)
def test_a_file_of_pages_keeps_the_entries_of_its_source_that_the_options_leave_out(case):
    tool, inputs, options, files = KEPT_ENTRIES[case]
    for name in inputs:
        source(f"{name}.pdf", name.upper())
    errors = korrin(tool, *(f"/i:{name}.pdf" for name in inputs), "/o:o<Auto Number>.pdf", options=options)
    assert "Error" not in outcomes(errors)
    assert {path.name: info(path) for path in sorted(pathlib.Path().glob("o*.pdf"))} == files


# The window writes the entries that its Setup PDF page shows, and keeps those that it does not.
def test_a_merge_in_the_window_keeps_the_entries_of_its_first_source_that_no_page_shows(wizard, tmp_path):
    source("a.pdf", "A")
    source("b.pdf", "B")
    wizard.start(SPLIT_MERGE)
    wizard.add_files(tmp_path / "a.pdf", tmp_path / "b.pdf")
    wizard.leave("Documents Selection List", "Select Method to Group Pages in Target File",
                 "Preview and Edit the Documents List", "Setup PDF")
    (written,) = wizard.save("merged")
    assert info(written)["Case"] == "A case"


REWRITING_TOOLS = ["OptimizePDF", "RuzadOdADE", "PagesSetup", "EditBookmarks", "AddHyperlink", "VavarOravAVO"]
MARKS = {
    "page numbers": ("[Document.Pages] / Numbering.Enable=Yes / Numbering.Mode=Private / "
                     "Numbering.Text=\U00013000 <PAGE>", "\U00013000 (U+13000)."),
    "a watermark": ("[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Text=\ue000 Draft",
                    "\ue000 (U+E000)."),
}


# What no installed font has is named with its code point, as in the files that the other tools
# make, whichever tool draws it on the pages of a PDF file.
@pytest.mark.parametrize("mark", MARKS)
@pytest.mark.parametrize("tool", REWRITING_TOOLS)
def test_characters_of_the_marks_that_no_font_has_are_named(tool, mark):
    options, named = MARKS[mark]
    write_pdf("a.pdf", ["a1"])
    errors = korrin(tool, "/i:a.pdf", "/o:o.pdf", options=options)
    line = next(line for line in errors.splitlines() if "No installed font has these characters" in line)
    assert "\\o.pdf: Warning: " in line and line.endswith(named)
    assert "a1" in page_texts("o.pdf")[0].split()


def link_addresses(file):
    """The web addresses of the links of a file, in the order of its objects."""
    found = []
    for value in structure(file)["qpdf"][1].values():
        action = value.get("value", {}) if isinstance(value.get("value"), dict) else {}
        if isinstance(action.get("/A"), dict) and "/URI" in action["/A"]:
            found.append(action["/A"]["/URI"].removeprefix("u:"))
    return found


# A form feed starts a new page, as a printer takes it; those that end the text leave no empty page,
# and the next text of the file starts a page of its own.
@pytest.mark.parametrize("contents, pages", [
    (["one\fpage two\r\n\fthree\f\n"], ["one", "page two", "three"]),
    (["a\f\fb"], ["a", "", "b"]),
    (["\fa"], ["", "a"]),
    (["one\f", "two\n", "three\n"], ["one", "two three"]),
], ids=["pages of a report", "an empty page between", "first page empty", "texts after a report"])
def test_each_form_feed_starts_a_new_page(contents, pages):
    for n, content in enumerate(contents):
        pathlib.Path(f"{n}.txt").write_bytes(content.encode())
    errors = korrin("TextToPDF", *(f"/i:{n}.txt" for n in range(len(contents))), "/o:a.pdf",
                    options="[Conversion.Text] / Tag.Enable=0")
    assert "Warning" not in errors
    assert page_texts("a.pdf") == pages


# The punctuation that ends a sentence is none of the address of the link that it follows.
def test_a_detected_link_leaves_out_the_punctuation_that_ends_its_sentence():
    pathlib.Path("a.txt").write_text("See http://example.com/docs. Is it http://example.com/q? Yes!\n"
                                     "Go to http://example.com/go! Then www.example.org. Also ftp://example.net/pub.\n"
                                     "Lists: http://example.com/a; http://example.com/b: and (http://example.com/c).\n")
    korrin("TextToPDF", "/i:a.txt", "/o:a.pdf")
    assert sorted(link_addresses("a.pdf")) == sorted([
        "http://example.com/docs", "http://example.com/q", "http://example.com/go", "http://www.example.org",
        "ftp://example.net/pub", "http://example.com/a", "http://example.com/b", "http://example.com/c"])


def read_lines(file):
    """The lines as pdftotext reads them in their order, without its marks of embedded direction,
    and with the joined forms of Arabic taken as the letters that they are."""
    text = unicodedata.normalize("NFKC", shell(f"pdftotext {file} -"))
    return [line for line in re.sub("[\u202a-\u202e]", "", text).splitlines() if line.strip()]


def word_lefts(file):
    """The left edge of each word that pdftotext finds, by the word as it is read: the box gives a
    word of Hebrew or Arabic in the order of its letters on the page."""
    words = re.findall(r'<word xMin="([\d.]+)"[^>]*>([^<]*)</word>', shell(f"pdftotext -bbox {file} -"))
    turned = [word[::-1] if re.search("[\u0590-\u08ff\ufb1d-\ufefc]", word) else word for _, word in words]
    return {unicodedata.normalize("NFKC", word): float(left) for (left, _), word in zip(words, turned)}


# Hebrew and Arabic are set from right to left, Arabic in the forms that join its letters, so that
# readers show them as written and read their text in its order.
def test_text_written_from_right_to_left_is_set_in_the_order_that_it_is_read():
    pathlib.Path("a.txt").write_text("שלום עולם\nمرحبا بالعالم\nsee שלום here\nיש לי 3 ספרים\n", encoding="utf-8")
    korrin("TextToPDF", "/i:a.txt", "/o:a.pdf")
    assert read_lines("a.pdf")[:2] == ["שלום עולם", "مرحبا بالعالم"]
    lefts = word_lefts("a.pdf")
    # The first word of a line of Hebrew stands at its right, as does its first letter.
    assert lefts["שלום"] > lefts["עולם"] and lefts["مرحبا"] > lefts["بالعالم"]
    assert lefts["see"] < lefts["שלום"] < lefts["here"]
    # A number inside a line of Hebrew stands where the bidirectional rules put it, a space apart.
    assert lefts["ספרים"] < lefts["3"] < lefts["לי"] < lefts["יש"]
    korrin("TextFromPDF", "/i:a.pdf", "/o:a.txt", options="[Extraction.Text] / Type=Plain / Plain.CodePage=65001")
    assert pathlib.Path("a.txt").read_text(encoding="utf-8-sig").splitlines()[3] == "יש לי 3 ספרים"
    raw = shell("pdftotext -raw a.pdf -")
    assert "\ufee3" in raw and "\ufe91" in raw  # meem and beh in their initial forms
