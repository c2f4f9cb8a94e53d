// The core's own registered operations and shared variables.
#pragma once

#include "core/module.h"

namespace rt {
extern const ModuleTables core_module;
}
