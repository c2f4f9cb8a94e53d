"""Prints the benchmark's results for each table and checks the targets at the
largest size."""

import statistics

from results import agreement_report

MIB = 1024 * 1024
TARGET_BASELINE_RATIO = 1.5
LIMIT_BASELINE_RATIO = 3.0
MEMORY_ALLOWANCE = 32 * MIB
FLAT_ALLOWANCE = 4 * MIB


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
