// Numbers as text (`str` and the rounding it shows numbers with) and the
// joining of a literal with a text.
#pragma once

#include <string>

#include "core/value.h"

namespace rt {

// `str`(value [, width [, decimals]]), registered under the name "str".
// A value that is not an integer or a number gives the shared empty text.
Value* str(int argc, Value** argv);

// An integer or a number as `str` with one argument writes it: its own
// width or 10, its own decimals, never cut.
std::string number_text(const Value& v);

// x rounded to n decimals (0 to 255): a half goes away from zero, judged on
// the double x * 10^n, so 1.005 with 2 decimals stays 1.00.
double round_decimals(double x, int n);

// The literal's characters followed by the text's, as a new temporary;
// error 201 when `text` is not a text.
Value* literal_concat(const char* literal, Value* text);

}  // namespace rt
