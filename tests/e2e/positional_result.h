// The result line that the program must show for a matrix read by position:
// the diversity in the program's own double arithmetic and order, shown as
// its `str` shows a number.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// counts[i] is item i's count; cos[i][j] the similarity in record i, field
// j; decimals[j] the decimals of field j. Throws when no pair has two counts
// (the program then shows the integer 0, which no case here is about).
std::string positional_result_line(const std::vector<double>& counts, const std::vector<std::vector<double>>& cos,
                                   const std::vector<int>& decimals);

}  // namespace e2e
