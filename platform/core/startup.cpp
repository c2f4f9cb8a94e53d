// The start-up record and the way to the end routine.
#include "core/startup.h"

#include "core/os.h"
#include "core/state.h"

namespace rt {

void set_end_routine(void (*routine)()) { core_state.end_routine = routine; }

void end_run()
{
    if (core_state.end_routine)
        core_state.end_routine();
    os_exit(0);
}

}  // namespace rt
