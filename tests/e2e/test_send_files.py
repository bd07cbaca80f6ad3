"""The sending tool, run from the command line."""

import os
import socket
import subprocess
import time
import urllib.parse

import net_support as net
import pytest
from held_runs import HeldRead, write_in_place
from net_support import tls  # noqa: F401

LOGIN = {"UserName": "ann", "Password": "secret"}


@pytest.fixture
def files(tmp_path):
    return [net.random_file(tmp_path, name, 5000) for name in ("a.pdf", "b c.bin")]


def send(files, mode, marked=False, timeout=None, **sections):
    """Returns the exit code and what was written to standard error; a marked options file is Unicode."""
    lines = ["[Send]", f"Mode={mode}", *([f"Timeout={timeout}"] if timeout else [])]
    for section, values in sections.items():
        lines += [f"[Send.{section}]", *(f"{key}={value}" for key, value in values.items())]
    (files[0].parent / "options.ini").write_text("\n".join(lines), encoding="utf-8-sig" if marked else "utf-8")
    return run(files)


def run(files):
    """Sends the files by the options file beside them."""
    folder = files[0].parent
    command = ["wine", net.BIN / "PDFKorrin3.exe", "SendFiles", "/s:options.ini", "/o:unused"]
    command += [f"/i:{path.name}" for path in files]
    result = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=120)
    return result.returncode, result.stderr


@pytest.mark.parametrize("copy_to, exit_code", [("cy@c.test", 0), ("nobody@c.test", 1)])
def test_exit_code_tells_whether_everyone_got_the_mail(files, copy_to, exit_code):
    mail = {"From": "ann@a.test", "To": "bob@b.test", "CC": copy_to, "Subject": "Files"}
    with net.smtp_server() as box:
        assert send(files, "DirectSMTP", Mail=mail, SMTP={"Port": box.port})[0] == exit_code
    [message] = box.messages
    attached = [part.get_content() for part in message.iter_attachments()]
    assert attached == [path.read_bytes() for path in files]


def test_ftp_upload(files, tmp_path):
    with net.ftp_server(tmp_path) as port:
        assert send(files, "FTP", FTP={"Server": "127.0.0.1/in", "Port": port, **LOGIN}) == (0, "")
    assert all((tmp_path / "in" / path.name).read_bytes() == path.read_bytes() for path in files)


# An options file shared with the tools that write PDF files: sending protects nothing, so a misspelt
# name of the protection is named, and the files go.
@pytest.mark.parametrize("slip, named", [
    ("[Document.Securty]\nEnable=Yes", "'Document.Securty' section is unknown."),
    ("[Document.Security]\nUserPasword=x", "'UserPasword' key of 'Document.Security' section is unknown."),
    ("[General]\nPasswd=x", "'Passwd' key of 'General' section is unknown."),
])
def test_a_misspelt_protection_is_named_and_the_files_are_sent(files, tmp_path, slip, named):
    lines = ["[Send]", "Mode=FTP", "[Send.FTP]", "Server=127.0.0.1/in", *(f"{k}={v}" for k, v in LOGIN.items())]
    with net.ftp_server(tmp_path) as port:
        (tmp_path / "options.ini").write_text("\n".join([*lines, f"Port={port}", slip]) + "\n")
        exit_code, errors = run(files)
    assert errors.splitlines() == [f"options.ini: {named}"] and exit_code == 1, errors
    assert all((tmp_path / "in" / path.name).read_bytes() == path.read_bytes() for path in files)


@pytest.mark.parametrize("login", [{**LOGIN, "Password": "wrong"}, {**LOGIN, "UserName": "eve"}])
def test_a_refused_ftp_login_is_named(files, tmp_path, login):
    with net.ftp_server(tmp_path) as port:
        exit_code, errors = send(files, "FTP", FTP={"Server": "127.0.0.1", "Port": port, **login})
    assert exit_code == 1
    assert "Error: [Operating system] The login request was denied" in errors, errors


@pytest.mark.parametrize("status, exit_code, posted", [(200, 0, 2), (500, 1, 1)])
def test_each_file_is_posted_until_one_fails(files, status, exit_code, posted):
    with net.form_server(status=status) as server:
        http = {"Server": "localhost", "Port": server.port, "Field": "doc", **LOGIN}
        assert send(files, "HTTP", HTTP=http, PROXY={"Direct": "Yes"})[0] == exit_code
    expected = [("doc", path.name, path.read_bytes()) for path in files[:posted]]
    assert [parts[1] for _, parts in server.forms] == expected


@pytest.mark.parametrize("way", ["FTP", "HTTP"])
def test_a_refused_file_is_named_with_the_reply_and_what_arrived(files, tmp_path, way):
    if way == "FTP":
        (tmp_path / "in" / "b c.bin").mkdir(parents=True)  # no file can be stored there
        with net.ftp_server(tmp_path) as port:
            ftp = {"Server": "127.0.0.1/in", "Port": port, **LOGIN}
            exit_code, errors = send(files, "FTP", FTP=ftp)
        words = f"b c.bin did not arrive at 127.0.0.1, port {port}. The server answered: 550 Is a"
        words += " directory. Arrived before it: a.pdf"
        assert (tmp_path / "in" / "a.pdf").is_file()
    else:
        with net.form_server(status=500) as server:
            http = {"Server": "localhost", "Port": server.port, "Field": "doc", **LOGIN}
            exit_code, errors = send(files, "HTTP", HTTP=http, PROXY={"Direct": "Yes"})
        words = f"a.pdf did not arrive at localhost, port {server.port}. The server answered: 500"
        words += " Internal Server Error. No file arrived before it. Not sent: b c.bin"
    [line] = errors.splitlines()
    assert exit_code == 1 and words in line, line


