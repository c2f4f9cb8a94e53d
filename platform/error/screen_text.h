// Small helpers for laying UTF-8 text out in screen columns.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Characters, not bytes: one column each.
size_t utf8_length(std::string_view s);
// The first `n` characters.
std::string utf8_prefix(std::string_view s, size_t n);
std::string repeat(std::string_view piece, size_t times);

}  // namespace rt
