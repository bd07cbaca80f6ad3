"""Every key of docs/OPTIONS.md changes what a tool writes, or a run that sets it names it."""

import concurrent.futures
import hashlib
import pathlib
import re
import subprocess

import net_support as net
import pytest

from desktop import BIN
from documents import korrin, pfx, shell, structure, work_folder, write_pdf  # noqa: F401
from test_net_mail import mail_client  # noqa: F401
from test_options_document import as_written, documented_keys

OPTIONS = pathlib.Path(__file__).parents[2] / "docs/OPTIONS.md"
# The tools that write files from the command line, with their inputs and their own section.
TOOLS = {
    "ImagesToPDF": (["colour.png", "indexed.png", "mono.png"], "Conversion.Images"),
    "TextToPDF": (["a.txt"], "Conversion.Text"),
    "RuzadOdADE": (["a.pdf", "b.pdf"], "Conversion.Pages"),
    "VavarOravAVO": (["a.pdf"], "Conversion.Pages"),
    "EditBookmarks": (["a.pdf"], None),
    "PagesSetup": (["a.pdf"], None),
    "OptimizePDF": (["a.pdf"], None),
    "AddHyperlink": (["a.pdf"], "Document.Hyperlink"),
    "ImagesFromPDF": (["a.pdf"], "Extraction.Images"),
    "TextFromPDF": (["pictures.pdf", "a.pdf", "words.pdf"], "Extraction.Text"),
}
# What a tool's runs all have: this one would otherwise write each page alone.
BASE = {"VavarOravAVO": "Conversion.Pages: Mode=AllToOne"}
SIGNER = "DigitalSign.Personal.FileName"
# What a key needs around it to show what it does: the longest prefix of the key's name holds.
CONTEXT = {
    "Document.Watermark.": "Document.Watermarks: Enable=Yes / Mode=2",
    "Document.Watermark.Image.": "Document.Watermarks: Enable=Yes / Mode=2 // Document.Watermark: "
                                 "Type=Image / Image.FileName=colour.png",
    "Document.Watermark.Page.": "Document.Watermarks: Enable=Yes / Mode=2 // Document.Watermark: "
                                "Type=Page / Page.FileName=pictures.pdf",
    "Document.Watermark.Text.LineWidth": "Document.Watermarks: Enable=Yes / Mode=2 // Document.Watermark: "
                                         "Text.RenderingMode=Stroke",
    "Document.Watermarks.Mode": "Document.Watermarks: Enable=Yes",
    "Document.Pages.Numbering.": "Document.Pages: Numbering.Enable=Yes / Numbering.Mode=Private",
    "Document.Pages.Numbering.Eraser.": "Document.Pages: Numbering.Enable=Yes / Numbering.Mode=Private"
                                        " / Numbering.Eraser.Enable=Yes",
    "Document.Pages.Numbering.Eraser.ExactlyPlace.":
        "Document.Pages: Numbering.Enable=Yes / Numbering.Mode=Private / Numbering.Eraser.Enable=Yes"
        " / Numbering.Eraser.PlaceMode=Exactly / Numbering.Eraser.ExactlyPlace.Top=100"
        " / Numbering.Eraser.ExactlyPlace.Width=30 / Numbering.Eraser.ExactlyPlace.Height=20",
    "Document.Security.": "Document.Security: Enable=Yes / OwnerPassword=owner",
    "Document.Security.40.": "Document.Security: Enable=Yes / OwnerPassword=owner / EncryptionLevel=40",
    "Document.Text.LineWidth": "Document.Text: RenderingMode=1",
    "Conversion.Text.Tag.Text.LineWidth": "Conversion.Text: Tag.Enable=1 / Tag.Type=1 / Tag.Text=Part"
                                          " / Tag.Text.RenderingMode=Stroke",
    "Document.Security.DigitalSign.": "Document.Security: DigitalSign.Enable=Yes / DigitalSign.Mode=Private"
                                      f" / DigitalSign.Type=Personal / {SIGNER}=id.pfx"
                                      " / DigitalSign.Personal.Password=pw",
    "Document.Security.DigitalSign.Graphic.FileName": "Document.Security: DigitalSign.Enable=Yes / DigitalSign.Mode=Private"
                                                      f" / DigitalSign.Type=Personal / {SIGNER}=id.pfx"
                                                      " / DigitalSign.Personal.Password=pw / DigitalSign.Graphic.Mode=Image",
    "Document.Compression.Color.JpegQuality": "Document.Compression: Color.Type=JPEG",
    "Document.Compression.Monochrome.Jbig2Method": "Document.Compression: Monochrome.Type=JBIG2",
    "Document.Optimization.": "Document.Optimization: Full=No",
    "Document.Optimization.Full": "Document.Optimization: Fonts=No / Streams=No / NamedDestinations=No",
    "Document.Page.Thumbnail.": "Document.Page: Thumbnail.FileName=thumb.png",
    "Document.Page.Thumbnail.Scale": "Document.Page: Thumbnail.FileName=thumb.png / Thumbnail.KeepAspect=No",
    "Conversion.Images.AlignH": "Conversion.Images: CountV=2",
    "Conversion.Images.UseLayoutForFileMode": "Conversion.Images: Mode=OneFileToOne / CountH=2",
    "Conversion.Text.Tag.": "Conversion.Text: Tag.Enable=1 / Tag.Type=1 / Tag.Text=Part",
    "Conversion.Text.Tag.Line.": "Conversion.Text: Tag.Enable=1",
    "Conversion.Text.Columns.": "Conversion.Text: Columns.Count=2",
    "Extraction.Text.Plain.": "Extraction.Text: Type=Plain",
    "Conversion.Images.Space": "Conversion.Images: CountV=2 / CountH=2",
}
NUMBERING = "Document.Pages: Numbering.Enable=Yes / Numbering.Mode=Private"
for key, more in (("Offsets.Left", "Align=Left"), ("Offsets.Center", "Align=Center"),
                  ("Offsets.Bottom", "Position=Bottom"), ("Ranges.ExactlyText", "Ranges.Kind=Exactly"),
                  ("Text.LineWidth", "Text.RenderingMode=Stroke"),
                  ("Eraser.AutoPlace.Left", "Eraser.Enable=Yes / Numbering.Align=Left"),
                  ("Eraser.AutoPlace.Bottom", "Eraser.Enable=Yes / Numbering.Position=Bottom")):
    CONTEXT[f"Document.Pages.Numbering.{key}"] = f"{NUMBERING} / Numbering.{more}"
