"""Changes a file at a chosen moment of a run: the next time anyone opens it after its n-th close,
the open waits until the change is made. The system's open of the file, and with it the program,
is held still meanwhile, so the change falls between two of the program's reads of the file,
never in the middle of one."""

import ctypes
import os
import select
import struct
import threading

FAN_CLASS_CONTENT = 0x04
FAN_CLOEXEC = 0x01
FAN_MARK_ADD = 0x01
FAN_CLOSE_NOWRITE = 0x10
FAN_OPEN_PERM = 0x10000
FAN_ALLOW = 0x01
AT_FDCWD = -100
EVENT = struct.Struct("IBBHQii")

_libc = ctypes.CDLL(None, use_errno=True)


class _Watch:
    """A fanotify group on one file whose thread answers the others' accesses that `mask` holds."""

    def __init__(self, path, mask):
        self._group = _libc.fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, os.O_RDONLY)
        if self._group < 0:
            raise OSError(ctypes.get_errno(), "fanotify_init")
        if _libc.fanotify_mark(self._group, FAN_MARK_ADD, ctypes.c_uint64(mask), AT_FDCWD,
                               os.fsencode(path)) < 0:
            raise OSError(ctypes.get_errno(), "fanotify_mark")
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._stop.set()
        self._thread.join()
        os.close(self._group)

    def _answer(self, fd):
        os.write(self._group, struct.pack("iI", fd, FAN_ALLOW))
        os.close(fd)


class HeldChange(_Watch):
    """Counts the closes of `path` by others, and makes `change()` before the open that follows
    the `after`-th of them; with `opens` it counts their opens, so that the change can also fall
    while a file opened before is still open. `made` tells whether the moment came."""

    def __init__(self, path, after, change, opens=False):
        self.after, self.change, self.opens = after, change, opens
        self.closes, self.made = 0, False
        super().__init__(path, FAN_OPEN_PERM | FAN_CLOSE_NOWRITE)

    def _watch(self):
        held = None  # the open that waits for the change, and the thread that makes it
        while not self._stop.is_set() or held:
            if held and not held[1].is_alive():
                self._answer(held[0])
                held = None
            if not select.select([self._group], [], [], 0.01)[0]:
                continue
            data = os.read(self._group, 4096)
            for offset in range(0, len(data), EVENT.size):
                _, _, _, _, mask, fd, pid = EVENT.unpack_from(data, offset)
                own = pid == os.getpid()
                if mask & (FAN_OPEN_PERM if self.opens else FAN_CLOSE_NOWRITE) and not own:
                    self.closes += 1
                if not mask & FAN_OPEN_PERM:
                    os.close(fd)
                elif own or self.made or self.closes - self.opens < self.after:
                    self._answer(fd)
                else:
                    self.made = True
                    held = (fd, threading.Thread(target=self.change))
                    held[1].start()


def replace_keeping_times(path, content):
    """Writes the content into the file itself, as a copy that keeps times leaves it: the same
    file, of the same size and times, holding something else."""
    before = os.stat(path)
    assert len(content) == before.st_size, (len(content), before.st_size)
    with open(path, "r+b") as file:
        file.write(content)
    os.utime(path, ns=(before.st_atime_ns, before.st_mtime_ns))


FAN_ACCESS_PERM = 0x20000


class _HeldAccess(_Watch):
    """A watch whose `change()` is made while the access of others that `_counts` numbers as the
    `after`-th waits; `_counts` answers None for an access it does not count."""

    def _watch(self):
        while not self._stop.is_set():
            if not select.select([self._group], [], [], 0.01)[0]:
                continue
            data = os.read(self._group, 4096)
            for offset in range(0, len(data), EVENT.size):
                _, _, _, _, _, fd, pid = EVENT.unpack_from(data, offset)
                if pid != os.getpid() and self._counts(fd) == self.after and not self.made:
                    self.made = True
                    self.change()
                self._answer(fd)


class HeldRead(_HeldAccess):
    """Makes `change()` at the `after`-th read of `path` by others, which waits until it is made:
    the change falls in the middle of a reading that goes a piece at a time. `reads` counts them."""

    def __init__(self, path, after, change):
        self.after, self.change, self.reads, self.made = after, change, 0, False
        super().__init__(path, FAN_ACCESS_PERM)

    def _counts(self, fd):
        self.reads += 1
        return self.reads


def write_in_place(path, content):
    """Writes the content into the file itself and sets its times back."""
    before = os.stat(path)
    with open(path, "r+b") as file:
        file.write(content)
        file.truncate()
    os.utime(path, ns=(before.st_atime_ns, before.st_mtime_ns))


FAN_EVENT_ON_CHILD = 0x08000000
FAN_ONDIR = 0x40000000


class HeldInFolder(_HeldAccess):
    """Makes `change()` at the `after`-th open, or with `reads` read, by others of an entry of
    `folder` whose name `matches`, which waits until it is made: a moment of a run that only a
    file of a name it makes up, such as its unfinished output, tells."""

    def __init__(self, folder, matches, after, change, reads=False):
        self.matches, self.after, self.change = matches, after, change
        self.count, self.made = 0, False
        super().__init__(folder, (FAN_ACCESS_PERM if reads else FAN_OPEN_PERM) | FAN_EVENT_ON_CHILD | FAN_ONDIR)

    def _counts(self, fd):
        if not self.matches(os.path.basename(os.readlink(f"/proc/self/fd/{fd}"))):
            return None
        self.count += 1
        return self.count
