// The start's part of the runtime state (core/state.h tells the
// arrangement): the error level, the debugger the start chose and how far
// the end routine has gone. What the fault handler reads stays beside it
// (signals.cpp).
#pragma once

namespace rt {

struct StartState {
    int error_level = 0;                   // the exit status of a normal end when not 0
    bool debugger_state = false;           // `__status.deb_stat`
    void (*active_debugger)() = nullptr;   // what `_debugger` runs
    int quit_entries = 0;                  // times the end routine was entered
    bool closing_down = false;             // the end routine's close-down has begun
    bool paused = false;                   // the closing pause was made
};
extern StartState start_state;

// Puts the start's part at its start-of-run values; only runtime_fresh
// calls it.
void start_state_fresh();

}  // namespace rt
