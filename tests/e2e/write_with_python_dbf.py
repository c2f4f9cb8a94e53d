"""Writes a dBase III table with Python's dbf module, for the end-to-end tests.

Usage: write_with_python_dbf.py TABLE 'NAME N(8,6); ...' ROW...
where each ROW holds the record's numbers separated by commas.
"""
import sys

import dbf


def main():
    path, spec, *rows = sys.argv[1:]
    table = dbf.Table(path, spec, dbf_type="db3")
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(tuple(float(v) for v in row.split(",")))
    table.close()


if __name__ == "__main__":
    main()
