"""The sending tool against servers that ask little, say much, or say it slowly: judged by what each
server received and by the words of the run, each run bounded in time."""

import contextlib
import subprocess
import time

import pytest

import net_support as net
from net_support import tls  # noqa: F401
from test_send_files import LOGIN, MAIL, files, send  # noqa: F401

LIMIT = 3


def mail(files, smtp, **mail_keys):
    """Sends by SMTP with a time limit of three seconds; gives the exit code, the one line of
    errors (or "") and the seconds taken."""
    started = time.monotonic()
    exit_code, errors = send(files, "DirectSMTP", timeout=LIMIT, Mail={**MAIL, **mail_keys}, SMTP=smtp)
    took = time.monotonic() - started
    assert len(errors.splitlines()) <= 1, errors
    return exit_code, errors.strip(), took


# No login goes by a mechanism that the server did not offer, and none at all to a server that
# offers none: the run says why and names what the server offers.
NO_LOGIN_OFFERED = {
    "no AUTH": ("", "so neither the user name nor the password was sent. Not sent: a.pdf, b c.bin"),
    "XOAUTH2 alone": ("XOAUTH2", "The server offers the login schemes XOAUTH2. Not sent: a.pdf, b c.bin"),
}


@pytest.mark.parametrize("case", NO_LOGIN_OFFERED)
def test_no_login_goes_by_a_way_the_mail_server_did_not_offer(files, case):
    offered, words = NO_LOGIN_OFFERED[case]
    with net.smtp_server(demand=False) as box:
        box.offered_logins = offered
        smtp = {"Server": "127.0.0.1", "Port": box.port, "NeedAuth": "Yes", **LOGIN}
        exit_code, line, took = mail(files, smtp)
    assert box.logins == [] and box.messages == []
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {box.port}: Error: [Wirrel] The server offers no login"), line
    assert words in line and "secret" not in line, line
    assert took < 30


# The greeting names this end by its address, and PLAIN carries the login in UTF-8, one beyond the
# code page too.
@pytest.mark.parametrize("password", ["crème", "пароль"])
def test_the_mail_server_is_greeted_by_address_and_given_the_login_in_utf8(files, password):
    with net.smtp_server(demand=False, logins=["PLAIN"]) as box:
        box.password = password.encode()
        smtp = {"Server": "127.0.0.1", "Port": box.port, "NeedAuth": "Yes", "UserName": "ann", "Password": password}
        exit_code, errors = send(files, "DirectSMTP", marked=True, Mail=MAIL, SMTP=smtp)
        assert (exit_code, errors) == (0, "")
    assert box.greetings == ["[127.0.0.1]"] and box.passwords == [password.encode()]
    assert len(box.messages) == 1


# Each step of the dialogue has the time limit as a whole, however the server drips its reply; the
# step is named with the server and its port. A refused greeting is named as such.
MAIL_STEPS = {
    "greeting dripped": ([net.Drip("220-Wait")], "The server did not answer the connection within 3 s"),
    "EHLO reply dripped": (["220 Hi", net.Drip("250-More")], "The server did not answer the greeting within 3 s"),
    "greeting refused": (["220 Hi", "501 5.5.4 Give a proper name"],
                         "The server answered the greeting: 501 5.5.4 Give a proper name"),
}


@pytest.mark.parametrize("case", MAIL_STEPS)
def test_each_mail_step_is_bounded_and_named(files, case):
    replies, words = MAIL_STEPS[case]
    received = []
    with net.scripted_server(replies, received) as port:
        exit_code, line, took = mail(files, {"Server": "127.0.0.1", "Port": port})
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {port}: "), line
    assert line.endswith(f"{words}. Not sent: a.pdf, b c.bin"), line
    assert took < 3 * LIMIT + 10
    assert not any(line.startswith("MAIL") for line in received)


