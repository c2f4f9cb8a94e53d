#!/usr/bin/env python3
"""Writes the sample tables cos10.dbf and wc10.dbf (dBase III) for quarlen8.

Six items: cos10.dbf is their symmetric similarity matrix (record i, field
Cj = cosine of items i and j, numeric fields N 8.6, 1 on the diagonal);
wc10.dbf holds each item's count in the numeric field NUMBER (N 6.0), one
count being 0 so that the run shows an item left out. A fixed seed and a
fixed header date make the files the same on every run.

Usage: python3 make_samples.py [folder]   (default: this script's folder)
Standard library only.
"""
import os
import random
import struct
import sys

ITEMS = 6
SEED = 10
HEADER_DATE = (2026 - 1900, 1, 1)


def dbf_bytes(fields, records):
    """A dBase III table of numeric fields; fields are (name, width, decimals)."""
    record_length = 1 + sum(width for _, width, _ in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray(struct.pack("<B3BIHH20x", 0x03, *HEADER_DATE, len(records), header_length, record_length))
    for name, width, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), b"N", width, decimals)
    out += b"\r"
    for values in records:
        out += b" "
        for (name, width, decimals), value in zip(fields, values):
            text = f"{value:{width}.{decimals}f}".encode("ascii")
            if len(text) != width:
                raise ValueError(f"{value} does not fit field {name}")
            out += text
    out += b"\x1a"
    return bytes(out)


def sample(rng):
    cos = [[1.0] * ITEMS for _ in range(ITEMS)]
    for i in range(ITEMS):
        for j in range(i + 1, ITEMS):
            cos[i][j] = cos[j][i] = round(rng.uniform(0.05, 0.95), 6)
    counts = [rng.randint(1, 40) for _ in range(ITEMS)]
    counts[3] = 0
    return cos, counts


def diversity(cos, counts):
    """The Stirling-Rao diversity in the program's order of operations."""
    total = sum(counts)
    d = 0
    for i in range(ITEMS):
        if counts[i] == 0:
            continue
        for j in range(i + 1, ITEMS):
            if counts[j] == 0:
                continue
            d += (counts[i] / total) * (counts[j] / total) * (1 - (0 + cos[i][j]))
    return 2 * d


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    cos, counts = sample(random.Random(SEED))
    matrix_fields = [(f"C{j + 1}", 8, 6) for j in range(ITEMS)]
    with open(os.path.join(folder, "cos10.dbf"), "wb") as f:
        f.write(dbf_bytes(matrix_fields, cos))
    with open(os.path.join(folder, "wc10.dbf"), "wb") as f:
        f.write(dbf_bytes([("NUMBER", 6, 0)], [[c] for c in counts]))
    print(f"counts {counts}; expected diversity {diversity(cos, counts):.10f}")


if __name__ == "__main__":
    main()
