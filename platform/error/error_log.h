// The error log: every error the default handler shows, appended to the file
// that the environment setting QUARLEN8_ERRORLOG names. Unset: no log.
#pragma once

#include <string>
#include <vector>

namespace rt {

inline constexpr const char* error_log_setting = "QUARLEN8_ERRORLOG";

// Appends the report's lines (report_lines) and the call stack, control
// characters shown as on the screen. A file that cannot be opened, or a
// terminal, is passed over without a word.
void error_log_write(const std::vector<std::string>& report_lines, const std::vector<std::string>& stack);

}  // namespace rt
