// Operands for the tests of value operations: Values of each kind, built as
// plain Values (neither temporaries nor variables) unless a test makes them
// so, and the text of the error last handed to the error block.
#pragma once

#include <string>
#include <vector>

#include "core/frame.h"
#include "core/value.h"
#include "core/variables.h"
#include "runtime_fixture.h"

namespace operands {

inline rt::Value integer(int32_t n) { return rt::Value::make_integer(n); }
inline rt::Value number(double x, int decimals, int width = -1) { return rt::Value::make_number(x, decimals, width); }
inline rt::Value logical(bool b) { return rt::Value::make_logical(b); }
inline rt::Value text(const char* s) { return rt::Value::make_text(s); }
inline rt::Value date(int32_t day)
{
    rt::Value v;
    v.set_date(day);
    return v;
}
inline rt::Value error_kind()
{
    rt::Value v;
    v.set_error();
    return v;
}
inline rt::Value with_width(rt::Value v, int width)
{
    v.set_width(width);
    return v;
}
inline rt::Value field(rt::Value v)
{
    v.set_flag(rt::Value::Field);
    return v;
}

// A module variable's own Value, assigned v.
inline rt::Value* variable(const char* name, rt::Value v)
{
    rt::Value* own = rt::var_own(rt::var_register(name));
    rt::value_copy(own, &v);
    return own;
}

inline rt::Value* temporary(const rt::Value& v)
{
    rt::Value* t = rt::temp_new();
    t->assign_content(v);
    return t;
}

// The raise's own text: what follows the table text in `descriptio`.
inline std::string raised_text(const testing_rt::RecordedError& e)
{
    const size_t cut = e.descriptio.find(';');
    return cut == std::string::npos ? std::string() : e.descriptio.substr(cut + 1);
}

}  // namespace operands
