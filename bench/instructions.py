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

from run import Case, Contender, build_baseline_and_measurer, chosen_quarlen8, program_and_baseline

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
    run = contender.run(measurer, folder, timeout)
    result = contender.reader(run.output)
    with open(log, "rb") as text:
        logged = text.read()
    found = COLLECTED.search(logged)
    if run.status != 0 or result is None or not found:
        # The log goes with the scratch folder: its end is shown here.
        tail = b"\n".join(logged.splitlines()[-20:]).decode("utf-8", "replace")
        sys.exit("%s failed under callgrind (status %d); the end of its log:\n%s"
                 % (contender.name, run.status, tail))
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
    quarlen8 = chosen_quarlen8(args.quarlen8)
    work_dir = tempfile.mkdtemp(prefix="quarlen8-instructions-")
    try:
        baseline, measurer = build_baseline_and_measurer(work_dir)
        case = Case(args.items, args.zero_third, work_dir)
        case.prepare()
        pairs = case.pairs
        print("%s: %d pairs; quarlen8 is %s" % (case.label, pairs, quarlen8))
        per_pair = {}
        results = {}
        for contender in program_and_baseline(quarlen8, baseline):
            log = os.path.join(work_dir, contender.name + ".callgrind")
            total, results[contender.name] = count(under_callgrind(contender, log), measurer,
                                                   case.folder, log, args.timeout)
            per_pair[contender.name] = total / pairs
            print("  %-8s %14d instructions, %8.1f per pair" % (contender.name, total, total / pairs))
        print("  ratio    %.2fx" % (per_pair["quarlen8"] / per_pair["baseline"]))
        print("  results: quarlen8 %s, baseline %s" % (results["quarlen8"], results["baseline"]))
        return 0
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
