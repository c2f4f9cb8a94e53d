// The terminal debugger, drawn as an alert over the screen: it names the
// statement about to run and lets the user step, go on, look at the
// variables or end the run.
#include "error/debugger.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"
#include "core/frame.h"
#include "core/startup.h"
#include "core/variables.h"
#include "error/alert.h"
#include "error/call_stack.h"
#include "error/screen_text.h"
#include "error/value_text.h"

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

// One row or more for each defined variable, wrapped here rather than in
// the alert so that every row can be padded to the same width: equal widths
// keep the centred list aligned on its left edge.
std::vector<std::string> variable_rows(size_t width)
{
    std::vector<std::string> rows;
    for (uint32_t i = 0; i < var_count(); ++i)
        if (var_defined(i))
            for (std::string& row : wrap_text(var_name(i) + " = " + value_text(*var_own(i)), width))
                rows.push_back(std::move(row));
    if (rows.empty())
        rows.emplace_back("(no variable defined)");
    size_t widest = 0;
    for (const std::string& row : rows)
        widest = std::max(widest, utf8_length(row));
    for (std::string& row : rows)
        row.append(widest - utf8_length(row), ' ');
    return rows;
}

// Pages through the variable list until the user goes back.
void show_variables()
{
    const AlertRoom room = alert_room();
    const std::vector<std::string> all = variable_rows(room.cols);
    const size_t page = std::max(room.rows, size_t{1});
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
        case Quit: core_state.single_step = false; end_run();
        case Input_gone:
        case Go: core_state.single_step = false; return;
        default: return;  // Step, or left alone: stop again at the next line
        }
    }
}

}  // namespace rt
