#!/usr/bin/env python3
"""Writes the benchmark's input tables: a similarity matrix "cos10.dbf" and the
counts "wc10.dbf", as dBase III files, from a fixed seed so every run of the
benchmark measures the same data."""

import argparse
import os
import random
import struct

MATRIX_NAME = "cos10.dbf"
COUNTS_NAME = "wc10.dbf"
CELL_WIDTH = 8
CELL_DECIMALS = 6
COUNT_WIDTH = 8
DEFAULT_SEED = 20261212


def dbf_header(fields, record_count):
    """dBase III header: fields are (name, type, length, decimals)."""
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(length for _, _, length, _ in fields)
    if header_length > 0xFFFF or record_length > 0xFFFF:
        raise ValueError("too many fields for a dBase III header")
    head = struct.pack("<BBBBIHH20x", 0x03, 126, 1, 1,
                       record_count, header_length, record_length)
    descriptors = []
    for name, kind, length, decimals in fields:
        encoded = name.encode("ascii")
        if len(encoded) > 10:
            raise ValueError("field name longer than 10 characters: " + name)
        descriptors.append(struct.pack("<11sc4xBB14x", encoded,
                                       kind.encode("ascii"), length, decimals))
    return head + b"".join(descriptors) + b"\r"


def write_dbf(path, fields, records):
    """records: an iterable of bytes, each a record's data without its flag."""
    records = list(records)
    with open(path, "wb") as out:
        out.write(dbf_header(fields, len(records)))
        for record in records:
            out.write(b" ")
            out.write(record)
        out.write(b"\x1a")


def similarity_rows(items, rng):
    """A symmetric matrix of cells "0.dddddd" with "1.000000" on the diagonal,
    row by row as the bytes of each record."""
    upper = [[("0.%06d" % rng.randrange(1000000)).encode("ascii")
              for _ in range(i + 1, items)] for i in range(items)]
    diagonal = b"1.000000"
    for i in range(items):
        lower = [upper[j][i - j - 1] for j in range(i)]
        yield b"".join(lower) + diagonal + b"".join(upper[i])


def item_counts(items, rng, zero_third):
    counts = [rng.randint(1, 999) for _ in range(items)]
    if zero_third:
        for index in rng.sample(range(items), items // 3):
            counts[index] = 0
    return counts


def write_tables(folder, items, zero_third=False, seed=DEFAULT_SEED):
    """Writes both tables into folder; returns the matrix file's path and the
    counts."""
    os.makedirs(folder, exist_ok=True)
    matrix_rng = random.Random(seed * 7919 + items)
    counts_rng = random.Random(seed * 104729 + items)
    matrix_fields = [("C%d" % (j + 1), "N", CELL_WIDTH, CELL_DECIMALS)
                     for j in range(items)]
    matrix_path = os.path.join(folder, MATRIX_NAME)
    write_dbf(matrix_path, matrix_fields, similarity_rows(items, matrix_rng))
    counts = item_counts(items, counts_rng, zero_third)
    write_dbf(os.path.join(folder, COUNTS_NAME),
              [("NUMBER", "N", COUNT_WIDTH, 0)],
              (("%*d" % (COUNT_WIDTH, n)).encode("ascii") for n in counts))
    return matrix_path, counts


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--items", type=int, required=True)
    parser.add_argument("--zero-third", action="store_true",
                        help="set a third of the counts to 0")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    args = parser.parse_args()
    write_tables(args.folder, args.items, args.zero_third, args.seed)


if __name__ == "__main__":
    main()
