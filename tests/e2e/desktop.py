"""Drives the programs' real windows through tests/driver. Import the `desktop` fixture."""

import os
import pathlib
import subprocess
import time

import pytest

BIN = pathlib.Path(os.environ.get("KORRIN_BIN", pathlib.Path(__file__).parents[2] / "build/windows/bin"))
PATIENCE = 60

WM_CLOSE, WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP = 0x10, 0x100, 0x101, 0x201, 0x202
BM_GETCHECK, BM_SETCHECK, CB_SETCURSEL, CBN_SELCHANGE, EN_CHANGE = 0xF0, 0xF1, 0x14E, 1, 0x300
VK_TAB, VK_RETURN, VK_ESCAPE, VK_END, VK_HOME, VK_DOWN = 0x09, 0x0D, 0x1B, 0x23, 0x24, 0x28
IDOK, IDCANCEL = 1, 2
KEYS = {"tab": 0x09, "shift": 0x10, "ctrl": 0x11, "pageup": 0x21, "pagedown": 0x22, "end": 0x23, "home": 0x24,
        "left": 0x25, "up": 0x26, "right": 0x27, "down": 0x28, "space": 0x20, "enter": 0x0D}
TB_ISBUTTONENABLED = 0x409


def wait_for(condition, what):
    """Returns the first true value of the condition."""
    deadline = time.monotonic() + PATIENCE
    while not (value := condition()):
        assert time.monotonic() < deadline, f"gave up waiting for {what}"
        time.sleep(0.02)
    return value


class Window:
    """A visible window, as it was when it was found."""

    def __init__(self, desktop, line):
        *numbers, text = line.split("\t")
        self.handle, self.id, self.enabled, *self.rect = map(int, numbers)
        self.text = text.replace("\\n", "\n")
        self._desktop = desktop

    def _ask(self, verb, *fields):
        return self._desktop.ask(verb, self.handle, *fields)

    def now(self):
        """The window's present state; None once it is hidden or gone."""
        return next((Window(self._desktop, line) for line in self._ask("describe")), None)

    def children(self):
        return [Window(self._desktop, line) for line in self._ask("children")]

    def control(self, id=None, text=None, enabled=None):
        """Waits for a descendant with all the given properties."""
        wanted = {"id": id, "text": text, "enabled": enabled}

        def matches(child):
            return all(value in (None, getattr(child, name)) for name, value in wanted.items())

        return wait_for(lambda: next(filter(matches, self.children()), None), wanted)

    def line(self):
        """The first line of an edit control, as another program may ask it."""
        return self._ask("line")[0]

    def send(self, message, wparam=0, lparam=0):
        return int(self._ask("send", message, wparam, lparam)[0])

    def post(self, message, wparam=0, lparam=0):
        self._ask("post", message, wparam, lparam)

    def press(self, id):
        self.control(id, enabled=True).clicked()

    def clicked(self):
        """Tells the parent that this button was clicked, without a search of the window first."""
        self._ask("command", 0)

    def clicked_then_key(self, code):
        """Clicks the button and gives its main window a key at once behind the click, so that the key
        comes before anything that the click makes the window post."""
        self._ask("click-then-key", code)

    def press_tool(self, toolbar, command):
        """Clicks a toolbar's button once it is enabled."""
        bar = self.control(toolbar)
        wait_for(lambda: bar.send(TB_ISBUTTONENABLED, command), f"the toolbar button {command}")
        bar._ask("tool", command)

    def check(self, id, checked=True):
        self.control(id, enabled=True).send(BM_SETCHECK, int(checked))
        self.press(id)

    def choose(self, id, index):
        combo = self.control(id, enabled=True)
        combo.send(CB_SETCURSEL, index)
        combo._ask("command", CBN_SELCHANGE)

    def type(self, id, text):
        self.control(id, enabled=True)._ask("text", text)

    def type_lines(self, id, text):
        """An edit box of several lines does not report a text that was set."""
        self.type(id, text)
        self.control(id)._ask("command", EN_CHANGE)

    def click(self, x, y):
        self.post(WM_LBUTTONDOWN, 1, y << 16 | x)
        self.post(WM_LBUTTONUP, 0, y << 16 | x)

    def key(self, code):
        self.post(WM_KEYDOWN, code)
        self.post(WM_KEYUP, code, 0xC0000001)

    def client(self):
        """The client area on the screen, as left, top, right, bottom."""
        return list(map(int, self._ask("client")[0].split("\t")))

    def focus(self):
        """The window that has the keyboard focus in this window's program, hidden or not."""
        return next((Window(self._desktop, line) for line in self._ask("focus")), None)

    def type_keys(self, *chords):
        """Presses keys on the keyboard, as "ctrl+shift+tab", with this window's program in front."""
        self._ask("keys", *("+".join(str(KEYS.get(key, key)) for key in chord.split("+")) for chord in chords))

    def type_text(self, text):
        """Types the text, a character at a time, into the control that has the focus."""
        self._ask("characters", text)

    def move(self, x, y, width, height):
        self._ask("move", x, y, width, height)

    def close(self):
        self.post(WM_CLOSE)

    def wait_until_gone(self):
        wait_for(lambda: not self.now(), f"the end of '{self.text}'")


