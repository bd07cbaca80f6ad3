"""The tools that split, merge and rewrite PDF files, from the command line."""

import pathlib

import pytest

from documents import (korrin, page_texts, pfx, shell, short_crt_parts, structure, unusable_pfx, word_box,  # noqa: F401
                       work_folder, write_pdf)

PROTECT = ('[Document.Security] / Enable=Yes / EnableUserPassword=Yes / UserPassword="open"'
           ' / EnableOwnerPassword=Yes / OwnerPassword="own" / ')
MARK = "[Document.Watermarks] / Enable=Yes / Mode=2 / [Document.Watermark] / Order=Foreground / "
NUMBER = '[Document.Pages.Numbering] / Enable=1 / Mode=Private / Text="<PAGE>/<PAGES>" / Position=Bottom / '


def sign(pfx, password="pw"):
    return ("[Document.Security.DigitalSign] / Enable=Yes / Mode=Private / Type=Personal"
            f' / Personal.FileName={pfx} / Personal.Password="{password}" / ')


def pixels(file, page):
    return shell(f"pdftoppm -r 30 -f {page} -l {page} {file} | md5sum")


def test_merged_pages_look_as_their_sources_and_nothing_is_overwritten():
    write_pdf("a.pdf", ["a1", "a2"])
    write_pdf("b.pdf", ["b1"], tree="/Rotate 90", qpdf="--object-streams=generate")
    for _ in range(2):
        korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", r"/o:out\m.pdf")
    assert sorted(file.name for file in pathlib.Path("out").iterdir()) == ["m.pdf", "m_01.pdf"]
    assert page_texts("out/m.pdf") == ["a1", "a2", "b1"]
    assert [pixels("out/m.pdf", 2), pixels("out/m.pdf", 3)] == [pixels("a.pdf", 2), pixels("b.pdf", 1)]
    assert pathlib.Path("out/m.pdf").read_bytes().startswith(b"%PDF-1.5")


def test_splitting_and_reversing():
    texts = [f"page{n}" for n in range(12)]
    write_pdf("a.pdf", texts)
    korrin("RuzadOdADE", "/i:a.pdf", r"/o:out\p<Auto Number>.pdf", options="[Conversion.Pages] / Mode=OneToOne")
    parts = sorted(pathlib.Path("out").iterdir())
    assert [page_texts(part) for part in parts] == [[text] for text in texts]
    assert shell(f"qpdf --qdf {parts[3]} - | grep -ac Tj") == "1\n"
    korrin("RuzadOdADE", "/i:a.pdf", "/o:r.pdf", options="[Conversion.Pages] / Mode=AllToOneReversed")
    assert page_texts("r.pdf") == texts[::-1]


def test_a_long_split_keeps_its_order_around_files_that_are_in_the_way():
    texts = [f"page{n}" for n in range(300)]
    write_pdf("a.pdf", texts)
    write_pdf("p_140.pdf", ["mine"])
    write_pdf("P_280.PDF", ["also mine"])
    korrin("RuzadOdADE", "/i:a.pdf", "/o:p_<Auto Number>.pdf", options="[Conversion.Pages] / Mode=OneToOne")
    assert not pathlib.Path("p_280.pdf").exists()
    assert page_texts("P_280.PDF") == ["also mine"]
    shell("qpdf --empty --pages p_*.pdf -- all.pdf")
    assert page_texts("all.pdf") == texts[:139] + ["mine"] + texts[139:]


def test_links_bookmarks_and_fields_survive_a_merge():
    write_pdf("a.pdf", ["one", "two"], page=lambda n: "" if n else "/Annots[13 0 R 14 0 R]",
              catalog="/Outlines 10 0 R/Dests<</end[102 0 R/Fit]>>/AcroForm<</Fields[14 0 R]>>",
              objects=["<</First 11 0 R/Last 11 0 R/Count 2>>",
                       "<</Title(Top)/Parent 10 0 R/First 12 0 R/Last 12 0 R/Count 1/Dest[100 0 R/Fit]>>",
                       "<</Title<FEFF042F>/Parent 11 0 R/Dest/end>>",
                       "<</Subtype/Link/Rect[0 0 9 9]/Dest/end>>",
                       "<</Subtype/Widget/FT/Tx/T(name)/Rect[9 9 90 30]>>"])
    shell("cp a.pdf b.pdf")
    korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", "/o:m.pdf", options="[Conversion.Pages] / IncludeBookmarks=Yes")
    merged = structure("m.pdf")
    assert [(top["title"], top["destpageposfrom1"], kid["title"], kid["destpageposfrom1"])
            for top in merged["outlines"] for kid in top["kids"]] == [("Top", 1, "Я", 2), ("Top", 3, "Я", 4)]
    assert [field["fullname"] for field in merged["acroform"]["fields"]] == ["name", "Merged-0.name"]
    assert shell("pdftohtml -xml -stdout m.pdf; qpdf --qdf m.pdf - | grep -ac /Link").endswith("2\n")


