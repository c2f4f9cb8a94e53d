// The runtime's thin layer over the operating system: pauses, the process's
// end and the things that must be given back on every way out.
#pragma once

#include <functional>

namespace rt {

// Pauses that tests can observe without waiting.
void os_sleep(int seconds);
void os_set_sleeper(void (*sleeper)(int seconds));

// Work that every way out of the process runs, last registered first:
// the terminal given back, an empty spool file removed.
void os_on_exit(void (*handler)());
void os_run_exit_handlers();

// Ends the process now: runs the exit handlers, flushes the standard
// streams and exits with the status. Tests can catch it.
[[noreturn]] void os_exit(int status);
void os_set_exiter(void (*exiter)(int status));

// Memory ran out outside operator new (the C library, a library under the
// runtime, a mapping said ENOMEM): ends the run as operator new does,
// through the process's new handler.
[[noreturn]] void os_out_of_memory();

}  // namespace rt
