"""Servers on the loopback interface, and the program that drives the network library."""

import base64
import contextlib
import email
import hashlib
import hmac
import email.policy
import http.server
import os
import pathlib
import re
import secrets
import socket
import ssl
import subprocess
import threading
import time
import types

import pytest
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer

BIN = pathlib.Path(__file__).resolve().parents[2] / "build/windows/bin"
LOGIN = {"user": "ann", "password": "secret"}

OK = 0
CANCELLED = 0x820B01F4
UNKNOWN_RESPONSE = 0x820B2710
REFUSED = 0x820B2711
NO_RECIPIENT = 0x820B2716
SOME_RECIPIENTS_REFUSED = 0x420B2717
PROXY_LOGIN_REFUSED = 0x820B2718
SERVER_LOGIN_REFUSED = 0x820B2719


def failed(code):
    return code >= 0x80000000


def drive(job, *files, cwd=None, **options):
    """Runs one job and returns its result code."""
    arguments = [f"{name}={value}" for name, value in options.items()]
    arguments += [f"file=Z:{path}" for path in files]
    command = ["wine", BIN / "send_driver.exe", job, *arguments]
    return int(subprocess.check_output(command, cwd=cwd, timeout=120), 16)


def random_file(folder, name, size):
    path = folder / name
    path.write_bytes(os.urandom(size))
    return path


def family_of(host):
    return socket.AF_INET6 if ":" in host else socket.AF_INET


def free_port():
    with socket.create_server(("127.0.0.1", 0)) as listener:
        return listener.getsockname()[1]


@pytest.fixture(scope="module")
def tls(tmp_path_factory):
    """Server contexts: "good", "wrong name" and "untrusted", with their authority trusted."""
    folder = tmp_path_factory.mktemp("tls")

    def certify(name, subject, *options):
        command = ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2"]
        command += ["-keyout", f"{name}.key", "-out", f"{name}.pem", "-subj", f"/CN={subject}"]
        subprocess.run([*command, *options], cwd=folder, check=True, capture_output=True)

    def server(name, host, *options):
        extensions = [f"subjectAltName=DNS:{host}", "basicConstraints=CA:FALSE"]
        certify(name, host, *options, *(word for e in extensions for word in ("-addext", e)))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(folder / f"{name}.pem", folder / f"{name}.key")
        return context

    certify("root", "Test authority")
    root = folder / "root.der"
    root.write_bytes(ssl.PEM_cert_to_DER_cert((folder / "root.pem").read_text()))
    issued = ("-CA", "root.pem", "-CAkey", "root.key")
    assert drive("trust", root) == OK
    yield {
        "good": server("good", "localhost", *issued),
        "wrong name": server("wrong", "elsewhere.test", *issued),
        "untrusted": server("untrusted", "localhost"),
    }
    drive("distrust", root)


