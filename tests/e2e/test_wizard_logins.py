"""What the window keeps between runs of a login that the user wrote into a server's address."""

import subprocess

import net_support as net
import pytest
from desktop import desktop, wait_for  # noqa: F401
from wizard import *  # noqa: F403

SEND_MODE, FTP, HTTP = 1145, 3, 4
SERVER, PORT, FIELD, PROXY_TYPE, DIRECT = 1149, 1150, 1158, 1157, 1
LOG = 1176
SENT = "All Files Sent Successfully"


def stored(subkey, name):
    """The type and the data of a value that the window stored, as `reg query` lists them."""
    key = rf"{REGISTRY}\Settings\SendFiles\{subkey}"
    listing = subprocess.run(["wine", "reg", "query", key, "/v", name], capture_output=True, text=True).stdout
    line = next(line for line in listing.splitlines() if line.strip().startswith(name))
    return line.split()[1], line.split()[-1]


def utf16_hex(text):
    return text.encode("utf-16-le").hex().upper()


# Each upload goes with the login of its address, and the address that comes back holds it whole.
@pytest.mark.parametrize("mode, subkey", [(FTP, r"Send\FTP"), (HTTP, r"Send\HTTP")])
def test_a_login_in_the_address_is_kept_only_protected(wizard, tmp_path, mode, subkey):
    (served := tmp_path / "served").mkdir()
    source = numbered_pdf(tmp_path / "a.pdf", 1)
    server = net.ftp_server(served) if mode == FTP else net.form_server()
    with server as running:
        port = running if mode == FTP else running.port
        scheme = "ftp" if mode == FTP else "http"
        address = f"{scheme}://ann:secret@127.0.0.1:{port}/"
        window = wizard.start(SEND_FILES)
        wizard.add_files(source)
        wizard.leave("Files Selection List")
        window.choose(SEND_MODE, mode)
        if mode == HTTP:
            window.choose(PROXY_TYPE, DIRECT)
            window.type(FIELD, "doc")
        window.type(SERVER, address)
        wizard.leave("Send Setup")
        log = wait_for(lambda: window.control(LOG).text and window.now().enabled and window.control(LOG), "the log")
        assert log.text == SENT
        window.close()
        wizard.program.wait(60)
    if mode == FTP:
        assert (served / "a.pdf").read_bytes() == source.read_bytes()
    else:
        assert len(running.forms) == 1
    kind, data = stored(subkey, "Server")
    assert kind == "REG_BINARY" and utf16_hex("secret") not in data and utf16_hex("ann") not in data, data
    # Without a login the address stays as it was stored before.
    window = wizard.start(SEND_FILES)
    wizard.add_files(source)
    wizard.leave("Files Selection List")
    window.choose(SEND_MODE, mode)
    assert window.control(SERVER).text == address
