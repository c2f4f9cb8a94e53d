// The work areas 1 to 65535: which one is current and the table each holds.
#include "db/areas.h"

#include "core/variables.h"
#include "db/state.h"

namespace rt {

namespace {

// Every per-area call below checks this first, so a number outside 1 to 65535 is ignored or yields
// null instead of indexing the table slots.
bool valid(int area) { return area >= 1 && area <= max_area; }

}  // namespace

Table* area_table(int area) { return valid(area) ? db_state.areas.table[area].get() : nullptr; }

Table* current_table() { return area_table(core_state.current_area); }

void select_area(int area)
{
    if (valid(area))
        core_state.current_area = area;
}

int lowest_free_area()
{
    for (int a = 1; a <= max_area; ++a)
        if (!db_state.areas.table[a])
            return a;
    // 0 when all 65535 areas hold a table; 0 is no valid area, so select_area(0) then leaves the
    // current area as it was.
    return 0;
}

void area_attach(int area, std::unique_ptr<Table> table)
{
    // The move replaces whatever the slot held; dbfidxnew checks that the area is empty before it
    // calls this.
    if (valid(area))
        db_state.areas.table[area] = std::move(table);
}

void area_close(int area)
{
    if (valid(area))
        db_state.areas.table[area].reset();
}

void areas_close_all()
{
    for (auto& slot : db_state.areas.table)
        slot.reset();
}

}  // namespace rt
