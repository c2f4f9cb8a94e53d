// Reading the arguments of the table operations: absent ones read as nil,
// record numbers and positions as whole numbers.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/value.h"
#include "core/whole.h"

namespace rt {

inline Value* op_arg(int argc, Value** argv, int i) { return i < argc ? argv[i] : &nil_value(); }

inline bool logical_true(const Value& v) { return v.is(Kind::Logical) && v.logical(); }

// An integer, or a number truncated toward zero, kept within +-2^32: beyond
// any record count or field position either way. False for other kinds.
inline bool whole_number(const Value& v, int64_t& out)
{
    constexpr int64_t bound = int64_t{1} << 32;
    if (v.is(Kind::Integer)) {
        out = v.integer();
        return true;
    }
    if (v.is(Kind::Number) && !std::isnan(v.number())) {
        out = whole_within(v.number(), -bound, bound);
        return true;
    }
    return false;
}

}  // namespace rt
