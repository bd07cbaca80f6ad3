"""The logins of the sending tool: each by a way that the server or the proxy offered, the best of
them, never one in the clear where a better one was offered, and none carried to another server.
Judged by what each server took and checked, each run bounded in time."""

import pytest

import net_support as net
from net_support import DigestGate, tls  # noqa: F401
from test_send_files import MAIL, files, send  # noqa: F401
from test_net_upload import proxy  # noqa: F401
from test_send_peers import post

FORMS = ["a.pdf", "b c.bin"]
PROXY_LOGIN = {"user": "gate", "password": "key"}


def arrived(server):
    return [parts[1][1] for _, parts in server.forms]


# A web server that asks for Digest is answered by Digest: by the stronger of the algorithms that it
# offers, with a count that grows for each request, by Digest where it offers Basic too, and once
# more with the new nonce where it calls the one used stale. Each file of the run makes its own
# login, as each goes by a request of its own.
DIGEST = {
    "SHA-256 alone": (DigestGate(), [("SHA-256", "00000001"), ("SHA-256", "00000002")] * 2),
    "MD5 without qop": (DigestGate(algorithms=("MD5",), qop=None), [("MD5", None)] * 4),
    "MD5-sess before SHA-256": (DigestGate(algorithms=("MD5-sess", "SHA-256")),
                                [("SHA-256", "00000001"), ("SHA-256", "00000002")] * 2),
    "MD5-sess alone": (DigestGate(algorithms=("MD5-sess",)),
                       [("MD5-sess", "00000001"), ("MD5-sess", "00000002")] * 2),
    "Basic offered too": (DigestGate(algorithms=("MD5",), basic=True),
                          [("MD5", "00000001"), ("MD5", "00000002")] * 2),
    "nonce gone stale": (DigestGate(uses=1), [("SHA-256", "00000001")] * 4),
    "UTF-8 login": (DigestGate({"user": "änn", "password": "пароль"}, charset="UTF-8"),
                    [("SHA-256", "00000001"), ("SHA-256", "00000002")] * 2),
    "user name hashed": (DigestGate(userhash=True), [("SHA-256", "00000001"), ("SHA-256", "00000002")] * 2),
}


@pytest.mark.parametrize("case", DIGEST)
def test_a_web_server_asking_for_digest_is_answered_by_digest(files, case):
    gate, taken = DIGEST[case]
    with net.form_server(gate=gate) as server:
        exit_code, line, took = post(files, server.port, UserName=gate.user, Password=gate.password)
    assert (exit_code, line) == (0, ""), line
    assert arrived(server) == FORMS and gate.basic_offered == []
    assert [(algorithm, count) for algorithm, count, _ in gate.taken] == taken
    assert took < 30


# A refused Digest login is named with the schemes offered, and the password goes by no other way:
# neither by Basic, which the server offers too, nor again once the server has refused it.
@pytest.mark.parametrize("offered", [("SHA-256",), ("SHA-256", "Basic")])
def test_a_refused_digest_login_is_not_tried_by_basic(files, offered):
    gate = DigestGate(algorithms=offered[:1], basic=len(offered) > 1)
    with net.form_server(gate=gate) as server:
        exit_code, line, _ = post(files, server.port, Password="guess")
    assert exit_code == 1 and "The server answered the login: 401" in line, line
    schemes = "Digest, Basic" if len(offered) > 1 else "Digest"
    assert f"The server offers the login schemes {schemes}" in line and "guess" not in line, line
    assert server.forms == [] and gate.basic_offered == [] and gate.taken == []
    assert server.requests == ["/in", "/in"]


# A login beyond the code page goes nowhere where the challenge asks for none in UTF-8, and a server
# that calls every nonce stale is answered a few times, then named as refusing.
def test_a_digest_login_that_cannot_go_or_never_ends_is_named(files):
    gate = DigestGate({"user": "ann", "password": "пароль"})
    with net.form_server(gate=gate) as server:
        exit_code, line, _ = post(files, server.port, Password="пароль")
    assert exit_code == 1 and line.startswith("options.ini: Send.HTTP.Password: Error: ") and "пароль" not in line, line
    assert server.requests == ["/in"] and gate.taken == []

    gate = DigestGate(uses=0)
    with net.form_server(gate=gate) as server:
        exit_code, line, took = post(files, server.port)
    assert exit_code == 1 and "The server offers the login schemes Digest" in line, line
    assert line.endswith("Not sent: a.pdf, b c.bin") and server.forms == [] and len(server.requests) == 5
    assert took < 30