for group in ("Document.Graphics.", "Extraction.Text.RTF.Graphics."):
    section, prefix = ("Document.Graphics", "") if group.startswith("Document") else ("Extraction.Text", "RTF.Graphics.")
    for kind in ("Color.", "Indexed.", "Monochrome."):
        CONTEXT[f"{group}{kind}Scale"] = f"{section}: {prefix}{kind}Scale=Yes"
        CONTEXT[f"{group}{kind}Convert"] = f"{section}: {prefix}{kind}Convert=Yes"
        CONTEXT[f"{group}{kind}Dithering"] = f"{section}: {prefix}{kind}Convert=Yes / {prefix}{kind}ConvertMethod=1"
# Values that show a key better than the rule of changed() does.
VALUES = {
    # The middle of what a box's edge takes, 0, would leave the box without room.
    "Document.Page.MediaBox.Top": "500",
    "Document.Page.MediaBox.Right": "400",
    "Document.Page.CropBox.Top": "500",
    "Document.Page.CropBox.Right": "400",
    "Document.Watermarks.Mode": "2",
    "Document.Watermark.Opacity": "40",
    "Document.Watermark.Text.RenderingMode": "Stroke",
    "Document.Page.Thumbnail.FileName": "colour.png",
    "Document.Watermark.Image.FileName": "indexed.png",
    "Document.Watermark.Page.FileName": "b.pdf",
    "Document.Page.Rotate": "90",
    "Document.Security.EncryptionLevel": "40",
    "Document.Compression.Monochrome.Jbig2Method": "Symbols",
    "Conversion.Pages.Mode": "AllToOneReversed",
    f"Document.Security.{SIGNER}": "other.pfx",
    "Document.Security.DigitalSign.Graphic.FileName": "colour.png",
    "Document.Security.DigitalSign.PageNumber": "1",
    "Document.Security.DigitalSign.Personal.Password": "pw",
    "Conversion.Text.Tag.Enable": "1",
    "Conversion.Text.Tag.Type": "1",
    "Conversion.Text.Tag.Text": "Label",
    "Conversion.Text.Tag.Space": "-50",
    "Document.Pages.Numbering.Ranges.ExactlyText": "2",
    "Document.Pages.Numbering.Ranges.Kind": "First",
    "Document.Text.ParagraphIndent": "30",
    "Document.Page.Margins.Right": "80",
    "Extraction.Text.Plain.CodePage": "DOS",
    "General.Units": "Points",
}


