// The start-up procedures that install the default error block.
#pragma once

#include "core/value.h"

namespace rt {

// Calls `_errinit`.
Value* errinit(int argc, Value** argv);
// Makes the error block a block that hands its three arguments to `_deferror`.
Value* _errinit(int argc, Value** argv);

}  // namespace rt
