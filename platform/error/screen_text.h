// Small helpers for laying UTF-8 text out in screen columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Characters, not bytes: one column each.
size_t utf8_length(std::string_view s);
std::string repeat(std::string_view piece, size_t times);

// The rows that a line takes in `width` columns: a line that fits is one row
// as it is; a longer one breaks at its last blank that fits, the blanks at
// the break dropped, and a word longer than a row is broken where the row
// ends. An empty line is one empty row; with no column at all, so is every
// line.
std::vector<std::string> wrap_text(std::string_view line, size_t width);

}  // namespace rt