# What the run cannot show.
LEFT_OUT = {
    "General.Units": "it says how the file gives lengths",
    "Document.Pages.Numbering.Mode": "the numbering of all tools that Global takes has these defaults",
}


def rows():
    """Full name, section, key, values and default of each documented key."""
    for section, key, values, default in documented_keys():
        if not section.startswith("Send") and f"{section}.{key}" not in LEFT_OUT:
            yield f"{section}.{key}", section, key, values, default


def ineffective():
    """Key or group, tools, and the key and values of the condition, of each row of the keys
    without effect."""
    text = OPTIONS.read_text(encoding="utf-8").partition("## Keys without effect")[2]
    groups = dict(re.findall(r"^- (.+): (.+)$", text, re.M))
    for key, tools, condition in re.findall(r"^\| `([^`]+)` \| (.*) \| (.*) \|$", text, re.M):
        when = [re.fullmatch(r"`(.+)` is (.+)", part) for part in filter(None, condition.split(" and "))]
        named = "every tool" if tools == "every tool" else re.findall(r"`(\w+)`", groups.get(tools, tools))
        yield key, named, [(part[1], re.findall(r"`([^`]+)`", part[2]) or [None, ""]) for part in when]


def written_values(options):
    """The value of each key of an options file, by its full name."""
    values, section = {}, ""
    for line in options.splitlines():
        if heading := re.fullmatch(r"\[(.+)\]", line):
            section = heading[1]
        elif "=" in line:
            key, value = line.split("=", 1)
            values[f"{section}.{key}"] = value
    return values


def is_ineffective(tool, name, options):
    """Whether the document says the key changes nothing, with these options."""
    for key, tools, when in ineffective():
        if tools != "every tool" and tool not in tools:
            continue
        if name != key and not (key.endswith(".") and name.startswith(key)):
            continue
        if all(holds(setting, values, options) for setting, values in when):
            return True
    return False


def holds(setting, values, options):
    """Whether the setting has one of the values with these options; None is no value."""
    default = next(default for part, key, _, default in documented_keys() if f"{part}.{key}" == setting)
    return written_values(options).get(setting, as_written(default)) in values


