// The start-up record that the program module fills, and the end routine as
// the layers below the start reach it: the console names its spool file
// after the program, the error road asks the console mode, and the debugger
// ends the run through the normal end.
#pragma once

#include <string>

namespace rt {

// The values that the module's start-up record stores.
struct StartupRecord {
    std::string override_proc;
    std::string default_proc;
    int core = 0;
    int debugger_on = 0;
    int app_mode = 0;  // bits: 1 gui, 2 terminal, 4 basic
    std::string home_dir;
    void (*terminal_debugger)() = nullptr;
    std::string program_name;  // at most 10 characters
};

// The end routine, which the start installs: the close-down of a normal end.
void set_end_routine(void (*routine)());
// Ends the run through the end routine; without one, with status 0.
[[noreturn]] void end_run();

}  // namespace rt