class DigestGate:
    """Asks for a Digest login (RFC 7616) by a challenge for each of `algorithms`, and Basic after
    them when `basic`, and checks each answer as that computes it: the response, the request
    target, the opaque value and a count that grows, the login in `charset` (the code page if none)
    and the user name hashed where asked. A nonce serves `uses` requests, and is then called
    stale. It keeps each login taken as (algorithm, nc, target), and every Basic one
    offered."""

    def __init__(self, login=LOGIN, realm="forms", algorithms=("SHA-256",), qop="auth", basic=False,
                 uses=None, charset=None, userhash=False):
        self.user, self.password, self.realm = login["user"], login["password"], realm
        self.algorithms, self.qop, self.basic, self.uses = algorithms, qop, basic, uses
        self.charset, self.userhash = charset, userhash
        self.nonces, self.taken, self.basic_offered = {}, [], []

    def challenges(self, stale=False):
        nonce = secrets.token_urlsafe(12)
        self.nonces[nonce] = {"count": 0, "uses": 0}
        found = []
        for algorithm in self.algorithms:
            found.append(f'Digest realm="{self.realm}", nonce="{nonce}", opaque="kept", algorithm={algorithm}'
                         + (f', qop="{self.qop}"' if self.qop else "") + (", stale=true" if stale else "")
                         + (f', charset="{self.charset}"' if self.charset else "")
                         + (", userhash=true" if self.userhash else ""))
        return found + ([f'Basic realm="{self.realm}"'] if self.basic else [])

    def check(self, value, method, target):
        """Gives "taken", "stale" or "refused"."""
        if not value or not value.startswith("Digest "):
            if value:
                self.basic_offered.append(value)
            return "refused"
        if self.charset:
            value = value.encode("latin-1").decode(self.charset)  # as the header's bytes came
        given = {name: quoted.replace('\\', '') if quoted else bare
                 for name, quoted, bare in re.findall(r'(\w+)=(?:"((?:[^"\\]|\\.)*)"|([^,\s]+))', value[7:])}
        algorithm = given.get("algorithm", "MD5")
        digest = hashlib.sha256 if algorithm.upper().startswith("SHA-256") else hashlib.md5

        def hashed(text):
            return digest(text.encode(self.charset or "cp1252")).hexdigest()

        nonce = given.get("nonce")
        if nonce not in self.nonces or given.get("uri") != target or given.get("opaque") != "kept":
            return "refused"
        secret = hashed(f"{self.user}:{self.realm}:{self.password}")
        if algorithm.lower().endswith("-sess"):
            secret = hashed(f"{secret}:{nonce}:{given['cnonce']}")
        request = hashed(f"{method}:{target}")
        if "qop" in given:
            expected = hashed(f"{secret}:{nonce}:{given['nc']}:{given['cnonce']}:{given['qop']}:{request}")
        else:
            expected = hashed(f"{secret}:{nonce}:{request}")
        state = self.nonces[nonce]
        count = int(given.get("nc", "0"), 16)
        user = hashed(f"{self.user}:{self.realm}") if self.userhash else self.user
        if given.get("username") != user or given.get("response") != expected:
            return "refused"
        if "qop" in given and count <= state["count"]:
            return "refused"
        state["count"], state["uses"] = count, state["uses"] + 1
        if self.uses is not None and state["uses"] > self.uses:
            return "stale"
        self.taken.append((algorithm, given.get("nc"), target))
        return "taken"


class Mailbox:
    """Refuses recipients named "nobody", and keeps the messages and the logins it is offered. A
    sender reply other than "250 OK" refuses every sender."""

    def __init__(self):
        self.messages = []
        self.recipients = []
        self.logins = []
        self.passwords = []
        self.password = b"secret"
        self.logins_in_clear = []
        self.mechanisms = []
        self.greetings = []
        # In place of the AUTH line of the reply to EHLO; "" drops it.
        self.offered_logins = None
        # Lines that the reply to EHLO lists besides, as "AUTH=LOGIN" for clients of old.
        self.more_lines = []
        self.sender_reply = "250 OK"
        self.recipient_refusal = "550 No such user"
        self.final_reply = "250 OK"

    async def handle_EHLO(self, _server, session, _envelope, hostname, responses):
        session.host_name = hostname
        self.greetings.append(hostname)
        responses = responses[:-1] + [f"250-{line}" for line in self.more_lines] + responses[-1:]
        if self.offered_logins is None:
            return responses
        kept = [line for line in responses if not line[4:].startswith("AUTH")]
        return kept[:-1] + ([f"250-AUTH {self.offered_logins}"] if self.offered_logins else []) + kept[-1:]

    async def handle_MAIL(self, _server, _session, envelope, address, options):
        if self.sender_reply.startswith("250"):
            envelope.mail_from, envelope.mail_options = address, options
        return self.sender_reply

    async def auth_CRAM__MD5(self, server, _arguments):
        """RFC 2195: the answer proves the password without carrying it."""
        challenge = f"<{secrets.token_hex(8)}@mail.test>".encode()
        user, _, proof = (await server.challenge_auth(challenge)).partition(b" ")
        self.mechanisms.append("CRAM-MD5")
        self.logins.append(user)
        expected = hmac.new(self.password, challenge, hashlib.md5).hexdigest().encode()
        return AuthResult(success=(user, proof) == (b"ann", expected), handled=False)

    def authenticate(self, _server, session, _envelope, mechanism, data):
        self.mechanisms.append(mechanism)
        self.logins.append(data.login)
        self.passwords.append(data.password)
        if session.ssl is None:
            self.logins_in_clear.append(data.login)
        return AuthResult(success=tuple(data) == (b"ann", self.password), handled=False)

    async def handle_RCPT(self, _server, _session, envelope, address, _options):
        if address.startswith("nobody@"):
            return self.recipient_refusal
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, _server, _session, envelope):
        if self.final_reply.startswith("250"):
            self.recipients += envelope.rcpt_tos
            self.messages.append(email.message_from_bytes(envelope.content, policy=email.policy.SMTP))
        return self.final_reply


