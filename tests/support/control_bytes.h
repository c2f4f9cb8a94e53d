// The control bytes of a file's text other than its line feeds: what would
// reach a terminal as a command when the file is shown there.
#pragma once

#include <string>
#include <string_view>

namespace testing_rt {

// Each one as "\xNN", in the order met; empty when there is none.
inline std::string control_bytes(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string found;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n') || b == 0x7f)
            found.append("\\x").append(1, hex[b >> 4]).append(1, hex[b & 15]);
    }
    return found;
}

}  // namespace testing_rt
