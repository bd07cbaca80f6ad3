"""What the buttons and menus show, in the default, a themed and the classic colours."""

import io
import subprocess

import pytest
from PIL import Image

from desktop import VK_TAB, desktop, press_until, wait_for  # noqa: F401
from test_wizard_messages import BOX_RIGHT, message
from wizard import *  # noqa: F403

COLORS = r"HKCU\Control Panel\Colors"
SCHEMES = {
    "default": {},
    "themed": {"ButtonFace": "240 240 240", "Window": "255 255 255", "Hilight": "0 120 215",
               "WindowFrame": "100 100 100", "GrayText": "109 109 109"},
    "classic": {"ButtonFace": "192 192 192", "Window": "255 255 255", "Hilight": "0 0 128",
                "WindowFrame": "0 0 0", "GrayText": "128 128 128", "Menu": "192 192 192"},
}
BOX_BUTTONS = (1124, 1125, 1126)
REMOVE = 1026
MENU_COLUMN = 3 + 23  # the menu's frame and its icon column
VISIBLE = 24  # the least difference of a channel that a thin line shows by


def system_colors():
    lines = (line.strip() for line in output_of("wine", "reg", "query", COLORS).splitlines())
    return dict(line.split("    REG_SZ    ") for line in lines if "REG_SZ" in line)


def set_colors(colors):
    for name, value in colors.items():
        output_of("wine", "reg", "add", COLORS, "/v", name, "/d", value, "/f")


@pytest.fixture(params=SCHEMES)
def scheme(request):
    """The system colours that the programs started in the test take, by name."""
    saved = system_colors()
    set_colors(SCHEMES[request.param])
    yield {name: tuple(map(int, value.split())) for name, value in system_colors().items()}
    set_colors(saved)


def screen():
    data = subprocess.run(["import", "-window", "root", "ppm:-"], capture_output=True, check=True).stdout
    return Image.open(io.BytesIO(data)).convert("RGB")


def distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def button_marks(picture, button, highlight):
    """Whether the button shows the default button's outline and the focus rectangle."""
    left, top, right, bottom = button.rect
    middle = (left + right) // 2
    outlined = picture.getpixel((middle, top + 2)) == highlight
    # The focus rectangle's dots, on the row above the caption, invert the light face.
    dots = [picture.getpixel((x, top + 3)) for x in range(middle - 10, middle + 10)]
    return outlined, sum(max(dot) < 128 for dot in dots) >= 5


def test_the_focus_and_the_default_button_show(wizard, tmp_path, scheme):
    (broken := tmp_path / "broken.pdf").write_text("not a document")
    wizard.start(EDIT_BOOKMARKS)
    wizard.open_file(broken)
    wizard.window.press(NEXT)
    box, _ = message(wizard)
    buttons = [box.control(id) for id in BOX_BUTTONS]
    highlight = scheme["Hilight"]

    def marks():
        picture = screen()
        return [button_marks(picture, button, highlight) for button in buttons]

    first = wait_for(lambda: (found := marks()).count((True, True)) == 1 and found, "the marks")
    wizard.look(f"Focus and default {scheme['ButtonFace']}")
    focused = first.index((True, True))
    assert first.count((False, False)) == 2, first
    buttons[focused].key(VK_TAB)
    following = (focused + 1) % 3
    wait_for(lambda: marks()[following] == (True, True), "the focus on the next button")
    assert marks().count((False, False)) == 2
    box.press(BOX_RIGHT)
    box.wait_until_gone()


def test_menus_show_their_separators_and_a_shadow(wizard, tmp_path, scheme):
    window = wizard.start(IMAGES_TO_PDF)
    output_of("convert", "rose:", tmp_path / "a.png")
    wizard.add_files(tmp_path / "a.png")
    before = screen()
    others = {w.handle for w in wizard.desktop.windows()}
    window.press(REMOVE)  # nothing is selected, so it opens its menu
    menu = wait_for(lambda: max((w for w in wizard.desktop.windows() if w.handle not in others),
                                key=lambda w: (w.rect[2] - w.rect[0]) * (w.rect[3] - w.rect[1]), default=None),
                    "the menu")
    left, top, right, bottom = menu.rect
    picture = wait_for(lambda: (p := screen()).getpixel((right + 1, (top + bottom) // 2)) != before.getpixel(
        (right + 1, (top + bottom) // 2)) and p or None, "the shadow")
    wizard.look(f"Menu {scheme['ButtonFace']}")
    column = [picture.getpixel((left + MENU_COLUMN + 2, y)) for y in range(top + 3, bottom - 3)]
    background = max(set(column), key=column.count)
    lines = [y for y, pixel in enumerate(column) if distance(pixel, background) >= VISIBLE]
    assert len(lines) == 2 and lines[1] == lines[0] + 1, (background, column)
    outside, shadowed = before.getpixel((right + 1, top + 20)), picture.getpixel((right + 1, top + 20))
    assert all(s <= o * 16 // 24 + 1 for o, s in zip(outside, shadowed)), (outside, shadowed)
    menu.key(0x1B)  # Escape


def test_an_icon_alone_fits_beside_the_drop_part(desktop, scheme):
    desktop.start("gallery", "icon-buttons")
    gallery = desktop.window("Gallery")
    # The last of the square icon buttons has a drop part.
    button = max((c for c in gallery.children() if c.rect[2] - c.rect[0] == c.rect[3] - c.rect[1] == 40),
                 key=lambda child: child.rect[0])
    left, top, right, bottom = button.rect
    drop_left = right - 8 - 3 - 10  # the chevron's square, its inset and the room beside it
    picture = wait_for(lambda: (p := screen()).getpixel((left + 12, top + 20)) != (0, 0, 0) and p, "the button")
    coloured = [x for x in range(left, right) for y in range(top, bottom)
                if max(pixel := picture.getpixel((x, y))) - min(pixel) > 60]
    # The icon's coloured part lies wholly on the face: not cut by the edge, not over the drop part.
    assert coloured and left + 2 < min(coloured) and max(coloured) < drop_left, (coloured and (min(coloured), max(coloured)), left, drop_left)


TAB_KEYS = 0xE811


def test_the_tab_strip_shows_where_the_focus_is(wizard, tmp_path, scheme):
    window = wizard.start(IMAGES_TO_PDF)
    output_of("convert", "rose:", tmp_path / "a.png")
    wizard.add_files(tmp_path / "a.png")
    wizard.leave(window.control(901).text)
    wizard.at("Image(s) Conversion Setup")
    keys = press_until(window, "tab", lambda f: f.id == TAB_KEYS, "the focus on the strip", most=20)
    left, top = keys.rect[:2]  # the strip's corner, where its keyboard target has no extent
    first_tab = (left + 4, top + 17, left + 120, top + 59)  # the selected one

    def tab_pixels():
        picture = screen()
        return [picture.getpixel((x, y)) for y in range(first_tab[1], first_tab[3])
                for x in range(first_tab[0], first_tab[2])]

    focused = wait_for(tab_pixels, "the strip")
    wizard.look(f"Tab strip focus {scheme['ButtonFace']}")
    press_until(window, "tab", lambda f: f.id != TAB_KEYS, "the focus in the page")
    unfocused = wait_for(lambda: (p := tab_pixels()) != focused and p, "the focus to leave the strip")
    changed = [a for a, b in zip(focused, unfocused) if distance(a, b) >= VISIBLE]
    # The dotted rectangle around the caption, and nothing else of the tab.
    assert 40 <= len(changed) <= 400, len(changed)
