// The default error handler: the error alert and what its choices do.
#pragma once

#include "core/value.h"

namespace rt {

// `_deferror`(error object, level, no-console flag): shows the error and acts
// on the user's answer; returns nil when the run goes on.
Value* _deferror(int argc, Value** argv);

}  // namespace rt
