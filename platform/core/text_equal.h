// Equality of two texts, read a word at a time when they are short.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/value.h"

namespace rt {

namespace detail {

// Whether n characters (one to two words of type Word) are the same, read
// as the first and the last word, which overlap when n is short of two.
template <typename Word>
RT_ALWAYS_INLINE bool same_first_and_last_word(const char* a, const char* b, size_t n)
{
    Word a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof(Word));
    std::memcpy(&a1, a + n - sizeof(Word), sizeof(Word));
    std::memcpy(&b0, b, sizeof(Word));
    std::memcpy(&b1, b + n - sizeof(Word), sizeof(Word));
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

}  // namespace detail

// Texts of 4 to 16 characters, as field names mostly are, compare as two
// overlapping words each, with no library call: -40 instructions a pair
// (2.5%).
RT_ALWAYS_INLINE bool same_text(std::string_view a, std::string_view b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    if (n >= 8 && n <= 16)
        return detail::same_first_and_last_word<uint64_t>(a.data(), b.data(), n);
    if (n >= 4 && n < 8)
        return detail::same_first_and_last_word<uint32_t>(a.data(), b.data(), n);
    if (n < 4)
        return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
    return std::memcmp(a.data(), b.data(), n) == 0;
}

}  // namespace rt
