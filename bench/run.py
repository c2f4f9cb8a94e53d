#!/usr/bin/env python3
"""Times quarlen8, run whole in a pseudo-terminal as a user runs it, against a
plain C baseline and the numpy and R peers over generated similarity matrices,
checks that all of them compute the same diversity and reports time, peak
memory and whether the targets at the largest size are met."""

import argparse
import errno
import fcntl
import math
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

import gen_tables

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
REPO_DIR = os.path.dirname(BENCH_DIR)
MIB = 1024 * 1024

SCREEN_ROWS, SCREEN_COLS = 25, 80
KEY = b"\r"
RESULT_PATTERN = re.compile(
    rb"The Stirling-Rao diversity \(over the full matrix\) is +(-?[0-9]+(?:\.[0-9]+)?)")
PROMPT = b"Press any key to continue ..."
ESCAPE_SEQUENCE = re.compile(rb"\x1b(?:\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)|[()][0-9A-Za-z]|[=>78]|[@-Z\\-_])")
# A key typed ahead may be flushed by the program's terminal set-up; if the
# prompt stands this long without the process ending, the key is typed again.
RETYPE_AFTER = 0.3

TARGET_BASELINE_RATIO = 1.5
LIMIT_BASELINE_RATIO = 3.0
MEMORY_ALLOWANCE = 32 * MIB
FLAT_ALLOWANCE = 4 * MIB
AGREEMENT = 1e-9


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