def test_bookmarks_with_other_actions_keep_them():
    write_pdf("a.pdf", ["one", "two"], catalog="/Outlines 10 0 R",
              objects=["<</First 11 0 R/Last 14 0 R>>",
                       "<</Title(Go)/Parent 10 0 R/Next 12 0 R/Dest[102 0 R/Fit]>>",
                       "<</Title(Script)/Parent 10 0 R/Prev 11 0 R/Next 13 0 R/A<</S/JavaScript/JS 15 0 R>>>>",
                       "<</Title(Next)/Parent 10 0 R/Prev 12 0 R/Next 14 0 R/A<</S/Named/N/NextPage>>>>",
                       "<</Title(Run)/Parent 10 0 R/Prev 13 0 R/A<</S/Launch/F(notes.txt)>>>>",
                       "<</Length 13>>stream\napp.alert(1)\nendstream"])
    shell("cp a.pdf b.pdf")
    with_bookmarks = "[Conversion.Pages] / IncludeBookmarks=Yes"
    korrin("RuzadOdADE", "/i:a.pdf", "/i:b.pdf", "/o:m.pdf", options=with_bookmarks)
    korrin("VavarOravAVO", "/i:a.pdf", "/o:p<Auto Number>.pdf", options=with_bookmarks)
    korrin("EditBookmarks", "/i:a.pdf", "/o:e.pdf")
    kept = [("Script", "/JavaScript"), ("Next", "/Named"), ("Run", "/Launch")]
    for file, expected in [("m.pdf", [("Go", "/GoTo")] + kept + [("Go", "/GoTo")] + kept),
                           ("p02.pdf", [("Go", "/GoTo")] + kept), ("e.pdf", [("Go", "/GoTo")] + kept)]:
        page_texts(file)
        objects = structure(file)["qpdf"][1]
        actions = [objects["obj:" + top["object"]]["value"].get("/A", {"/S": "/GoTo"})["/S"]
                   for top in structure(file)["outlines"]]
        assert list(zip([top["title"] for top in structure(file)["outlines"]], actions)) == expected, file
        kept_count = sum(action != "/GoTo" for _, action in expected)
        assert shell(f"qpdf --qdf {file} - | grep -ac -e 'app.alert' -e /NextPage -e notes.txt") == f"{kept_count}\n"


def test_inputs_are_gathered_in_order():
    shell("mkdir -p in/deep")
    for name in ["in/a", "in/old1", "in/deep/b", "listed"]:
        write_pdf(f"{name}.pdf", [name])
    pathlib.Path("list.txt").write_text("in\\..\\listed.pdf\n")
    korrin("RuzadOdADE", r"/i:in\*.pdf", r"/x:in\old*.pdf", "/r", "/il:list.txt", "/o:m.pdf")
    assert page_texts("m.pdf") == ["in/a", "in/deep/b", "listed"]


@pytest.mark.parametrize("tool, input", [("OptimizePDF", "cut.pdf"), ("OptimizePDF", "missing.pdf"),
                                         ("OptimizePDF", "locked.pdf"), ("ImagesToPDF", "cut.pdf")])
def test_a_bad_input_fails_with_a_message(tool, input):
    pathlib.Path("cut.pdf").write_text("%PDF-1.4\n1 0 obj")
    write_pdf("locked.pdf", ["x"], qpdf="--encrypt u o 128 --use-aes=y --")
    assert input in korrin(tool, f"/i:{input}", "/o:out.pdf", status=1)
    assert not pathlib.Path("out.pdf").exists()


def test_what_the_options_leave_alone_stays_the_sources_own():
    write_pdf("a.pdf", ["x"], catalog="/PageLayout/TwoPageLeft", qpdf="--encrypt '' o 128 --use-aes=y --print=none --")
    korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options='[Document.Info] / Title="New"')
    assert shell("qpdf --show-encryption b.pdf") == shell("qpdf --show-encryption a.pdf")
    assert "TwoPageLeft" in str(structure("b.pdf")) and "New" in shell("pdfinfo b.pdf")