# A proxy that asks for Digest is answered by Digest, for the tunnel to a secure server (each
# CONNECT) as for each request that it passes on; the server behind it has its own login.
def test_a_proxy_asking_for_digest_is_answered_by_digest(files, tls):
    proxy_gate, server_gate = DigestGate(PROXY_LOGIN, realm="p"), DigestGate()
    with net.form_server(tls["good"], gate=server_gate) as server, net.tunnel_proxy(proxy_gate) as proxy:
        exit_code, line, _ = post(files, server.port, proxy=proxy.port, Server="https://localhost/in")
    assert (exit_code, line) == (0, ""), line
    assert arrived(server) == FORMS and all(head.startswith("CONNECT ") for head in proxy.requests)
    assert {target for _, _, target in proxy_gate.taken} == {f"localhost:{server.port}"}
    assert len(server_gate.taken) == 4 and proxy_gate.basic_offered == server_gate.basic_offered == []

    proxy_gate, server_gate = DigestGate(PROXY_LOGIN, realm="p", basic=True), DigestGate()
    with net.form_server(gate=server_gate, proxy_gate=proxy_gate) as proxy:
        exit_code, line, _ = post(files, 80, proxy=proxy.port, Server="http://upload.example/in")
    assert (exit_code, line) == (0, ""), line
    assert arrived(proxy) == FORMS and set(proxy.requests) == {"http://upload.example/in"}
    assert {target for _, _, target in proxy_gate.taken} == {"http://upload.example/in"}
    assert {target for _, _, target in server_gate.taken} == {"/in"}
    assert len(server_gate.taken) == 4 and proxy_gate.basic_offered == []


# Through a proxy that passes requests on with its own request line, the server's Digest login
# covers the path that the server reads.
def test_a_digest_login_holds_through_a_proxy_that_passes_it_on(files, proxy):
    through = proxy
    gate = DigestGate()
    with net.form_server(gate=gate) as server:
        keys = {"Direct": "No", "UseIE": "No", "Server": "127.0.0.1", "Port": through["proxy_port"],
                "UserName": "gate", "Password": "key"}
        http = {"Server": f"http://localhost:{server.port}/in", "Field": "doc", "UserName": "ann", "Password": "secret"}
        assert send(files, "HTTP", timeout=3, HTTP=http, PROXY=keys) == (0, "")
    assert arrived(server) == FORMS and [target for _, _, target in gate.taken] == ["/in"] * 4


# A form moved on the same server is posted there with its login made anew for the new address;
# one moved to another server, or from https to http, goes nowhere, and its login with it.
def test_a_moved_form_takes_its_login_only_where_it_belongs(files, tls):
    gate = DigestGate()
    with net.form_server(gate=gate, moved={"/in": (307, "/elsewhere?x=1")}) as server:
        assert post(files, server.port)[:2] == (0, "")
    assert [path for path, _ in server.forms] == ["/elsewhere?x=1"] * 2
    assert [target for _, _, target in gate.taken] == ["/in", "/in", "/elsewhere?x=1"] * 2

    port = net.free_port()
    for status, context, location in [(307, None, f"http://127.0.0.2:{port}/in"),
                                      (301, None, f"http://127.0.0.2:{port}/in"),
                                      (302, tls["good"], f"http://localhost:{port}/in"),
                                      (307, tls["good"], f"https://localhost:{port}/in")]:
        host = location.split("//")[1].split(":")[0].replace("localhost", "127.0.0.1")
        with net.trap(host, port) as elsewhere:
            with net.form_server(context, gate=DigestGate(), moved={"/in": (status, location)}) as server:
                scheme = "https" if context else "http"
                exit_code, line, _ = post(files, server.port, Server=f"{scheme}://localhost/in")
        assert elsewhere == [] and server.forms == []
        assert exit_code == 1 and f", to {location}" in line and line.endswith("Not sent: b c.bin"), line


