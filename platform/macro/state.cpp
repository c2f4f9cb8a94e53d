// The macro's part of the runtime state and its return to the start of a run.
#include "macro/state.h"

namespace rt {

MacroState macro_state;

void macro_state_fresh() { macro_state = MacroState{}; }

}  // namespace rt
