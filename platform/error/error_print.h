// The alert's "Print" choice: the error and the screen on the printer output.
#pragma once

#include <string>
#include <vector>

namespace rt {

// With console output off and printer output on, prints the heading, the
// message lines, the call stack and the screen's rows, each on a new line,
// to the printer output; both settings are put back afterwards.
void print_error(const std::vector<std::string>& message, const std::vector<std::string>& stack);

}  // namespace rt
