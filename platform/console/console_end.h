// What the end routine asks of the console library.
#pragma once

namespace rt::console {

// True when standard input or output was not a terminal at start-up and
// the console is the platform's own (the controlling terminal).
bool console_is_own();
// Writes out what the alternate, extra and printer outputs hold.
void flush_outputs();
// Closes the printer output and removes the spool file while it is empty.
void close_printer();
// The standard colour, the blank at column 0 of the last row when the print
// row is below row 1, the full-screen mode ended, a carriage return.
void console_restore();

}  // namespace rt::console
