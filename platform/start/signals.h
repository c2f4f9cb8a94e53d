// Signals: memory-access faults and the signals that end the process from
// outside. Every handler gives the terminal back and leaves no stray file.
#pragma once

namespace rt {

// Exit statuses of a process that a signal ends.
constexpr int status_for_signal(int signo) { return 128 + signo; }

// The fault report only when `faults` is true (the start-up record's
// `__core` is 0); the ending signals, and the mending of a table that
// another program cuts short, always.
void install_signal_handlers(bool faults);

}  // namespace rt
