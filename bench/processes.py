"""Runs one contender of the benchmark as a whole process: on a pseudo-terminal
of its own with a key typed ahead, or with its output sent to scratch files,
through the measure helper that records its own time, peak memory and exit
status."""

import errno
import fcntl
import os
import re
import select
import signal
import struct
import tempfile
import termios
import time

SCREEN_ROWS, SCREEN_COLS = 25, 80
KEY = b"\r"
PROMPT = b"Press any key to continue ..."
ESCAPE_SEQUENCE = re.compile(
    rb"\x1b(?:\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)|[()][0-9A-Za-z]|[=>78]|[@-Z\\-_])")
# A key typed ahead may be flushed by the program's terminal set-up; if the
# prompt stands this long without the process ending, the key is typed again.
RETYPE_AFTER = 0.3


def screen_text(output):
    """What the program wrote, its terminal control sequences taken out."""
    return ESCAPE_SEQUENCE.sub(b"", output)


class Run:
    """One timed process: wall seconds, its own peak resident memory, what it
    wrote and how it ended."""

    def __init__(self, seconds, peak_bytes, output, status, retyped=False, errors=b""):
        self.seconds = seconds
        self.peak_bytes = peak_bytes
        self.output = output
        self.status = status
        self.retyped = retyped
        self.errors = errors


def start_child(argv, cwd, env, stdin_fd, stdout_fd, stderr_fd, own_terminal):
    """Forks a child in a process group of its own (a session of its own on
    its own terminal) and makes it run argv."""
    pid = os.fork()
    if pid == 0:
        try:
            if own_terminal:
                os.setsid()
                fcntl.ioctl(stdin_fd, termios.TIOCSCTTY, 0)
            else:
                os.setpgid(0, 0)
            for target, fd in ((0, stdin_fd), (1, stdout_fd), (2, stderr_fd)):
                os.dup2(fd, target)
            os.closerange(3, 256)
            os.chdir(cwd)
            os.execve(argv[0], argv, env)
        except BaseException:
            os._exit(127)
    return pid


def give_up(pid, name, timeout):
    """Ends the process group that ran too long, and says so."""
    try:
        os.killpg(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    raise TimeoutError("%s ran longer than %d s" % (name, timeout))


class Measurer:
    """Runs a program through the measure helper, which reports the program's
    own time, peak memory and exit status in a scratch file."""

    def __init__(self, helper, scratch_dir):
        self.helper = helper
        self.result_file = os.path.join(scratch_dir, "measured")

    def command(self, argv):
        return [self.helper, self.result_file] + argv

    def result(self):
        with open(self.result_file) as measured:
            seconds, peak_kib, status = measured.read().split()
        os.unlink(self.result_file)
        return float(seconds), int(peak_kib) * 1024, int(status)


def run_in_terminal(measurer, argv, cwd, env, timeout):
    """Runs argv on a fresh 25x80 pseudo-terminal with a key typed ahead and
    reads everything it writes to the screen."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ,
                struct.pack("HHHH", SCREEN_ROWS, SCREEN_COLS, 0, 0))
    os.write(master, KEY)
    started = time.perf_counter()
    pid = start_child(measurer.command(argv), cwd, env, slave, slave, slave,
                      own_terminal=True)
    os.close(slave)
    output = bytearray()
    prompt_seen_at = None
    retyped = False
    try:
        while True:
            if time.perf_counter() - started > timeout:
                give_up(pid, argv[0], timeout)
            ready, _, _ = select.select([master], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError as error:
                    if error.errno != errno.EIO:
                        raise
                    break  # every process has let go of the terminal
                if not chunk:
                    break
                output += chunk
                if prompt_seen_at is None and PROMPT in screen_text(output):
                    prompt_seen_at = time.perf_counter()
            if (prompt_seen_at is not None and not retyped
                    and time.perf_counter() - prompt_seen_at > RETYPE_AFTER):
                os.write(master, KEY)
                retyped = True
        wait_for_exit(pid, started, timeout, argv[0])
    finally:
        os.close(master)
    seconds, peak, status = measurer.result()
    return Run(seconds, peak, bytes(output), status, retyped)


def wait_for_exit(pid, started, timeout, name):
    """Waits, without polling, for the measure helper to end."""
    pidfd = os.pidfd_open(pid)
    try:
        remaining = timeout - (time.perf_counter() - started)
        ready, _, _ = select.select([pidfd], [], [], max(remaining, 0))
        if not ready:
            give_up(pid, name, timeout)
        _, status = os.waitpid(pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            raise RuntimeError("the measure helper failed for %s" % name)
    finally:
        os.close(pidfd)


def run_with_files(measurer, argv, cwd, env, timeout):
    """Runs argv with its standard output and error sent to scratch files."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            open(os.devnull, "rb") as nothing:
        started = time.perf_counter()
        pid = start_child(measurer.command(argv), cwd, env, nothing.fileno(),
                          out.fileno(), err.fileno(), own_terminal=False)
        wait_for_exit(pid, started, timeout, argv[0])
        out.seek(0)
        err.seek(0)
        seconds, peak, status = measurer.result()
        return Run(seconds, peak, out.read(), status, errors=err.read())
