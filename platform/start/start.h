// The start routine and the end routine: from the command line to the start
// procedure, and from its return to the process's exit status.
#pragma once

#include <string>
#include <vector>

#include "core/module.h"
#include "core/value.h"

namespace rt {

// What the program module provides, bound when the program is linked.
struct ProgramLink {
    void (*rt_data)();
    int (*io_mode_hook_all)(int argc, Value** argv);
    int (*io_mode_hook_gui)(int argc, Value** argv);
    int (*io_mode_hook_term)(int argc, Value** argv);
    int (*io_mode_hook_basic)(int argc, Value** argv);
    // The module's tables, null-terminated: the program's own first.
    const ModuleTables* const* tables;
};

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
extern StartupRecord startup;

// The platform's `_debugger`: runs the active debugger at a line report.
void _debugger();

// The program's error level; the exit status of a normal end when not 0.
extern int error_level;

// Runs the whole life of the process; returns its exit status.
int runtime_start(int argc, char** argv, const ProgramLink& program);
// A new run: the end routine has not been entered yet.
void runtime_quit_reset();
// The end routine; ends the process.
[[noreturn]] void runtime_quit();

}  // namespace rt
