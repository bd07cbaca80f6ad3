"""The recipes in the README work as they are written."""

import pathlib
import re
import shlex
import subprocess

from desktop import BIN
from documents import page_texts, shell, work_folder, write_pdf  # noqa: F401

README = (pathlib.Path(__file__).resolve().parents[2] / "README.md").read_text()


def test_recipes():
    write_pdf("a.pdf", ["alpha"])
    write_pdf("b.pdf", ["beta"])
    shell("mkdir photos; convert rose: photos/1.jpg; convert logo: photos/2.jpg")
    for text, name in re.findall(r"```ini\n(; (\S+)\n.*?)```", README, re.S):
        pathlib.Path(name).write_text(text)
    for line in "".join(re.findall(r"```bat\n(.*?)```", README, re.S)).splitlines():
        program, *arguments = shlex.split(line.replace("\\", "\\\\"))
        # An example runs clean: no warning of a key that it need not have.
        result = subprocess.run(["wine", BIN / f"{program}.exe", *arguments], capture_output=True, text=True,
                                timeout=120)
        assert (result.returncode, result.stderr) == (0, ""), line

    assert [page_texts(part) for part in sorted(pathlib.Path("pages").iterdir())] == [["alpha"], ["beta"]]
    assert all(words in page_texts("draft.pdf", "secret")[0] for words in ["alpha", "Page 1 of 1"])
    assert len(page_texts("album.pdf")) == 2
    assert "alpha" in pathlib.Path("a.txt").read_text()
