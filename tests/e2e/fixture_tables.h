// The two input tables, written as small dBase III files for one run.
#pragma once

#include <filesystem>
#include <vector>

namespace e2e {

// "cos10.dbf": record i, field j (named C1, C2, ...) holds cos[i][j] as a
// numeric field of `width` characters with `decimals` decimals.
void write_matrix_table(const std::filesystem::path& file, const std::vector<std::vector<double>>& cos,
                        int width = 8, int decimals = 6);

// "wc10.dbf": one record per item, the numeric field NUMBER holding its count.
void write_count_table(const std::filesystem::path& file, const std::vector<long>& counts);

}  // namespace e2e
