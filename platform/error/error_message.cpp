// Forms the default error handler's message from an error object and the
// innermost program frame.
#include "error/error_message.h"

#include <cstdio>

#include "core/frame.h"
#include "error/call_stack.h"

namespace rt {

namespace {

constexpr int silent_warning_code = 902;
// Sentinel subcode that keeps the subsystem name in the message but drops the number in
// parentheses; a subcode of 0 drops the whole subsystem part.
constexpr int subcode_without_number = -9999;

// "QUARLEN8(26)": where a runtime error happened, named by the frame.
std::string frame_place(const Frame& frame)
{
    return procedure_upper(frame) + "(" + std::to_string(frame.line) + ")";
}

// Right-aligned in at least three columns: 5 gives "  5", while 1234 is kept whole as "1234".
std::string code_in_three(int code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", code);
    return buf;
}

}  // namespace

const char* severity_word(int severity)
{
    switch (severity) {
    case 1: return "I/O";
    case 2: return "Run-time";
    case 4: return "Fatal";
    default: return "Internal";
    }
}

// A filename on the error wins over the frame, and with neither no place is named. For example,
// severity 2, gencode 5, description "x" and subcode 0 give "Run-time error   5;x". With subcode 3
// and subsystem "BASE" they give "Run-time error   5;x;BASE (3)".
std::string error_message(const ErrorObject* error)
{
    if (!error)
        return "UNKNOWN ERROR";
    std::string m = severity_word(error->severity);
    m += " error ";
    m += code_in_three(error->gencode);
    if (!error->filename.empty()) {
        m += " in " + error->filename;
    } else if (const Frame* frame = innermost_program_frame()) {
        m += " in " + frame_place(*frame);
    }
    // The ";" separators are what split_lines later turns into separate lines.
    m += ";" + error->descriptio;
    if (error->subcode != 0) {
        m += ";" + error->subsystem;
        if (error->subcode != subcode_without_number)
            m += " (" + std::to_string(error->subcode) + ")";
    }
    return m;
}

bool error_is_silent(const ErrorObject* error)
{
    // A null error is never silent.
    return error && error->gencode == silent_warning_code &&
           (error->severity == 1 || error->severity == 2) && !core_state.developer_mode;
}

std::vector<std::string> report_lines(const ErrorObject* error, const std::vector<std::string>& message)
{
    std::vector<std::string> lines = message;
    if (error)
        lines.push_back("OS error code: " + std::to_string(error->oscode));
    return lines;
}

// Always yields at least one line. Empty text gives one empty line, "a;;b" gives "a", "" and "b",
// and a trailing ";" adds an empty last line.
std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(';', start);
        // When no ";" remains, end is npos and substr takes the rest of the text.
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

}  // namespace rt
