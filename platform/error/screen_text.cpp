// Column counting for the alert and the debugger, decoding as the screen
// does, so that every code point and every stray byte takes one column.
#include "error/screen_text.h"

#include "console/utf8.h"

namespace rt {

size_t utf8_length(std::string_view s)
{
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n)
        console::utf8_next(s, pos);
    return n;
}

std::string utf8_prefix(std::string_view s, size_t n)
{
    size_t pos = 0;
    for (size_t seen = 0; seen < n && pos < s.size(); ++seen)
        console::utf8_next(s, pos);
    return std::string(s.substr(0, pos));
}

std::string repeat(std::string_view piece, size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace rt
