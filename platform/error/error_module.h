// The error handler library as the platform registers it.
#pragma once

#include "core/module.h"

namespace rt {

// Registers `_deferror`, `errinit` and `_errinit`; `errinit` runs at start-up.
extern const ModuleTables error_module;

}  // namespace rt
