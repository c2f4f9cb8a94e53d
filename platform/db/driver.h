// The default table driver DBFIDX: its constructor, which opens a DBF table
// in a work area, and the name of the default driver.
#pragma once

#include "core/value.h"

namespace rt {

// `dbfidxnew`(file [, shared [, read-only [, driver [, alias [, new area]]]]]):
// opens the table in the current area (the lowest free one for a true new
// area) and returns true, or leaves the area empty and returns false.
Value* dbfidxnew(int argc, Value** argv);

// `rddsetdefa`([name]): the default driver's name; a name makes that driver
// the default and the former name is returned.
Value* rddsetdefa(int argc, Value** argv);

// The start-up procedure that makes DBFIDX the default driver.
Value* rddinit(int argc, Value** argv);

}  // namespace rt
