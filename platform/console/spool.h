// The print spool file: the printer's output while the program runs, kept
// in the current folder and removed at the end when nothing was printed.
#pragma once

#include <string>
#include <string_view>

#include "console/emergency.h"

namespace rt::console {

// Makes "<folder>/<first 8 characters of the program name>.<pid, 5 digits>";
// when it cannot be made (a read-only folder) there is simply no spool.
void spool_open(const std::string& folder, std::string_view program_name);
bool spool_is_open();
const std::string& spool_path();
void spool_write(std::string_view text);
// Closes the file and removes it when it is still empty (a signal handler
// uses spool_emergency_remove from emergency.h instead).
void spool_close();

}  // namespace rt::console
