// A fresh runtime: every part of the runtime's state at its start-of-run
// values, as a new process has it.
#pragma once

namespace rt {

// Puts every area's part of the state (core/state.h tells the arrangement)
// back at its start-of-run values, lowest area first. Nothing else resets
// runtime state: a test or a fuzz input starts from nothing with this call.
void runtime_fresh();

}  // namespace rt
