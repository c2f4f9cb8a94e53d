// The table library's registered operations and its start-up procedure.
#pragma once

#include "core/module.h"

namespace rt {
extern const ModuleTables db_module;
}
