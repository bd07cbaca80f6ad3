"""What the sending tool's last page reports of each sending."""

import contextlib
import fnmatch

import net_support as net
import pytest
from desktop import desktop, wait_for  # noqa: F401
from test_net_mail import mail_client  # noqa: F401
from wizard import *  # noqa: F403

SEND_MODE, SMTP, FTP, HTTP = 1145, 2, 3, 4
MAIL_FROM, MAIL_TO, MAIL_CC, MAIL_SERVER, MAIL_PORT = 1147, 1023, 1148, 1160, 1024
SERVER, PORT, USER, PASSWORD, FIELD, PROXY_TYPE, DIRECT = 1149, 1150, 1151, 1152, 1158, 1157, 1
LOG = 1176
SENT = "All Files Sent Successfully"


@contextlib.contextmanager
def mail(recipients):
    with net.smtp_server() as box:
        fields = {MAIL_FROM: "ann@a.test", MAIL_SERVER: "127.0.0.1", MAIL_PORT: box.port}
        yield SMTP, {**fields, **recipients}
    assert box.recipients == [r for r in recipients.values() if not r.startswith("nobody")]


@contextlib.contextmanager
def upload(tmp_path, password):
    (served := tmp_path / "served").mkdir()
    with net.ftp_server(served) as port:
        yield FTP, {SERVER: "127.0.0.1", PORT: port, USER: "ann", PASSWORD: password}
    assert [p.name for p in served.iterdir()] == (["a.pdf"] if password == "secret" else [])


@contextlib.contextmanager
def post(status):
    with net.form_server(status=status) as server:
        yield HTTP, {SERVER: "localhost", PORT: server.port, USER: "ann", PASSWORD: "secret", FIELD: "doc"}
    assert len(server.forms) == 1


@contextlib.contextmanager
def moved_post(status):
    """A form that the server moves elsewhere has not arrived."""
    with net.form_server(moved={"/": (status, "/stored")}) as server:
        yield HTTP, {SERVER: "localhost", PORT: server.port, USER: "ann", PASSWORD: "secret", FIELD: "doc"}
    assert server.forms == []


def send(wizard, mode, fields):
    """Fills in Send Setup and sends."""
    wizard.window.choose(SEND_MODE, mode)
    if mode == HTTP:
        wizard.window.choose(PROXY_TYPE, DIRECT)
    for id, text in fields.items():
        wizard.window.type(id, text)
    wizard.leave("Send Setup")


ICON_COLOURS = {"error": (214, 56, 47), "warning": (255, 194, 26), "information": (47, 127, 214)}


def icon_kind(desktop, rect):
    """The kind of message icon at the left of the rectangle, by the colour of its face."""
    left, top, right, bottom = rect
    pixels = desktop.pixels((left, top, min(right, left + 48), min(bottom, top + 48)))

    def count(colour):
        return sum(all(abs(a - b) < 16 for a, b in zip(pixel, colour)) for pixel in pixels)

    found = {kind: count(colour) for kind, colour in ICON_COLOURS.items()}
    return max(found, key=found.get) if max(found.values()) > 30 else None


# Of the mail, a refused copy only warns; a refused addressee means that nobody got it.
CASES = {
    "mail": (lambda _: mail({MAIL_TO: "bob@b.test"}), "Sending e-Mail...", "information", SENT),
    "mail to nobody": (lambda _: mail({MAIL_TO: "nobody@b.test"}), "Sending e-Mail...", "error",
                       "Error: [Wirrel] No valid recipient specified"),
    "copy to nobody": (lambda _: mail({MAIL_TO: "bob@b.test", MAIL_CC: "nobody@c.test"}),
                       "Sending e-Mail...", "warning",
                       "Warning: [Wirrel] Invalid recipient(s) specified"),
    "ftp": (lambda tmp: upload(tmp, "secret"), "Sending Files...", "information", SENT),
    "ftp refused": (lambda tmp: upload(tmp, "guess"), "Sending Files...", "error",
                    "Error: [Operating system] The login request was denied"),
    "http": (lambda _: post(200), "Sending Files...", "information", SENT),
    "http refused": (lambda _: post(500), "Sending Files...", "error", "Error: [Wirrel] Refused by the server"),
    "http moved": (lambda _: moved_post(302), "Sending Files...", "error", "The server answered: 302 Found, to /stored"),
}


