"""The network library's mailers against real and misbehaving peers."""

import subprocess
import time

import pytest

import net_support as net
from net_support import LOGIN, drive, random_file, scripted_server, smtp_server, tls  # noqa: F401

ATTACHMENT_NOT_FOUND = 0x820B272E
CONNECTION_RESET = 0x83F42746
TIMED_OUT = 0x83F4274C
CONNECTION_REFUSED = 0x83F4274D
TLS_REFUSED = 0x820B2781


def send(port, *files, **options):
    defaults = {"server": "localhost", "sender": "ann@a.test", "to": "bob@b.test"}
    return drive("smtp", *files, port=port, **{**defaults, **options})


def test_message_arrives_whole_over_tls(tls, tmp_path):
    subject = "Отчёт \U0001f600 é" * 22
    body = ".starts with a dot\r\n.\r\n" + "." * 200 + " Grüße"
    sizes = {"empty": 0, "a line": 57, "Годовой отчёт, часть первая и вторая.pdf": 1024}
    files = [random_file(tmp_path, n, s) for n, s in {**sizes, "big": 20_000_000}.items()]
    with smtp_server(tls["good"]) as box:
        people = {"sender": "Åsa Öst <asa@a.test>", "cc": '"Lee, Cy" <cy@c.test>'}
        assert send(box.port, *files, tls=1, subject=subject, body=body, **people, **LOGIN) == 0
    [message] = box.messages
    assert not any(part.defects for part in message.walk())
    assert not any(value.defects for value in message.values())
    assert (message["From"], message["CC"]) == (people["sender"], people["cc"])
    assert message["Subject"] == subject
    assert abs(message["Date"].datetime.timestamp() - time.time()) < 600
    assert message.get_body().get_content() == body
    assert box.recipients == ["bob@b.test", "cy@c.test"]
    attachments = {part.get_filename(): part.get_content() for part in message.iter_attachments()}
    assert attachments == {path.name: path.read_bytes() for path in files}


@pytest.mark.parametrize("certificate", ["wrong name", "untrusted"])
def test_password_is_not_given_to_an_unproven_server(tls, certificate):
    with smtp_server(tls[certificate]) as box:
        assert send(box.port, tls=1, **LOGIN) >> 16 == 0x800B
    assert not box.logins and not box.messages


# Whoever offers TLS gets the password only through it, and only when it proves who it is.
@pytest.mark.parametrize(
    "certificate, code, logins_in_clear",
    [("good", net.OK, []), ("untrusted", None, []), (None, net.OK, [b"ann"])],
)
def test_offered_tls_is_used_unasked(tls, certificate, code, logins_in_clear):
    with smtp_server(tls.get(certificate), demand=False) as box:
        result = send(box.port, tls=0, **LOGIN)
    assert result == code if code is not None else result >> 16 == 0x800B
    assert box.logins_in_clear == logins_in_clear
    assert len(box.messages) == (code == net.OK)


def test_wrong_password_fails(tls):
    with smtp_server(tls["good"]) as box:
        assert send(box.port, tls=1, user="ann", password="guess") == net.REFUSED
    assert box.logins == [b"ann"]


@pytest.mark.parametrize(
    "options, code, recipients",
    [
        ({"cc": "nobody@c.test"}, net.SOME_RECIPIENTS_REFUSED, ["bob@b.test"]),
        ({"cc": "cy@c.test\r\nRSET"}, net.SOME_RECIPIENTS_REFUSED, ["bob@b.test"]),
        ({"to": "nobody@b.test"}, net.NO_RECIPIENT, []),
        ({"cancel_at": 300}, net.CANCELLED, []),
    ],
)
def test_result_tells_who_got_the_message(tmp_path, options, code, recipients):
    with smtp_server() as box:
        assert send(box.port, random_file(tmp_path, "file", 900_000), **options) == code
    assert box.recipients == recipients


def test_refusal_after_the_data_fails():
    with smtp_server() as box:
        box.final_reply = "552 Too large"
        assert send(box.port) == net.REFUSED


def test_line_break_in_the_subject_adds_no_header():
    with smtp_server() as box:
        assert send(box.port, subject="Hello\r\nBcc: eve@e.test", body=".") == 0
    [message] = box.messages
    assert "Bcc" not in message
    assert message.get_content() == ".\r\n"


UP_TO_DATA = net.UP_TO_DATA


@pytest.mark.parametrize(
    "replies, code",
    [
        (UP_TO_DATA + ["250 Taken"], net.OK),
        (UP_TO_DATA, CONNECTION_RESET),
        (UP_TO_DATA[:2], CONNECTION_RESET),
        (["220 Hi", "354 What"], net.UNKNOWN_RESPONSE),
        (["220 Hi", None], TIMED_OUT),
        # Offered on the final line of the greeting, STARTTLS is tried unasked.
        (["220 Hi", "250-Hi\r\n250 starttls", "502 Not now"], TLS_REFUSED),
    ],
)
def test_odd_servers(replies, code):
    with scripted_server(replies) as port:
        assert send(port, timeout_ms=3000) == code


