# Peer for the benchmark: the Stirling-Rao diversity over the full matrix as a
# quadratic form in R, tables read with foreign::read.dbf. Run with Rscript from
# the folder holding cos10.dbf and wc10.dbf (or give the folder); prints d with
# %.17g.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) > 0) setwd(args[1])
similarity <- as.matrix(foreign::read.dbf("cos10.dbf", as.is = TRUE))
counts <- foreign::read.dbf("wc10.dbf", as.is = TRUE)$NUMBER
items <- length(counts)
shares <- counts / sum(counts)
shares[counts == 0] <- 0
dissimilarity <- 1 - similarity[seq_len(items), seq_len(items), drop = FALSE]
dissimilarity[lower.tri(dissimilarity, diag = TRUE)] <- 0
d <- 2 * drop(shares %*% dissimilarity %*% shares)
cat(sprintf("%.17g\n", d))