# A comma in a comment is part of it; a sender without an address is refused naming its key.
def test_a_comment_keeps_its_comma_and_a_sender_needs_an_address(files):
    with net.smtp_server() as box:
        to = "cy@c.test (Lee, Cy); bob@b.test"
        assert mail(files, {"Port": box.port}, To=to)[:2] == (0, "")
        exit_code, line, _ = mail(files, {"Port": box.port}, From="Ann Smith")
    [message] = box.messages
    assert box.recipients == ["cy@c.test", "bob@b.test"]
    assert message["To"].addresses[1].addr_spec == "bob@b.test"
    assert [a.addr_spec for a in message["To"].addresses] == ["cy@c.test", "bob@b.test"]
    assert exit_code == 1 and "Send.Mail.From: Error: [Wirrel] No message Author specified" in line, line


# The login in an address is split at its last "@" and its first ":", and no part of it is shown.
def test_no_part_of_a_login_in_the_address_is_shown(files):
    port = net.free_port()
    exit_code, errors = send(files, "FTP", FTP={"Server": f"ftp://ann:p@ss:w@127.0.0.1:{port}/in"})
    [line] = errors.splitlines()
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {port}: Error: "), line
    assert not any(part in line for part in ("p@", "ss:", "w@", ":w")), line


def ftp(files, tmp_path, port, **keys):
    """Sends by FTP to the server's folder "in", passively; gives the exit code, the one line of
    errors (or "") and the seconds taken."""
    started = time.monotonic()
    section = {"Server": "127.0.0.1/in", "Port": port, "Passive": "Yes", **LOGIN, **keys}
    exit_code, errors = send(files, "FTP", marked=True, timeout=LIMIT, FTP=section)
    assert len(errors.splitlines()) <= 1, errors
    return exit_code, errors.strip(), time.monotonic() - started


# The passive data connection goes to the server that the user set, whatever its reply names, and
# names go in UTF-8 to a server that lists UTF8 only once the user has logged in.
def test_ftp_data_goes_to_the_server_set_and_names_in_its_encoding(tmp_path):
    (served := tmp_path / "served").mkdir()
    names = [net.random_file(tmp_path, name, 70_000) for name in ("Ärger.pdf", "Отчёт.pdf")]
    passive_port = net.free_port()
    with net.trap("127.0.0.2", passive_port) as elsewhere:
        with net.ftp_server(served, handler=net.PassiveElsewhere, passive_port=passive_port) as port:
            assert ftp(names, tmp_path, port)[:2] == (0, "")
    assert elsewhere == []
    with net.ftp_server(served, handler=net.FeaturesAfterLogin) as port:
        assert ftp(names, tmp_path, port, Server="127.0.0.1/out")[:2] == (0, "")
    for folder in ("in", "out"):
        assert sorted(p.name for p in (served / folder).iterdir()) == ["Ärger.pdf", "Отчёт.pdf"]
        assert all((served / folder / p.name).read_bytes() == p.read_bytes() for p in names)


# An active data connection is taken only from the server set; one from another address of this
# machine gets nothing, and the run names it.
@pytest.mark.parametrize("host", ["127.0.0.1", "127.0.0.5"])
def test_an_active_data_connection_is_taken_only_from_the_server(tmp_path, host):
    file = net.random_file(tmp_path, "a.pdf", 70_000)
    with net.ftp_active_from(host) as server:
        exit_code, line, _ = ftp([file], tmp_path, server.port, Passive="No")
    if host == "127.0.0.1":
        assert (exit_code, line, server.data) == (0, "", [file.read_bytes()])
    else:
        assert exit_code == 1 and server.data == [b""], line
        assert line.endswith("The data connection for a.pdf came from 127.0.0.5, not from the server, and got "
                             "nothing. No file arrived before it"), line


