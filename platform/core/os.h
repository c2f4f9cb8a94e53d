// The runtime's thin layer over the operating system: pauses, the process's
// end and the things that must be given back on every way out.
#pragma once

#include <signal.h>

#include <functional>

namespace rt {

// Pauses that tests can observe without waiting.
void os_sleep(int seconds);
void os_set_sleeper(void (*sleeper)(int seconds));

// Work that every way out of the process runs, last registered first:
// the terminal given back, an empty spool file removed.
void os_on_exit(void (*handler)());
void os_run_exit_handlers();

// A way out, once begun, finishes: from its start to the process's end
// every signal whose default action ends the process waits, but the faults
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE), which must still reach their handlers.
// So whatever comes during it (the shell's hang-up after the terminal went,
// say), the way out that began first gives the terminal back, removes the
// empty spool file and ends with its own status. Async-signal-safe; begun
// again, nothing changes.
void os_begin_way_out();
// The signals a way out holds, for the masks of the signal handlers.
sigset_t os_way_out_signals();
// What a way out held is let go: a fresh run in the same process (tests).
void os_way_out_fresh();
// Called at the start of every way out, once the signals are held: tests
// widen the window with a pause here. Must be async-signal-safe.
void os_set_way_out_hook(void (*hook)());

// Ends the process now as a way out: runs the exit handlers, flushes the
// standard streams and exits with the status. Tests can catch it.
[[noreturn]] void os_exit(int status);
void os_set_exiter(void (*exiter)(int status));

// Memory ran out outside operator new (the C library, a library under the
// runtime, a mapping said ENOMEM): ends the run as operator new does,
// through the process's new handler.
[[noreturn]] void os_out_of_memory();

}  // namespace rt
