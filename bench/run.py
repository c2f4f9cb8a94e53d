#!/usr/bin/env python3
"""Times quarlen8, run whole in a pseudo-terminal as a user runs it, against a
plain C baseline and the numpy and R peers over generated similarity matrices,
checks that all of them compute the same diversity and reports time, peak
memory and whether the targets at the largest size are met."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import gen_tables
from processes import SCREEN_COLS, SCREEN_ROWS, Measurer, run_in_terminal, run_with_files
from report import print_case, target_report
from results import printed_result, shown_result

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
REPO_DIR = os.path.dirname(BENCH_DIR)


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


def base_environment():
    env = dict(os.environ)
    env["LC_ALL"] = "C"
    return env


def program_and_baseline(quarlen8, baseline):
    """quarlen8 on its terminal and the C baseline: the two that every
    measure compares."""
    terminal_env = base_environment()
    terminal_env["TERM"] = "xterm-256color"
    terminal_env["LINES"] = str(SCREEN_ROWS)
    terminal_env["COLUMNS"] = str(SCREEN_COLS)
    return [
        Contender("quarlen8", [quarlen8], terminal_env, True, shown_result),
        Contender("baseline", [baseline], base_environment(), False, printed_result),
    ]


def contenders(quarlen8, baseline):
    numpy_env = base_environment()
    # Set on some processors for older OpenBLAS builds; they slow a current one.
    for name in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE"):
        numpy_env.pop(name, None)
    found = program_and_baseline(quarlen8, baseline)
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


def chosen_quarlen8(path):
    """The quarlen8 binary named on the command line, or the Release build."""
    return os.path.abspath(path) if path else build_quarlen8(os.path.join(REPO_DIR, "build"))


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


def build_baseline_and_measurer(work_dir):
    """The C baseline, and the measurer whose helper runs every contender."""
    return build_c(work_dir, "baseline"), Measurer(build_c(work_dir, "measure"), work_dir)


class Case:
    """One folder of tables: a size, with or without a third of the counts 0."""

    def __init__(self, items, zero_third, work_dir):
        self.items = items
        self.zero_third = zero_third
        self.folder = os.path.join(work_dir, self.tag)
        self.matrix_bytes = 0
        self.pairs = 0
        self.runs = {}  # contender name -> [Run]
        self.results = {}  # contender name -> result text
        self.failures = []

    @property
    def tag(self):
        """For file names: "500", or "500z" with a third of the counts 0."""
        return "%d%s" % (self.items, "z" if self.zero_third else "")

    @property
    def label(self):
        return "%d items%s" % (self.items, ", 1/3 counts 0" if self.zero_third else "")

    def prepare(self):
        path, counts = gen_tables.write_tables(self.folder, self.items, self.zero_third)
        self.matrix_bytes = os.path.getsize(path)
        nonzero = sum(1 for n in counts if n != 0)
        self.pairs = nonzero * (nonzero - 1) // 2

    def median_seconds(self, name):
        return statistics.median(run.seconds for run in self.runs[name])

    def peak_bytes(self, name):
        return max(run.peak_bytes for run in self.runs[name])


def keep_failed_output(contender, case, run):
    """Saves what a failed run wrote outside the scratch folder, which goes."""
    log_dir = os.path.join(tempfile.gettempdir(), "quarlen8-bench-failures")
    os.makedirs(log_dir, exist_ok=True)
    log = os.path.join(log_dir, "%s-%s.out" % (contender.name, case.tag))
    with open(log, "wb") as out:
        out.write(run.output + run.errors)
    return log


def measure(case, everyone, measurer, runs, timeout):
    """Runs every contender on the case's tables, interleaved; a contender
    that fails once is not run again on them."""
    for name in (c.name for c in everyone):
        case.runs[name] = []
    for _ in range(runs):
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
                print("  %s: exit status %d, no result read; what it wrote is in %s"
                      % (contender.name, run.status, keep_failed_output(contender, case, run)),
                      flush=True)
                continue
            if run.retyped:
                print("  %s: the key typed ahead was lost; typed again at the prompt"
                      % contender.name, flush=True)
            case.runs[contender.name].append(run)
            case.results[contender.name] = result
    for name in case.failures:
        case.runs.pop(name, None)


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
    quarlen8 = chosen_quarlen8(args.quarlen8)
    work_dir = tempfile.mkdtemp(prefix="quarlen8-bench-")
    try:
        baseline, measurer = build_baseline_and_measurer(work_dir)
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
        if not plan:
            print("nothing to measure: no sizes given")
            return 2
        cases = []
        all_agree = True
        for items, zero_third in sorted(plan, key=lambda p: (p[1], p[0])):
            case = Case(items, zero_third, work_dir)
            print("\nmeasuring %s ..." % case.label, flush=True)
            case.prepare()
            measure(case, everyone, measurer, args.runs, args.timeout)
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