@contextlib.contextmanager
def smtp_server(context=None, demand=True, logins=None, port=None, implicit_tls=None, host="127.0.0.1"):
    """With a TLS context it offers STARTTLS and, when it demands, requires it and a login. One
    that does not demand takes a login in the clear too, by the mechanisms of `logins` if given
    (LOGIN and PLAIN if not).
    With `implicit_tls` it speaks TLS from the first byte."""
    box = Mailbox()
    box.port = port or free_port()
    if not demand:
        options = {"tls_context": context, "auth_require_tls": False}
    elif context:
        options = {"tls_context": context, "require_starttls": True, "auth_required": True}
    else:
        options = {}
    # CRAM-MD5 is offered only where asked for.
    options["auth_exclude_mechanism"] = {"LOGIN", "PLAIN", "CRAM-MD5"} - set(logins or ["LOGIN", "PLAIN"])
    if implicit_tls:
        options.update(ssl_context=implicit_tls, server_hostname="localhost")
    controller = Controller(box, host, box.port, authenticator=box.authenticate, **options)
    controller.start()
    try:
        yield box
    finally:
        controller.stop()


# The replies of a mail server up to the message itself, to one recipient.
UP_TO_DATA = ["220 Hi", "250-One\r\n250 Two", "250 OK", "250 OK", "354 Go on"]


class Drip(str):
    """A reply line that a scripted server sends again every half second, and never ends."""


@contextlib.contextmanager
def scripted_server(replies, received=None):
    """Sends each reply in two segments; None stays silent, and the end of the list closes. The
    lines that it reads go to `received`."""

    def drip(peer, line):
        with contextlib.suppress(OSError):
            for _ in range(240):
                peer.sendall(f"{line}\r\n".encode())
                time.sleep(0.5)

    def serve(listener):
        with listener.accept()[0] as peer, peer.makefile("rb") as lines:
            for reply in replies:
                if reply is None:
                    lines.read()
                    return
                if isinstance(reply, Drip):
                    return drip(peer, reply)
                peer.sendall(reply[:2].encode())
                time.sleep(0.02)
                peer.sendall(f"{reply[2:]}\r\n".encode())
                line = lines.readline()
                if received is not None:
                    received.append(line.decode("latin-1").rstrip("\r\n"))
                while reply.startswith("354") and line not in (b".\r\n", b""):
                    line = lines.readline()

    with socket.create_server(("127.0.0.1", 0)) as listener:
        threading.Thread(target=serve, args=[listener], daemon=True).start()
        yield listener.getsockname()[1]


class CodePageHandler(FTPHandler):
    """A server set up for one code page, that does not offer UTF-8."""

    def ftp_FEAT(self, line):
        self.push("211-Features supported:\r\n EPSV\r\n SIZE\r\n")
        self.respond("211 End FEAT.")

    def decode(self, bytes):
        return bytes.decode("cp1252")


class Unconfirmed(FTPHandler):
    """Takes each file whole, and then closes its control connection without the 226."""

    class dtp_handler(DTPHandler):
        def close(self):
            self._resp, channel = None, self.cmd_channel
            super().close()
            channel.close()


class CutOff(FTPHandler):
    """Breaks off every upload once it has taken 131,072 bytes."""

    class dtp_handler(DTPHandler):
        def handle_read(self):
            super().handle_read()
            if self.tot_bytes_received >= 131072 and not self._closed:
                self._resp = ("426 Connection closed; transfer aborted.", print)
                self.close()

        handle_read_event = handle_read


class FeaturesAfterLogin(FTPHandler):
    """Lists its features, UTF8 among them, only to a user that logged in."""

    def ftp_FEAT(self, line):
        if not self.authenticated:
            return self.respond("530 Log in first.")
        return super().ftp_FEAT(line)


class PassiveElsewhere(FTPHandler):
    """Names 127.0.0.2 as the address of its passive data connections, as a server behind a router
    names one of the inside."""

    masquerade_address = "127.0.0.2"


