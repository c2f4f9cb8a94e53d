// The default error handler `_deferror`: forms the message, logs it, shows
// the error alert and acts on the answer until one lets the run go on or
// ends it.
#include "error/deferror.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/stdio.h"
#include "core/error.h"
#include "core/frame.h"
#include "core/os.h"
#include "core/settings.h"
#include "core/startup.h"
#include "error/alert.h"
#include "error/call_stack.h"
#include "error/error_log.h"
#include "error/error_message.h"
#include "error/error_print.h"

namespace rt {

namespace {

enum class Choice { Abort, Ignore, Callstack, Debug, Print };

constexpr int fatal_severity = 4;
constexpr int terminal_mode_bit = 2;

constexpr const char* confirm_text =
    "Warning: Ignoring an error may cause subsequent;follow-up errors or an unpredictable "
    "behaviour !; ;Are you sure, you want to ignore this error ?";
constexpr int confirm_yes = 2;

std::vector<Choice> choices_for(const ErrorObject* error)
{
    std::vector<Choice> offered{Choice::Abort};
    if (error && error->severity == fatal_severity)
        offered.push_back(Choice::Callstack);
    else
        offered.insert(offered.end(), {Choice::Ignore, Choice::Callstack, Choice::Debug});
    if (core_state.startup.app_mode & terminal_mode_bit)
        offered.push_back(Choice::Print);
    return offered;
}

const char* label(Choice c, bool stack_shown)
{
    switch (c) {
    case Choice::Abort: return "Abort";
    case Choice::Ignore: return "Ignore";
    case Choice::Callstack: return stack_shown ? "Errormessage" : "Callstack";
    case Choice::Debug: return "Debug";
    case Choice::Print: return "Print";
    }
    return "";
}

std::vector<std::string> labels(const std::vector<Choice>& offered, bool stack_shown)
{
    std::vector<std::string> out;
    for (Choice c : offered)
        out.emplace_back(label(c, stack_shown));
    return out;
}

bool ignore_confirmed()
{
    if (!setting_on(SetConfirmIgnore))
        return true;
    static const std::vector<std::string> lines = split_lines(confirm_text);
    static const std::vector<std::string> choices{"No,error message", "Yes,ignore error"};
    return alert(lines, choices, confirm_alert_colours) == confirm_yes;
}

// A printout that could not be written whole is said in an alert of its
// own, and the error alert comes back.
void warn_print_failed(int error)
{
    if (error == 0)
        return;
    alert({"Warning: the printout could not be written whole", std::strerror(error)}, {"Ok"},
          confirm_alert_colours);
}

// The console is given back before the process ends at once; the normal
// close-down does not run.
[[noreturn]] void abort_run()
{
    os_begin_way_out();
    console::windowend();
    os_exit(glob_int(GlobAbortStatus));
}

// Shows the alert again after every answer that does not let the run go on.
void answer(const std::vector<std::string>& message, const std::vector<std::string>& report,
            const std::vector<std::string>& stack, const std::vector<Choice>& offered)
{
    bool stack_shown = false;
    for (;;) {
        const int n = alert(stack_shown ? stack : message, labels(offered, stack_shown),
                            error_alert_colours);
        if (n < 0 || n > static_cast<int>(offered.size()))
            return;
        switch (n == 0 ? Choice::Ignore : offered[n - 1]) {
        case Choice::Abort: abort_run();
        case Choice::Ignore:
            if (ignore_confirmed())
                return;
            break;
        case Choice::Callstack: stack_shown = !stack_shown; break;
        case Choice::Debug: core_state.single_step = true; return;
        case Choice::Print: warn_print_failed(print_error(report, stack)); break;
        }
    }
}

// Without a console the alert cannot be shown: the message goes to the
// standard error stream and the run goes on.
void report_without_console(const std::vector<std::string>& message)
{
    for (const std::string& line : message)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

Value* _deferror(int argc, Value** argv)
{
    const ErrorObject* error = argc > 0 && argv[0] ? as_error(*argv[0]) : nullptr;
    if (error_is_silent(error))
        return &nil_value();
    const bool no_console_flag = argc > 2 && argv[2] && argv[2]->is(Kind::Logical) && argv[2]->logical();
    const std::vector<std::string> message = split_lines(error_message(error));
    const std::vector<std::string> report = report_lines(error, message);
    const std::vector<std::string> stack = call_stack();
    error_log_write(report, stack);

    console::Screen* s = console::screen();
    if (no_console_flag || !s) {
        report_without_console(message);
        return &nil_value();
    }
    const int row = s->row(), col = s->col();
    s->refresh();
    answer(message, report, stack, choices_for(error));
    s->set_pos(row, col);
    s->refresh();
    return &nil_value();
}

}  // namespace rt
