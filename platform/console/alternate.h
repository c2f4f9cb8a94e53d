// The alternate file: setting 18 switches the alternate output, setting 19
// names the file. Both change through hooks of the settings.
#pragma once

#include <string_view>

namespace rt::console {

void install_alternate_hooks();
bool alternate_is_open();
void alternate_write(std::string_view text);
void alternate_flush();
// Closes the file, if one is open, without touching the settings.
void alternate_close();

}  // namespace rt::console
