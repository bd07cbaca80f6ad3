"""Whether the programs under test were built from the sources as they stand."""

import pathlib
import shutil
import subprocess
import tempfile


def programs(bin_folder):
    """The programs and libraries that the end-to-end tests run, by their paths in the build."""
    build = pathlib.Path(bin_folder).parent
    files = [*bin_folder.glob("*.exe"), *bin_folder.glob("*.dll"), *bin_folder.glob("*/*.dll")]
    return [file.relative_to(build).as_posix() for file in files if not file.stem.endswith("_tests")]


def pending_steps(bin_folder):
    """The steps that the build would take to bring the programs in `bin_folder` up to date; none
    where the folder is not the output of a build, or no program in it is known to that build."""
    bin_folder = pathlib.Path(bin_folder)
    build = bin_folder.parent
    if not (build / "build.ninja").is_file() or not shutil.which("ninja"):
        return []
    known = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True,
                           text=True, check=True).stdout
    targets = {line.split(":")[0] for line in known.splitlines()}
    wanted = [program for program in programs(bin_folder) if program in targets]
    if not wanted:
        return []
    # The build file under its own name would first be made again, since the generator checks
    # its globs on every build; a dry run cannot, and then reports that alone. A copy under
    # another name is read as it stands.
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / "build.ninja"
        shutil.copyfile(build / "build.ninja", copy)
        run = subprocess.run(["ninja", "-C", build, "-f", copy, "-n", *wanted],
                             capture_output=True, text=True, check=True)
    return [line for line in run.stdout.splitlines() if line.startswith("[")]
