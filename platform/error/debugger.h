// The terminal debugger: where the platform's `_debugger` stops while
// single-step is on.
#pragma once

namespace rt {

// Shows the procedure and line of the statement about to run and waits:
// S or F8 steps to the next line, G or F5 goes on without stepping, V lists
// the variables, Q ends the run through the end routine.
void _tdebugger();

}  // namespace rt