class StopsReading(FTPHandler):
    """Stops reading a file's data once it has 131,072 bytes, and never answers for it."""

    class dtp_handler(DTPHandler):
        def handle_read(self):
            if self.tot_bytes_received < 131072:
                return super().handle_read()
            time.sleep(0.01)

        handle_read_event = handle_read


@contextlib.contextmanager
def ftp_dropping_after_a_file():
    """A passive FTP server that takes one file, confirms it, and closes the control connection.
    It keeps the files it took as {name: bytes}."""
    replies = {"USER": "331 Password", "PASS": "230 In", "FEAT": "211 End", "TYPE": "200 Binary",
               "CWD": "250 There", "OPTS": "200 OK"}

    def serve(listener):
        with listener.accept()[0] as peer, peer.makefile("rb") as lines:
            peer.sendall(b"220 Ready\r\n")
            data = None
            for line in lines:
                verb = line.decode("latin-1").split(" ")[0].strip()
                if verb == "PASV":
                    data = socket.create_server(("127.0.0.1", 0))
                    port = data.getsockname()[1]
                    peer.sendall(f"227 Passive (127,0,0,1,{port >> 8},{port & 255})\r\n".encode())
                elif verb == "STOR":
                    peer.sendall(b"150 Go on\r\n")
                    with data, data.accept()[0] as connection:
                        connection.makefile("rb").read()
                    peer.sendall(b"226 Stored\r\n")
                    return
                else:
                    peer.sendall(f"{replies.get(verb, '502 No')}\r\n".encode())

    with socket.create_server(("127.0.0.1", 0)) as listener:
        threading.Thread(target=serve, args=[listener], daemon=True).start()
        yield listener.getsockname()[1]


@contextlib.contextmanager
def ftp_active_from(host):
    """An active FTP server whose data connections come from `host`, an address of this machine.
    It keeps the bytes that each data connection got."""
    replies = {"USER": "331 Password", "PASS": "230 In", "FEAT": "211 End", "TYPE": "200 Binary",
               "CWD": "250 There", "OPTS": "200 OK", "QUIT": "221 Bye"}
    received = types.SimpleNamespace(port=None, data=[])

    def serve(listener):
        with contextlib.suppress(OSError), listener.accept()[0] as peer, peer.makefile("rb") as lines:
            peer.sendall(b"220 Ready\r\n")
            target = None
            for line in lines:
                text = line.decode("latin-1").strip()
                verb = text.split(" ")[0]
                if verb == "PORT":
                    numbers = [int(number) for number in text[5:].split(",")]
                    target = (".".join(map(str, numbers[:4])), numbers[4] << 8 | numbers[5])
                    peer.sendall(b"200 Port taken\r\n")
                elif verb == "STOR":
                    peer.sendall(b"150 Go on\r\n")
                    with socket.create_connection(target, timeout=10, source_address=(host, 0)) as data:
                        received.data.append(data.makefile("rb").read())
                    peer.sendall(b"226 Stored\r\n")
                else:
                    peer.sendall(f"{replies.get(verb, '502 No')}\r\n".encode())

    with socket.create_server(("127.0.0.1", 0)) as listener:
        received.port = listener.getsockname()[1]
        threading.Thread(target=serve, args=[listener], daemon=True).start()
        yield received


@contextlib.contextmanager
def trap(host, port):
    """Counts the connections to host:port, and reads what they send."""
    taken = []

    def serve(listener):
        with contextlib.suppress(OSError):
            while True:
                peer = listener.accept()[0]
                taken.append(peer)
                threading.Thread(target=lambda: peer.makefile("rb").read(), daemon=True).start()

    with socket.create_server((host, port)) as listener:
        threading.Thread(target=serve, args=[listener], daemon=True).start()
        yield taken
        listener.shutdown(socket.SHUT_RDWR)


@contextlib.contextmanager
def silent_server():
    """Takes connections and says nothing, until each peer closes."""

    def serve(listener):
        with contextlib.suppress(OSError):
            while True:
                peer = listener.accept()[0]
                threading.Thread(target=lambda: peer.makefile("rb").read(), daemon=True).start()

    with socket.create_server(("127.0.0.1", 0)) as listener:
        threading.Thread(target=serve, args=[listener], daemon=True).start()
        yield listener.getsockname()[1]
        listener.shutdown(socket.SHUT_RDWR)


