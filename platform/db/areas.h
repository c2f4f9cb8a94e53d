// The work areas 1 to 65535: which one is current and the table each holds.
#pragma once

#include <memory>

#include "db/table.h"

namespace rt {

constexpr int max_area = 65535;

// Null when the area holds no table (or the number is no area's).
Table* area_table(int area);
Table* current_table();
// Makes the area current; the area that was current keeps its table.
void select_area(int area);
// The lowest area that holds no table.
int lowest_free_area();
// Puts the table into the area, which must be empty.
void area_attach(int area, std::unique_ptr<Table> table);
// Closes the table the area holds, if any.
void area_close(int area);
void areas_close_all();

}  // namespace rt