# The address of an options file in Unicode reaches the server as it is, in the server's own form.
@pytest.mark.parametrize("way", ["FTP", "HTTP"])
def test_an_address_beyond_the_code_page_arrives_as_it_is(files, tmp_path, way):
    if way == "FTP":
        with net.ftp_server(tmp_path) as port:
            ftp = {"Server": "127.0.0.1/Входящие", "Port": port, **LOGIN}
            assert send(files, "FTP", marked=True, FTP=ftp) == (0, "")
        assert all((tmp_path / "Входящие" / path.name).read_bytes() == path.read_bytes() for path in files)
    else:
        with net.form_server() as server:
            http = {"Server": "localhost/Входящие/приём?от=日本", "Port": server.port, "Field": "doc", **LOGIN}
            assert send(files, "HTTP", marked=True, HTTP=http, PROXY={"Direct": "Yes"}) == (0, "")
        target = urllib.parse.quote("/Входящие/приём?от=日本", safe="/?=")
        assert [path for path, _ in server.forms] == [target, target]


# A setting that its field would cut or turn into question marks is named, and nothing is sent.
@pytest.mark.parametrize("mode, section, key, value", [
    ("FTP", "FTP", "Server", "x" * 256),
    ("DirectSMTP", "SMTP", "UserName", "Анна" * 40),
    ("HTTP", "PROXY", "Password", "пароль"),
])
def test_a_setting_that_its_field_cannot_hold_is_named(files, mode, section, key, value):
    sections = {section: {key: value}}
    if section == "PROXY":
        sections.update(HTTP={"Server": "localhost"}, PROXY={"Direct": "No", "UseIE": "No", key: value})
    exit_code, errors = send(files, mode, marked=True, **sections)
    assert exit_code == 1 and f"Send.{section}.{key}" in errors, errors


# A secure connection that fails says why, in words.
SECURE_FAILURES = {
    "mail, STARTTLS not implemented": ("smtp", "502 Not implemented",
                                       "The server refused to start a secure connection"),
    "mail, TLS not available": ("smtp", "454 TLS not available",
                                "The server refused to start a secure connection"),
    "upload, unknown authority": ("https", "untrusted", "root certificate which is not trusted"),
    "upload, name not in the certificate": ("https", "wrong name", "certificate"),
}


@pytest.mark.parametrize("case", SECURE_FAILURES)
def test_a_failed_secure_connection_is_named(files, tls, case):
    way, peer, words = SECURE_FAILURES[case]
    if way == "smtp":
        mail = {"From": "ann@a.test", "To": "bob@b.test"}
        with net.scripted_server(["220 Hi", "250-Hi\r\n250 STARTTLS", peer]) as port:
            smtp = {"Server": "127.0.0.1", "Port": port, "NeedTLS": "Yes"}
            exit_code, errors = send(files, "DirectSMTP", Mail=mail, SMTP=smtp)
    else:
        with net.form_server(tls[peer]) as server:
            http = {"Server": "https://localhost", "Port": server.port, "Field": "doc", **LOGIN}
            exit_code, errors = send(files, "HTTP", HTTP=http, PROXY={"Direct": "Yes"})
        assert not server.forms
    assert exit_code == 1 and words in errors and "Unknown" not in errors, errors


# A host name beyond ASCII goes in its ASCII form: "ｌｏｃａｌｈｏｓｔ" in full-width letters has
# "localhost" as its own, and the proxy is shown the whole address of the upload.
def test_a_host_name_beyond_ascii_goes_in_its_ascii_form(files, tmp_path):
    host = "ｌｏｃａｌｈｏｓｔ"
    mail = {"From": "ann@a.test", "To": "Bob <bob@bücher.example>", "CC": "cy@пример.рф"}
    with net.smtp_server() as box:
        assert send(files, "DirectSMTP", marked=True, Mail=mail, SMTP={"Server": host, "Port": box.port}) == (0, "")
    assert box.recipients == ["bob@xn--bcher-kva.example", "cy@xn--e1afmkfd.xn--p1ai"]
    [message] = box.messages
    assert (message["To"], message["CC"]) == ("Bob <bob@xn--bcher-kva.example>", "cy@xn--e1afmkfd.xn--p1ai")

    with net.ftp_server(tmp_path) as port:
        assert send(files, "FTP", marked=True, FTP={"Server": f"{host}/in", "Port": port, **LOGIN}) == (0, "")
    assert sorted(p.name for p in (tmp_path / "in").iterdir()) == ["a.pdf", "b c.bin"]

    with net.form_server() as proxy:
        http = {"Server": "http://bücher.example/up", "Port": 8080, "Field": "doc", **LOGIN}
        proxied = {"Direct": "No", "UseIE": "No", "Server": host, "Port": proxy.port}
        assert send(files, "HTTP", marked=True, HTTP=http, PROXY=proxied) == (0, "")
    assert [path for path, _ in proxy.forms] == ["http://xn--bcher-kva.example:8080/up"] * 2


