// Colour strings as programs write them ("W+/R, N/W"): letters for the
// colour bits, "+" for the bright foreground, "I" for inverse video.
#include <cctype>

#include "console/screen.h"

namespace rt::console {

namespace {

// The element `index` of a comma-separated list, or empty when it is missing.
std::string_view element(std::string_view spec, int index)
{
    for (; index > 0; --index) {
        const size_t comma = spec.find(',');
        if (comma == std::string_view::npos)
            return {};
        spec.remove_prefix(comma + 1);
    }
    return spec.substr(0, spec.find(','));
}

// One side of "fg/bg": blue, green and red are the colour's bits, W all of
// them and N none.
void parse_side(std::string_view side, uint8_t& colour, bool& bright, bool& reverse)
{
    uint8_t bits = 0;
    for (char ch : side) {
        switch (std::toupper(static_cast<unsigned char>(ch))) {
        case 'B': bits |= 1; break;
        case 'G': bits |= 2; break;
        case 'R': bits |= 4; break;
        case 'W': bits |= 7; break;
        case '+': bright = true; break;
        case 'I': reverse = true; break;
        default: break;  // N, blanks, blink and underline marks
        }
    }
    colour = bits;
}

}  // namespace

Attr parse_colour(std::string_view spec, int index)
{
    const std::string_view part = element(spec, index);
    if (part.find_first_not_of(" \t") == std::string_view::npos)
        return Attr{};
    Attr a;
    const size_t slash = part.find('/');
    bool background_bright = false;
    parse_side(part.substr(0, slash), a.fg, a.bright, a.reverse);
    if (slash != std::string_view::npos)
        parse_side(part.substr(slash + 1), a.bg, background_bright, a.reverse);
    if (a.reverse && a.fg == 0 && a.bg == 0)
        a.fg = 7;  // "I" alone: inverse of the standard colour
    return a;
}

}  // namespace rt::console