def changed(name, values, default):
    """A value other than the default."""
    if name in VALUES:
        return VALUES[name]
    if name.endswith("Font.Name"):
        return "Courier New"
    if name.endswith("Font.Weight"):
        return "Bold"
    written = as_written(default)
    if values.startswith("yes or no"):
        return "No" if written == "Yes" else "Yes"
    if named := [(re.findall(r"`([^`]+)`", names), value)
                 for names, value in re.findall(r"((?:`[^`]+`(?: or )?)+) \((-?\d+)\)", values)]:
        number = next((value for names, value in named if written in names), written)
        return next(names[0] for names, value in named if value != number)
    if values.startswith("text"):
        return "Words"
    if either := re.match(r"integer; (-?\d+) or (-?\d+)", values):
        return either[2] if written == either[1] else either[1]
    number = float(written)
    # Where the range is all that a page holds, its ends may well lie off the page.
    if (ends := re.search(r"(-?[\d.]+) to (-?[\d.]+)", values)) and ends[0] != "-32767 to 32767":
        middle = (float(ends[1]) + float(ends[2])) / 2
        middle = int(middle) if values.startswith("integer") else middle
        return f"{middle:g}" if number != middle else ends[1]
    if values.startswith("integer"):
        return str(int(number) + 1)
    return f"{number * 2:g}" if number else "5"


def context_of(name):
    prefixes = [prefix for prefix in CONTEXT if name.startswith(prefix)]
    return CONTEXT[max(prefixes, key=len)] if prefixes else ""


def options_text(tool, name, line=None):
    """The options around a key, and the key itself; a context's own line for the key is left out.
    A context's sections are split by " // ", its lines by " / "."""
    sections = {}
    for part in filter(None, f"{BASE.get(tool, '')} // {context_of(name)}".split(" // ")):
        section, lines = part.split(": ", 1)
        kept = [text for text in lines.split(" / ") if f"{section}.{text.split('=')[0]}" != name]
        sections.setdefault(section, []).extend(kept)
    if line:
        sections.setdefault(line[0], []).append(line[1])
    return "".join(f"[{section}]\n" + "\n".join(lines) + "\n" for section, lines in sections.items())


def normal_form(file):
    """What a file holds, without what differs from one run to the next."""
    data = file.read_bytes()
    if data.startswith(b"%PDF"):
        flat = subprocess.run(["qpdf", "--qdf", "--stream-data=preserve", "--normalize-content=n", "--object-streams=disable", "--decrypt", "--static-id",
                               "--password=owner", str(file), "-"], capture_output=True)
        security = subprocess.run(["qpdf", "--show-encryption", "--password=owner", str(file)],
                                  capture_output=True)
        data = security.stdout + (flat.stdout if flat.returncode in (0, 3) else data)
        data = re.sub(rb"\(D:[^)]*\)|/ID \[[^]]*\]|/Contents <[0-9a-fA-F]+>", b"", data)
    data = re.sub(rb"\{\\creatim[^}]*\}", b"", data)
    return hashlib.sha256(data).hexdigest()


def run(tool, folder, options):
    """Runs in the folder of the inputs, and writes into the folder given."""
    inputs, _ = TOOLS[tool]
    folder.mkdir()
    (folder / "options.ini").write_text(options)
    result = subprocess.run(["wine", BIN / "PDFKorrin3.exe", tool, *(f"/i:{name}" for name in inputs),
                             f"/s:{folder.name}\\options.ini", f"/o:{folder.name}\\out\\result.pdf"],
                            cwd=folder.parent, capture_output=True, text=True, errors="replace", timeout=300)
    files = sorted((folder / "out").glob("*")) if (folder / "out").exists() else []
    return result.returncode, [(path.name, normal_form(path)) for path in files], result.stderr


