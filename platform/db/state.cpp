// The tables' part of the runtime state and its return to the start of a run.
#include "db/state.h"

namespace rt {

constinit DbState db_state;

void db_state_fresh()
{
    areas_close_all();
    db_state.default_driver.set_nil();
}

}  // namespace rt
