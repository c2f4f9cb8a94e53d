// UTF-8 to code points and back, for the screen's cells and the keys.
#pragma once

#include <string>
#include <string_view>

namespace rt::console {

// The length in bytes of the sequence that `lead` starts: 1 for ASCII and
// for a byte that starts no sequence, else 2 to 4.
size_t utf8_sequence_length(unsigned char lead);
// Decodes the code point that starts at `pos` and moves `pos` past it; a
// byte that does not start a valid sequence gives U+FFFD and moves one byte.
char32_t utf8_next(std::string_view s, size_t& pos);
void utf8_append(std::string& out, char32_t cp);

}  // namespace rt::console
