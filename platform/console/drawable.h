// What a terminal is given to show: a character that takes exactly one
// column shows as itself, anything else as "?": a character of another width
// would shift the rest of the row, and a control character would reach the
// terminal as a command. The screen draws its cells by this rule, and the
// files that keep what the screen shows use it too, so that no text from the
// data can send a terminal a control sequence when such a file is shown.
#pragma once

#include <string>
#include <string_view>

namespace rt::console {

char32_t drawable(char32_t ch);
// The UTF-8 text with every character as drawable() gives it; a byte that
// is no valid UTF-8 counts as one character, as on the screen.
std::string drawable_text(std::string_view utf8);

}  // namespace rt::console
