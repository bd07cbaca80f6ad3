"""Signatures that verifiers accept, from certificate files as their issuers and users make them:
the chain that the file holds goes with the signature, and a certificate that no verifier would
accept, or a file that cannot sign, is named with its reason."""

import pathlib
import re
import subprocess

import pytest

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


def make_pfx(name, subject="/CN=Ann Signer", dates=None, usage=None, chain=False, key=True, kind="rsa:2048"):
    """A certificate file with the password "pw": self-signed, or issued by an intermediate that a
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
    shell(f"openssl pkcs12 -export {parts} -in {name}.pem {issuers} -passout pass:pw -out {name}.pfx")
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
    # Wine imports no self-signed root from a certificate file, which a verifier has of its own.
    certificates = shell("openssl pkcs7 -inform DER -in sig.der -print_certs -noout")
    assert [line for line in certificates.splitlines() if line.startswith("subject")][:2] == [
        "subject=CN = Ann Signer", "subject=CN = Middle"], certificates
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


def key_containers():
    """The key containers of the user, as Wine keeps them in the registry."""
    listing = subprocess.run(["wine", "reg", "query", KEY_STORE], capture_output=True, text=True).stdout
    return {line.rsplit("\\", 1)[1] for line in listing.splitlines() if line.startswith(KEY_STORE.replace("HKCU", "HKEY_CURRENT_USER") + "\\")}


# The key of a certificate file is used in memory alone: a system that stores it in the user's key
# store all the same has it taken out again, so that the key which the file locks with its
# password is not left there for any program of the user to take without it.
def test_signing_leaves_the_key_of_a_certificate_file_nowhere():
    subprocess.run(["wine", "reg", "add", KEY_STORE + r"\Theirs", "/v", "Kept", "/t", "REG_DWORD", "/d", "1", "/f"],
                   capture_output=True, check=True)
    before = key_containers()
    sign(make_pfx("ann"))
    assert "Signature is Valid" in shell("pdfsig -nocert out.pdf")
    assert key_containers() == before
    subprocess.run(["wine", "reg", "delete", KEY_STORE + r"\Theirs", "/f"], capture_output=True, check=True)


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
