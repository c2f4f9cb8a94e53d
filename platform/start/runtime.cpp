// A fresh runtime: each area's part of the state reset, lowest first.
#include "start/runtime.h"

#include "console/state.h"
#include "core/state.h"
#include "db/state.h"
#include "macro/state.h"
#include "start/state.h"

namespace rt {

void runtime_fresh()
{
    core_state_fresh();
    db_state_fresh();
    macro_state_fresh();
    console_state_fresh();
    start_state_fresh();
}

}  // namespace rt