@pytest.mark.parametrize("case", CASES)
def test_each_sending_is_logged_with_its_outcome(wizard, tmp_path, case):
    server, heading, kind, words = CASES[case]
    window = wizard.start(SEND_FILES)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1))
    wizard.leave("Files Selection List")
    with server(tmp_path) as (mode, fields):
        send(wizard, mode, fields)
        log = wait_for(lambda: window.control(LOG).text and window.now().enabled and window.control(LOG), "the log")
    window.control(text=heading)
    # One entry, and an error says what it is, whatever its words.
    assert "\n" not in log.text and words in log.text and (log.text == SENT) == (words == SENT)
    wait_for(lambda: not wizard.desktop.windows(heading), "the progress window to close")
    assert icon_kind(wizard.desktop, log.rect) == kind
    wizard.look(f"Send Status {case}")


PREVIOUS = 1011


def test_each_sending_adds_its_entry_and_names_the_file_that_failed(wizard, tmp_path):
    (served := tmp_path / "served").mkdir()
    (served / "b.pdf").mkdir()  # the server cannot store a file there
    window = wizard.start(SEND_FILES)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1), numbered_pdf(tmp_path / "b.pdf", 1))
    wizard.leave("Files Selection List")

    def lines(count):
        log = window.control(LOG)

        def entries():
            text = log.now().text
            return text and text.count("\n") == count - 1 and window.now().enabled and text

        return wait_for(entries, f"{count} entries in the log").split("\n")

    with net.ftp_server(served) as port:
        window.choose(SEND_MODE, FTP)
        for id, text in {SERVER: "127.0.0.1", PORT: port, USER: "ann", PASSWORD: "secret"}.items():
            window.type(id, text)
        wizard.leave("Send Setup")
        refusal = (
            f"Error: [Wirrel] Refused by the server. b.pdf did not arrive at 127.0.0.1, port {port}."
            " The server answered: 550 Is a directory. Arrived before it: a.pdf"
        )
        assert lines(1) == [refusal]
        assert [p.name for p in served.iterdir() if p.is_file()] == ["a.pdf"]
        (served / "b.pdf").rmdir()
        window.press(PREVIOUS)
        wizard.leave("Send Setup")
        assert lines(2) == [refusal, SENT]
    wait_for(lambda: not wizard.desktop.windows("Sending Files..."), "the progress window to close")
    wizard.look("Send Status after a refusal")
    assert sorted(p.name for p in served.iterdir()) == ["a.pdf", "b.pdf"]


def send_by_ftp(wizard, tmp_path, paths, handler=net.FTPHandler, folder=""):
    """Sends the files from the window into the folder; returns the log's entry and the names there."""
    (served := tmp_path / "served").mkdir(exist_ok=True)
    window = wizard.start(SEND_FILES)
    wizard.add_files(*paths)
    wizard.leave("Files Selection List")
    with net.ftp_server(served, handler=handler) as port:
        window.choose(SEND_MODE, FTP)
        server = "127.0.0.1" + (f"/{folder}" if folder else "")
        for id, text in {SERVER: server, PORT: port, USER: "ann", PASSWORD: "secret"}.items():
            window.type(id, text)
        wizard.leave("Send Setup")
        log = wait_for(lambda: window.control(LOG).text and window.now().enabled and window.control(LOG), "the log")
    into = served / folder
    return log.text, sorted(p.name for p in into.iterdir()) if into.is_dir() else []


# The server gets each name as it is, or the file is named and nothing goes.
NAMES = {
    "utf-8 server": (net.FTPHandler, ["Отчёт.pdf", "日本語.pdf", "Обзор.pdf", "café.pdf"], None),
    "code page server, names it holds": (net.CodePageHandler, ["café.pdf", "naïve.pdf"], None),
    "code page server, a name it lacks": (net.CodePageHandler, ["café.pdf", "Отчёт.pdf"],
                                          "The server cannot take this file name as it is. Отчёт.pdf did not"
                                          " arrive at 127.0.0.1, port *. No file arrived before it. Not sent: café.pdf"),
    "one name in two folders": (net.FTPHandler, ["a.pdf", "other/a.pdf", "b.pdf"],
                                "Another file of the upload has the same name on the server. a.pdf did"
                                " not arrive at 127.0.0.1, port *. No file arrived before it. Not sent: a.pdf, b.pdf"),
    "names that differ in case": (net.FTPHandler, ["Отчёт.pdf", "x/ОТЧЁТ.pdf"],
                                  "Another file of the upload has the same name on the server."),
    "utf-8 server, a folder": (net.FTPHandler, ["Отчёт.pdf"], None, "Café"),
    "code page server, a folder": (net.CodePageHandler, ["café.pdf"], None, "Café"),
    "utf-8 server, a Cyrillic folder": (net.FTPHandler, ["Отчёт.pdf", "a.pdf"], None, "Входящие"),
    "utf-8 server, a Japanese folder": (net.FTPHandler, ["日本語.pdf"], None, "受信"),
    "code page server, a Cyrillic folder": (net.CodePageHandler, ["a.pdf", "b.pdf"],
                                            "The server cannot take the folder of the address as it is."
                                            " Not sent: a.pdf, b.pdf", "Входящие"),
    "code page server, a Japanese folder": (net.CodePageHandler, ["a.pdf"],
                                            "The server cannot take the folder of the address as it is."
                                            " Not sent: a.pdf", "日本語"),
}


