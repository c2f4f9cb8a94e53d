// Printing a line to the screen and the files. The screen is written first,
// as a whole, and only then the files: a file never sees half a line.
#include "console/output.h"

#include <string>

#include "console/alternate.h"
#include "console/spool.h"
#include "core/settings.h"

namespace rt::console {

namespace {

void screen_line(std::string_view text, const Attr* colour)
{
    Screen* s = screen();
    if (!s)
        return;
    const Attr before = s->colour();
    if (colour)
        s->set_colour(*colour);
    s->new_line();
    s->write(text);
    s->set_colour(before);
    s->refresh();
}

}  // namespace

void output_line(std::string_view text, const Attr* colour)
{
    if (setting_on(SetConsole))
        screen_line(text, colour);
    if (!setting_on(SetAlternate) && !setting_on(SetPrinter))
        return;
    std::string line = "\n";
    line += text;
    if (setting_on(SetAlternate))
        alternate_write(line);
    if (setting_on(SetPrinter))
        spool_write(line);
}

}  // namespace rt::console
