"""Signatures that verifiers accept, from certificate files as their issuers and users make them:
the chain that the file holds goes with the signature, and a certificate that no verifier would
accept, or a file that cannot sign, is named with its reason."""

import hashlib
import hmac
import pathlib
import re
import subprocess
import time

import pytest

from desktop import BIN
from held_runs import HeldInFolder
from test_wizard_messages import PREVIOUS, open_signature_setup, preset_signing
from wizard import IDOK, wizard  # noqa: F401
from desktop import desktop  # noqa: F401
from documents import korrin, shell, work_folder, write_pdf  # noqa: F401

CA_CONFIG = """[ca]
default_ca = authority
[authority]
database = index.txt
serial = serial
new_certs_dir = .
default_md = sha256
policy = anything
unique_subject = no
[anything]
commonName = optional
organizationName = optional
organizationalUnitName = optional
emailAddress = optional
"""


def make_pfx(name, subject="/CN=Ann Signer", dates=None, usage=None, chain=False, key=True, kind="rsa:2048",
             protection="", password="pw"):
    """A certificate file with the password given: self-signed, or issued by an intermediate that a
    root issued (both in the file), with the validity and key usage given."""
    request = f"openssl req -new -newkey {kind} -nodes -subj '{subject}' -keyout {name}.key -out {name}.csr"
    shell(request)
    extensions = pathlib.Path(f"{name}.ext")
    extensions.write_text(f"keyUsage = {usage}\n" if usage else "basicConstraints = CA:FALSE\n")
    if chain:
        shell("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=Root -keyout root.key -out root.pem -days 30")
        pathlib.Path("ca.ext").write_text("basicConstraints = critical, CA:TRUE\nkeyUsage = keyCertSign, cRLSign\n")
        shell("openssl req -new -newkey rsa:2048 -nodes -subj /CN=Middle -keyout middle.key -out middle.csr && "
              "openssl x509 -req -in middle.csr -CA root.pem -CAkey root.key -CAcreateserial -days 30 "
              "-extfile ca.ext -out middle.pem")
        shell(f"openssl x509 -req -in {name}.csr -CA middle.pem -CAkey middle.key -CAcreateserial -days 30 "
              f"-extfile {name}.ext -out {name}.pem")
        pathlib.Path("issuers.pem").write_text(pathlib.Path("middle.pem").read_text()
                                               + pathlib.Path("root.pem").read_text())
    elif dates:
        pathlib.Path("ca.cnf").write_text(CA_CONFIG)
        pathlib.Path("index.txt").write_text("")
        pathlib.Path("serial").write_text("01\n")
        shell(f"openssl ca -batch -config ca.cnf -selfsign -keyfile {name}.key -in {name}.csr -startdate {dates[0]} "
              f"-enddate {dates[1]} -extfile {name}.ext -notext -out {name}.pem 2>/dev/null")
    else:
        shell(f"openssl x509 -req -in {name}.csr -signkey {name}.key -days 30 -extfile {name}.ext -out {name}.pem")
    parts = f"-inkey {name}.key" if key else "-nokeys"
    issuers = "-certfile issuers.pem" if chain else ""
    shell(f"openssl pkcs12 -export {protection} {parts} -in {name}.pem {issuers} -passout 'pass:{password}' "
          f"-out {name}.pfx")
    return f"{name}.pfx"


def sign(pfx, status=0, password="pw"):
    options = ("[Document.Security.DigitalSign] / Enable=Yes / Mode=Private / Type=Personal / "
               f'Personal.FileName={pfx} / Personal.Password="{password}"')
    write_pdf("a.pdf", ["text"])
    return korrin("OptimizePDF", "/i:a.pdf", "/o:out.pdf", options=options, status=status)


def signed_parts(path):
    """The signature's CMS bytes and the bytes that it signs."""
    data = pathlib.Path(path).read_bytes()
    start, length, rest, rest_length = map(int, re.search(rb"/ByteRange\s*\[\s*(\d+) (\d+) (\d+) (\d+)", data).groups())
    contents = re.search(rb"<([0-9A-Fa-f]+)>", data[start + length:rest]).group(1)
    return bytes.fromhex(contents.decode()), data[start:start + length] + data[rest:rest + rest_length]


