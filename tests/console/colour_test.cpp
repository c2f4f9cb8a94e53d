// Colour strings into colour pairs.
#include <gtest/gtest.h>

#include "console/screen.h"

namespace {

using rt::console::Attr;
using rt::console::parse_colour;

TEST(Colour, StringsGiveTheirColours)
{
    // Each case gives a colour string, which comma-separated element to read, and the colour pair
    // expected.
    struct Case {
        const char* spec;
        int index;
        Attr want;
    } cases[] = {
        {"W+/R", 0, {7, 4, true, false}},
        {"N/W", 0, {0, 7, false, false}},
        {"gr+/b", 0, {6, 1, true, false}},
        {"BG/RB", 0, {3, 5, false, false}},
        {"W/N, N/W", 1, {0, 7, false, false}},
        {"W/N,W+/R", 1, {7, 4, true, false}},
        {"W", 0, {7, 0, false, false}},
        {"I", 0, {7, 0, false, true}},
        {"W/N", 3, Attr{}},  // a missing element is the standard colour
        {"", 0, Attr{}},
    };
    // The failure message names the string and the element index. An index past the elements
    // ("W/N" element 3) and an empty string both expect a default `Attr`.
    for (const Case& c : cases)
        EXPECT_EQ(parse_colour(c.spec, c.index), c.want) << c.spec << " #" << c.index;
}

}  // namespace
