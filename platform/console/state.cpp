// The console's part of the runtime state and its return to the start of a
// run.
#include "console/state.h"

#include "console/alternate.h"
#include "console/spool.h"

namespace rt {

ConsoleState console_state;

void console_state_fresh()
{
    console::alternate_close();
    console::spool_close();
    console_state = ConsoleState{};
}

}  // namespace rt