def test_a_signature_carries_the_issuers_that_its_file_holds():
    sign(make_pfx("ann", chain=True))
    cms, content = signed_parts("out.pdf")
    pathlib.Path("sig.der").write_bytes(cms)
    pathlib.Path("content.bin").write_bytes(content)
    # Trusting the root alone, the verifier needs the intermediate from the signature.
    verified = subprocess.run(["openssl", "cms", "-verify", "-inform", "DER", "-in", "sig.der", "-binary",
                               "-content", "content.bin", "-CAfile", "root.pem", "-purpose", "any", "-out",
                               "/dev/null"], capture_output=True, text=True)
    assert verified.returncode == 0 and "Verification successful" in verified.stderr, verified.stderr
    # The self-signed root stays behind: a verifier has the one that it trusts.
    certificates = shell("openssl pkcs7 -inform DER -in sig.der -print_certs -noout")
    assert [line for line in certificates.splitlines() if line.startswith("subject")][:2] == [
        "subject=CN = Ann Signer", "subject=CN = Middle"], certificates
    assert "Signature is Valid" in shell("pdfsig -nocert out.pdf")


# The file is read by the program itself, in each protection that makers of such files use.
@pytest.mark.parametrize("protection", ["-legacy", "-keypbe DES-EDE3-CBC -certpbe AES-128-CBC -macalg sha1",
                                        "-keypbe AES-192-CBC -certpbe NONE -nomac"])
def test_a_certificate_file_signs_in_each_protection(protection):
    sign(make_pfx("ann", protection=protection))
    assert "Signature is Valid" in shell("pdfsig -nocert out.pdf")


# A password beyond ASCII, one letter beyond the 16 bits of a UTF-16 unit among them, as the
# integrity check and the old encryptions take it (UTF-16) and as the newer take it (UTF-8).
@pytest.mark.parametrize("protection", ["", "-legacy"])
def test_a_certificate_password_of_any_letters_opens_its_file(protection):
    password = "Grüße€日本\U0001F600"
    sign(make_pfx("ann", protection=protection, password=password), password=password)
    assert "Signature is Valid" in shell("pdfsig -nocert out.pdf")


# A certificate that a verifier would refuse, or a file that cannot sign: nothing is written.
REFUSED = {
    "expired": ({"dates": ("20200101000000Z", "20210101000000Z")}, "has expired"),
    "not yet valid": ({"dates": ("20400101000000Z", "20410101000000Z")}, "is not valid yet"),
    "no signing in its key usage": ({"usage": "keyEncipherment"}, "does not allow signing"),
    # Wine imports neither, and says of each that the password is wrong.
    "no key": ({"key": False}, "holds certificates but no private key"),
    "ECDSA P-256 key": ({"kind": "ec -pkeyopt ec_paramgen_curve:P-256"}, "holds an elliptic-curve key"),
    "Ed25519 key": ({"kind": "ed25519"}, "holds an Edwards-curve key"),
}


@pytest.mark.parametrize("case", REFUSED)
def test_a_certificate_that_cannot_sign_as_verifiers_accept_is_named_with_why(case):
    made, why = REFUSED[case]
    pfx = make_pfx("bad", **made)
    errors = sign(pfx, status=1)
    assert f"Document.Security.DigitalSign.Personal.FileName: {pfx}: Error: [Application] " in errors, errors
    assert why in errors, errors
    assert "Incorrect Password" not in errors
    assert not pathlib.Path("out.pdf").exists()


def test_a_wrong_password_of_a_certificate_file_is_named_as_such():
    errors = sign(make_pfx("ann"), status=1, password="nope")
    assert "Incorrect Password specified to open Personal Information Exchange (PFX) values." in errors, errors
    assert not pathlib.Path("out.pdf").exists()


KEY_STORE = r"HKCU\Software\Wine\Crypto\RSA"


def key_store():
    """Every key container of the user with what it holds, as Wine keeps them in the registry."""
    return subprocess.run(["wine", "reg", "query", KEY_STORE, "/s"], capture_output=True, text=True).stdout