@contextlib.contextmanager
def ftp_server(folder, permissions="elrwm", handler=FTPHandler, login=LOGIN, passive_port=None, anonymous=False,
               host="127.0.0.1"):
    authorizer = DummyAuthorizer()
    authorizer.add_user(login["user"], login["password"], str(folder), perm=permissions)
    if anonymous:
        authorizer.add_anonymous(str(folder), perm=permissions)
    settings = {"authorizer": authorizer, "auth_failed_timeout": 0.01}
    if passive_port:
        settings["passive_ports"] = [passive_port]
    server = FTPServer((host, 0), type("Handler", (handler,), settings), ioloop=IOLoop())
    stopping = threading.Event()

    def serve():
        while not stopping.is_set():
            server.serve_forever(timeout=0.02, blocking=False, handle_exit=False)
        server.close_all()

    thread = threading.Thread(target=serve)
    thread.start()
    try:
        yield server.address[1]
    finally:
        stopping.set()
        thread.join()


@contextlib.contextmanager
def tunnel_proxy(gate=None):
    """A proxy that opens every tunnel asked of it to that port on this machine, once its gate, if
    any, takes the login. It keeps the requests."""

    def pipe(source, sink):
        with contextlib.suppress(OSError):
            while data := source.recv(65536):
                sink.sendall(data)
        with contextlib.suppress(OSError):
            sink.shutdown(socket.SHUT_WR)

    def serve(listener):
        with contextlib.suppress(OSError):
            while True:
                peer = listener.accept()[0]
                with peer.makefile("rb") as lines:
                    head = b"".join(iter(lines.readline, b"\r\n")).decode("latin-1")
                proxy.requests.append(head)
                if gate:
                    login = next((line.split(": ", 1)[1] for line in head.split("\r\n")
                                  if line.lower().startswith("proxy-authorization:")), None)
                    verdict = gate.check(login, "CONNECT", head.split()[1])
                    if verdict != "taken":
                        lines = [f"Proxy-Authenticate: {c}\r\n" for c in gate.challenges(verdict == "stale")]
                        peer.sendall(("HTTP/1.1 407 Proxy Authentication Required\r\n" + "".join(lines)
                                      + "Content-Length: 0\r\n\r\n").encode())
                        peer.close()
                        continue
                upstream = socket.create_connection(("127.0.0.1", int(head.split()[1].rsplit(":", 1)[1])))
                peer.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                for ends in ((peer, upstream), (upstream, peer)):
                    threading.Thread(target=pipe, args=ends, daemon=True).start()

    with socket.create_server(("127.0.0.1", 0)) as listener:
        proxy = types.SimpleNamespace(requests=[], port=listener.getsockname()[1])
        threading.Thread(target=serve, args=[listener], daemon=True).start()
        yield proxy
        listener.shutdown(socket.SHUT_RDWR)


@contextlib.contextmanager
def raw_http_server(answer, host="127.0.0.1"):
    """A web server, or a proxy, that writes raw answers. `answer(head, server)` gives, for each
    request, the pieces to write, half a second apart, and whether to close the connection then.
    It keeps each request as (head, body), a refused tunnel's request too, and whatever followed it
    on the connection."""

    def read_head(lines):
        head = b""
        while not head.endswith(b"\r\n\r\n"):
            line = lines.readline()
            if not line:
                return None
            head += line
        return head.decode("latin-1")

    def serve_connection(peer):
        with peer, peer.makefile("rb") as lines, contextlib.suppress(OSError):
            while (head := read_head(lines)) is not None:
                length = next((int(line.split(":")[1]) for line in head.split("\r\n")
                               if line.lower().startswith("content-length:")), 0)
                server.requests.append((head, lines.read(length)))
                pieces, close = answer(head, server)
                for i, piece in enumerate(pieces):
                    time.sleep(0.5 if i else 0)
                    peer.sendall(piece)
                if close:
                    return

    def serve(listener):
        with contextlib.suppress(OSError):
            while True:
                peer = listener.accept()[0]
                threading.Thread(target=serve_connection, args=[peer], daemon=True).start()

    with socket.create_server((host, 0), family=family_of(host)) as listener:
        server = types.SimpleNamespace(requests=[], port=listener.getsockname()[1])
        threading.Thread(target=serve, args=[listener], daemon=True).start()
        yield server
        listener.shutdown(socket.SHUT_RDWR)


