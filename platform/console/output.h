// Printing a line: a new line and the text, on the screen and in each of
// the outputs that the settings switch on.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace rt::console {

// The screen while setting 17 is on (in `colour` when given), then the
// alternate file while setting 18 is on and the printer's spool file while
// setting 23 is on. There is no extra file to open on this platform, so
// setting 21 sends nothing anywhere.
void output_line(std::string_view text, const Attr* colour = nullptr);

}  // namespace rt::console