# Each step has the time limit as a whole, the data connection too, and a server that closes the
# line is said to have done so.
FTP_STEPS = {
    "greeting dripped": (lambda folder: net.scripted_server([net.Drip("220-Wait")]),
                         "The server did not answer the connection within 3 s. Not sent: a.pdf, b c.bin"),
    "reply never ending": (lambda folder: net.scripted_server(["220-" + "x" * 70_000]),
                           "The server gave no answer in FTP to the connection. Not sent: a.pdf, b c.bin"),
    "closed at once": (lambda folder: net.scripted_server([]),
                       "The server closed the connection at once. Not sent: a.pdf, b c.bin"),
    "data not read": (lambda folder: net.ftp_server(folder, handler=net.StopsReading),
                      "a.pdf did not arrive at 127.0.0.1, port {port}. The server took nothing more of a.pdf "
                      "within 3 s. All or part of it may be left on the server as a.pdf. No file arrived "
                      "before it. Not sent: b c.bin"),
    "active, never connected to": (
        lambda folder: net.scripted_server(["220 Hi", "500 No features", "230 In", "211 None", "250 In", "200 Binary",
                                            "200 Port taken", "150 Opening", None]),
        "a.pdf did not arrive at 127.0.0.1, port {port}. The server did not open the data connection for a.pdf "
        "within 3 s. No file arrived before it. Not sent: b c.bin", {"Passive": "No"}),
    "line closed after a file": (lambda folder: net.ftp_dropping_after_a_file(),
                                 "b c.bin did not arrive at 127.0.0.1, port {port}. The server closed the "
                                 "connection before b c.bin. Arrived before it: a.pdf"),
}


@pytest.mark.parametrize("case", FTP_STEPS)
def test_each_ftp_step_is_bounded_and_named(tmp_path, case):
    server, words, *keys = FTP_STEPS[case]
    (served := tmp_path / "served").mkdir()
    files = [net.random_file(tmp_path, "a.pdf", 30_000_000 if case == "data not read" else 5000),
             net.random_file(tmp_path, "b c.bin", 5000)]
    with server(served) as port:
        exit_code, line, took = ftp(files, tmp_path, port, **(keys[0] if keys else {}))
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {port}: ") or "did not arrive" in line, line
    assert line.endswith(words.format(port=port)), line
    assert "Unknown code" not in line and took < 4 * LIMIT + 10


def answer(status, *headers, body=b"", http="1.1"):
    head = "\r\n".join([f"HTTP/{http} {status}", *headers, f"Content-Length: {len(body)}", "", ""])
    return head.encode() + body


def post(files, port, proxy=None, proxy_host="127.0.0.1", **keys):
    """Sends by HTTP, directly or through the proxy on port `proxy`; gives the exit code, the one
    line of errors (or "") and the seconds taken."""
    started = time.monotonic()
    http = {"Server": "127.0.0.1/in", "Port": port, "Field": "doc", **LOGIN, **keys}
    through = {"Direct": "No", "UseIE": "No", "Server": proxy_host, "Port": proxy,
               "UserName": "gate", "Password": "key"} if proxy else {"Direct": "Yes"}
    exit_code, errors = send(files, "HTTP", marked=True, timeout=LIMIT, HTTP=http, PROXY=through)
    assert len(errors.splitlines()) <= 1, errors
    return exit_code, errors.strip(), time.monotonic() - started


def forms(server):
    """The file names of the forms that a raw server was sent, with their Authorization."""
    found = []
    for head, body in server.requests:
        if b'filename="' in body:
            name = body.split(b'filename="')[1].split(b'"')[0].decode()
            login = next((line.split(": ")[1] for line in head.split("\r\n") if line.startswith("Authorization")), None)
            found.append((name, login))
    return found


# A proxy that does not open the tunnel to a secure server gets nothing more, and is named with its
# answer and the schemes that it offers; so is one that is down.
PROXY_REFUSALS = {
    "403": ([answer("403 Forbidden")], 1, "The proxy answered the tunnel to the server: 403 Forbidden"),
    "502": ([answer("502 Bad Gateway")], 1, "The proxy answered the tunnel to the server: 502 Bad Gateway"),
    "login refused": ([answer("407 Proxy Authentication Required", 'Proxy-Authenticate: Basic realm="p"')] * 2, 2,
                      "The proxy answered the tunnel to the server: 407 Proxy Authentication Required. "
                      "The proxy offers the login schemes Basic"),
    "Digest login refused": (
        [answer("407 Proxy Authentication Required", 'Proxy-Authenticate: Digest realm="p", nonce="n"')] * 2, 2,
        "The proxy offers the login schemes Digest"),
    "NTLM alone": ([answer("407 Proxy Authentication Required", "Proxy-Authenticate: NTLM")], 1,
                   "The proxy offers the login schemes NTLM"),
}
SECOND_TUNNEL_LOGIN = {"login refused": "Proxy-Authorization: Basic Z2F0ZTprZXk=",
                       "Digest login refused": 'Proxy-Authorization: Digest username="gate", realm="p", '
                                               'uri="upload.example:443"'}


