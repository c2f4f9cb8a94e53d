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

void print_version();
// Prints the start-up record and the registered variables.
void print_diagnosis();

}  // namespace rt
