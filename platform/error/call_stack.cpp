// Lists the program frames of the frame chain for the call-stack view, the
// printout and the error log.
#include "error/call_stack.h"

#include <cstdio>

#include "core/error.h"
#include "core/text_case.h"

namespace rt {

namespace {

constexpr int source_width = 15;
constexpr int line_width = 34;

}  // namespace

std::string procedure_upper(const Frame& frame)
{
    return ascii_upper(frame.procedure ? frame.procedure : "");
}

std::string call_stack_line(const Frame& frame)
{
    std::string source = std::string(frame.module ? frame.module : "") + source_extension;
    char number[16];
    // The line number is right-aligned in five columns, so a source name of 8 characters is padded
    // to 15, followed by "   42".
    std::snprintf(number, sizeof number, "%5d", static_cast<int>(frame.line));
    std::string line = source;
    // Neither the source column nor the whole line is cut when too long, so a long module or
    // procedure name pushes the line past 34 characters.
    if (line.size() < source_width)
        line.resize(source_width, ' ');
    line += number;
    line += ": " + procedure_upper(frame) + "()";
    if (line.size() < line_width)
        line.resize(line_width, ' ');
    return line;
}

std::vector<std::string> call_stack()
{
    std::vector<std::string> lines;
    // Frames with a negative line are not program frames and are left out, so the list can be
    // shorter than the chain.
    for (const Frame* f = innermost_frame(); f; f = f->caller)
        if (f->line >= 0)
            lines.push_back(call_stack_line(*f));
    return lines;
}

}  // namespace rt
