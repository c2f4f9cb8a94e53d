#!/usr/bin/env python3
"""Counts the instructions quarlen8 and the C baseline run on one generated
table under callgrind, and prints instructions per pair for both and their
ratio. Unlike wall time, the count does not move with the machine's load:
the same binary on the same tables gives the same count, so a change can be
judged by it on a shared machine."""

import argparse
import os
import re
import shutil
import sys
import tempfile

import gen_tables
from processes import Measurer, run_in_terminal, run_with_files
from results import printed_result, shown_result
from run import REPO_DIR, Contender, base_environment, build_c, build_quarlen8, contenders

COLLECTED = re.compile(rb"Collected : ([0-9]+)")


def under_callgrind(contender, log):
    """The contender's command run by callgrind, which writes its count to log
    and no profile file."""
    valgrind = shutil.which("valgrind")
    if not valgrind:
        sys.exit("valgrind is missing: bench/install-deps installs it")
    argv = [valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
            "--log-file=" + log] + contender.argv
    return Contender(contender.name, argv, contender.env, contender.in_terminal, contender.reader)


def count(contender, measurer, folder, log, timeout):
    """The contender's instruction count on the tables in folder, and its
    result."""
    runner = run_in_terminal if contender.in_terminal else run_with_files
    run = runner(measurer, contender.argv, folder, contender.env, timeout)
    result = contender.reader(run.output)
    with open(log, "rb") as text:
        found = COLLECTED.search(text.read())
    if run.status != 0 or result is None or not found:
        sys.exit("%s failed under callgrind (status %d); its log is %s" % (contender.name, run.status, log))
    return int(found.group(1)), result


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--items", type=int, default=500, help="items in the matrix (default 500)")
    parser.add_argument("--zero-third", action="store_true", help="set a third of the counts to 0")
    parser.add_argument("--quarlen8", help="the quarlen8 binary (default: build/quarlen8, "
                                           "built as Release when missing)")
    parser.add_argument("--timeout", type=int, default=600, help="seconds allowed for one run")
    return parser.parse_args()


def main():
    args = parse_arguments()
    quarlen8 = os.path.abspath(args.quarlen8) if args.quarlen8 else \
        build_quarlen8(os.path.join(REPO_DIR, "build"))
    work_dir = tempfile.mkdtemp(prefix="quarlen8-instructions-")
    try:
        baseline = build_c(work_dir, "baseline")
        measurer = Measurer(build_c(work_dir, "measure"), work_dir)
        folder = os.path.join(work_dir, "tables")
        _, counts = gen_tables.write_tables(folder, args.items, args.zero_third)
        nonzero = sum(1 for n in counts if n != 0)
        pairs = nonzero * (nonzero - 1) // 2
        print("%d items%s: %d pairs; quarlen8 is %s"
              % (args.items, ", 1/3 counts 0" if args.zero_third else "", pairs, quarlen8))
        per_pair = {}
        results = {}
        for contender in (c for c in contenders(quarlen8, baseline) if c.name in ("quarlen8", "baseline")):
            log = os.path.join(work_dir, contender.name + ".callgrind")
            total, results[contender.name] = count(under_callgrind(contender, log), measurer,
                                                   folder, log, args.timeout)
            per_pair[contender.name] = total / pairs
            print("  %-8s %14d instructions, %8.1f per pair" % (contender.name, total, total / pairs))
        print("  ratio    %.2fx" % (per_pair["quarlen8"] / per_pair["baseline"]))
        print("  results: quarlen8 %s, baseline %s" % (results["quarlen8"], results["baseline"]))
        return 0
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