def make_inputs(tmp_path, signer):
    shell("convert -size 800x800 plasma:fractal -seed 3 colour.png")
    shell("convert colour.png -colors 16 -type Palette indexed.png")
    # Letters, which come again, inside a white border.
    shell("convert -size 800x800 xc:white -pointsize 36 -annotate +40+100 'aaa bbb aaa bbb'"
          " -annotate +40+300 'bbb aaa' -threshold 50% -type Bilevel mono.png")
    shell("convert -size 300x100 gradient:blue-yellow thumb.png")
    # A picture of each kind, placed small enough that resampling them changes them.
    (tmp_path / "setup.ini").write_text("[General]\nUnits=pt\n[Document.Page]\nMediaBox=0,300,300,0\n")
    subprocess.run(["wine", BIN / "PDFKorrin3.exe", "ImagesToPDF", "/i:colour.png", "/i:indexed.png",
                    "/i:mono.png", "/s:setup.ini", "/o:pictures.pdf"], check=True)
    shell(f"cp {signer[2:]} id.pfx && cp {signer[2:]} other.pfx")
    (tmp_path / "a.txt").write_text("Words in a line of text, long enough to wrap at the end of a column "
                                    "of the page, and a link to http://example.com, with more words after it "
                                    "to make it wrap once more.\n" * 100)
    # Runs of a line set apart by two and a half spaces, which the word-space mode joins with two
    # spaces, one or none, in every kind of text.
    write_pdf("words.pdf", ["Words ) Tj [(set)-612(apart)] TJ ("])
    pictures = ["<</Subtype/Image/Width 2/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
                f"/Filter/ASCIIHexDecode/Length 5>>stream\n{data}>\nendstream" for data in ("80FF", "FF00")]
    # Something to bookmark, and for each optimisation: two subsets of one font, a destination that
    # nothing uses and streams left uncompressed.
    write_pdf("b.pdf", ["Back page", "Other"], objects=["<</Type/Outlines/First 11 0 R/Last 11 0 R/Count 1>>",
                                                        "<</Title(Back)/Parent 10 0 R/Dest[100 0 R/Fit]>>"],
              catalog="/Outlines 10 0 R")
    write_pdf("pages.pdf", ["Two words) Tj ET q 0 50 -50 0 300 0 cm /I Do Q BT (",
                            "Second) Tj [(wide)-900(gap)] TJ ET q 40 0 0 20 100 100 cm /J Do Q BT ("],
              objects=[*pictures, "<</Type/Outlines/First 13 0 R/Last 13 0 R/Count 1>>",
                       "<</Title(Words)/Parent 12 0 R/Dest[100 0 R/Fit]>>"],
              page="/Resources<</Font<</F 3 0 R>>/XObject<</I 10 0 R/J 11 0 R>>>>",
              catalog="/Outlines 12 0 R/Names<</Dests<</Names[(unused)[100 0 R/Fit]]>>>>")
    for word in ("first", "second"):
        (tmp_path / f"{word}.txt").write_text(f"The {word} subset.\n")
        subprocess.run(["wine", BIN / "PDFKorrin3.exe", "TextToPDF", f"/i:{word}.txt", f"/o:{word}.pdf"],
                       cwd=tmp_path, check=True)
    shell("qpdf pages.pdf --stream-data=uncompress --pages pages.pdf first.pdf second.pdf -- a.pdf")


def test_every_documented_key_changes_the_output_or_is_named(tmp_path, pfx):
    make_inputs(tmp_path, pfx)
    cases = []
    for name, section, key, values, default in rows():
        tools = [tool for tool, (_, own) in TOOLS.items()
                 if section.startswith(("General", "Document")) and not section.startswith("Document.Hyperlink")
                 or own and section.startswith(own)]
        value = changed(name, values, default)
        for tool in tools:
            cases.append((tool, name, section, key, value))
    plain = sorted({(tool, options_text(tool, name)) for tool, name, *_ in cases})
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        plain = dict(zip(plain, pool.map(
            lambda n: run(plain[n][0], tmp_path / f"plain{n}", plain[n][1]), range(len(plain)))))
        results = list(pool.map(
            lambda n: run(cases[n][0], tmp_path / f"case{n}",
                          options_text(*cases[n][:2], (cases[n][2], f"{cases[n][3]}={cases[n][4]}"))),
            range(len(cases))))
    wrong = []
    for (tool, name, section, key, value), (status, files, errors) in zip(cases, results):
        baseline = plain[(tool, options_text(tool, name))]
        options = options_text(tool, name, (section, f"{key}={value}"))
        named = f"'{key}' key of '{section}' section has no effect" in errors
        if is_ineffective(tool, name, options):
            if not named or (status, files) != baseline[:2]:
                wrong.append(f"{tool} {name}={value} is said to do nothing")
        elif named or (status, files) == baseline[:2]:
            wrong.append(f"{tool} {name}={value} does nothing")
    assert not wrong, "\n".join(wrong)


