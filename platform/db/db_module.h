// The table library's registered operations and its start-up procedure.
#pragma once

#include "core/module.h"

#include "core/value.h"

namespace rt {
extern const ModuleTables db_module;

// The procedure that a program names to make the table library part of it;
// it returns true.
Value* rddsys(int argc, Value** argv);
}