@pytest.mark.parametrize("case", NAMES)
def test_ftp_names_arrive_as_they_are_or_the_file_is_named(wizard, tmp_path, case):
    handler, names, refusal, *folder = NAMES[case]
    folder = folder[0] if folder else ""
    paths = []
    for name in names:
        (tmp_path / name).parent.mkdir(exist_ok=True)
        paths.append(numbered_pdf(tmp_path / name, 1))
    entry, served = send_by_ftp(wizard, tmp_path, paths, handler, folder)
    if refusal:
        assert fnmatch.fnmatchcase(entry, f"*{refusal}*") and served == [], entry
    else:
        assert entry == SENT and served == sorted(names)
        into = tmp_path / "served" / folder
        assert all((into / name).read_bytes() == (tmp_path / name).read_bytes() for name in names)


@contextlib.contextmanager
def receiver(way, tmp_path):
    """Yields the sending mode, the fields that reach the server, and what it has received so far."""
    if way == "ftp":
        (served := tmp_path / "served").mkdir()
        with net.ftp_server(served) as port:
            fields = {SERVER: "127.0.0.1", PORT: port, USER: "ann", PASSWORD: "secret"}
            yield FTP, fields, lambda: sorted(p.name for p in served.iterdir())
    elif way == "http":
        with net.form_server() as server:
            fields = {SERVER: "localhost", PORT: server.port, USER: "ann", PASSWORD: "secret", FIELD: "doc"}
            yield HTTP, fields, lambda: [parts[1][1] for _, parts in server.forms]
    else:
        with net.smtp_server() as box:
            fields = {MAIL_FROM: "ann@a.test", MAIL_TO: "bob@b.test", MAIL_SERVER: "127.0.0.1", MAIL_PORT: box.port}
            yield SMTP, fields, lambda: [a.get_filename() for m in box.messages for a in m.iter_attachments()]


# A second send after the first file of the list was removed names it and what was not sent.
@pytest.mark.parametrize("way", ["ftp", "http", "mail"])
def test_a_file_removed_before_a_second_send_is_named(wizard, tmp_path, way):
    paths = [numbered_pdf(tmp_path / name, 1) for name in ("a.pdf", "b.pdf")]
    window = wizard.start(SEND_FILES)
    wizard.add_files(*paths)
    wizard.leave("Files Selection List")

    def entries(count):
        log = window.control(LOG)
        return wait_for(lambda: (t := log.now().text) and t.count("\n") == count - 1 and window.now().enabled and t,
                        f"{count} entries").split("\n")

    with receiver(way, tmp_path) as (mode, fields, received):
        send(wizard, mode, fields)
        assert entries(1) == [SENT]
        assert received() == ["a.pdf", "b.pdf"]
        paths[0].unlink()
        window.press(PREVIOUS)
        wizard.leave("Send Setup")
        second = entries(2)[1]
        assert received() == ["a.pdf", "b.pdf"]
    assert second.startswith("Error: [Operating system] File not found. a.pdf did not arrive") and second.endswith(
        "Not sent: b.pdf"), second


# A server that cannot be reached is named in the log as the command line names it.
@pytest.mark.parametrize("mode", [HTTP, SMTP])
def test_the_log_names_the_server_as_the_command_line_does(wizard, tmp_path, mode):
    from test_send_files import send as send_from_command_line

    port = net.free_port()
    source = numbered_pdf(tmp_path / "a.pdf", 1)
    if mode == HTTP:
        fields = {SERVER: "127.0.0.1", PORT: port, FIELD: "doc"}
        sections = {"HTTP": {"Server": "127.0.0.1", "Port": port, "Field": "doc"}, "PROXY": {"Direct": "Yes"}}
        way = "HTTP"
    else:
        fields = {MAIL_FROM: "ann@a.test", MAIL_TO: "bob@b.test", MAIL_SERVER: "127.0.0.1", MAIL_PORT: port}
        sections = {"Mail": {"From": "ann@a.test", "To": "bob@b.test"}, "SMTP": {"Server": "127.0.0.1", "Port": port}}
        way = "DirectSMTP"
    exit_code, errors = send_from_command_line([source], way, **sections)
    [line] = errors.splitlines()
    assert exit_code == 1 and line.startswith(f"127.0.0.1, port {port}: Error: "), line
    window = wizard.start(SEND_FILES)
    wizard.add_files(source)
    wizard.leave("Files Selection List")
    send(wizard, mode, fields)
    log = wait_for(lambda: window.control(LOG).text and window.now().enabled and window.control(LOG), "the log")
    assert log.text == line


