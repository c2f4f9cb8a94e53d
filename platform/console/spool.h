// The print spool file: the printer's output while the program runs, kept
// in the current folder and removed at the end when nothing was printed.
#pragma once

#include <string>
#include <string_view>

#include "console/emergency.h"

namespace rt::console {

// Makes "<folder>/<first 8 characters of the program name>.<pid, 5 digits>"
// as a new regular file; when it cannot be made (a read-only folder, the
// name already taken by anything) there is simply no spool.
void spool_open(const std::string& folder, std::string_view program_name);
bool spool_is_open();
const std::string& spool_path();
// The error number of the first write that failed since the last call, 0
// when none did; the next writes are tried again.
int spool_take_error();
// Writes the text whole or, from the first write that fails (a full disk,
// the file-size limit), nothing more until the failure is taken.
void spool_write(std::string_view text);
// Closes the file and removes it from the folder it was made in (wherever
// that folder is now) while the name there still leads to the file made and
// that file is empty (a signal handler uses spool_emergency_remove from
// emergency.h instead, with the same rule).
void spool_close();

}  // namespace rt::console
