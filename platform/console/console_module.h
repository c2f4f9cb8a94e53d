// The console library's operations and public variables, as the platform
// registers them.
#pragma once

#include "core/module.h"

namespace rt {

extern const ModuleTables console_module;

}  // namespace rt
