"""Runs the command line, and makes and examines PDF files. Import the fixtures by name."""

import json
import pathlib
import re
import subprocess

import pytest

from desktop import BIN


def shell(command):
    return subprocess.run(command, shell=True, capture_output=True, text=True, check=True).stdout


def word_box(file, word, page=1):
    """Left, top, right and bottom, from the top left corner of the page as it is shown."""
    text = shell(f"pdftotext -cropbox -bbox -f {page} -l {page} {file} -")
    return [float(x) for x in re.findall(r'"([-\d.]+)"', re.search(f"<word .*>{word}<", text)[0])]


@pytest.fixture(autouse=True)
def work_folder(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)


def short_crt_parts(key):
    """The parts of an RSA key's Chinese remainder form that are shorter than half its modulus."""
    text = shell(f"openssl rsa -in {key} -text -noout")
    parts = {name: bytes.fromhex(re.sub(r"[\s:]", "", value)).lstrip(b"\0")
             for name, value in re.findall(r"^(\w+):\n((?:\s+[\da-f:]+\n)+)", text, re.M)}
    half = len(parts["modulus"]) // 2
    return [name for name in ("exponent1", "exponent2", "coefficient") if len(parts[name]) < half]


@pytest.fixture(scope="module")
def pfx(tmp_path_factory):
    """A signer with the authority that issued it."""
    folder = tmp_path_factory.mktemp("id")
    # Wine garbles about one key in a hundred, those with a short part, when it imports them from
    # a certificate file; the signing code then refuses them (test_writer shows both).
    shell(f"openssl genrsa -out {folder}/key 2048")
    while short_crt_parts(folder / "key"):
        shell(f"openssl genrsa -out {folder}/key 2048")
    request = "openssl req -x509 -newkey rsa:2048 -nodes"
    shell(f"""cd {folder} && {request} -subj /CN=Authority -keyout ca.key -out ca.pem &&
        openssl req -x509 -new -key key -subj '/CN=Ann Signer/O=Example' -CA ca.pem -CAkey ca.key -out ann.pem &&
        openssl pkcs12 -export -inkey key -in ann.pem -certfile ca.pem -passout pass:pw -out id.pfx""")
    return f"Z:{folder}/id.pfx"


@pytest.fixture
def unusable_pfx(tmp_path):
    """A certificate file whose key belongs to its certificate but cannot sign: one of the numbers
    of its private part (the first prime's exponent) is altered, so that its signatures do not
    verify."""
    key = pathlib.Path(__file__).with_name("short_exponent2.key")
    der = bytearray(subprocess.run(["openssl", "rsa", "-in", key, "-outform", "DER", "-traditional"],
                                   capture_output=True, check=True).stdout)
    position = 4  # after the sequence's tag and length (82 xx xx)
    for _ in range(6):  # version, modulus, public and private exponents, the two primes
        length, position = der_length(der, position + 1)
        position += length
    length, start = der_length(der, position + 1)
    der[start + length // 2] ^= 0x01
    (tmp_path / "bad.der").write_bytes(bytes(der))
    shell(f"cd {tmp_path} && openssl rsa -inform DER -in bad.der -out bad.key 2>/dev/null && "
          f"openssl req -x509 -new -key {key} -subj /CN=Short -out short.pem &&"
          f" openssl pkcs12 -export -inkey bad.key -in short.pem -passout pass:pw -out short.pfx")
    return tmp_path / "short.pfx"


def der_length(der, position):
    """The length that starts at the position, and where the contents start."""
    first = der[position]
    if first < 0x80:
        return first, position + 1
    width = first & 0x7F
    return int.from_bytes(der[position + 1:position + 1 + width], "big"), position + 1 + width


def korrin(tool, *arguments, options="", status=0, encoding="utf-8"):
    """In the options " / " separates lines; an options file among the arguments takes their
    place. Returns what was written to the error stream."""
    pathlib.Path("options.ini").write_bytes((options.replace(" / ", "\n") + "\n").encode(encoding))
    own = [] if any(str(argument).lower().startswith("/s:") for argument in arguments) else ["/s:options.ini"]
    command = ["wine", BIN / "PDFKorrin3.exe", tool, *own, *arguments]
    result = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=300)
    if status is None:  # any: the caller looks at the exit code
        return result
    assert result.returncode == status, result.stderr
    return result.stderr


# A tool whose command line lacks a page of the wizard says once, first, what it does instead.
DONE_INSTEAD = re.compile(r"^(?:EditBookmarks|AddHyperlink|VavarOravAVO|RuzadOdADE|ScanToPDF): Warning: \[Application\] .*\n",
                          re.M)


def outcomes(errors):
    """The error stream without what a tool does from the command line instead of what only the
    wizard does, which the tests of that tell apart."""
    return DONE_INSTEAD.sub("", errors)


def write_pdf(name, texts, page="", tree="", catalog="", objects=(), qpdf="", trailer=""):
    """One page a text. Page n, from 0, is object 100 + 2n; `objects` are numbered from 10."""
    entries = page if callable(page) else lambda _: page
    kids = " ".join(f"{100 + 2 * n} 0 R" for n in range(len(texts)))
    bodies = {
        1: f"<</Type/Catalog/Pages 2 0 R {catalog}>>",
        2: f"<</Type/Pages/Count {len(texts)}/Kids[{kids}]/MediaBox[0 0 500 400]"
           f"/Resources<</Font<</F 3 0 R>>>>{tree}>>",
        3: "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
        **dict(enumerate(objects, 10)),
    }
    for n, text in enumerate(texts):
        content = f"BT /F 20 Tf 100 200 Td ({text}) Tj ET"
        bodies[100 + 2 * n] = f"<</Type/Page/Parent 2 0 R/Contents {101 + 2 * n} 0 R{entries(n)}>>"
        bodies[101 + 2 * n] = f"<</Length {len(content)}>>stream\n{content}\nendstream"
    raw = "".join(f"{number} 0 obj {body} endobj\n" for number, body in bodies.items())
    pathlib.Path("raw.tmp").write_text(f"%PDF-1.4\n{raw}trailer <</Root 1 0 R/Size {max(bodies) + 1}{trailer}>>\n")
    shell(f"qpdf --warning-exit-0 {qpdf} raw.tmp {name}")


def page_texts(file, password=""):
    """Also checks the file's structure."""
    shell(f"qpdf --check --password={password} {file}")
    pages = shell(f"pdftotext -raw -upw '{password}' {file} -").split("\f")[:-1]
    return [" ".join(page.split()) for page in pages]


def structure(file):
    return json.loads(shell(f"qpdf --json {file}"))