@pytest.mark.parametrize("options, title", [("", "Source"), ('[Document.Info] / Title="New"', "New")])
def test_extracted_pages_keep_the_sources_settings_that_the_options_leave_alone(options, title):
    write_pdf("raw.pdf", ["x", "y"], catalog="/PageLayout/TwoColumnLeft")
    korrin("OptimizePDF", "/i:raw.pdf", "/o:a.pdf", options='[Document.Info] / Title="Source" / Author="Ann"')
    korrin("VavarOravAVO", "/i:a.pdf", "/o:b.pdf", options=options)
    info = shell("pdfinfo b.pdf")
    assert f"Title:           {title}\n" in info and "Author:          Ann\n" in info
    assert "TwoColumnLeft" in str(structure("b.pdf"))


def test_numbers_go_on_the_chosen_pages_of_a_protected_file():
    write_pdf("a.pdf", [""] * 12)
    korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf",
           options=PROTECT + NUMBER + 'StartAt=5 / Ranges.Kind=Exactly / Ranges.ExactlyText="1,3,5-7,11-99"')
    shell("qpdf --requires-password b.pdf")
    assert page_texts("b.pdf", "open") == [f"{n + 4}/12" * (n in (1, 3, 5, 6, 7, 11, 12)) for n in range(1, 13)]


def test_numbers_and_watermarks_stand_upright_on_turned_and_cropped_pages():
    angles = [0, 90, 180, -90]
    write_pdf("a.pdf", [""] * 4, page=lambda n: f"/CropBox[30 20 480 370]/Rotate {angles[n]}")
    korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf",
           options=NUMBER + MARK + 'Type=Text / Text="DRAFT" / Angle=0')
    for page, (width, height) in enumerate([(450, 350), (350, 450)] * 2, 1):
        left, top, right, bottom = word_box("b.pdf", f"{page}/4", page)
        assert width - 60 < right < width and height - 60 < bottom < height and right - left > bottom - top
        left, top, right, bottom = word_box("b.pdf", "DRAFT", page)
        assert left + right == pytest.approx(width, abs=5) and right - left > bottom - top


@pytest.mark.parametrize("tool, input", [("OptimizePDF", "a.pdf"), ("RuzadOdADE", "a.pdf"), ("TextToPDF", "a.txt")])
def test_a_page_watermark_comes_before_the_signature(pfx, tool, input):
    write_pdf("a.pdf", ["body"])
    write_pdf("mark.pdf", ["mark"])
    pathlib.Path("a.txt").write_text("body")
    korrin(tool, f"/i:{input}", "/o:b.pdf", options=sign(pfx) + MARK + "Type=Page / Page.FileName=mark.pdf")
    assert page_texts("b.pdf")[0].startswith("body mark")
    report = shell("pdfsig -nocert b.pdf")
    assert "Signature is Valid" in report and "Total document signed" in report


