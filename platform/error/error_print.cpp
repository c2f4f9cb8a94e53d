// Prints an error report for the "Print" choice through the platform's line
// output, with the screen switched off and the printer on: the printout goes
// to the print spool file, which keeps it after the run. Each line is printed
// as the screen would draw it, so the file holds no control character.
#include "error/error_print.h"

#include "console/drawable.h"
#include "console/output.h"
#include "console/screen.h"
#include "console/spool.h"
#include "core/settings.h"

namespace rt {

namespace {

constexpr const char* heading = "---Error Callstack and Print screen---";

void print_line(std::string_view line)
{
    const size_t end = line.find_last_not_of(' ');
    console::output_line(console::drawable_text(line.substr(0, end == std::string_view::npos ? 0 : end + 1)));
}

void print_lines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        print_line(line);
}

void print_screen()
{
    const console::Screen* s = console::screen();
    if (!s)
        return;
    for (int r = 0; r < s->rows(); ++r)
        print_line(s->row_text(r));
}

}  // namespace

int print_error(const std::vector<std::string>& report, const std::vector<std::string>& stack)
{
    console::spool_take_error();  // what other output met is not this printout's
    const Value console_before = *setting(SetConsole);
    const Value printer_before = *setting(SetPrinter);
    setting_store(SetConsole, Value::make_logical(false));
    setting_store(SetPrinter, Value::make_logical(true));
    print_line(heading);
    print_lines(report);
    print_line("");
    print_lines(stack);
    print_line("");
    print_screen();
    setting_store(SetConsole, console_before);
    setting_store(SetPrinter, printer_before);
    return console::spool_take_error();
}

}  // namespace rt
