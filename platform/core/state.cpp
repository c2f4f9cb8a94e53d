// The core's part of the runtime state and its return to the start of a run.
#include "core/state.h"

#include "core/os.h"

namespace rt {

CoreState core_state;

void core_state_fresh()
{
    // The macro's compiled names keep a variable's index, checked against
    // the generation: it moves on, never back.
    const uint32_t generation = core_state.generation + 1;
    core_state = CoreState{};
    core_state.generation = generation;
    os_way_out_fresh();
}

}  // namespace rt