# A name that has no such form, or an address that SMTP cannot carry, is named with its setting,
# and nothing is sent.
NOT_SENDABLE = {
    "upload server": ("FTP", {"FTP": {"Server": "ftp.bücher..example/in"}}, "Send.FTP.Server",
                      "ftp.bücher..example/in"),
    "mail server": ("DirectSMTP", {"SMTP": {"Server": "smtp.пример..рф"}}, "Send.SMTP.Server",
                    "smtp.пример..рф"),
    # The mail server is a host, with or without its port: a scheme or a path names none.
    "mail server as an address": ("DirectSMTP", {"SMTP": {"Server": "smtp://127.0.0.1:2525"}}, "Send.SMTP.Server",
                                  "smtp://127.0.0.1:2525"),
    "mail server with a path": ("DirectSMTP", {"SMTP": {"Server": "[::1]:2525/"}}, "Send.SMTP.Server", "[::1]:2525/"),
    "proxy": ("HTTP", {"HTTP": {"Server": "localhost"},
                       "PROXY": {"Direct": "No", "UseIE": "No", "Server": "прокси пример.рф"}},
              "Send.PROXY.Server", "прокси пример.рф"),
    # A port beyond 65535 would reach the port of its low 16 bits.
    "port of the upload address": ("HTTP", {"HTTP": {"Server": "http://127.0.0.1:65561/in"}, "PROXY": {"Direct": "Yes"}},
                                   "Send.HTTP.Server", "http://127.0.0.1:65561/in"),
    "port of the proxy's address": ("HTTP", {"HTTP": {"Server": "localhost"},
                                             "PROXY": {"Direct": "No", "UseIE": "No", "Server": "http://127.0.0.1:65561/"}},
                                    "Send.PROXY.Server", "http://127.0.0.1:65561/"),
    "mailbox name": ("DirectSMTP", {"Mail": {"From": "Änn <änn@a.test>"}}, "Send.Mail.From", "änn@a.test"),
    "mail domain": ("DirectSMTP", {"Mail": {"From": "ann@a.test", "To": "bob@bücher..example"}},
                    "Send.Mail.To", "bob@bücher..example"),
}


@pytest.mark.parametrize("case", NOT_SENDABLE)
def test_a_name_that_cannot_go_is_named_with_its_setting(files, case):
    mode, sections, key, name = NOT_SENDABLE[case]
    with net.smtp_server() as box:
        if mode == "DirectSMTP":
            sections = {"Mail": {"To": "bob@b.test"}, "SMTP": {"Port": box.port}, **sections}
        exit_code, errors = send(files, mode, marked=True, **sections)
    assert exit_code == 1 and f"{key}: Error: [Wirrel]" in errors and f"As written: {name}" in errors, errors
    assert not box.messages


# A login goes as it was typed: in UTF-8 to a server that takes it (an FTP server that lists UTF8, a
# web server whose challenge asks for it), else in the code page. One that would arrive as question
# marks is named by its setting before any of the login is sent, and its value is never shown.
LOGINS = {
    "ftp, utf-8 server": ("FTP", net.FTPHandler, {"UserName": "Анна", "Password": "пароль"}, None),
    "ftp, code page server": ("FTP", net.CodePageHandler, {"UserName": "Анна", "Password": "x"},
                              "Send.FTP.UserName"),
    "ftp, code page server, code page login": ("FTP", net.CodePageHandler,
                                               {"UserName": "Zoë", "Password": "crème"}, None),
    "ftp, utf-8 server, code page login": ("FTP", net.FTPHandler, {"UserName": "Zoë", "Password": "café"}, None),
    "http, utf-8 server": ("HTTP", "utf-8", {"UserName": "Анна", "Password": "пароль"}, None),
    "http, utf-8 server, code page login": ("HTTP", "utf-8", {"UserName": "Zoë", "Password": "café €"}, None),
    "http, code page login": ("HTTP", None, {"UserName": "Zoë", "Password": "café €"}, None),
    "http": ("HTTP", None, {"UserName": "ann", "Password": "пароль"}, "Send.HTTP.Password"),
    "http, user name": ("HTTP", None, {"UserName": "Анна", "Password": "x"}, "Send.HTTP.UserName"),
    "http, colon in the user name": ("HTTP", "utf-8", {"UserName": "ann:b", "Password": "x"}, "Send.HTTP.UserName"),
}