class FormHandler(http.server.BaseHTTPRequestHandler):
    """Takes forms behind Basic authentication, or none, as (path, [(field, file name, content)]).
    It keeps the path of every request, which is a whole address when it serves as a proxy, and
    the Authorization header that it carried. A path of `moved` answers a form with its status
    and Location; `after_form` may have the server close, write something that is not HTTP, or
    fall silent once it has a whole form."""

    protocol_version = "HTTP/1.1"

    def do_POST(self):
        self.server.requests.append(self.path)
        self.server.authorizations.append(self.headers.get("Authorization"))
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length)
        if len(body) < length:
            self.close_connection = True
        elif self.server.proxy_gate and (verdict := self.server.proxy_gate.check(
                self.headers.get("Proxy-Authorization"), "POST", self.path)) != "taken":
            challenges = self.server.proxy_gate.challenges(stale=verdict == "stale")
            self.answer(407, [("Proxy-Authenticate", challenge) for challenge in challenges])
        elif self.server.gate and (verdict := self.server.gate.check(
                self.headers.get("Authorization"), "POST", self.origin_path())) != "taken":
            challenges = self.server.gate.challenges(stale=verdict == "stale")
            self.answer(401, [("WWW-Authenticate", challenge) for challenge in challenges])
        elif self.server.authorization and self.headers.get("Authorization") != self.server.authorization:
            self.answer(401, {"WWW-Authenticate": self.server.challenge})
        elif body and self.path in self.server.moved:
            status, location = self.server.moved[self.path]
            self.answer(status, {"Location": location})
        elif body and self.server.after_form:
            self.close_connection = True
            if self.server.after_form == "not HTTP":
                self.wfile.write(b"stored, thanks\r\n")
            elif self.server.after_form == "silent":
                self.server.stopping.wait(60)
        else:
            if body:
                self.server.forms.append((self.path, self.parse(body)))
            self.answer(self.server.status)

    def origin_path(self):
        """The path of the request, which a proxy gives with the whole address."""
        return self.path if self.path.startswith("/") else "/" + self.path.split("/", 3)[3]

    def parse(self, body):
        head = f"Content-Type: {self.headers['Content-Type']}\r\n\r\n".encode()
        form = email.message_from_bytes(head + body, policy=email.policy.HTTP)
        assert not any(part.defects for part in form.walk())
        return [
            (
                part["Content-Disposition"].params["name"],
                part.get_filename(),
                part.get_payload(decode=True),
            )
            for part in form.iter_parts()
        ]

    def answer(self, status, headers=()):
        self.send_response(status)
        headers = list(headers.items()) if isinstance(headers, dict) else list(headers)
        for name, value in [("Content-Length", "4"), *headers]:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(b"done")

    def log_message(self, *_arguments):
        pass


@contextlib.contextmanager
def form_server(context=None, status=200, login=LOGIN, charset=None, challenge=None, moved=None,
                after_form=None, gate=None, proxy_gate=None, host="127.0.0.1"):
    """With a charset, the challenge asks for the login in it, and the server expects it so. With
    no login it asks for none. A gate asks for its own login in place of the Basic one, and a
    proxy's gate for the login of a proxy that passes requests on."""
    kind = type("Server", (http.server.ThreadingHTTPServer,), {"address_family": family_of(host)})
    with kind((host, 0), FormHandler) as server:
        server.forms, server.requests, server.authorizations = [], [], []
        server.status, server.port = status, server.server_address[1]
        server.moved, server.after_form, server.stopping = moved or {}, after_form, threading.Event()
        server.authorization, server.gate, server.proxy_gate = None, gate, proxy_gate
        if login and not gate:
            account = f"{login['user']}:{login['password']}".encode(charset or "cp1252", "replace")
            server.authorization = f"Basic {base64.b64encode(account).decode()}"
        server.challenge = challenge or 'Basic realm="forms"' + (f', charset="{charset}"' if charset else "")
        if context:
            server.socket = context.wrap_socket(server.socket, server_side=True)
        threading.Thread(target=server.serve_forever, args=[0.02]).start()
        try:
            yield server
        finally:
            server.stopping.set()
            server.shutdown()