def press_until(window, key, condition, what, most=1):
    """Presses the key until the focus meets the condition, at most `most` times; returns the focus."""
    seen = []
    for _ in range(most):
        before = window.focus()
        window.type_keys(key)
        focus = wait_for(lambda: (f := window.focus()) and (not before or f.handle != before.handle) and f,
                         f"the focus to move on {key}")
        seen.append(focus.text or focus.id)
        if condition(focus):
            return focus
    raise AssertionError(f"{what}: the focus went through {seen}")


class Desktop:
    def __init__(self):
        self._programs = []
        self._driver = self.start("window_driver", stdin=subprocess.PIPE)
        # Wine gives the error stream of the first program on a desktop to the desktop's own
        # process, which lives as long as the desktop. The driver's first question opens the
        # desktop, so that no run whose streams a test reads is that program: its streams would
        # stay open after it ended.
        self.ask("windows")
        # The programs whose windows the tests see: the unit tests show windows on the same desktop.
        self._names = set()

    def start(self, program, *arguments, **options):
        command = ["wine", BIN / f"{program}.exe", *arguments]
        if self._programs:
            self._names.add(program)
        self._programs.append(
            subprocess.Popen(command, stdout=subprocess.PIPE, encoding="utf-8", **options)
        )
        return self._programs[-1]

    def ask(self, *fields):
        print(*fields, sep="\t", file=self._driver.stdin, flush=True)
        lines = []
        while (line := self._driver.stdout.readline()) != ".\n":
            assert line, "the window driver has ended"
            lines.append(line.rstrip("\n"))
        return lines

    def windows(self, title=""):
        """The visible top-level windows of the programs started here."""
        return [w for line in self.ask("windows", *self._names) if title in (w := Window(self, line)).text]

    def window(self, title):
        """Waits for a top-level window whose title holds the text."""
        return wait_for(lambda: self.windows(title), f"the window '{title}'")[0]

    def clipboard(self, empty=False):
        """The text on the clipboard; `empty` empties it first."""
        return self.ask("clipboard", *(["empty"] if empty else []))[0].replace("\\n", "\n")

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", "-trim", path], check=True)

    def pixels(self, rect):
        """The colours shown in a rectangle of the screen, as (red, green, blue), row by row."""
        left, top, right, bottom = rect
        area = f"{right - left}x{bottom - top}+{left}+{top}"
        command = ["import", "-window", "root", "-crop", area, "-depth", "8", "rgb:-"]
        data = subprocess.run(command, capture_output=True, check=True).stdout
        return list(zip(data[0::3], data[1::3], data[2::3]))

    def end(self):
        for program in self._programs:
            program.kill()
            program.communicate()


@pytest.fixture
def desktop():
    instance = Desktop()
    yield instance
    instance.end()
