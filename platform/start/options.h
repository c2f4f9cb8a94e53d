// The start routine's own command-line options.
#pragma once

#include <string>
#include <vector>

namespace rt {

struct LeadingOptions {
    bool diagnose = false;     // -DIAG
    bool version = false;      // -VERSION
    bool debug = false;        // -DEBUG
    bool developer = false;    // -DEVMODE
    bool no_fault_handler = false;  // -NOCORE
    bool small_screen = false;      // -SMALLSCREEN
};

// Takes the leading diagnostic, version and debug options off the arguments.
LeadingOptions take_leading_options(std::vector<std::string>& args);
// Applies the debug options over what the start-up record stored.
void apply_debug_options(const LeadingOptions& options);
// Drops the leading console options that the console initialiser has read.
void skip_platform_options(std::vector<std::string>& args);

// The exit status of an option whose output could not be written (EX_IOERR).
constexpr int output_error_status = 74;

void print_version();
// Prints the start-up record and the registered variables.
void print_diagnosis();
// The status of an option that printed: 0 when standard output took all of
// it, else output_error_status after a line on standard error that says why.
int printed_status();

}  // namespace rt
