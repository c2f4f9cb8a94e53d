// A Value as the debugger shows it.
#pragma once

#include <string>

#include "core/value.h"

namespace rt {

std::string value_text(const Value& v);

}  // namespace rt