def test_page_setup_gives_every_page_what_the_options_file_sets_and_keeps_the_rest(tmp_path):
    shell("convert -size 40x30 xc:blue thumbnail.png")
    write_pdf("a.pdf", ["One", "Two"], page=lambda n: "/Rotate 180" if n else "")
    options = ("[General] / Units=pt / [Document.Page] / Rotate=100 / CropBox.Left=50 / CropBox.Top=300"
               " / Thumbnail.FileName=thumbnail.png")
    assert korrin("PagesSetup", "/i:a.pdf", r"/o:out\b.pdf", options=options) == ""
    objects = [entry.get("value") for entry in structure("out/b.pdf")["qpdf"][1].values()]
    pages = [page for page in objects if isinstance(page, dict) and page.get("/Type") == "/Page"]
    assert [(page["/Rotate"], page["/CropBox"], page["/MediaBox"]) for page in pages] == \
        [(90, [50, 0, 500, 300], [0, 0, 500, 400])] * 2
    assert all("/Thumb" in page for page in pages)
    # A thumbnail that cannot be read writes nothing, and says why.
    pathlib.Path("notpic.png").write_text("no picture")
    for name, said in (("none.png", "[Operating system] File not found."), ("notpic.png", "Unsupported file format")):
        errors = korrin("PagesSetup", "/i:a.pdf", r"/o:out\c.pdf", options=f"[Document.Page] / Thumbnail.FileName={name}",
                        status=1)
        assert f"{name}: Error: [" in errors.splitlines()[0] and errors.splitlines()[0].endswith(said), errors
        assert not (tmp_path / "out/c.pdf").exists()


def test_a_key_without_effect_is_named_and_the_file_is_written(tmp_path):
    write_pdf("a.pdf", ["One"])
    options = "[Document.Optimization] / Fonts=No / [Document.Page] / Rotate=90 / CropBox=0 100 100 0"
    errors = korrin("OptimizePDF", "/i:a.pdf", "/o:b.pdf", options=options)
    assert errors.splitlines() == [
        "options.ini: Warning: 'Fonts' key of 'Document.Optimization' section has no effect while "
        "Document.Optimization.Full is Yes.",
        "options.ini: Warning: 'CropBox' key of 'Document.Page' section has no effect on OptimizePDF.",
        "options.ini: Warning: 'Rotate' key of 'Document.Page' section has no effect on OptimizePDF."]
    assert (tmp_path / "b.pdf").exists()