@pytest.mark.parametrize("case", LOGINS)
def test_a_login_arrives_as_typed_or_is_named(files, tmp_path, case):
    way, handler, login, key = LOGINS[case]
    account = {"user": login["UserName"], "password": login["Password"]}
    if way == "FTP":
        (served := tmp_path / "served").mkdir()
        with net.ftp_server(served, handler=handler, login=account) as port:
            exit_code, errors = send(files, "FTP", marked=True, FTP={"Server": "127.0.0.1", "Port": port, **login})
        assert sorted(p.name for p in served.iterdir()) == ([] if key else ["a.pdf", "b c.bin"])
    else:
        with net.form_server(login=account, charset=handler) as server:
            http = {"Server": "localhost", "Port": server.port, "Field": "doc", **login}
            exit_code, errors = send(files, "HTTP", marked=True, HTTP=http, PROXY={"Direct": "Yes"})
        assert [parts[1][1] for _, parts in server.forms] == ([] if key else ["a.pdf", "b c.bin"])
        # Nothing of a login goes before the challenge, nor one that cannot go after it.
        assert server.authorizations[0] is None
        if key:
            assert server.authorizations == [None]
    if key:
        assert exit_code == 1 and f"{key}: Error: [Wirrel] The server cannot take this login" in errors, errors
        assert login["Password"] not in errors
    else:
        assert (exit_code, errors) == (0, "")


# The server's own words, with the step that they answered. One recipient refused of two still
# fails the run, which names whom.
MAIL = {"From": "ann@a.test", "To": "bob@b.test", "Subject": "Files"}
REFUSED_STEPS = {
    "sender": ({"sender_reply": "550 5.7.1 ann@a.test is not allowed to relay"}, {}, {},
               "Refused by the server. The server answered the sender ann@a.test: 550 5.7.1 ann@a.test is not allowed to relay"),
    "recipient": ({"recipient_refusal": "550 5.1.1 Mailbox nobody does not exist"}, {"To": "nobody@b.test"}, {},
                  "No valid recipient specified. The server answered the recipient nobody@b.test: "
                  "550 5.1.1 Mailbox nobody does not exist"),
    "one recipient of two": ({"recipient_refusal": "550 5.1.1 Mailbox nobody does not exist"},
                             {"CC": "nobody@c.test"}, {},
                             "Invalid recipient(s) specified. The server answered the recipient nobody@c.test: "
                             "550 5.1.1 Mailbox nobody does not exist"),
    "data": ({"final_reply": "552 5.3.4 Message too big"}, {}, {},
             "Refused by the server. The server answered the message: 552 5.3.4 Message too big"),
    "login": ({}, {}, {"NeedAuth": "Yes", "UserName": "ann", "Password": "guess"},
              "Refused by the server. The server answered the login: 535 5.7.8 Authentication credentials invalid"),
    # Some servers refuse a part before the "@" that holds a space.
    "sender with a space": ({"sender_reply": "553 5.1.7 Sender address rejected: not a valid address"},
                            {"From": "ann smith@a.test"}, {},
                            "Refused by the server. The server answered the sender ann smith@a.test: "
                            "553 5.1.7 Sender address rejected: not a valid address"),
}


@pytest.mark.parametrize("case", REFUSED_STEPS)
def test_a_refusal_of_the_mail_server_is_quoted_with_the_step_it_answered(files, case):
    box_settings, mail, smtp, words = REFUSED_STEPS[case]
    with net.smtp_server(demand=False) as box:
        for name, value in box_settings.items():
            setattr(box, name, value)
        exit_code, errors = send(files, "DirectSMTP", Mail={**MAIL, **mail}, SMTP={"Port": box.port, **smtp})
    [line] = errors.splitlines()
    sent = case == "one recipient of two"
    words += "" if sent else ". Not sent: a.pdf, b c.bin"
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {box.port}: ") and line.endswith(words), line
    assert len(box.messages) == sent


class EchoesPassword(net.FTPHandler):
    def ftp_PASS(self, line):
        self.respond(f"530 Login incorrect: PASS {line}")


# A server may quote the login that it refuses: no form of the password is shown.
def test_a_login_that_the_server_quotes_in_its_refusal_is_not_shown(files, tmp_path):
    replies = ["220 Hi", "250-Hi\r\n250 AUTH PLAIN", "535 5.7.8 Rejected: AUTH PLAIN AGFubgBzZWNyZXQ="]
    with net.scripted_server(replies) as port:
        smtp = {"Server": "127.0.0.1", "Port": port, "NeedAuth": "Yes", **LOGIN}
        exit_code, mail_errors = send(files, "DirectSMTP", Mail=MAIL, SMTP=smtp, timeout=5)
    assert exit_code == 1 and "The server answered the login: 535 5.7.8 Rejected: AUTH PLAIN ****." in mail_errors
    (served := tmp_path / "served").mkdir()
    with net.ftp_server(served, handler=EchoesPassword) as port:
        exit_code, ftp_errors = send(files, "FTP", FTP={"Server": "127.0.0.1", "Port": port, **LOGIN})
    assert exit_code == 1 and "530 Login incorrect: PASS ****" in ftp_errors, ftp_errors
    for errors in (mail_errors, ftp_errors):
        assert "secret" not in errors and "AGFubgBzZWNyZXQ=" not in errors, errors


