// The rule for what a terminal is given to show, applied to whole texts for
// the files that keep what the screen shows.
#include <gtest/gtest.h>

#include "console/drawable.h"

namespace {

struct Case {
    const char* what;
    const char* text;
    const char* shown;
};

// Only characters whose width is the same in every locale: the rule follows
// the locale's widths, as the screen does.
const Case cases[] = {
    {"printable text", "C1 = 0.5;'x'", "C1 = 0.5;'x'"},
    {"escape sequences", "\x1b[2J\x1b]0;title\x07", "?[2J?]0;title?"},
    {"bell, backspace, delete", "\x07\x08\x7f", "???"},
    {"line breaks and tabs from the data", "a\nb\r\tc", "a?b??c"},
    {"a C1 control in UTF-8", "\xc2\x9b" "31m", "?31m"},
    {"empty", "", ""},
};

TEST(DrawableText, ShowsWhatTakesOneColumnAndAQuestionMarkForTheRest)
{
    for (const Case& c : cases)
        EXPECT_EQ(rt::console::drawable_text(c.text), c.shown) << c.what;
}

}  // namespace
