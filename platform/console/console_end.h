// What the end routine asks of the console library.
#pragma once

#include <string_view>

namespace rt::console {

// True when standard input or output was not a terminal at start-up and
// the console is the platform's own (the controlling terminal).
bool console_is_own();
// What goes to standard output for the user is shown on the console too,
// at the print position, when standard output is not the console (a file,
// a pipe); otherwise it reaches the console there already and nothing is
// done. Called while the console is still shown.
void echo_on_console(std::string_view text);
// Writes out what the alternate, extra and printer outputs hold.
void flush_outputs();
// Closes the printer output and removes the spool file while it is empty.
void close_printer();
// The standard colour, the blank at column 0 of the last row when the print
// row is below row 1, the full-screen mode ended, a carriage return.
void console_restore();

}  // namespace rt::console
