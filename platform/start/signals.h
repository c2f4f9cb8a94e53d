// Signals, and the other abrupt ends: memory-access faults, the signals
// that end the process, a terminal that goes away and memory run out. Every
// one gives the terminal back and leaves no stray file.
#pragma once

namespace rt {

// Exit statuses of a process that a signal ends.
constexpr int status_for_signal(int signo) { return 128 + signo; }

// The exit status when memory runs out (EX_OSERR: the system could not
// give what the program needs).
constexpr int out_of_memory_status = 71;

// Mends the page at `address` when it lies in a mapped file that another
// program cut short, and says so; async-signal-safe.
using PageMender = bool (*)(const void* address);

// The fault report only when `faults` is true (the start-up record's
// `__core` is 0); the ending signals, the end of the run when the terminal
// is gone, and the mending of a file cut short by `mend`, always. An ending
// signal that the parent left ignored stays ignored.
void install_signal_handlers(bool faults, PageMender mend);
// SIGXFSZ and SIGPIPE for the process's own failed write passed over (the
// write then fails and is reported), one sent from outside ending the run;
// in place from the start, before -VERSION and -DIAG write. One that the
// parent left ignored stays ignored.
void install_write_signal_handlers();
// Memory run out: a line on standard error, the terminal given back, an
// empty spool file removed, and out_of_memory_status. The process has it
// from before its static objects are made.
void install_out_of_memory_handler();

}  // namespace rt
