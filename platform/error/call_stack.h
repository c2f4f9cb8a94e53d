// The call stack as the default error handler lists it: the program frames,
// innermost first, one fixed-width line each.
#pragma once

#include <string>
#include <vector>

#include "core/frame.h"

namespace rt {

// The frame's procedure name in capital letters.
std::string procedure_upper(const Frame& frame);

// "quarlen8.cpp      26: QUARLEN8()" padded to 34 characters.
std::string call_stack_line(const Frame& frame);

// One line for every frame whose line is 0 or more, the innermost first.
std::vector<std::string> call_stack();

}  // namespace rt
