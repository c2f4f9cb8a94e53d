// The start routine and the end routine: from the command line to the start
// procedure, and from its return to the process's exit status.
#pragma once

#include <string>
#include <vector>

#include "core/module.h"
#include "core/startup.h"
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

// The platform's `_debugger`: runs the active debugger at a line report.
void _debugger();

// Runs the whole life of the process; returns its exit status.
int runtime_start(int argc, char** argv, const ProgramLink& program);
// The end routine; ends the process.
[[noreturn]] void runtime_quit();

}  // namespace rt
