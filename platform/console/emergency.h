// What a signal handler may call to give the terminal back and leave no
// stray file: async-signal-safe, precomputed when the console is set up.
#pragma once

namespace rt::console {

// Writes the bytes that give the terminal its modes back and restores its
// saved termios; only write() and tcsetattr().
void console_emergency_restore();
// Removes the print spool file while its name still leads to the file this
// process made and that file is empty; only fstat, lstat and unlink.
void spool_emergency_remove();

}  // namespace rt::console