def sign_at_once(count):
    return [subprocess.Popen(["wine", BIN / "PDFKorrin3.exe", "TextToPDF", "/i:a.txt", f"/o:out{i}.pdf", "/s:s.ini"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True) for i in range(count)]


def signing_options(pfx):
    pathlib.Path("s.ini").write_text("[Document.Security.DigitalSign]\nEnable=Yes\nMode=Private\nType=Personal\n"
                                     f"Personal.FileName={pfx}\nPersonal.Password=pw\n")


def planted_keys():
    """A key pair of the user's in the default container, which other programs use, and one in
    a container of their own; the key store as it then is."""
    user = subprocess.run(["wine", "cmd", "/c", "echo %USERNAME%"], capture_output=True, text=True).stdout.strip()
    for container in (user, "Theirs"):
        subprocess.run(["wine", "reg", "add", KEY_STORE + "\\" + container, "/v", "KeyExchangeKeyPair", "/t",
                        "REG_BINARY", "/d", "0102030405", "/f"], capture_output=True, check=True)
    before = key_store()
    assert user in before
    return user, before


def remove_planted(user):
    for container in (user, "Theirs"):
        subprocess.run(["wine", "reg", "delete", KEY_STORE + "\\" + container, "/f"], capture_output=True, check=True)


# The key of a certificate file goes into a container named for the run, never into the user's:
# a key pair of the user's, in the default container or in one of their own, is neither replaced
# nor joined by the signer's, whether one run signs or six sign at once.
@pytest.mark.parametrize("runs", [1, 6])
def test_signing_touches_no_key_of_the_users_and_leaves_none(runs):
    user, before = planted_keys()
    signing_options(make_pfx("ann"))
    pathlib.Path("a.txt").write_text("line\n" * 3)
    processes = sign_at_once(runs)
    for process in processes:
        process.wait(timeout=120)
    assert all(process.returncode == 0 for process in processes), [p.stderr.read() for p in processes]
    assert "Signature is Valid" in shell("pdfsig -nocert out0.pdf")
    assert key_store() == before
    remove_planted(user)


def unfinished(name):
    return name.startswith("~pk") and name.endswith(".tmp")


def temp_folder():
    windows = subprocess.run(["wine", "cmd", "/c", "echo %TEMP%"], capture_output=True, text=True).stdout.strip()
    return subprocess.run(["winepath", "-u", windows], capture_output=True, text=True).stdout.strip()


def in_temp_folder(name):
    return name.startswith("PDFKorrin3-")


# Each moment of a signing run: the run's unfinished output is made once the key is in its
# container; it is read back to be signed; and the run's temporary folder is emptied once the
# container is removed, which under Wine is one call to the registry.
KILLS = {
    "key in its container": (lambda: ".", unfinished, False, True, "PDFKorrin3"),
    "signing": (lambda: ".", unfinished, True, True, "Brenna2PDF"),
    "container removed": (temp_folder, in_temp_folder, False, False, "PDFKorrin3"),
}


# A run killed at any moment leaves its container behind for no longer than the next start of
# either program, and the user's own keys as they were.
@pytest.mark.parametrize("moment", KILLS)
def test_a_signing_run_killed_leaves_no_key_past_the_next_start(moment):
    folder, matches, reads, left, next_program = KILLS[moment]
    user, before = planted_keys()
    signing_options(make_pfx("ann"))
    pathlib.Path("a.txt").write_text("line\n" * 2000)
    with HeldInFolder(folder(), matches, 1, lambda: process.kill(), reads=reads) as held:
        process = sign_at_once(1)[0]
        process.wait(timeout=120)
    assert held.made and process.returncode != 0
    left_behind = [line for line in key_store().splitlines() if "signing key" in line]
    assert bool(left_behind) == left, left_behind
    if next_program == "PDFKorrin3":
        pathlib.Path("a.txt").write_text("line\n")
        assert sign_at_once(1)[0].wait(timeout=120) == 0
    else:
        # Without its printer driver it stops at a message, after the start's sweep.
        converter = subprocess.Popen(["wine", BIN / "Brenna2PDF.exe"])
        deadline = time.monotonic() + 60
        while key_store() != before and time.monotonic() < deadline:
            time.sleep(0.2)
        converter.kill()
        converter.wait()
    assert key_store() == before
    remove_planted(user)


def der(tag, *parts):
    body = b"".join(parts)
    size = len(body).to_bytes((len(body).bit_length() + 7) // 8 or 1, "big")
    return bytes([tag]) + (size if len(body) < 0x80 else bytes([0x80 | len(size)]) + size) + body


def oid(text):
    return der(6, bytes.fromhex(text))


DATA = "2a864886f70d010701"


def plain_pfx(name, keys, certificates, password="pw"):
    """A certificate file whose bags are not encrypted, with keys and certificates (PEM files) as
    given, and an HMAC-SHA-256 integrity check with the password."""
    def der_of(command):
        return subprocess.run(command, shell=True, capture_output=True, check=True).stdout
    bags = [der(0x30, oid("2a864886f70d010c0a0101"),
                der(0xA0, der_of(f"openssl pkcs8 -topk8 -nocrypt -in {key} -outform DER"))) for key in keys]
    bags += [der(0x30, oid("2a864886f70d010c0a0103"),
                 der(0xA0, der(0x30, oid("2a864886f70d01091601"),
                               der(0xA0, der(4, der_of(f"openssl x509 -in {certificate} -outform DER"))))))
             for certificate in certificates]
    safe = der(0x30, der(0x30, oid(DATA), der(0xA0, der(4, der(0x30, *bags)))))
    salt, iterations = b"12345678", 2048
    secret = password.encode("utf-16-be") + b"\0\0"
    stretched = (secret * 64)[:64 * ((len(secret) + 63) // 64)]
    key = bytes([3]) * 64 + (salt * 8)[:64] + stretched
    for _ in range(iterations):
        key = hashlib.sha256(key).digest()
    mac = hmac.new(key, safe, hashlib.sha256).digest()
    mac_data = der(0x30, der(0x30, der(0x30, oid("608648016503040201"), der(5)), der(4, mac)), der(4, salt),
                   der(2, iterations.to_bytes(2, "big")))
    pathlib.Path(name).write_bytes(der(0x30, der(2, b"\3"), der(0x30, oid(DATA), der(0xA0, der(4, safe))), mac_data))
    return name


def flipped(pfx, offset_from_end):
    data = bytearray(pathlib.Path(pfx).read_bytes())
    data[len(data) - offset_from_end] ^= 0x01
    pathlib.Path(pfx).write_bytes(bytes(data))
    return pfx


def mac_flipped(pfx):
    # The MAC's digest comes before its salt (8 bytes) and iteration count at the file's end.
    data = pathlib.Path(pfx).read_bytes()
    return flipped(pfx, len(data) - (data.rindex(bytes.fromhex("0420")) + 2))


def without_mac(pfx):
    shell(f"openssl pkcs12 -in {pfx} -passin pass:pw -nodes -out all.pem && "
          "openssl pkcs12 -export -nomac -in all.pem -passout pass:pw -out nomac.pfx")
    return "nomac.pfx"


def other_key():
    shell("openssl genrsa -out other.key 2048 2>/dev/null")
    return "other.key"


# Each file that cannot sign says what is true of it.
UNFIT = {
    "integrity check altered": (lambda: mac_flipped(make_pfx("ann")), "pw", "is damaged"),
    "encrypted part altered": (lambda: flipped(make_pfx("ann"), 1200), "pw", "is damaged"),
    "wrong password, no integrity check": (lambda: without_mac(make_pfx("ann")), "nope", "Incorrect Password"),
    "key of another certificate": (lambda: make_pfx("ann") and plain_pfx("mismatch.pfx", [other_key()], ["ann.pem"]),
                                   "pw", "belongs to none of the certificates"),
    "key without a certificate": (lambda: make_pfx("ann") and plain_pfx("alone.pfx", ["ann.key"], []),
                                  "pw", "holds a private key but no certificate"),
}


@pytest.mark.parametrize("case", UNFIT)
def test_a_certificate_file_that_cannot_sign_says_why(case):
    made, password, why = UNFIT[case]
    pfx = made()
    errors = sign(pfx, status=1, password=password)
    assert why in errors, errors
    assert not pathlib.Path("out.pdf").exists()


# The signer's is the certificate that issues none other of the file: with its issuer's key beside
# its own, a file signs as its holder, and says which key it took.
def test_of_two_keys_the_signers_signs_and_is_named():
    make_pfx("ann", chain=True)
    errors = sign(plain_pfx("two.pfx", ["middle.key", "ann.key"], ["middle.pem", "ann.pem", "root.pem"]))
    assert "more than one private key" in errors and '"Ann Signer"' in errors, errors
    assert "Signer Certificate Common Name: Ann Signer" in shell("pdfsig -nocert out.pdf")


# An intermediate whose own signature is altered does not verify against the root above it: it is
# named and left out, and the signature carries only what verifies.
def test_an_issuer_that_does_not_verify_is_named_and_not_carried():
    make_pfx("ann", chain=True)
    middle = subprocess.run("openssl x509 -in middle.pem -outform DER", shell=True, capture_output=True,
                            check=True).stdout
    pathlib.Path("middle.der").write_bytes(middle[:-1] + bytes([middle[-1] ^ 1]))
    shell("openssl x509 -inform DER -in middle.der -out middle.pem")
    errors = sign(plain_pfx("altered.pfx", ["ann.key"], ["ann.pem", "middle.pem", "root.pem"]))
    assert "does not verify against the" in errors and '"Middle"' in errors, errors
    cms, _ = signed_parts("out.pdf")
    pathlib.Path("sig.der").write_bytes(cms)
    certificates = shell("openssl pkcs7 -inform DER -in sig.der -print_certs -noout")
    assert "subject=CN = Middle" not in certificates and "subject=CN = Ann Signer" in certificates, certificates


@pytest.mark.parametrize("subject, name", [
    ("/O=Example Ltd/OU=Accounts", "Accounts"),
    ("/O=Example Ltd", "Example Ltd"),
    ("/emailAddress=ann@example.test", "ann@example.test"),
])
def test_a_signer_without_a_common_name_is_named_as_the_certificate_names_it(subject, name):
    sign(make_pfx("ann", subject=subject))
    assert "Signature is Valid" in shell("pdfsig -nocert out.pdf")
    shell("qpdf --qdf --object-streams=disable out.pdf plain.pdf")
    written = pathlib.Path("plain.pdf").read_bytes()
    assert f"/Name ({name})".encode() in written, re.findall(rb"/Name [^\n]*", written)
    # The box shows it as mutool draws the signature's appearance.
    shown = " ".join(shell("mutool draw -q -F txt -o - out.pdf").split())
    assert f"Digitally signed by {name}" in shown, shown


# The system reads a name up to a dot or a colon as a device's, which holds no certificate.
@pytest.mark.parametrize("name", ["aux:.pfx", "nul:"])
def test_a_certificate_file_named_like_a_device_is_refused(name):
    errors = sign(name, status=1)
    assert f"Document.Security.DigitalSign.Personal.FileName: {name}: Error: [Application] " in errors, errors
    assert "that of a device" in errors, errors
    assert not pathlib.Path("out.pdf").exists()


def signer_of(path):
    return re.findall(r"Signer Certificate Common Name: (.*)", shell(f"pdfsig {path}"))


# The window's run and command-line runs sign at once, each with its own container, and the
# user's keys stay as they were; a certificate file put in the place of the one chosen in the
# setup signs as the file now holds it, under its own name.
def test_the_window_signs_beside_the_command_line_and_as_its_file_now_holds(wizard, tmp_path):
    user, before = planted_keys()
    chosen = make_pfx("ann")
    preset_signing("RuzadOdADE", tmp_path / chosen, "private", False, password="pw")
    signing_options(chosen)
    pathlib.Path("a.txt").write_text("line\n" * 2000)
    window = open_signature_setup(wizard, tmp_path)
    setup = wizard.desktop.window("Digital Signature Setup")
    setup.control(IDOK, enabled=True)
    setup.press(IDOK)
    wizard.leave("Setup PDF")
    lines = sign_at_once(3)
    [signed] = wizard.save("signed")
    assert all(line.wait(timeout=120) == 0 for line in lines)
    assert [signer_of(path) for path in (signed, "out0.pdf", "out2.pdf")] == [["Ann Signer"]] * 3
    assert "Signature is Valid" in shell(f"pdfsig {signed}")
    assert key_store() == before
    window.press(PREVIOUS)
    make_pfx("ann", subject="/CN=Bob Other")
    wizard.save("second")
    second = wizard.output / "second.pdf"
    shown = shell(f"pdftotext {second} -")
    assert signer_of(second) == ["Bob Other"] and "Bob Other" in shown and "Ann" not in shown, shown
    assert key_store() == before
    remove_planted(user)
