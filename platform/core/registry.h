// The table of callable procedures, looked up by name.
#pragma once

#include <string_view>

#include "core/value.h"

namespace rt {

// Registers a procedure unless the name is taken: the first entry wins.
// Returns false when the name was registered already.
bool proc_register(std::string_view name, Proc proc);
// The lookup of the start routine and the macro: letters lowered, leading
// blanks and tabs skipped, the name ended at the first blank, 10 characters
// compared. Null when nothing matches.
Proc proc_find(std::string_view name);

}  // namespace rt
