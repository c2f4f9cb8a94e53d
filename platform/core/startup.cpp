// The start-up record and the way to the end routine.
#include "core/startup.h"

#include "core/os.h"

namespace rt {

StartupRecord startup;

namespace {

void (*end_routine)() = nullptr;

}  // namespace

void set_end_routine(void (*routine)()) { end_routine = routine; }

void end_run()
{
    if (end_routine)
        end_routine();
    os_exit(0);
}

}  // namespace rt