@pytest.mark.parametrize("way", ["FTP", "HTTP", "SMTP"])
def test_a_server_that_does_not_answer_is_named_with_its_port_and_the_files_not_sent(files, way):
    port = net.free_port()
    section = {"Server": "localhost", "Port": port, **LOGIN}
    if way == "FTP":
        exit_code, errors = send(files, "FTP", FTP=section)
    elif way == "SMTP":
        exit_code, errors = send(files, "DirectSMTP", Mail=MAIL, SMTP={"Server": "localhost", "Port": port})
    else:
        exit_code, errors = send(files, "HTTP", HTTP={**section, "Field": "doc"}, PROXY={"Direct": "Yes"})
    [line] = errors.splitlines()
    assert exit_code == 1 and line.startswith(f"localhost, port {port}: Error: "), line
    assert line.endswith("Not sent: a.pdf, b c.bin"), line


# A file counts as sent only once the server has said it took it: a form only by a 2xx answer, or
# that of the place a 307 or 308 moved it to on the same server; a message by the reply to its end;
# a file over FTP by its 226. Anything else fails, naming the file, the server and what it did.
def moved(status, to="/stored"):
    return {"moved": {"/": (status, to)}}


HTTP_ANSWERS = {
    "moved for good": (moved(301), "The server answered: 301 Moved Permanently, to /stored", []),
    "found elsewhere": (moved(302), "The server answered: 302 Found, to /stored", []),
    "see other": (moved(303), "The server answered: 303 See Other, to /stored", []),
    "moved, same method": (moved(307), None, ["/stored", "/stored"]),
    "moved for good, same method": (moved(308), None, ["/stored", "/stored"]),
    "moved to another server": (moved(307, "http://127.0.0.1:9/stored"),
                                "The server answered: 307 Temporary Redirect, to http://127.0.0.1:9/stored", []),
    "moved to another scheme": (moved(308, "https://localhost/stored"),
                                "The server answered: 308 Permanent Redirect, to https://localhost/stored", []),
    "closes without answering": ({"after_form": "close"}, "The server did not confirm that it took a.pdf", []),
    "answers in another tongue": ({"after_form": "not HTTP"}, "The server did not confirm that it took a.pdf", []),
    "silent after the form": ({"after_form": "silent"}, "The server did not answer the end of a.pdf within 2 s", []),
}


@pytest.mark.parametrize("case", HTTP_ANSWERS)
def test_a_form_counts_as_sent_only_when_the_server_took_it(files, case):
    server_options, words, stored = HTTP_ANSWERS[case]
    with net.form_server(**server_options) as server:
        http = {"Server": "localhost", "Port": server.port, "Field": "doc", **LOGIN}
        started = time.monotonic()
        exit_code, errors = send(files, "HTTP", HTTP=http, PROXY={"Direct": "Yes"}, timeout=2)
        took = time.monotonic() - started
    assert [path for path, _ in server.forms] == stored
    if words is None:
        assert (exit_code, errors) == (0, ""), errors
        # The login went only where the server asked for it.
        assert server.authorizations[0] is None
        return
    [line] = errors.splitlines()
    assert exit_code == 1 and f"a.pdf did not arrive at localhost, port {server.port}. {words}" in line, line
    assert line.endswith("No file arrived before it. Not sent: b c.bin"), line
    assert took < 30


MAIL_ENDS = {
    "silent": ([*net.UP_TO_DATA, None], "The server did not confirm the message within 2 s"),
    "closes": (net.UP_TO_DATA, "The server closed the connection without confirming the message"),
}


@pytest.mark.parametrize("case", MAIL_ENDS)
def test_a_message_the_server_does_not_confirm_is_named_so(files, case):
    replies, words = MAIL_ENDS[case]
    with net.scripted_server(replies) as port:
        started = time.monotonic()
        exit_code, errors = send(files, "DirectSMTP", Mail=MAIL, SMTP={"Server": "127.0.0.1", "Port": port}, timeout=2)
    [line] = errors.splitlines()
    assert exit_code == 1 and line.endswith(f"{words}. Sent, but not confirmed: a.pdf, b c.bin"), line
    assert time.monotonic() - started < 30


def test_a_file_the_ftp_server_does_not_confirm_is_named_with_what_may_be_left(tmp_path):
    big = net.random_file(tmp_path, "big.pdf", 300_000)
    small = net.random_file(tmp_path, "small.pdf", 5000)
    for handler, words in [(net.Unconfirmed, "The server did not confirm that it took big.pdf"),
                           (net.CutOff, "The server answered: 426 Connection closed; transfer aborted")]:
        (served := tmp_path / handler.__name__).mkdir()
        with net.ftp_server(served, handler=handler) as port:
            exit_code, errors = send([big, small], "FTP", FTP={"Server": "127.0.0.1", "Port": port, **LOGIN})
        [line] = errors.splitlines()
        assert exit_code == 1 and f"big.pdf did not arrive at 127.0.0.1, port {port}. {words}" in line, line
        assert "All or part of it may be left on the server as big.pdf. No file arrived before it. Not sent: small.pdf" in line, line
        assert not (served / "small.pdf").exists()


# A login goes only to a server that asks for it, and an address is shown without its password.
@pytest.mark.parametrize("where", ["keys", "address"])
def test_a_login_goes_only_where_it_is_asked_for(files, where):
    for login in [None, net.LOGIN]:
        with net.form_server(login=login) as server:
            http = {"Server": "localhost", "Port": server.port, "Field": "doc", **LOGIN}
            if where == "address":
                http = {"Server": "http://ann:secret@localhost", "Port": server.port, "Field": "doc"}
            assert send(files, "HTTP", HTTP=http, PROXY={"Direct": "Yes"}) == (0, "")
        assert len(server.forms) == 2 and server.authorizations[0] is None
        if login is None:
            assert server.authorizations == [None] * len(server.authorizations)