# A mail server is given the login by CRAM-MD5 where it offers that, before PLAIN or LOGIN, which
# carry the password as it is, unless the connection is inside TLS; a wrong password is quoted
# with the server's refusal and not shown.
MAIL_LOGINS = {
    "CRAM-MD5 alone": (["CRAM-MD5"], False, {}, ["CRAM-MD5"]),
    "with PLAIN and LOGIN, in the clear": (["PLAIN", "LOGIN", "CRAM-MD5"], False, {}, ["CRAM-MD5"]),
    "with PLAIN, inside TLS": (["PLAIN", "CRAM-MD5"], True, {}, ["PLAIN"]),
    "with PLAIN and LOGIN listed again for old clients": (["PLAIN", "LOGIN", "CRAM-MD5", "AUTH=LOGIN PLAIN"], False,
                                                          {}, ["CRAM-MD5"]),
    "wrong password": (["PLAIN", "CRAM-MD5"], False, {"Password": "guess"}, ["CRAM-MD5"]),
}


@pytest.mark.parametrize("case", MAIL_LOGINS)
def test_a_mail_server_gets_the_login_that_hides_the_password(files, tls, case):
    logins, secure, keys, used = MAIL_LOGINS[case]
    lines = [name for name in logins if name.startswith("AUTH=")]
    mechanisms = [name for name in logins if name not in lines]
    with net.smtp_server(tls["good"] if secure else None, demand=False, logins=mechanisms) as box:
        box.more_lines = lines
        smtp = {"Server": "localhost", "Port": box.port, "NeedAuth": "Yes", "UserName": "ann",
                "Password": "secret", **keys}
        exit_code, errors = send(files, "DirectSMTP", timeout=3, Mail=MAIL, SMTP=smtp)
    assert box.mechanisms == used and box.logins == [b"ann"]
    if keys:
        assert exit_code == 1 and "The server answered the login: 535" in errors, errors
        assert "guess" not in errors and box.messages == []
        return
    assert (exit_code, errors) == (0, "") and len(box.messages) == 1
    assert box.passwords == ([b"secret"] if secure else [])


# An address whose scheme asks for TLS that the uploaders do not speak (FTP over TLS, explicit or
# implicit, or SSH) goes nowhere, in the clear least of all: the run names its key and the address
# without its password.
@pytest.mark.parametrize("mode, scheme", [("FTP", "ftps"), ("FTP", "ftpes"), ("FTP", "sftp"), ("HTTP", "ftps")])
def test_an_address_of_a_secure_scheme_not_spoken_sends_nothing(files, mode, scheme):
    port = net.free_port()
    address = f"{scheme}://ann:secret@127.0.0.1:{port}/in"
    with net.trap("127.0.0.1", port) as taken:
        proxy = {"PROXY": {"Direct": "Yes"}} if mode == "HTTP" else {}
        exit_code, errors = send(files, mode, timeout=3, **proxy, **{mode: {"Server": address}})
    assert taken == [] and exit_code == 1
    assert errors.splitlines() == [f"options.ini: Send.{mode}.Server: Error: [Wirrel] Invalid argument. "
                                   f"As written: {scheme}://ann@127.0.0.1:{port}/in"], errors


# A 407 comes from a proxy only in answer to its tunnel or to a request that it passes on: one
# that the server gives, directly or from inside the tunnel, is its refusal, and the proxy's login
# answers no challenge of the server's.
@pytest.mark.parametrize("way", ["http, directly", "https, directly", "https, inside the tunnel"])
def test_a_server_asking_for_a_proxys_login_is_refused(files, tls, way):
    gate = DigestGate(PROXY_LOGIN, realm="p", basic=True)
    secure = way.startswith("https")
    with net.form_server(tls["good"] if secure else None, proxy_gate=gate) as server, net.tunnel_proxy() as proxy:
        through = proxy.port if "tunnel" in way else None
        exit_code, line, _ = post(files, server.port, proxy=through,
                                  Server=f"{'https' if secure else 'http'}://localhost/in")
    assert server.requests == ["/in"] and gate.taken == [] and server.forms == []
    assert all("Proxy-Authorization" not in head for head in proxy.requests)
    assert exit_code == 1 and line.startswith(f"localhost, port {server.port}: Error: [Wirrel] Refused by the server. "), line
    assert "The server answered the login: 407 Proxy Authentication Required. Not sent: a.pdf, b c.bin" in line, line