# Each way of sending, and keys that it leaves idle with the state that says why.
SEND_MAIL = "[Send.Mail] / From=ann@a.test / To=bob@b.test"
IDLE_SEND_KEYS = {
    "ThroughDefault": ("[Send] / Mode=ThroughDefault / " + SEND_MAIL,
                       ["SMTP.Server=other.test", "FTP.UserName=eve", "HTTP.Port=81", "PROXY.Server=proxy.test"],
                       "Send.Mode is ThroughDefault"),
    "DirectSMTP": ("[Send] / Mode=DirectSMTP / {mail} / [Send.SMTP] / Server=127.0.0.1 / Port={smtp}",
                   ["SMTP.UserName=eve", "SMTP.Password=secret"], "Send.SMTP.NeedAuth is No"),
    "DirectSMTP, other sections": ("[Send] / Mode=DirectSMTP / {mail} / [Send.SMTP] / Server=127.0.0.1 / Port={smtp}",
                                   ["FTP.Passive=Yes", "HTTP.Field=doc", "PROXY.Direct=Yes"], "Send.Mode is DirectSMTP"),
    "FTP": ("[Send] / Mode=FTP / [Send.FTP] / Server=127.0.0.1 / Port={ftp} / UserName=ann / Password=secret",
            ["Mail.Subject=Files", "SMTP.NeedTLS=Yes", "HTTP.Server=web.test", "PROXY.UseIE=No"], "Send.Mode is FTP"),
    "HTTP without a proxy": ("[Send] / Mode=HTTP / [Send.HTTP] / Server=127.0.0.1 / Port={http} / Field=doc"
                             " / UserName=ann / Password=secret / [Send.PROXY] / Direct=Yes",
                             ["PROXY.Server=proxy.test", "PROXY.UseIE=No"], "Send.PROXY.Direct is Yes"),
    "HTTP through the system's proxy": ("[Send] / Mode=HTTP / [Send.HTTP] / Server=127.0.0.1 / Port={http}"
                                        " / Field=doc / UserName=ann / Password=secret",
                                        ["PROXY.Port=8080", "PROXY.UserName=eve"], "Send.PROXY.UseIE is Yes"),
    "HTTP, other sections": ("[Send] / Mode=HTTP / [Send.HTTP] / Server=127.0.0.1 / Port={http} / Field=doc"
                             " / UserName=ann / Password=secret / [Send.PROXY] / Direct=Yes",
                             ["Mail.To=eve@e.test", "SMTP.Port=2525", "FTP.Server=ftp.test"], "Send.Mode is HTTP"),
}


@pytest.mark.parametrize("way", IDLE_SEND_KEYS)
def test_a_key_that_the_way_of_sending_leaves_idle_is_named_and_the_files_go_as_without_it(
        tmp_path, mail_client, way):
    state, keys, why = IDLE_SEND_KEYS[way]
    (tmp_path / "a.pdf").write_bytes(b"%PDF-1.4 sent")
    idle = "".join(f" / [Send.{key.split('.')[0]}] / {key.split('.', 1)[1]}" for key in keys)
    idle += " / [General] / Destination.UseSourceFolder=1"
    (tmp_path / "in").mkdir()
    with net.smtp_server() as box, net.ftp_server(tmp_path / "in") as ftp, net.form_server() as web:
        def arrived(options):
            korrin_errors = korrin("SendFiles", "/i:a.pdf", "/o:unused", options=options.format(
                mail=SEND_MAIL, smtp=box.port, ftp=ftp, http=web.port))
            mail = [(m["To"], [part.get_content() for part in m.iter_attachments()]) for m in box.messages]
            files = [path.read_bytes() for path in (tmp_path / "in").glob("*.pdf")]
            recorded = pathlib.Path("mail.txt").read_text() if pathlib.Path("mail.txt").exists() else ""
            got = (mail, files, [parts for _, parts in web.forms], recorded)
            box.messages.clear(), web.forms.clear()
            for path in (tmp_path / "in").glob("*.pdf"):
                path.unlink()
            pathlib.Path("mail.txt").unlink(missing_ok=True)
            return korrin_errors, got

        plain_errors, plain = arrived(state)
        errors, got = arrived(state + idle)
    assert plain_errors == "" and any(plain), plain
    assert got == plain
    said = [f"options.ini: Warning: '{key.split('.', 1)[1].split('=')[0]}' key of 'Send.{key.split('.')[0]}' "
            f"section has no effect while {why}." for key in keys]
    said.append("options.ini: Warning: 'Destination.UseSourceFolder' key of 'General' section has no effect on "
                "SendFiles.")
    assert sorted(errors.splitlines()) == sorted(said), errors


