"""What a run of the whole suite says about itself."""

import os
import pathlib
import subprocess

import pytest

from build_state import pending_steps

SCRIPTS = pathlib.Path(__file__).parents[2] / "scripts"

# The first run of "flaky" fails one case and leaves a mark; the next one passes.
TESTS = """
add_test(flaky sh -c "if [ -e mark ]; then exit 0; fi; touch mark; echo '[  FAILED  ] Hand.Over (3 ms)'; exit 1")
add_test(sound true)
add_test(broken sh -c "echo 'FAILED test_x.py::test_y - AssertionError'; exit 1")
add_test(slow sh -c "if [ -e slow ]; then exit 0; fi; touch slow; sleep 5")
set_tests_properties(slow PROPERTIES TIMEOUT 1)
"""


def test_the_tests_that_passed_only_when_tried_again_are_listed_at_the_end(tmp_path):
    (tmp_path / "CTestTestfile.cmake").write_text(TESTS)
    run = subprocess.run(["ctest", "--test-dir", tmp_path, "--output-on-failure", "--repeat",
                          "until-pass:2", "--parallel", "4"], capture_output=True, text=True)
    assert run.returncode != 0
    (tmp_path / "output.txt").write_text(run.stdout)
    listed = subprocess.check_output([SCRIPTS / "retried-tests", tmp_path / "output.txt"], text=True)
    heading, *tests = listed.strip().splitlines()
    assert "passed only when they were tried again" in heading
    assert sorted(tests) == ["    flaky: Failed the first time, in Hand.Over",
                             "    slow: Timeout the first time"]


def test_nothing_is_added_when_every_test_passed_at_once(tmp_path):
    (tmp_path / "output.txt").write_text("1/1 Test #1: sound ....   Passed    0.01 sec\n")
    assert subprocess.check_output([SCRIPTS / "retried-tests", tmp_path / "output.txt"]) == b""


# A build of a program and its unit tests from one source, and the rule by which the generator
# makes the build file again on every build, as it does to check its globs.
BUILD = """rule copy
  command = cp $in $out
build bin/tool.exe: copy tool.c
build bin/tool_tests.exe: copy tool.c
"""
REMADE = """rule remake
  command = touch build.ninja
build build.ninja: remake always
build always: phony
"""


@pytest.mark.parametrize("changed, pending", [(False, []), (True, ["bin/tool.exe"])])
def test_a_build_older_than_its_sources_is_found_before_its_programs_run(tmp_path, changed, pending):
    (tmp_path / "tool.c").write_text("1")
    (tmp_path / "build.ninja").write_text(BUILD)
    subprocess.run(["ninja", "-C", tmp_path], check=True, capture_output=True)
    later = (tmp_path / "bin/tool.exe").stat().st_mtime_ns + 10**9
    if changed:
        os.utime(tmp_path / "tool.c", ns=(later, later))
    (tmp_path / "build.ninja").write_text(BUILD + REMADE)
    steps = pending_steps(tmp_path / "bin")
    assert [step.split()[-1] for step in steps] == pending