def stop_group(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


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
                stop_group(pid)
                os.waitpid(pid, 0)
                raise TimeoutError("%s ran longer than %d s" % (argv[0], timeout))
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
            stop_group(pid)
            os.waitpid(pid, 0)
            raise TimeoutError("%s ran longer than %d s" % (name, timeout))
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


class Contender:
    """A program that computes the diversity in a folder of tables."""

    def __init__(self, name, argv, env, in_terminal, reader):
        self.name = name
        self.argv = argv
        self.env = env
        self.in_terminal = in_terminal
        self.reader = reader  # output bytes -> the text of the result

    def run(self, measurer, folder, timeout):
        runner = run_in_terminal if self.in_terminal else run_with_files
        return runner(measurer, self.argv, folder, self.env, timeout)


def screen_text(output):
    """What the program wrote, its terminal control sequences taken out."""
    return ESCAPE_SEQUENCE.sub(b"", output)


def shown_result(output):
    found = RESULT_PATTERN.search(screen_text(output))
    return found.group(1).decode("ascii") if found else None


def printed_result(output):
    lines = output.decode("utf-8", "replace").split()
    if not lines:
        return None
    try:
        float(lines[0])
    except ValueError:
        return None
    return lines[0]


def rounded_as_shown(x, decimals):
    """The program's rounding for showing a number: half away from zero,
    decided on the double x * 10^decimals."""
    if x == 0:
        return "%.*f" % (decimals, 0.0)
    sign = 1 if x >= 0 else -1
    scaled = x * 10.0 ** decimals
    if abs(scaled) - math.trunc(abs(scaled)) > 0.4999999999999999:
        scaled = math.trunc(scaled) + sign
    value = math.trunc(scaled) / 10.0 ** decimals
    return "%.*f" % (decimals, value + 0.0)


def base_environment():
    env = dict(os.environ)
    env["LC_ALL"] = "C"
    return env


def contenders(quarlen8, baseline):
    terminal_env = base_environment()
    terminal_env["TERM"] = "xterm-256color"
    terminal_env["LINES"] = str(SCREEN_ROWS)
    terminal_env["COLUMNS"] = str(SCREEN_COLS)
    numpy_env = base_environment()
    # Set on some processors for older OpenBLAS builds; they slow a current one.
    for name in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE"):
        numpy_env.pop(name, None)
    found = [
        Contender("quarlen8", [quarlen8], terminal_env, True, shown_result),
        Contender("baseline", [baseline], base_environment(), False, printed_result),
    ]
    if has_numpy_peer():
        found.append(Contender("numpy", ["/usr/bin/python3", os.path.join(BENCH_DIR, "peer_numpy.py")],
                               numpy_env, False, printed_result))
    rscript = shutil.which("Rscript")
    if rscript and has_r_foreign(rscript):
        found.append(Contender("R", [rscript, "--vanilla", os.path.join(BENCH_DIR, "peer_r.R")],
                               base_environment(), False, printed_result))
    return found


def has_numpy_peer():
    return subprocess.run(["/usr/bin/python3", "-c", "import numpy, dbfread"],
                          capture_output=True).returncode == 0


def has_r_foreign(rscript):
    return subprocess.run([rscript, "--vanilla", "-e", "library(foreign)"],
                          capture_output=True).returncode == 0


def build_quarlen8(build_dir):
    """The Release quarlen8 in build_dir: configured and built when missing,
    else brought up to date (or used as it is when that build fails)."""
    binary = os.path.join(build_dir, "quarlen8")
    build = ["cmake", "--build", build_dir, "-j4", "--target", "quarlen8"]
    if not os.path.exists(binary):
        print("building quarlen8 (Release) into %s" % build_dir, flush=True)
        subprocess.run(["cmake", "-S", REPO_DIR, "-B", build_dir,
                        "-DCMAKE_BUILD_TYPE=Release"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(build, check=True, stdout=subprocess.DEVNULL)
    elif subprocess.run(build, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode != 0:
        print("warning: bringing %s up to date failed; measuring it as it is" % binary)
    return binary


def build_type(binary):
    cache = os.path.join(os.path.dirname(binary), "CMakeCache.txt")
    try:
        with open(cache) as lines:
            for line in lines:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip() or "(none)"
    except OSError:
        pass
    return "unknown"


def build_c(work_dir, name):
    binary = os.path.join(work_dir, name)
    subprocess.run(["cc", "-O2", "-ffp-contract=off", "-o", binary,
                    os.path.join(BENCH_DIR, name + ".c")], check=True)
    return binary


class Case:
    """One folder of tables: a size, with or without a third of the counts 0."""

    def __init__(self, items, zero_third, folder):
        self.items = items
        self.zero_third = zero_third
        self.folder = folder
        self.matrix_bytes = 0
        self.pairs = 0
        self.runs = {}  # contender name -> [Run]
        self.results = {}  # contender name -> result text
        self.failures = []

    @property
    def label(self):
        return "%d items%s" % (self.items, ", 1/3 counts 0" if self.zero_third else "")

    def prepare(self):
        path = gen_tables.write_tables(self.folder, self.items, self.zero_third)
        self.matrix_bytes = os.path.getsize(path)
        nonzero = sum(1 for n in read_counts(self.folder) if n != 0)
        self.pairs = nonzero * (nonzero - 1) // 2

    def median_seconds(self, name):
        return statistics.median(run.seconds for run in self.runs[name])

    def peak_bytes(self, name):
        return max(run.peak_bytes for run in self.runs[name])


def read_counts(folder):
    with open(os.path.join(folder, gen_tables.COUNTS_NAME), "rb") as table:
        data = table.read()
    records = struct.unpack_from("<I", data, 4)[0]
    header_length, record_length = struct.unpack_from("<HH", data, 8)
    return [int(data[header_length + r * record_length + 1:
                     header_length + (r + 1) * record_length])
            for r in range(records)]


def measure(case, everyone, measurer, runs, timeout, log_dir):
    for name in (c.name for c in everyone):
        case.runs[name] = []
    for attempt in range(runs):
        for contender in everyone:
            if contender.name in case.failures:
                continue
            try:
                run = contender.run(measurer, case.folder, timeout)
            except TimeoutError as error:
                case.failures.append(contender.name)
                print("  %s: %s" % (contender.name, error), flush=True)
                continue
            result = contender.reader(run.output)
            if run.status != 0 or result is None:
                case.failures.append(contender.name)
                log = os.path.join(log_dir, "%s-%d%s.out" % (contender.name, case.items,
                                                            "z" if case.zero_third else ""))
                with open(log, "wb") as out:
                    out.write(run.output + run.errors)
                print("  %s: exit status %d, result %s; its output is in %s"
                      % (contender.name, run.status, result, log), flush=True)
                continue
            if run.retyped:
                print("  %s: the key typed ahead was lost; typed again at the prompt"
                      % contender.name, flush=True)
            case.runs[contender.name].append(run)
            case.results[contender.name] = result
    for name in case.failures:
        case.runs.pop(name, None)


def relative_difference(a, b):
    scale = max(abs(a), abs(b))
    return abs(a - b) / scale if scale else 0.0


def agreement_report(case):
    """Lines saying whether every result agrees; quarlen8's shown text is held
    against the others rounded as the program rounds."""
    lines = []
    ok = True
    exact = {n: float(t) for n, t in case.results.items() if n != "quarlen8"}
    names = sorted(exact)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            diff = relative_difference(exact[a], exact[b])
            agree = diff <= AGREEMENT
            ok &= agree
            lines.append("%s vs %s: relative difference %.2e %s"
                         % (a, b, diff, "ok" if agree else "DISAGREE"))
    shown = case.results.get("quarlen8")
    if shown is not None:
        decimals = len(shown.split(".")[1]) if "." in shown else 0
        unit = 10.0 ** -decimals
        for name in names:
            expected = rounded_as_shown(exact[name], decimals)
            same = expected == shown
            # A peer's last bits may fall on the other side of a rounding
            # boundary; one unit in the last place shown is then accepted.
            near = abs(float(shown) - exact[name]) <= unit
            if name == "baseline":
                agree = same
            else:
                agree = same or near
            ok &= agree
            lines.append("quarlen8 shows %s; %s rounded: %s %s"
                         % (shown, name, expected,
                            "ok" if same else ("ok (within one unit shown)" if agree else "DISAGREE")))
    return ok, lines


def print_case(case, order):
    print()
    print("== %s: %d pairs, matrix file %.1f MiB (%d bytes)"
          % (case.label, case.pairs, case.matrix_bytes / MIB, case.matrix_bytes))
    print("   %-9s %12s %12s %12s %14s  %s"
          % ("program", "median s", "min s", "max s", "peak RSS MiB", "result"))
    for name in order:
        runs = case.runs.get(name)
        if not runs:
            status = "failed" if name in case.failures else "not run"
            print("   %-9s %s" % (name, status))
            continue
        times = [run.seconds for run in runs]
        print("   %-9s %12.4f %12.4f %12.4f %14.1f  %s"
              % (name, statistics.median(times), min(times), max(times),
                 case.peak_bytes(name) / MIB, case.results[name]))
    if case.runs.get("quarlen8"):
        for name in order:
            if name != "quarlen8" and case.runs.get(name):
                print("   quarlen8 / %-8s time %7.2fx   memory %6.2fx"
                      % (name, case.median_seconds("quarlen8") / case.median_seconds(name),
                         case.peak_bytes("quarlen8") / case.peak_bytes(name)))
        print("   quarlen8 peak RSS beyond the matrix file: %.1f MiB"
              % ((case.peak_bytes("quarlen8") - case.matrix_bytes) / MIB))
    ok, lines = agreement_report(case)
    for line in lines:
        print("   " + line)
    return ok


def smallest_measured(cases, items, zero_third):
    """The case quarlen8 ran at the smallest size, of the same variant where
    there is one."""
    measured = [c for c in cases if c.items == items and c.runs.get("quarlen8")]
    same = [c for c in measured if c.zero_third == zero_third]
    return (same or measured or [None])[0]


def target_report(cases):
    """Targets at the largest size, for every variant measured there."""
    largest = max(case.items for case in cases)
    smallest = min(case.items for case in cases)
    lines = []
    met_all = True
    for case in (c for c in cases if c.items == largest):
        if not case.runs.get("quarlen8"):
            lines.append("%s: quarlen8 did not run; targets not met" % case.label)
            met_all = False
            continue
        q = case.median_seconds("quarlen8")
        checks = []
        if case.runs.get("baseline"):
            ratio = q / case.median_seconds("baseline")
            checks.append(("within %.1fx of the baseline (%.2fx)" % (TARGET_BASELINE_RATIO, ratio),
                           ratio <= TARGET_BASELINE_RATIO))
            checks.append(("never above %.0fx the baseline (%.2fx)" % (LIMIT_BASELINE_RATIO, ratio),
                           ratio <= LIMIT_BASELINE_RATIO))
        for peer in ("numpy", "R"):
            if case.runs.get(peer):
                peer_seconds = case.median_seconds(peer)
                checks.append(("faster than %s (%.3f s vs %.3f s)" % (peer, q, peer_seconds),
                               q < peer_seconds))
            else:
                checks.append(("faster than %s (peer not available)" % peer, False))
        peak = case.peak_bytes("quarlen8")
        limit = case.matrix_bytes + MEMORY_ALLOWANCE
        checks.append(("peak memory %.1f MiB <= matrix file + 32 MiB = %.1f MiB"
                       % (peak / MIB, limit / MIB), peak <= limit))
        small = smallest_measured(cases, smallest, case.zero_third)
        if small is not None and small is not case:
            grown = (peak - case.matrix_bytes) - (small.peak_bytes("quarlen8") - small.matrix_bytes)
            checks.append(("memory flat as pairs grow: beyond the matrix file, %.1f MiB more at %d "
                           "than at %d items (allowed %.0f MiB)"
                           % (grown / MIB, case.items, small.items, FLAT_ALLOWANCE / MIB),
                           grown <= FLAT_ALLOWANCE))
        for text, met in checks:
            lines.append("%s: %s %s" % (case.label, "MET    " if met else "NOT MET", text))
            met_all &= met
    return met_all, lines


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--sizes", default="250,500,1000,2000",
                        help="item counts, comma-separated (default %(default)s)")
    parser.add_argument("--zero-sizes", default=None,
                        help="item counts for the variant with a third of the counts 0 "
                             "(default: the same as --sizes)")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    parser.add_argument("--quarlen8", help="the quarlen8 binary (default: build/quarlen8, "
                                           "built as Release when missing)")
    parser.add_argument("--timeout", type=int, default=600, help="seconds allowed for one run")
    parser.add_argument("--keep", action="store_true", help="keep the generated tables")
    return parser.parse_args()


def sizes(text):
    return [int(part) for part in text.split(",") if part.strip()]


def main():
    args = parse_arguments()
    quarlen8 = os.path.abspath(args.quarlen8) if args.quarlen8 else \
        build_quarlen8(os.path.join(REPO_DIR, "build"))
    work_dir = tempfile.mkdtemp(prefix="quarlen8-bench-")
    try:
        baseline = build_c(work_dir, "baseline")
        measurer = Measurer(build_c(work_dir, "measure"), work_dir)
        everyone = contenders(quarlen8, baseline)
        order = [c.name for c in everyone]
        kind = build_type(quarlen8)
        print("quarlen8: %s (build type %s)" % (quarlen8, kind))
        if kind != "Release":
            print("warning: the targets are meant for a Release build")
        print("contenders: %s; %d runs each, interleaved; times are whole processes"
              % (", ".join(order), args.runs))
        plan = [(n, False) for n in sizes(args.sizes)]
        plan += [(n, True) for n in sizes(args.zero_sizes if args.zero_sizes is not None
                                          else args.sizes)]
        cases = []
        all_agree = True
        for items, zero_third in sorted(plan, key=lambda p: (p[1], p[0])):
            suffix = "z" if zero_third else ""
            case = Case(items, zero_third, os.path.join(work_dir, "%d%s" % (items, suffix)))
            print("\nmeasuring %s ..." % case.label, flush=True)
            case.prepare()
            measure(case, everyone, measurer, args.runs, args.timeout, work_dir)
            all_agree &= print_case(case, order) and not case.failures
            cases.append(case)
        met, lines = target_report(cases)
        print("\n== targets at %d items" % max(c.items for c in cases))
        for line in lines:
            print("   " + line)
        print("\nresults agree: %s; targets met: %s"
              % ("yes" if all_agree else "NO", "yes" if met else "NO"))
        if args.keep:
            print("tables kept in %s" % work_dir)
        return 0 if all_agree else 1
    finally:
        if not args.keep:
            shutil.rmtree(work_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