ADDRESSES_WITH_PASSWORDS = {
    "ftp, bad host": ("FTP", {"FTP": {"Server": "ftp://ann:NeverShown@ftp.bücher..example/in"}},
                      "ftp://ann@ftp.bücher..example/in"),
    "ftp, bad folder": ("FTP", {"FTP": {"Server": "ftp://ann:NeverShown@127.0.0.1/\u0001in"}}, None),
    "ftp, a password with a slash": ("FTP", {"FTP": {"Server": "ftp://ann:Never/Shown@ftp.bücher..example/in"}}, None),
    "ftp, a password with a question mark": ("FTP", {"FTP": {"Server": "ftp://ann:Never?Shown@127.0.0.1:2121/in"}},
                                             "ftp://ann@127.0.0.1:2121/in"),
    "http, a password with a hash": ("HTTP", {"HTTP": {"Server": "http://ann:Never#Shown@127.0.0.1/in"},
                                              "PROXY": {"Direct": "Yes"}}, "http://ann@127.0.0.1/in"),
    "http": ("HTTP", {"HTTP": {"Server": "http://ann:NeverShown@web.bücher..example/up"}, "PROXY": {"Direct": "Yes"}},
             "http://ann@web.bücher..example/up"),
    "mail server, as an address": ("DirectSMTP", {"Mail": MAIL, "SMTP": {"Server": "smtp://ann:NeverShown@127.0.0.1:2525"}},
                                   "smtp://ann@127.0.0.1:2525"),
    "mail server, with its port": ("DirectSMTP", {"Mail": MAIL, "SMTP": {"Server": "ann:NeverShown@127.0.0.1:2525"}},
                                   "ann@127.0.0.1:2525"),
    "mail server, a user name": ("DirectSMTP", {"Mail": MAIL, "SMTP": {"Server": "ann@127.0.0.1:2525"}},
                                 "ann@127.0.0.1:2525"),
    "proxy": ("HTTP", {"HTTP": {"Server": "localhost"},
                       "PROXY": {"Direct": "No", "UseIE": "No", "Server": "http://ann:NeverShown@прокси..рф"}},
              "http://ann@прокси..рф"),
}


@pytest.mark.parametrize("case", ADDRESSES_WITH_PASSWORDS)
def test_an_address_is_shown_without_its_password(files, case):
    mode, sections, shown = ADDRESSES_WITH_PASSWORDS[case]
    exit_code, errors = send(files, mode, marked=True, **sections)
    assert exit_code == 1 and "Shown" not in errors, errors
    if shown:
        assert f"As written: {shown}" in errors, errors


# A server that says nothing holds the run no longer than the time limit of a step, which is named
# with the server, its port and the step.
STALLS = {
    "web server, first request": ("HTTP", "The server did not answer the first request within 2 s"),
    "mail server, greeting": ("DirectSMTP", "The server did not answer the connection within 2 s"),
    "ftp server, greeting": ("FTP", "The server did not answer the connection within 2 s"),
}


@pytest.mark.parametrize("case", STALLS)
def test_a_silent_server_ends_the_send_in_its_time_limit(files, case):
    mode, words = STALLS[case]
    with net.silent_server() as port:
        section = {"Server": "localhost", "Port": port, **LOGIN}
        sections = {"FTP": {"FTP": section}, "DirectSMTP": {"Mail": MAIL, "SMTP": {"Server": "localhost", "Port": port}},
                    "HTTP": {"HTTP": {**section, "Field": "doc"}, "PROXY": {"Direct": "Yes"}}}[mode]
        started = time.monotonic()
        exit_code, errors = send(files, mode, timeout=2, **sections)
    [line] = errors.splitlines()
    assert exit_code == 1 and line.startswith(f"localhost, port {port}: Error: "), line
    assert f"{words}. Not sent: a.pdf, b c.bin" in line and "Unknown code" not in line, line
    assert time.monotonic() - started < 30


# Port 465 speaks TLS from the first byte.
def test_mail_to_port_465_goes_through_tls_from_the_first_byte(files, tls):
    try:
        socket.create_server(("127.0.0.1", 465)).close()
    except OSError:
        pytest.skip("port 465 is not free")
    mail = {"From": "ann@a.test", "To": "bob@b.test"}
    with net.smtp_server(demand=False, port=465, implicit_tls=tls["good"]) as box:
        smtp = {"Server": "localhost", "NeedAuth": "Yes", "Port": 465, **LOGIN}
        assert send(files, "DirectSMTP", Mail=mail, SMTP=smtp, timeout=5) == (0, "")
    assert len(box.messages) == 1 and box.logins == [b"ann"]


