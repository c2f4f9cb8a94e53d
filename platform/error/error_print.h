// The alert's "Print" choice: the error and the screen on the printer output.
#pragma once

#include <string>
#include <vector>

namespace rt {

// With console output off and printer output on, prints the heading, the
// report's lines (report_lines), the call stack and the screen's rows, each
// on a new line and with control characters shown as on the screen, to the
// printer output; both settings are put back afterwards. Gives the error
// number of a write to the spool file that failed (the printout is then not
// whole), else 0.
int print_error(const std::vector<std::string>& report, const std::vector<std::string>& stack);

}  // namespace rt
