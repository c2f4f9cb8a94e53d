// The macro: a text evaluated as an expression in the current work area.
// Expressions only: names, literals and operators; never a call, an
// assignment or any other side effect.
#pragma once

#include <string_view>

#include "core/value.h"

namespace rt {

// The characters of v when it holds text; of a copy when v is a field, kept
// until the next call. Error 312 and no characters otherwise; `name` names
// v in the message.
std::string_view macro_text(Value* v, const char* name);

// Compiles the characters as an expression and evaluates it; exactly the
// name that `field` gave last reads that field instead (var_field_named). The result is
// a temporary of the caller; empty characters give the shared empty text;
// a failure raises its error (307, 309, 319, or the operators') and gives
// the error result.
Value* macro_eval(std::string_view chars);

}  // namespace rt
