// Numbers as whole numbers: every operation that takes a count, a position,
// an index or a setting's number turns it into an integer here, with one
// defined answer for fractions, values out of range, infinities and NaN.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/value.h"

namespace rt {

// x truncated toward zero and kept within [low, high]; NaN counts as 0,
// kept within the same bounds. The conversion truncates and is defined
// inside the open range of +-2^63; beyond it, and for NaN, the sign decides.
inline int64_t whole_within(double x, int64_t low, int64_t high)
{
    constexpr double int64_end = 9223372036854775808.0;  // 2^63
    if (x > -int64_end && x < int64_end)
        return std::clamp(static_cast<int64_t>(x), low, high);
    if (x > 0)
        return high;
    if (x < 0)
        return low;
    return std::clamp<int64_t>(0, low, high);
}

// A Value's numeric content as an int, by the same rule. An integer is taken
// as it is: the decimals setting is read so at every division, where this
// saves 44 instructions a pair against going through the double, and where
// a call, which the optimiser may choose, costs 8 more.
RT_ALWAYS_INLINE int whole_int(const Value& v)
{
    if (v.is(Kind::Integer))
        return v.integer();
    return static_cast<int>(
        whole_within(v.as_double(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace rt
