// The work areas 1 to 65535: which one is current and the table each holds.
#include "db/areas.h"

#include "core/variables.h"

namespace rt {

namespace {

// Never destroyed: a table still open when the process ends is given back
// by the system, after the variable table it is bound to is gone. Set up
// before any code runs, so that finding a table waits on no first-use check.
union Areas {
    constexpr Areas() : table() {}
    ~Areas() {}
    std::unique_ptr<Table> table[max_area + 1];
};
constinit Areas areas;

bool valid(int area) { return area >= 1 && area <= max_area; }

}  // namespace

Table* area_table(int area) { return valid(area) ? areas.table[area].get() : nullptr; }

Table* current_table() { return area_table(core_state.current_area); }

void select_area(int area)
{
    if (valid(area))
        core_state.current_area = area;
}

int lowest_free_area()
{
    for (int a = 1; a <= max_area; ++a)
        if (!areas.table[a])
            return a;
    return 0;
}

void area_attach(int area, std::unique_ptr<Table> table)
{
    if (valid(area))
        areas.table[area] = std::move(table);
}

void area_close(int area)
{
    if (valid(area))
        areas.table[area].reset();
}

void areas_close_all()
{
    for (auto& slot : areas.table)
        slot.reset();
}

}  // namespace rt
