"""Peer for the benchmark: the Stirling-Rao diversity over the full matrix the
natural numpy way, tables read with dbfread. Run with Debian's python3 from the
folder holding cos10.dbf and wc10.dbf (or give the folder); prints d with
%.17g."""

import os
import sys

import numpy as np
from dbfread import DBF


def diversity(similarity, counts):
    shares = counts / counts.sum()
    shares[counts == 0] = 0.0
    upper_dissimilarity = np.triu(1.0 - similarity, k=1)
    return 2.0 * (shares @ upper_dissimilarity @ shares)


def main():
    if len(sys.argv) > 1:
        os.chdir(sys.argv[1])
    matrix = DBF("cos10.dbf")
    similarity = np.array([list(record.values()) for record in matrix],
                          dtype=np.float64)
    counts = np.array([record["NUMBER"] for record in DBF("wc10.dbf")],
                      dtype=np.float64)
    items = len(counts)
    print("%.17g" % diversity(similarity[:items, :items], counts))


if __name__ == "__main__":
    main()