# A login by Digest, taken or refused, reads in the log as on the command line, and a refused one
# goes by no other way.
@pytest.mark.parametrize("password", ["secret", "guess"])
def test_a_digest_login_reads_alike_in_the_log_and_on_the_command_line(wizard, tmp_path, password):
    from test_send_files import send as send_from_command_line

    source = numbered_pdf(tmp_path / "a.pdf", 1)
    gate = net.DigestGate(basic=True)
    with net.form_server(gate=gate) as server:
        http = {"Server": "localhost", "Port": server.port, "Field": "doc", "UserName": "ann", "Password": password}
        exit_code, errors = send_from_command_line([source], "HTTP", HTTP=http, PROXY={"Direct": "Yes"})
        window = wizard.start(SEND_FILES)
        wizard.add_files(source)
        wizard.leave("Files Selection List")
        send(wizard, HTTP, {SERVER: "localhost", PORT: server.port, USER: "ann", PASSWORD: password, FIELD: "doc"})
        log = wait_for(lambda: window.control(LOG).text and window.now().enabled and window.control(LOG), "the log")
    assert gate.basic_offered == [] and password not in log.text
    if password == "secret":
        assert (exit_code, errors) == (0, "") and log.text == SENT
        assert [parts[1][1] for _, parts in server.forms] == ["a.pdf", "a.pdf"]
        return
    [line] = errors.splitlines()
    assert exit_code == 1 and "The server offers the login schemes Digest, Basic" in line, line
    assert log.text == line and server.forms == []


# A setting that cannot go, as an address of a secure scheme that the uploaders do not speak, is
# refused in the log with the words of the command line, which names the key where the log names
# the field; the password is shown in neither, and nothing goes.
REFUSED_SETTINGS = {
    "ftps address": (FTP, lambda port: {SERVER: f"ftps://ann:secret@127.0.0.1:{port}/in"},
                     lambda port: {"FTP": {"Server": f"ftps://ann:secret@127.0.0.1:{port}/in"}}, "Send.FTP.Server",
                     "FTP Server Properties, Server", "Invalid argument. As written: ftps://ann@127.0.0.1:{port}/in"),
    "port beyond 65535": (HTTP, lambda port: {SERVER: "http://ann:secret@127.0.0.1:65561/", FIELD: "doc"},
                          lambda port: {"HTTP": {"Server": "http://ann:secret@127.0.0.1:65561/", "Field": "doc"},
                                        "PROXY": {"Direct": "Yes"}}, "Send.HTTP.Server",
                          "HTTP Server Properties, URL", "As written: http://ann@127.0.0.1:65561/"),
    "sender beyond ascii": (SMTP, lambda port: {MAIL_FROM: "Änn <änn@a.test>", MAIL_TO: "bob@b.test",
                                                MAIL_SERVER: "127.0.0.1", MAIL_PORT: port},
                            lambda port: {"Mail": {"From": "Änn <änn@a.test>", "To": "bob@b.test"},
                                          "SMTP": {"Server": "127.0.0.1", "Port": port}}, "Send.Mail.From",
                            "E-Mail Properties, From", "As written: änn@a.test"),
    "password beyond the code page": (HTTP, lambda port: {SERVER: "localhost", PORT: port, USER: "ann",
                                                          PASSWORD: "пароль", FIELD: "doc"},
                                      lambda port: {"HTTP": {"Server": "localhost", "Port": port, "Field": "doc",
                                                             "UserName": "ann", "Password": "пароль"},
                                                    "PROXY": {"Direct": "Yes"}}, "Send.HTTP.Password",
                                      "HTTP Server Properties, Password", "The server cannot take this login"),
}


@contextlib.contextmanager
def nothing_taken(case):
    """The port of a server where nothing may arrive: one that asks for the login where the case
    has one to refuse, else one that counts the connections."""
    if case.startswith("password"):
        with net.form_server(login={"user": "ann", "password": "пароль"}) as server:
            yield server.port
        assert server.forms == [] and not any(server.authorizations)
        return
    port = net.free_port()
    with net.trap("127.0.0.1", port) as taken:
        yield port
    assert taken == []


