// The terminal debugger, drawn as an alert over the screen: it names the
// statement about to run and lets the user step, go on, look at the
// variables or end the run.
#include "error/debugger.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "core/frame.h"
#include "core/variables.h"
#include "error/alert.h"
#include "error/call_stack.h"
#include "error/screen_text.h"
#include "error/value_text.h"
#include "start/start.h"

namespace rt {

namespace {

constexpr std::string_view debugger_colours = "W+/B, N/W";

enum Answer { Input_gone = -1, Left_alone = 0, Step = 1, Go = 2, Variables = 3, Quit = 4 };

std::vector<std::string> stop_lines()
{
    std::vector<std::string> lines{"Debugger"};
    if (const Frame* f = innermost_program_frame())
        lines.push_back(procedure_upper(*f) + ", line " + std::to_string(f->line));
    return lines;
}

std::vector<std::string> variable_lines()
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < var_count(); ++i)
        if (var_defined(i))
            lines.push_back(var_name(i) + " = " + value_text(*var_own(i)));
    if (lines.empty())
        lines.emplace_back("(no variable defined)");
    // Equal widths keep the centred list aligned on its left edge.
    size_t width = 0;
    for (const std::string& line : lines)
        width = std::max(width, utf8_length(line));
    for (std::string& line : lines)
        line.append(width - utf8_length(line), ' ');
    return lines;
}

// Pages through the variable list until the user goes back.
void show_variables()
{
    const std::vector<std::string> all = variable_lines();
    const console::Screen* s = console::screen();
    const size_t page = s && s->rows() > 4 ? static_cast<size_t>(s->rows() - 4) : 1;
    for (size_t first = 0;;) {
        const size_t last = std::min(first + page, all.size());
        const std::vector<std::string> shown(all.begin() + first, all.begin() + last);
        const bool more = last < all.size() || first > 0;
        const int answer = alert(shown, more ? std::vector<std::string>{"Next", "Back"}
                                             : std::vector<std::string>{"Back"},
                                 debugger_colours);
        if (!more || answer != 1)
            return;
        first = last < all.size() ? last : 0;
    }
}

}  // namespace

void _tdebugger()
{
    static const std::vector<std::string> choices{"Step", "Go", "Variables", "Quit"};
    static const std::vector<AlertKey> keys{{console::keys::function_key(8), Step},
                                                  {console::keys::function_key(5), Go}};
    for (;;) {
        switch (alert(stop_lines(), choices, debugger_colours, keys)) {
        case Variables: show_variables(); break;
        case Quit: single_step = false; runtime_quit();
        case Input_gone:
        case Go: single_step = false; return;
        default: return;  // Step, or left alone: stop again at the next line
        }
    }
}

}  // namespace rt
