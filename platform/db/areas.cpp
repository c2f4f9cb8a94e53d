// The work areas 1 to 65535: which one is current and the table each holds.
#include "db/areas.h"

#include <vector>

#include "core/variables.h"

namespace rt {

namespace {

// Never destroyed: a table still open when the process ends is given back
// by the system, after the variable table it is bound to is gone.
std::vector<std::unique_ptr<Table>>& areas()
{
    static auto* slots = new std::vector<std::unique_ptr<Table>>(max_area + 1);
    return *slots;
}

bool valid(int area) { return area >= 1 && area <= max_area; }

}  // namespace

Table* area_table(int area) { return valid(area) ? areas()[area].get() : nullptr; }

Table* current_table() { return area_table(current_area); }

void select_area(int area)
{
    if (valid(area))
        current_area = area;
}

int lowest_free_area()
{
    for (int a = 1; a <= max_area; ++a)
        if (!areas()[a])
            return a;
    return 0;
}

void area_attach(int area, std::unique_ptr<Table> table)
{
    if (valid(area))
        areas()[area] = std::move(table);
}

void area_close(int area)
{
    if (valid(area))
        areas()[area].reset();
}

void areas_close_all()
{
    for (auto& slot : areas())
        slot.reset();
}

}  // namespace rt