@pytest.mark.parametrize("case", PROXY_REFUSALS)
def test_a_proxy_that_refuses_the_tunnel_gets_nothing_more(files, case):
    answers, tunnels, words = PROXY_REFUSALS[case]
    replies = iter(answers)
    with net.raw_http_server(lambda head, server: ([next(replies)], False)) as proxy:
        exit_code, line, took = post(files, 443, proxy=proxy.port, Server="https://upload.example/in")
    assert [head.split(" ")[0] for head, _ in proxy.requests] == ["CONNECT"] * tunnels
    assert all(body == b"" for _, body in proxy.requests)
    if tunnels == 2:
        assert SECOND_TUNNEL_LOGIN[case] in proxy.requests[1][0]
    assert exit_code == 1 and line.startswith(f"Proxy 127.0.0.1, port {proxy.port}: Error: "), line
    assert words in line and line.endswith("Not sent: a.pdf, b c.bin") and "upload.example" not in line, line
    assert took < 30


def test_a_proxy_that_is_down_or_refuses_its_login_is_named(files):
    port = net.free_port()
    for host in ("127.0.0.1", "[::1]"):
        exit_code, line, _ = post(files, 80, proxy=port, proxy_host=host, Server="http://upload.example/in")
        assert exit_code == 1 and line.startswith(f"Proxy {host}, port {port}: Error: "), line
    # Named without a port, the proxy is on that of HTTP, as the system's settings name one.
    through = {"Direct": "No", "UseIE": "No", "Server": "127.0.0.1"}
    exit_code, errors = send(files, "HTTP", timeout=LIMIT, HTTP={"Server": "http://upload.example/in"}, PROXY=through)
    assert exit_code == 1 and errors.startswith("Proxy 127.0.0.1, port 80: Error: "), errors
    refusal = answer("407 Proxy Authentication Required", 'Proxy-Authenticate: Digest realm="p", nonce="n"')
    with net.raw_http_server(lambda head, server: ([refusal], False)) as proxy:
        exit_code, line, _ = post(files, 80, proxy=proxy.port, Server="http://upload.example/in")
    assert [head.split(" ")[1] for head, _ in proxy.requests] == ["http://upload.example/in"] * 2
    assert 'Proxy-Authorization: Digest username="gate"' in proxy.requests[1][0]
    assert exit_code == 1 and line.startswith(f"Proxy 127.0.0.1, port {proxy.port}: Error: "), line
    assert "The proxy offers the login schemes Digest" in line, line


# A tunnel answer left unfinished is no answer, and the proxy that left it is named. Once a tunnel
# is open, what goes wrong in it is the server's: its certificate, or its closing at once.
TUNNELS = {
    "status line, then header lines dripped": (
        [b"HTTP/1.1 200 OK\r\n"] + [b"X-Wait: 1\r\n"] * 60, "Proxy 127.0.0.1, port {proxy}: ",
        "The server did not answer the tunnel to the server within 3 s. Not sent: a.pdf, b c.bin"),
    "opened, then closed": ([b"HTTP/1.1 200 Connection established\r\n\r\n"], "upload.example, port 443: ",
                            "The server closed the connection at once. Not sent: a.pdf, b c.bin"),
    "opened to a server of another name": (
        "wrong name", "localhost, port {server}: ",
        "The certificate's CN name does not match the passed value. Not sent: a.pdf, b c.bin"),
}


@pytest.mark.parametrize("case", TUNNELS)
def test_a_tunnel_left_unfinished_or_failing_once_open_is_named_as_it_went(files, tls, case):
    answers, whom, words = TUNNELS[case]
    server = None
    if isinstance(answers, str):
        with net.form_server(tls[answers]) as server, net.tunnel_proxy() as proxy:
            exit_code, line, took = post(files, server.port, proxy=proxy.port, Server="https://localhost/in")
        assert server.forms == []
    else:
        with net.raw_http_server(lambda head, _: (answers, True)) as proxy:
            exit_code, line, took = post(files, 443, proxy=proxy.port, Server="https://upload.example/in")
    heads = [request[0] if isinstance(request, tuple) else request for request in proxy.requests]
    assert heads and all(head.startswith("CONNECT ") for head in heads), heads
    assert exit_code == 1 and line.startswith(whom.format(proxy=proxy.port, server=server and server.port)), line
    assert line.endswith(words) and "answered the tunnel" not in line, line
    assert took < 3 * LIMIT + 10


