// The rule for what a terminal is given to show, for cells and for texts.
#include "console/drawable.h"

#include <wchar.h>

#include "console/utf8.h"

namespace rt::console {

char32_t drawable(char32_t ch)
{
    return wcwidth(static_cast<wchar_t>(ch)) == 1 ? ch : U'?';
}

std::string drawable_text(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        utf8_append(out, drawable(utf8_next(utf8, pos)));
    return out;
}

}  // namespace rt::console
