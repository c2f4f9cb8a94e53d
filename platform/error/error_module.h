// The error handler library as the platform registers it.
#pragma once

#include "core/module.h"

namespace rt {

// Registers `_deferror`, `errinit` and `_errinit`; `errinit` runs at start-up.
extern const ModuleTables error_module;

// The procedure that a program names to make the error module part of it;
// it returns true.
Value* errsys(int argc, Value** argv);

}  // namespace rt