# Each answer has the time limit as a whole, its body too.
HTTP_DRIPS = {
    "header lines": ([b"HTTP/1.1 200 OK\r\n"] + [b"X-Wait: 1\r\n"] * 60,
                     "The server did not answer the first request within 3 s. Not sent: a.pdf, b c.bin"),
    "body": ([b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"] + [b"x"] * 60,
             "The server did not answer the first request within 3 s. Not sent: a.pdf, b c.bin"),
}


@pytest.mark.parametrize("case", HTTP_DRIPS)
def test_a_dripping_web_server_is_bounded(files, case):
    pieces, words = HTTP_DRIPS[case]
    with net.raw_http_server(lambda head, server: (pieces, True)) as server:
        exit_code, line, took = post(files, server.port)
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {server.port}: "), line
    assert line.endswith(words), line
    assert took < 3 * LIMIT + 10 and forms(server) == []


# What a server rightly answers is taken: no content, interim answers, a body that ends with the
# connection, a kept connection that the server closes, a login asked for by the form itself.
BASIC = "Basic YW5uOnNlY3JldA=="


def challenged(head, server):
    if "Content-Type: multipart" in head and BASIC not in head:
        return [answer("401 Unauthorized", 'WWW-Authenticate: Basic realm="forms"')], False
    return [answer("200 OK")], False


HTTP_ANSWERS = {
    "204": (lambda head, server: ([b"HTTP/1.1 204 No Content\r\n\r\n"], False), [None, None]),
    "102 and 103 first": (lambda head, server: ([b"HTTP/1.1 102 Processing\r\n\r\n", b"HTTP/1.1 103 Early Hints\r\n"
                                                 b"Link: </a.css>\r\n\r\n" + answer("200 OK", body=b"ok")], False),
                          [None, None]),
    "HTTP/1.0 to the close": (lambda head, server: ([b"HTTP/1.0 200 OK\r\n\r\nstored"], True), [None, None]),
    "kept connection closed": (lambda head, server: ([answer("200 OK", body=b"ok")], True), [None, None]),
    "Basic asked by the form": (challenged, [None, BASIC, None, BASIC]),
    "chunked, with a trailer": (lambda head, server: ([b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                       b"4;x=1\r\nsome\r\n0\r\nX-End: 1\r\n\r\n"], False), [None, None]),
    "100, then 201": (lambda head, server: ([b"HTTP/1.1 100 Continue\r\n\r\n" + answer("201 Created")], False),
                      [None, None]),
}


@pytest.mark.parametrize("case", HTTP_ANSWERS)
def test_what_a_web_server_rightly_answers_is_taken(files, case):
    answers, logins = HTTP_ANSWERS[case]
    with net.raw_http_server(answers) as server:
        assert post(files, server.port)[:2] == (0, "")
    names = ["a.pdf", "a.pdf", "b c.bin", "b c.bin"] if len(logins) == 4 else ["a.pdf", "b c.bin"]
    assert forms(server) == list(zip(names, logins))
    assert not any("Accept-Language" in head for head, _ in server.requests)


# A field name beyond the code page goes in UTF-8, as file names do.
def test_a_field_name_goes_in_utf8(files):
    with net.form_server() as server:
        assert post(files, server.port, Server="localhost", Field="Дока")[:2] == (0, "")
    assert [parts[1][0] for _, parts in server.forms] == ["Дока", "Дока"]


INTERNET_SETTINGS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings"


@contextlib.contextmanager
def system_proxy(port, bypass=None):
    """Has the system's internet settings name the proxy on `port`, and pass by the hosts of
    `bypass`, as Wine keeps them."""

    def reg(*arguments):
        subprocess.run(["wine", "reg", *arguments, "/f"], capture_output=True, check=True)

    reg("add", INTERNET_SETTINGS, "/v", "ProxyEnable", "/t", "REG_DWORD", "/d", "1")
    reg("add", INTERNET_SETTINGS, "/v", "ProxyServer", "/d", f"127.0.0.1:{port}")
    if bypass is not None:
        reg("add", INTERNET_SETTINGS, "/v", "ProxyOverride", "/d", bypass)
    try:
        yield
    finally:
        reg("add", INTERNET_SETTINGS, "/v", "ProxyEnable", "/t", "REG_DWORD", "/d", "0")
        reg("delete", INTERNET_SETTINGS, "/v", "ProxyServer")
        if bypass is not None:
            reg("delete", INTERNET_SETTINGS, "/v", "ProxyOverride")


# The system's internet settings name the proxy that an upload by them goes through.
def test_the_system_proxy_is_used_when_asked_for(files):
    with net.raw_http_server(lambda head, server: ([answer("200 OK")], False)) as proxy, system_proxy(proxy.port):
        http = {"Server": "http://upload.example/in", "Field": "doc"}
        assert send(files, "HTTP", timeout=LIMIT, HTTP=http, PROXY={"Direct": "No", "UseIE": "Yes"}) == (0, "")
    assert [head.split("\r\n")[0] for head, _ in proxy.requests] == ["POST http://upload.example/in HTTP/1.1"] * 4


# The system's list of hosts that go without the proxy is read as the system reads it: a "*"
# anywhere in an entry, "<local>" for a name without a dot, ";" or blanks between entries, any
# letter case. A host that it does not name goes through the proxy.
BYPASS_LISTS = {
    "star at the end": ("127.0.0.*", "127.0.0.1", True),
    "star after the first part": ("a.test;127.*", "127.0.0.1", True),
    "star inside": ("a.test  127.0.*.1", "127.0.0.1", True),
    "local name": ("<LOCAL>", "LocalHost", True),
    "another address": ("127.0.0.2;*.test", "127.0.0.1", False),
}


@pytest.mark.parametrize("case", BYPASS_LISTS)
def test_the_system_bypass_list_is_matched_as_the_system_does(files, case):
    bypass, host, direct = BYPASS_LISTS[case]
    with net.form_server(login=None) as server, net.raw_http_server(
            lambda head, _: ([answer("200 OK")], False)) as proxy, system_proxy(proxy.port, bypass):
        http = {"Server": f"http://{host}:{server.port}/in", "Field": "doc"}
        assert send(files, "HTTP", timeout=LIMIT, HTTP=http, PROXY={"Direct": "No", "UseIE": "Yes"}) == (0, "")
    assert (len(server.forms), len(proxy.requests) > 0) == ((2, False) if direct else (0, True))


# An IPv6 address in brackets names a server in every field and URL, with or without a port.
IPV6_SERVERS = {
    "FTP, passive": ("FTP", lambda port: {"Server": "[::1]/in", "Port": port, "Passive": "Yes"}),
    "FTP URL, active": ("FTP", lambda port: {"Server": f"ftp://[::1]:{port}/in", "Passive": "No"}),
    "HTTP": ("HTTP", lambda port: {"Server": f"[::1]:{port}/in"}),
    "HTTP URL": ("HTTP", lambda port: {"Server": "http://[::1]/in", "Port": port}),
    "HTTP by a proxy": ("HTTP", lambda port: {"Server": "http://upload.example/in", "Proxy": f"[::1]:{port}"}),
    "HTTP moved on the server": ("HTTP", lambda port: {"Server": f"http://[::1]:{port}/in", "Moved": "/stored"}),
    "SMTP": ("DirectSMTP", lambda port: {"Server": f"[::1]:{port}"}),
}


@pytest.mark.parametrize("case", IPV6_SERVERS)
def test_an_ipv6_address_names_a_server(files, tmp_path, case):
    mode, keys = IPV6_SERVERS[case]
    (served := tmp_path / "served").mkdir()
    if mode == "FTP":
        with net.ftp_server(served, host="::1") as port:
            assert send(files, "FTP", timeout=LIMIT, FTP={**keys(port), **LOGIN}) == (0, "")
        assert sorted(p.name for p in (served / "in").iterdir()) == ["a.pdf", "b c.bin"]
    elif mode == "HTTP":
        with net.form_server(login=None, host="::1") as server:
            http = {**keys(server.port), "Field": "doc"}
            proxy, moved = http.pop("Proxy", None), http.pop("Moved", None)
            through = {"Direct": "No", "UseIE": "No", "Server": proxy} if proxy else {"Direct": "Yes"}
            if moved:
                server.moved = {"/in": (307, f"http://[::1]:{server.port}{moved}")}
            assert send(files, "HTTP", timeout=LIMIT, HTTP=http, PROXY=through) == (0, "")
        expected = "http://upload.example/in" if proxy else moved or "/in"
        assert [path for path, _ in server.forms] == [expected] * 2
    else:
        with net.smtp_server(demand=False, host="::1") as box:
            assert send(files, "DirectSMTP", timeout=LIMIT, Mail=MAIL, SMTP=keys(box.port)) == (0, "")
        assert len(box.messages) == 1


# What a server says is shown with every control character as "?", those that the code page reads
# in bytes beyond ASCII too: an escape sequence, a bell, a backspace or a carriage return in a
# reply, a banner, a list of logins or an address moved to would reach the terminal or the window
# as it came, where it could rewrite what the run shows.
SERVER_TEXTS = {
    "mail greeting": ("DirectSMTP", ["554 \x1b]0;Sent\x07\x1b[2JGo away\rAll files sent"], False,
                      "554 ?]0;Sent??[2JGo away?All files sent"),
    "mail greeting, a control of the code page": ("DirectSMTP", ["554 A\x9d0;T\x9cB"], False, "554 AÂ?0;TÂœB"),
    "mail sender refused": ("DirectSMTP", ["220 Hi", "250 Hello", "550 No\x08\x08Yes\x1b[1A\x7f"], False,
                            "550 No??Yes?[1A?"),
    "mail logins offered": ("DirectSMTP", ["220 Hi", "250-Hi\r\n250 AUTH X\x1b[8mY"], True,
                            "The server offers the login schemes X?[8mY"),
    "ftp greeting": ("FTP", ["421 \x1b[2JBusy\rAll sent"], True, "421 ?[2JBusy?All sent"),
    "web server's answer": ("HTTP", answer("500 Oops\x1b[2J\rSent"), True, "500 Oops?[2J?Sent"),
    "web server's move": ("HTTP", answer("302 Found", "Location: /x\x1b[2J\x07"), True, "302 Found, to /x?[2J?"),
}


@pytest.mark.parametrize("case", SERVER_TEXTS)
def test_a_servers_control_characters_are_not_shown(files, case):
    mode, replies, login, words = SERVER_TEXTS[case]
    server = net.raw_http_server(lambda head, _: ([replies], True)) if mode == "HTTP" else net.scripted_server(replies)
    with server as peer:
        address = {"Server": "127.0.0.1", "Port": getattr(peer, "port", peer)}
        sections = {
            "DirectSMTP": {"Mail": MAIL, "SMTP": {**address, **({"NeedAuth": "Yes", **LOGIN} if login else {})}},
            "FTP": {"FTP": {**address, **LOGIN}},
            "HTTP": {"HTTP": {**address, **LOGIN, "Field": "doc"}, "PROXY": {"Direct": "Yes"}},
        }[mode]
        lines = ["[Send]", f"Mode={mode}", f"Timeout={LIMIT}"]
        for section, values in sections.items():
            lines += [f"[Send.{section}]", *(f"{key}={value}" for key, value in values.items())]
        (files[0].parent / "options.ini").write_text("\n".join(lines), encoding="utf-8")
        command = ["wine", net.BIN / "PDFKorrin3.exe", "SendFiles", "/s:options.ini", "/o:unused"]
        result = subprocess.run(command + [f"/i:{path.name}" for path in files], cwd=files[0].parent,
                                capture_output=True, timeout=120)
    errors = result.stderr.decode("utf-8", "replace").removesuffix("\n").removesuffix("\r")
    assert result.returncode == 1 and words in errors, errors
    assert not any(ord(letter) < 0x20 or 0x7F <= ord(letter) < 0xA0 for letter in errors), errors
