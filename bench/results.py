"""Reads the diversity out of what each contender wrote, and tells whether the
results agree: quarlen8's shown text against the others rounded as the program
rounds, the others with each other to a relative tolerance."""

import math
import re

from processes import screen_text

RESULT_PATTERN = re.compile(
    rb"The Stirling-Rao diversity \(over the full matrix\) is +(-?[0-9]+(?:\.[0-9]+)?)")
AGREEMENT = 1e-9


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