# A key of the sending that cannot be read as written sends nothing, as it might send the files
# elsewhere or to fewer people; with no mail client set up, a fallback to one would not end.
UNREAD_SEND_KEYS = {
    "mode out of range": (b"[Send]\nMode=7\n", "'Mode' key of 'Send' section"),
    "misspelt mode": (b"[Send]\nMode=FPT\n", "'Mode' key of 'Send' section"),
    "misspelt key": (b"[Send]\nMode=DirectSMTP\n[Send.Mail]\nTo=bob@b.test\nKC=cy@c.test\n", "'KC' key of 'Send.Mail'"),
    "a key given twice": (b"[Send]\nMode=DirectSMTP\n[Send.Mail]\nTo=bob@b.test\nTo=eve@e.test\n",
                          "'To' key of 'Send.Mail' section is given again with another value, and which of them "
                          "is meant cannot be told."),
    "bytes that are not UTF-8": (b"\xef\xbb\xbf[Send]\nMode=DirectSMTP\n[Send.Mail]\nTo=bob@b.test\nCC=caf\xe9@c.test\n",
                                   "'CC' key of 'Send.Mail' section holds bytes that cannot be read"),
}


@pytest.mark.parametrize("case", UNREAD_SEND_KEYS)
def test_a_send_key_that_cannot_be_read_sends_nothing(files, case):
    content, named = UNREAD_SEND_KEYS[case]
    with net.smtp_server() as box:
        options = content + f"[Send.SMTP]\nServer=127.0.0.1\nPort={box.port}\n".encode()
        (files[0].parent / "options.ini").write_bytes(options)
        exit_code, errors = run(files)
    assert exit_code == 1 and named in errors, errors
    assert errors.splitlines()[-1] == "options.ini: nothing was sent, since a key of the sending cannot be read.", errors
    assert not box.messages


def test_a_display_name_with_a_comma_is_one_recipient(files):
    mail = {"From": "ann@a.test", "To": '"Lee, Cy" <cy@c.test>; bob@b.test', "CC": '"Doe, Di" <di@d.test>'}
    with net.smtp_server() as box:
        assert send(files, "DirectSMTP", Mail=mail, SMTP={"Port": box.port}) == (0, "")
    [message] = box.messages
    assert box.recipients == ["cy@c.test", "bob@b.test", "di@d.test"]
    assert (message["To"], message["CC"]) == ('"Lee, Cy" <cy@c.test>, bob@b.test', '"Doe, Di" <di@d.test>')


# What the server speaks is used, and what it said is quoted with the step it answered.
def test_a_mail_server_is_spoken_to_as_it_offers(files):
    with net.smtp_server(demand=False, logins=["PLAIN"]) as box:
        smtp = {"Server": f"127.0.0.1:{box.port}", "NeedAuth": "Yes", **LOGIN}
        assert send(files, "DirectSMTP", Mail=MAIL, SMTP=smtp) == (0, "")
    assert len(box.messages) == 1 and box.logins == [b"ann"]
    # A server that knows no EHLO is greeted with HELO.
    with net.scripted_server(["220 Hi", "502 Not implemented", "250 Hello", *net.UP_TO_DATA[2:], "250 Taken"]) as port:
        assert send(files, "DirectSMTP", Mail=MAIL, SMTP={"Server": "127.0.0.1", "Port": port}) == (0, "")


HTTP_LOGINS = {
    "wrong password": ({}, {"Password": "guess"}, "Basic"),
    "digest alone": ({"challenge": 'Digest realm="forms", nonce="abc", qop="auth"'}, {}, "Digest"),
    "the integrated logins": ({"challenge": "Negotiate, NTLM"}, {}, "Negotiate, NTLM"),
    "digest, then basic": ({"challenge": 'Digest realm="forms", nonce="abc", Basic realm="forms"'}, {},
                           "Digest, Basic"),
}


@pytest.mark.parametrize("case", HTTP_LOGINS)
def test_a_refused_web_login_is_quoted_with_the_schemes_offered(files, case):
    server_options, login, offered = HTTP_LOGINS[case]
    with net.form_server(**server_options) as server:
        http = {"Server": "localhost", "Port": server.port, "Field": "doc", **LOGIN, **login}
        exit_code, errors = send(files, "HTTP", HTTP=http, PROXY={"Direct": "Yes"})
    [line] = errors.splitlines()
    assert exit_code == 1 and "The server answered the login: 401 Unauthorized" in line, line
    assert f"The server offers the login schemes {offered}" in line and "guess" not in line, line
    assert not server.forms


FTP_STEPS = {
    "folder made": ("elrwm", {}, None),
    "folder refused": ("elrw", {}, "The server answered the folder /reports/2026: 550"),
    "login refused": ("elrwm", {"Password": "wrong"}, "The server answered the login: 530 Authentication failed"),
}


@pytest.mark.parametrize("case", FTP_STEPS)
def test_each_ftp_step_makes_what_it_may_or_quotes_the_server(files, tmp_path, case):
    permissions, login, words = FTP_STEPS[case]
    (served := tmp_path / "served").mkdir()
    with net.ftp_server(served, permissions=permissions) as port:
        ftp = {"Server": "127.0.0.1/reports/2026", "Port": port, **LOGIN, **login}
        exit_code, errors = send(files, "FTP", FTP=ftp)
    stored = served / "reports" / "2026"
    if words is None:
        assert (exit_code, errors) == (0, "")
        assert all((stored / path.name).read_bytes() == path.read_bytes() for path in files)
        return
    [line] = errors.splitlines()
    assert exit_code == 1 and words in line and "extended information" not in line, line
    assert line.endswith("Not sent: a.pdf, b c.bin"), line


