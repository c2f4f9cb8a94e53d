// The text of an error as the default error handler shows it: the message of
// the alert and the lines it is split into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace rt {

// "Run-time" for severity 2, "I/O" for 1, "Fatal" for 4, "Internal" otherwise.
const char* severity_word(int severity);

// The alert's message: severity word, code, where it happened, the
// description and the subsystem part; "UNKNOWN ERROR" without an object.
std::string error_message(const ErrorObject* error);

// Warnings 902 of severity 1 or 2 are not shown outside the developer mode.
bool error_is_silent(const ErrorObject* error);

// What the printout and the error log keep of an error: the message's lines
// and then the error object's operating-system error code, as
// "OS error code: 2"; the message's lines alone without an object.
std::vector<std::string> report_lines(const ErrorObject* error, const std::vector<std::string>& message);

// One line for each ";"-separated part.
std::vector<std::string> split_lines(std::string_view text);

}  // namespace rt
