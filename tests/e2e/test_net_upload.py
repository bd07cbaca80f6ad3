"""The network library's uploaders against real servers."""

import subprocess

import pytest
from pyftpdlib.handlers import DTPHandler, FTPHandler

import net_support as net
from net_support import LOGIN, drive, form_server, ftp_server, random_file, tls  # noqa: F401


@pytest.fixture
def home(tmp_path):
    (tmp_path / "home").mkdir()
    return tmp_path / "home"


@pytest.mark.parametrize("passive", [0, 1])
def test_ftp_stores_the_files_in_a_new_folder(tmp_path, home, passive):
    files = [random_file(tmp_path, f"{size} bytes", size) for size in (0, 8192, 8193, 3_000_000)]
    with ftp_server(home) as port:
        assert drive("ftp", *files, server="127.0.0.1/in", port=port, passive=passive, **LOGIN) == 0
    for path in files:
        assert (home / "in" / path.name).read_bytes() == path.read_bytes()


class OverQuota(FTPHandler):
    """Takes the bytes, and then refuses the file."""

    class dtp_handler(DTPHandler):
        def close(self):
            self._resp = ("552 Over quota.", print)
            super().close()


@pytest.mark.parametrize(
    "server, password",
    [({}, "guess"), ({"permissions": "elr"}, "secret"), ({"handler": OverQuota}, "secret")],
)
def test_ftp_refusals_fail(tmp_path, home, server, password):
    file = random_file(tmp_path, "file", 100)
    with ftp_server(home, **server) as port:
        code = drive("ftp", file, server="127.0.0.1", port=port, user="ann", password=password)
    assert net.failed(code)


@pytest.fixture
def proxy(tmp_path):
    port = net.free_port()
    settings = tmp_path / "proxy.conf"
    settings.write_text(f"Port {port}\nListen 127.0.0.1\nTimeout 30\nBasicAuth gate key\n")
    command = ["stdbuf", "-oL", "tinyproxy", "-d", "-c", settings]
    with subprocess.Popen(command, stdout=subprocess.PIPE, text=True) as process:
        assert any("Accepting connections" in line for line in process.stdout)
        yield {"proxy_port": port, "proxy_user": "gate", "proxy_password": "key"}
        process.kill()


@pytest.mark.parametrize("route", ["direct", "https", "proxy", "https through the proxy"])
def test_form_arrives_whole(request, tmp_path, route):
    file = random_file(tmp_path, "Отчёт 1.pdf", 300_001)
    context = request.getfixturevalue("tls")["good"] if route.startswith("https") else None
    options = request.getfixturevalue("proxy") if "proxy" in route else {}
    url = f"{'https' if context else 'http'}://localhost/up?a=1&b=2"
    with form_server(context) as server:
        assert drive("http", file, server=url, port=server.port, **LOGIN, **options) == 0
    parts = [("MAX_FILE_SIZE", None, b"300001"), ("userfile1", file.name, file.read_bytes())]
    assert server.forms == [("/up?a=1&b=2", parts)]


def test_form_failures(tls, proxy, tmp_path):
    file = random_file(tmp_path, "file", 900_000)

    def post(server, url="localhost", **options):
        return drive("http", file, server=url, port=server.port, **{**LOGIN, **options})

    with form_server(status=500) as server:
        assert post(server) == net.REFUSED
    assert net.failed(post(server))  # nobody listens any more
    with form_server() as server:
        assert post(server, password="guess") == net.SERVER_LOGIN_REFUSED
        assert post(server, **{**proxy, "proxy_user": ""}) == net.PROXY_LOGIN_REFUSED
        assert post(server, cancel_at=50) == net.CANCELLED
    assert not server.forms
    with form_server(tls["untrusted"]) as server:
        assert net.failed(post(server, "https://localhost"))
    assert not server.forms


# The login in an address ends at its last "@" and its user name at the first ":", each read with
# its escapes; so is an FTP folder, which the server takes as a name of its own.
ADDRESS_CASES = {
    "@ in the password": ("ann:p@ss", {"password": "p@ss"}, "in", "in"),
    "escaped @": ("ann:p%40ss", {"password": "p@ss"}, "in", "in"),
    ": in the password": ("ann:a:b", {"password": "a:b"}, "in", "in"),
    "escaped user": ("%C3%A4nn:pw", {"user": "änn", "password": "pw"}, "in", "in"),
    "escaped blank in the folder": ("ann:pw", {"password": "pw"}, "in%20box", "in box"),
    "escaped letters in the folder": ("ann:pw", {"password": "pw"}, "%D0%9E%D1%82", "От"),
}


@pytest.mark.parametrize("case", ADDRESS_CASES)
def test_ftp_address_is_read_as_written(tmp_path, home, case):
    login, account, folder, stored = ADDRESS_CASES[case]
    file = random_file(tmp_path, "a.pdf", 1000)
    with ftp_server(home, login={**LOGIN, **account}) as port:
        url = f"ftp://{login}@127.0.0.1:{port}/{folder}"
        assert drive("ftp", file, server=url, passive=1) == net.OK
    assert (home / stored / "a.pdf").read_bytes() == file.read_bytes()


@pytest.mark.parametrize("login, account", [("ann:p@ss", "p@ss"), ("ann:a:b", "a:b"), ("ann:p%40ss", "p@ss")])
def test_form_login_in_the_address_is_split_at_the_last_at(tmp_path, login, account):
    file = random_file(tmp_path, "a.pdf", 1000)
    with form_server(login={"user": "ann", "password": account}) as server:
        assert drive("http", file, server=f"http://{login}@localhost/up", port=server.port) == net.OK
    assert [path for path, _ in server.forms] == ["/up"]


def test_ftp_without_a_user_logs_in_anonymously(tmp_path, home):
    file = random_file(tmp_path, "a.pdf", 1000)
    with ftp_server(home, anonymous=True) as port:
        assert drive("ftp", file, server=f"127.0.0.1:{port}/pub", passive=1) == net.OK
    assert (home / "pub" / "a.pdf").read_bytes() == file.read_bytes()