@pytest.mark.parametrize("tool, input", [("OptimizePDF", "a.pdf"), ("ImagesToPDF", "a.png")])
def test_a_watermark_picture_cut_short_goes_on_as_far_as_it_was_read_and_is_named(tool, input):
    write_pdf("a.pdf", ["x"])
    shell("convert -size 30x20 xc:blue a.png && convert -seed 1 -size 64x64 plasma: whole.png")
    whole = pathlib.Path("whole.png").read_bytes()
    pathlib.Path("cut.png").write_bytes(whole[:len(whole) * 6 // 10])
    errors = korrin(tool, f"/i:{input}", "/o:b.pdf", options=MARK + "Type=Image / Image.FileName=cut.png")
    assert [line.split("\\")[-1] for line in errors.splitlines()] == ["cut.png: Warning: [FormatBase] File corrupted"]
    sizes = [line.split()[3:5] for line in shell("pdfimages -list b.pdf").splitlines()[2:]]
    assert ["64", "64"] in sizes


def test_a_file_that_cannot_be_marked_or_signed_is_not_written(pfx):
    write_pdf("a.pdf", ["x"])
    # A picture that the watermark or the signature is to show is named.
    for options, named in [(sign(pfx, "wrong"), ""),
                           (MARK + "Type=Image / Image.FileName=missing.png", "missing.png: Error: "),
                           (sign(pfx) + "Graphic.Mode=Image / Graphic.FileName=missing.png", "missing.png: Error: ")]:
        errors = korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options=options, status=1)
        assert named in errors
        assert not pathlib.Path("b.pdf").exists()


@pytest.mark.parametrize("tool, input", [("OptimizePDF", "four.pdf"), ("TextToPDF", "four.txt")])
def test_a_signing_failure_is_told_in_words(unusable_pfx, tool, input):
    write_pdf("four.pdf", ["x"])
    pathlib.Path("four.txt").write_text("x")
    errors = korrin(tool, f"/i:{input}", "/o:b.pdf", options=sign(unusable_pfx), status=1)
    [line] = errors.splitlines()
    assert line.endswith(f"\\{input}: Error: [Operating system] Invalid Signature.")
    assert not pathlib.Path("b.pdf").exists()


@pytest.mark.parametrize("tool, input", [("OptimizePDF", "a.pdf"), ("TextToPDF", "a.txt")])
def test_a_user_password_alone_keeps_the_rights_bound(tool, input):
    write_pdf("a.pdf", ["x"])
    pathlib.Path("a.txt").write_text("x")
    korrin(tool, f"/i:{input}", "/o:b.pdf", options='[Document.Security] / Enable=Yes / EnableUserPassword=Yes'
           ' / UserPassword="open" / [Document.Security.128] / AllowCopyExtract=Yes')
    report = shell("qpdf --password=open --show-encryption b.pdf")
    assert "Supplied password is user password" in report and "owner password" not in report
    assert "extract for any purpose: allowed" in report
    assert "print low resolution: not allowed" in report and "modify other: not allowed" in report


@pytest.mark.parametrize("tool, mode", [("VavarOravAVO", "OneToOne"), ("VavarOravAVO", "AllToOne"), ("RuzadOdADE", "OneToOne")])
def test_parts_of_a_protected_file_are_protected_only_as_the_options_say(tool, mode):
    # It withholds no right: the parts of one that does keep its protection.
    write_pdf("a.pdf", ["one", "two"], qpdf="--encrypt '' theirs 128 --use-aes=y --")
    for options, protected in [("", False), (PROTECT, True)]:
        korrin(tool, "/i:a.pdf", r"/o:out\p<Auto Number>.pdf", options=f"{options}[Conversion.Pages] / Mode={mode}")
        parts = sorted(pathlib.Path("out").iterdir())
        for part in parts:
            report = shell(f"qpdf --password=theirs --show-encryption {part}")
            assert ("Incorrect password supplied" in report) == protected and ("not encrypted" in report) != protected
            assert not protected or "owner password" in shell(f"qpdf --password=own --show-encryption {part}")
        assert sum((page_texts(part, "open" if protected else "") for part in parts), []) == ["one", "two"]
        shell("rm -r out")


def signature_rects(file):
    objects = structure(file)["qpdf"][1]
    return [value["value"]["/Rect"] for value in objects.values()
            if isinstance(value, dict) and isinstance(value.get("value"), dict) and value["value"].get("/FT") == "/Sig"]


# The placement's "Offset from Bottom" (Top) is the height of the box's top edge, from which it
# reaches down, here on a page of 500 x 400 or of the text's page size. It is placed from the lower
# left corner of what the page shows, wherever its boxes lie. A box that has nothing in common with
# what the page shows is named, and nothing is written.
@pytest.mark.parametrize("tool, input, place, page, rect", [
    ("OptimizePDF", "a.pdf", "Top=144", "", [72, 96.408, 216, 144]),
    ("OptimizePDF", "a.pdf", "Top=47.592", "", [72, 0, 216, 47.592]),
    ("OptimizePDF", "a.pdf", "Left=10 / Top=350 / Height=50", "", [10, 300, 154, 350]),
    ("TextToPDF", "a.txt", "Top=67.592", "", [72, 20, 216, 67.592]),
    ("OptimizePDF", "a.pdf", "Top=144", "/MediaBox[1000 1000 1500 1400]", [1072, 1096.408, 1216, 1144]),
    ("OptimizePDF", "a.pdf", "Top=144", "/MediaBox[-500 -400 0 0]", [-428, -303.592, -284, -256]),
    ("OptimizePDF", "a.pdf", "Top=144", "/MediaBox[0 0 3000 3000]/CropBox[1500 1500 2000 1900]",
     [1572, 1596.408, 1716, 1644]),
    # What the crop box shows of the media box: from 50, 50 to 200, 300.
    ("OptimizePDF", "a.pdf", "Top=144", "/MediaBox[0 0 200 300]/CropBox[50 50 300 400]", [122, 146.408, 266, 194]),
    ("OptimizePDF", "a.pdf", "Left=160 / Top=144", "/MediaBox[0 0 200 300]/CropBox[50 50 300 400]", None),
    ("OptimizePDF", "a.pdf", "Top=447.6", "", None),
    ("OptimizePDF", "a.pdf", "Top=0", "", None),
    ("OptimizePDF", "a.pdf", "Left=500", "", None),
    ("OptimizePDF", "a.pdf", "Top=0", "/MediaBox[1000 1000 1500 1400]", None),
    ("TextToPDF", "a.txt", "Top=-100", "", None),
])
def test_the_signature_stands_where_its_placement_puts_it(pfx, tool, input, place, page, rect):
    write_pdf("a.pdf", ["x"], page=page)
    pathlib.Path("a.txt").write_text("x")
    options = sign(pfx) + "PageNumber=1 / " + place
    errors = korrin(tool, f"/i:{input}", "/o:b.pdf", options=options, status=0 if rect else 1)
    if rect:
        assert signature_rects("b.pdf") == [pytest.approx(rect, abs=0.01)]
        assert "Signature is Valid" in shell("pdfsig -nocert b.pdf")
    else:
        [line] = errors.splitlines()
        assert line.endswith(f"\\{input}: Error: [Application] The signature's box lies off its page. Place it on"
                             " the page with the offsets and the size of the signature's placement"
                             " (DigitalSign.Left, Top, Width and Height).")
        assert not pathlib.Path("b.pdf").exists()


def chained_pfx(folder, issuers):
    """The signer's certificate and key, with the issuers that are named: Intermediate issued it, and Root that."""
    key = folder / "leaf.key"
    shell(f"openssl genrsa -out {key} 2048")
    while short_crt_parts(key):
        shell(f"openssl genrsa -out {key} 2048")
    (folder / "ca.cnf").write_text("[ca]\nbasicConstraints=critical,CA:TRUE\n")
    authority = "-extfile ca.cnf -extensions ca"
    shell(f"""cd {folder} && openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=Root -keyout root.key -out Root.pem &&
        openssl req -newkey rsa:2048 -nodes -subj /CN=Intermediate -keyout int.key -out int.csr &&
        openssl x509 -req -in int.csr -CA Root.pem -CAkey root.key -CAcreateserial -out Intermediate.pem {authority} &&
        openssl req -new -key leaf.key -subj '/CN=Ann Signer' -out leaf.csr &&
        openssl x509 -req -in leaf.csr -CA Intermediate.pem -CAkey int.key -CAcreateserial -out leaf.pem &&
        cat {' '.join(f'{name}.pem' for name in issuers) or '/dev/null'} > issuers.pem &&
        openssl pkcs12 -export -inkey leaf.key -in leaf.pem {'-certfile issuers.pem' if issuers else ''} -passout pass:pw -out id.pfx""")
    return folder / "id.pfx"


# A certificate file holds the signer with the issuers that its issuer hands out, in any order: the
# certificate that holds the key signs.
@pytest.mark.parametrize("issuers", [[], ["Intermediate"], ["Intermediate", "Root"], ["Root", "Intermediate"]])
def test_the_certificate_that_holds_the_key_signs_whatever_else_its_file_holds(tmp_path, issuers):
    write_pdf("a.pdf", ["x"])
    korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options=sign(f"Z:{chained_pfx(tmp_path, issuers)}"))
    report = shell("pdfsig -nocert b.pdf")
    assert "Signer Certificate Common Name: Ann Signer" in report and "Signature is Valid" in report


# A picture that the signature does not show is named; a box of a negative size is a bad value.
@pytest.mark.parametrize("keys, said", [
    ("Graphic.Mode=Name / Graphic.FileName=c.png", "options.ini: Warning: 'Graphic.FileName' key of "
     "'Document.Security.DigitalSign' section has no effect while Document.Security.DigitalSign.Graphic.Mode is Name."),
    ("Graphic.Mode=None / Graphic.FileName=c.png", "options.ini: Warning: 'Graphic.FileName' key of "
     "'Document.Security.DigitalSign' section has no effect while Document.Security.DigitalSign.Graphic.Mode is None."),
    ("Width=-144", "options.ini: 'Width' key of 'Document.Security.DigitalSign' section has bad value. "
     "It takes a number of 0 or more."),
    ("Height=-10", "options.ini: 'Height' key of 'Document.Security.DigitalSign' section has bad value. "
     "It takes a number of 0 or more."),
])
def test_a_signature_key_that_cannot_be_used_is_named(pfx, keys, said):
    write_pdf("a.pdf", ["x"])
    shell("convert -size 8x8 xc:red c.png")
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options=sign(pfx) + keys, status=None)
    assert said in errors.stderr.splitlines(), errors.stderr
