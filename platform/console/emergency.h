// The console's part in an abrupt end: what a signal handler may call to
// give the terminal back and leave no stray file (async-signal-safe,
// precomputed when the console is set up), and the hook that ends the run
// when the terminal goes away.
#pragma once

namespace rt::console {

// Writes the bytes that give the terminal its modes back and restores its
// saved termios; only write() and tcsetattr(). Disarmed once done.
void console_emergency_restore();
// Removes the print spool file from the folder it was made in while its name
// there still leads to the file this process made and that file is empty;
// only fstat, fstatat and unlinkat. Disarmed once done.
void spool_emergency_remove();
// What the key reader calls, instead of handing out a key, when a read
// finds the terminal gone (end of file, EIO): it is to end the process.
// Without one the read gives 0, as when no key came.
void on_terminal_gone(void (*end_run)());

}  // namespace rt::console