# A key that another key's state leaves idle, on tools that the main table runs in another state.
IDLE_IN_STATE = [
    ("ScanToPDF", "[Conversion.Images] / CountH=1", ("Conversion.Images", "SpaceH=30"), "Conversion.Images.CountH is 1"),
    ("ScanToPDF", "[Conversion.Images] / Mode=OneToOne", ("Conversion.Images", "UseLayoutForFileMode=Yes"),
     "Conversion.Images.Mode is OneToOne"),
    ("ImagesToPDF", "[Document.Info] / Present=No", ("Document.Info", "Title=Report"), "Document.Info.Present is No"),
    ("TextToPDF", "[Document.Info] / Present=No", ("Document.Info", "Producer=Press"), "Document.Info.Present is No"),
    ("OptimizePDF", "[Document.Info] / Present=No", ("Document.Info", "Author=Ann"), "Document.Info.Present is No"),
    ("AddHyperlink", "[Document.Info] / Present=No", ("Document.Info", "Keywords=k"), "Document.Info.Present is No"),
    ("ImagesToPDF", "[Document.Compression] / Graphics=No", ("Document.Compression", "Color.Type=JPEG"),
     "Document.Compression.Graphics is No"),
    ("ScanToPDF", "[Document.Compression] / Color.Type=ZIP", ("Document.Compression", "Color.JpegQuality=20"),
     "Document.Compression.Color.Type is ZIP"),
    ("PagesSetup", "[Document.Page] / Thumbnail.FileName=c.png / Thumbnail.KeepAspect=Yes",
     ("Document.Page", "Thumbnail.Scale=No"), "Document.Page.Thumbnail.KeepAspect is Yes"),
    ("PagesSetup", "[Document.Page] / Rotate=90", ("Document.Page", "Thumbnail.KeepAspect=No"),
     "Document.Page.Thumbnail.FileName is empty"),
    ("ImagesToPDF", "[Conversion.Images] / Mode=OneFileToOne", ("Conversion.Images", "CountH=2"),
     "Conversion.Images.Mode is OneFileToOne and Conversion.Images.UseLayoutForFileMode is No"),
    ("ScanToPDF", "[Conversion.Images] / Mode=OneFileToOne / CountV=2", ("Conversion.Images", "SpaceV=30"),
     "Conversion.Images.Mode is OneFileToOne and Conversion.Images.UseLayoutForFileMode is No"),
    ("ImagesToPDF", "[Conversion.Images] / Mode=OneFileToOne", ("Conversion.Images", "UseLayoutForFileMode=Yes"),
     "Conversion.Images.CountH is 1 and Conversion.Images.CountV is 1"),
    ("OptimizePDF", "[Document.Pages.Numbering] / Enable=Yes / Mode=Private / Align=Right / Eraser.Enable=Yes / "
     "Eraser.AutoPlace.Width=50", ("Document.Pages.Numbering", "Eraser.AutoPlace.Right=30"),
     "Document.Pages.Numbering.Align is Right and Document.Pages.Numbering.Eraser.AutoPlace.Width is not 0"),
]


@pytest.mark.parametrize("tool, state, line, why", IDLE_IN_STATE)
def test_a_key_that_a_state_leaves_idle_is_named_and_the_file_is_written_as_without_it(tmp_path, tool, state,
                                                                                       line, why):
    shell("convert -size 64x48 gradient:red-blue c.png")
    (tmp_path / "a.txt").write_text("Words.\n")
    write_pdf("a.pdf", ["One"])
    source = {"ImagesToPDF": "c.png", "ScanToPDF": "c.png", "TextToPDF": "a.txt"}.get(tool, "a.pdf")
    plain = korrin(tool, f"/i:{source}", "/o:plain.pdf", options=state)
    keyed = korrin(tool, f"/i:{source}", "/o:keyed.pdf", options=f"{state} / [{line[0]}] / {line[1]}")
    key = line[1].split("=")[0]
    assert set(keyed.splitlines()) - set(plain.splitlines()) == {
        f"options.ini: Warning: '{key}' key of '{line[0]}' section has no effect while {why}."}, keyed
    assert normal_form(tmp_path / "keyed.pdf") == normal_form(tmp_path / "plain.pdf")