# A server that cannot be reached is named as such before any name is judged.
def test_an_unreachable_ftp_server_is_named_before_its_names(files):
    port = net.free_port()
    ftp = {"Server": "127.0.0.1/Входящие", "Port": port, "UserName": "Анна", "Password": "x"}
    exit_code, errors = send(files, "FTP", marked=True, FTP=ftp)
    [line] = errors.splitlines()
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {port}: Error: "), line
    assert "cannot take" not in line and line.endswith("Not sent: a.pdf, b c.bin"), line


# With no mail client set up, a send through the default one ends at once, and says so. A new
# prefix sets up one of its own, which hands the mail to the desktop.
@pytest.mark.parametrize("mode", ["ThroughDefault", "LaunchDefault"])
def test_no_default_mail_client_ends_the_send(files, mode):
    subprocess.run(["wine", "reg", "delete", r"HKLM\Software\Clients\Mail", "/f"], capture_output=True)
    started = time.monotonic()
    exit_code, errors = send(files, mode, Mail={"To": "bob@b.test"})
    assert exit_code == 1 and "Error: [Wirrel] MAPI not installed. Not sent: a.pdf, b c.bin" in errors, errors
    assert time.monotonic() - started < 30


def delivered(way, tmp_path, server):
    """What arrived of the file a.bin."""
    if way == "DirectSMTP":
        return [part.get_content() for message in server.messages for part in message.iter_attachments()]
    if way == "FTP":
        return [path.read_bytes() for path in (tmp_path / "in").glob("a.bin")]
    return [parts[1][2] for _, parts in server.forms]


def sent_by(way, files, tmp_path):
    """Sends the files by `way`; returns what the send said and the server."""
    if way == "DirectSMTP":
        with net.smtp_server() as box:
            mail = {"From": "ann@a.test", "To": "bob@b.test", "Subject": "Files"}
            return send(files, way, Mail=mail, SMTP={"Port": box.port}), box
    if way == "FTP":
        with net.ftp_server(tmp_path) as port:
            return send(files, way, FTP={"Server": "127.0.0.1/in", "Port": port, **LOGIN}), None
    with net.form_server() as server:
        http = {"Server": "localhost", "Port": server.port, "Field": "doc", **LOGIN}
        return send(files, way, HTTP=http, PROXY={"Direct": "Yes"}), server


# Written in place at each of its reads in turn, of its size or longer, with its times set back:
# the file arrives whole, as it was or as it is, or is named, where a mix of the two versions went
# unsaid.
@pytest.mark.parametrize("size", [300000, 400000])
@pytest.mark.parametrize("way", ["DirectSMTP", "FTP", "HTTP"])
def test_a_file_written_while_it_is_sent_arrives_whole_or_is_named(tmp_path, way, size):
    first, other = os.urandom(300000), os.urandom(size)
    path = tmp_path / "a.bin"
    (tmp_path / "in").mkdir()
    after = 1
    while True:
        path.write_bytes(first)
        for old in (tmp_path / "in").iterdir():
            old.unlink()
        with HeldRead(path, after, lambda: write_in_place(path, other)) as held:
            (exit_code, errors), server = sent_by(way, [path], tmp_path)
        if not held.made:
            break
        got = delivered(way, tmp_path, server)
        if "The file was written while it was being sent" in errors:
            assert exit_code == 1 and "a.bin" in errors, (after, errors)
            assert way == "FTP" or not got, (after, errors)  # a stored file is named as what may be left
        else:
            assert exit_code == 0 and got in ([first], [other]), (after, errors)
        after += 1
    assert after > 3, "the file was sent in fewer pieces than it takes"


def test_the_files_after_one_written_while_it_is_sent_are_sent_all_the_same(tmp_path):
    """Each file goes to the server in a request of its own: each changed one is named with what
    befell it, never the one between them or after them, which arrive."""
    rest = os.urandom(5000)
    versions = {name: (os.urandom(300000), os.urandom(300000)) for name in ["a.bin", "c.bin"]}
    between = tmp_path / "s2.bin"
    (tmp_path / "in").mkdir()
    between.write_bytes(rest)
    after, both = 1, 0
    while True:
        changes = []
        for name, (first, other) in versions.items():
            (tmp_path / name).write_bytes(first)
            changes.append(HeldRead(tmp_path / name, after, lambda path=tmp_path / name, other=other:
                                    write_in_place(path, other)))
        with changes[0] as held, changes[1]:
            (exit_code, errors), server = sent_by("HTTP", [tmp_path / "a.bin", between, tmp_path / "c.bin"],
                                                  tmp_path)
        if not held.made:
            break
        got = [content for _, parts in server.forms for _, _, content in parts]
        assert rest in got and "s2.bin" not in errors, (after, errors)
        named = [name for name in versions if f"{name} did not arrive" in errors]
        for name in named:
            assert exit_code == 1 and not set(versions[name]) & set(got), (after, errors)
        both += len(named) == 2
        after += 1
    assert both, "no change fell while both files were sent"
