// The start's part of the runtime state and its return to the start of a
// run.
#include "start/state.h"

namespace rt {

StartState start_state;

void start_state_fresh() { start_state = StartState{}; }

}  // namespace rt