def test_closed_port_fails():
    assert send(net.free_port()) == CONNECTION_REFUSED


MAIL_CLIENTS = r"HKLM\Software\Clients\Mail"


def reg(*arguments):
    result = subprocess.run(["wine", "reg", *arguments, "/f"], capture_output=True, text=True)
    assert result.returncode == 0, result.stderr


def set_mail_client(library):
    """Makes the recording client the default one; "code_page_mail_client" takes no Unicode."""
    reg("add", MAIL_CLIENTS, "/ve", "/d", "Recorder")
    path = f"Z:{net.BIN / f'{library}.dll'}".replace("/", "\\")
    reg("add", MAIL_CLIENTS + r"\Recorder", "/v", "DLLPath", "/d", path)


@pytest.fixture(scope="module")
def mail_client():
    set_mail_client("recording_mail_client")
    yield
    reg("delete", MAIL_CLIENTS)


def test_mail_client_gets_the_message(mail_client, tmp_path):
    attachment = tmp_path / "Ж" / "a.txt"
    attachment.parent.mkdir()
    attachment.write_text("content")
    people = {"to": "Ann; Ann <other@a.test>", "cc": "Stranger; cy@c.test"}
    code = drive("mapi", attachment, cwd=tmp_path, subject="Grüße", body="Text", dialog=1, **people)
    assert code == net.SOME_RECIPIENTS_REFUSED
    assert (tmp_path / "mail.txt").read_text("utf-8").splitlines() == [
        "flags 8",
        "subject Grüße",
        "body Text",
        "recipient 1 Ann SMTP:ann@book.test",
        "recipient 1 Ann SMTP:other@a.test",
        "recipient 2 cy@c.test SMTP:cy@c.test",
        "file a.txt content",
    ]


def test_mail_client_failures(mail_client, tmp_path, monkeypatch):
    assert drive("mapi", tmp_path / "missing", cwd=tmp_path, to="Ann") == ATTACHMENT_NOT_FOUND
    assert drive("mapi", cwd=tmp_path, to="Stranger") == net.NO_RECIPIENT
    for result, code in {1: net.CANCELLED, 7: 0x820B2725, 9: 0x820B272C}.items():
        monkeypatch.setenv("MAIL_CLIENT_RESULT", str(result))
        assert drive("mapi", cwd=tmp_path, to="Ann") == code


# The client gets the message as it was written, in Unicode where it takes it; one that takes only
# the code page gets nothing that it would change, and the key or the file is named.
UNICODE_MAIL = {"From": "ann@a.test", "To": "Лев <lev@b.test>", "Subject": "Отчёт за год", "Content": "Добрый день"}
CODE_PAGE_CASES = {
    "subject": ({"Subject": "Отчёт за год"}, "a.pdf", "Send.Mail.Subject"),
    "body": ({"Content": "Добрый день"}, "a.pdf", "Send.Mail.Content"),
    "recipient's name": ({"To": "Лев <lev@b.test>"}, "a.pdf", "Send.Mail.To"),
    "file name": ({}, "Отчёт.pdf", "Отчёт.pdf"),
    "within the code page": ({"Subject": "Grüße", "Content": "Café"}, "a.pdf", None),
}


@pytest.fixture
def code_page_mail_client(mail_client):
    set_mail_client("code_page_mail_client")
    yield
    set_mail_client("recording_mail_client")


def test_the_default_client_gets_the_message_in_unicode(mail_client, tmp_path):
    from test_send_files import send as send_files

    (attachment := tmp_path / "Отчёт.pdf").write_text("report")
    assert send_files([attachment], "ThroughDefault", marked=True, Mail=UNICODE_MAIL) == (0, "")
    assert (tmp_path / "mail.txt").read_text("utf-8").splitlines() == [
        "flags 0", "subject Отчёт за год", "body Добрый день", "recipient 1 Лев SMTP:lev@b.test",
        "file Отчёт.pdf report"]


@pytest.mark.parametrize("case", CODE_PAGE_CASES)
def test_a_code_page_client_gets_nothing_it_would_change(code_page_mail_client, tmp_path, case):
    from test_send_files import send as send_files

    mail, name, named = CODE_PAGE_CASES[case]
    (attachment := tmp_path / name).write_text("report")
    exit_code, errors = send_files([attachment], "ThroughDefault", marked=True, Mail={"To": "bob@b.test", **mail})
    if named is None:
        assert (exit_code, errors) == (0, "")
        assert (tmp_path / "mail.txt").read_text("cp1252").splitlines()[1:3] == ["subject Grüße", "body Café"]
        return
    [line] = errors.splitlines()
    assert exit_code == 1 and f"{named}: Error: [Wirrel] The mail client takes text only in" in line, line
    assert line.endswith(f"Not sent: {name}") and not (tmp_path / "mail.txt").exists(), line