@pytest.mark.parametrize("case", REFUSED_SETTINGS)
def test_a_refused_setting_is_named_by_its_field_as_the_command_line_names_its_key(wizard, tmp_path, case):
    from test_send_files import send as send_from_command_line

    mode, fields, sections, key, field, words = REFUSED_SETTINGS[case]
    source = numbered_pdf(tmp_path / "a.pdf", 1)
    with nothing_taken(case) as port:
        way = {FTP: "FTP", HTTP: "HTTP", SMTP: "DirectSMTP"}[mode]
        exit_code, errors = send_from_command_line([source], way, marked=True, **sections(port))
        window = wizard.start(SEND_FILES)
        wizard.add_files(source)
        wizard.leave("Files Selection List")
        send(wizard, mode, fields(port))
        log = wait_for(lambda: window.control(LOG).text and window.now().enabled and window.control(LOG), "the log")
    [line] = errors.splitlines()
    assert exit_code == 1, errors
    assert not any(password in text for password in ("secret", "пароль") for text in (line, log.text))
    assert line.startswith(f"options.ini: {key}: Error: [Wirrel] ") and words.format(port=port) in line, line
    assert log.text == line.replace(f"options.ini: {key}", f"Send Setup, {field}"), (log.text, line)


# A kept setting that the run refuses, which Send Setup may not show, is named in the log as the box
# named it, with each file that was not sent; nothing goes.
KEPT_REFUSALS = {
    "timeout of 0": (FTP, "Send", "Timeout", "0"),
    "passive kept as 7": (FTP, r"Send\FTP", "Passive", "7"),
    "port of 70000": (HTTP, r"Send\HTTP", "Port", "70000"),
}


@pytest.mark.parametrize("case", KEPT_REFUSALS)
def test_a_refused_kept_setting_is_named_in_the_log_with_the_files_not_sent(wizard, tmp_path, case):
    mode, section, name, value = KEPT_REFUSALS[case]
    output_of("wine", "reg", "add", rf"{REGISTRY}\Settings\SendFiles\{section}", "/v", name, "/t", "REG_DWORD",
              "/d", value, "/f")
    source = numbered_pdf(tmp_path / "a.pdf", 1)
    port = net.free_port()
    with net.trap("127.0.0.1", port) as taken:
        window = wizard.start(SEND_FILES)
        wizard.add_files(source)
        wizard.leave("Files Selection List")
        said = []

        def log_or_box():
            for box in wizard.desktop.windows():
                if box.handle != window.handle:
                    said.append("\n".join(c.text for c in box.children() if c.text))
                    wizard.look(f"Refused {case}")
                    box.close()
                    return False
            return window.control(LOG).text and window.now().enabled

        wizard.at("Send Setup")
        server = {FTP: "127.0.0.1", HTTP: f"http://127.0.0.1:{port}/"}[mode]
        send(wizard, mode, {SERVER: server, **({PORT: str(port)} if mode == FTP else {FIELD: "doc"})})
        wait_for(log_or_box, "the log")
        log = window.control(LOG).text
    wizard.look(f"Refused {case} log")
    assert taken == []
    [box] = said
    assert log == f"{box.splitlines()[0]} Not sent: a.pdf", (box, log)


# A send that the user stops, here in the mail client, is said in the log as cancelled, as a run
# that the user stops says on its last page, with the files that did not go; the log said nothing of it.
@pytest.mark.parametrize("mode", [0, 1], ids=["mail client's window", "mail client"])
def test_a_cancelled_send_is_said_in_the_log(wizard, tmp_path, mail_client, monkeypatch, mode):
    monkeypatch.setenv("MAIL_CLIENT_RESULT", "1")  # the user stopped it
    monkeypatch.chdir(tmp_path)
    window = wizard.start(SEND_FILES)
    wizard.add_files(numbered_pdf(tmp_path / "a.pdf", 1), numbered_pdf(tmp_path / "b.pdf", 1))
    wizard.leave("Files Selection List")
    send(wizard, mode, {MAIL_TO: "bob@b.test"})
    log = wait_for(lambda: window.control(LOG).text and window.now().enabled and window.control(LOG), "the log")
    wait_for(lambda: not wizard.desktop.windows("Sending e-Mail..."), "the progress window to close")
    wizard.look(f"Send Status cancelled, {mode}")
    assert log.text == "Cancelled. Not sent: a.pdf, b.pdf"
    assert icon_kind(wizard.desktop, log.rect) == "warning"
