// The tables' part of the runtime state (core/state.h tells the
// arrangement): the table each work area holds and the default driver.
// The list of mapped files stays beside the fault handler that walks it
// (file_bytes.cpp).
#pragma once

#include <memory>

#include "core/value.h"
#include "db/areas.h"
#include "db/table.h"

namespace rt {

// Never destroyed: a table still open when the process ends is given back
// by the system, after the variable table it is bound to is gone. Set up
// before any code runs, so that finding a table waits on no first-use check.
union AreaTables {
    constexpr AreaTables() : table() {}
    ~AreaTables() {}
    std::unique_ptr<Table> table[max_area + 1];
};

struct DbState {
    AreaTables areas;      // the table each work area holds, by number
    Value default_driver;  // the driver `rddsetdefault` names: a text, nil before any
};
extern DbState db_state;

// Closes every table and forgets the default driver; only runtime_fresh
// calls it.
void db_state_fresh();

}  // namespace rt
