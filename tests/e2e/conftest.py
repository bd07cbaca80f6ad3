"""The tests run only against programs built from the sources as they stand. Programs of older
sources fail the cases that the newer sources changed, and pass them once the build catches up,
which reads as a test that fails at random."""

import pytest

from build_state import pending_steps, programs
from desktop import BIN

_started_with = {}


def _stamp(program):
    """When the program was written; None once it is gone."""
    try:
        return (BIN.parent / program).stat().st_mtime_ns
    except FileNotFoundError:
        return None


def _stamps():
    return {program: _stamp(program) for program in programs(BIN)}


def pytest_configure(config):
    config.addinivalue_line("markers", "slow: runs a tool over many files")


def pytest_sessionstart(session):
    steps = pending_steps(BIN)
    if steps:
        shown = "\n  ".join(steps[-5:])
        pytest.exit(f"{BIN} is older than its sources: build it first. The build would take "
                    f"{len(steps)} steps, the last of them:\n  {shown}",
                    returncode=pytest.ExitCode.USAGE_ERROR)
    _started_with.update(_stamps())


def pytest_sessionfinish(session):
    now = _stamps()
    changed = sorted(program for program in {*now, *_started_with}
                     if now.get(program) != _started_with.get(program))
    if changed and _started_with:
        writer = session.config.get_terminal_writer()
        writer.line()
        writer.line(
            f"These programs were built again while the tests ran, so some ran the old ones: "
            f"{', '.join(changed)}", red=True)
        session.exitstatus = pytest.ExitCode.TESTS_FAILED
