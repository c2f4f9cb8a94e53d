// The console's part of the runtime state (core/state.h tells the
// arrangement): the screen, how far the console is set up, the alternate
// and spool files, the field format and the kill switch. What the signal
// handlers read stays beside them: the terminal's emergency copy
// (ncurses_backend.cpp) and the spool's emergency name (spool.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "console/screen.h"
#include "core/value.h"

namespace rt {

struct ConsoleState {
    std::unique_ptr<console::Screen> screen;  // the console's screen, null before it is made
    bool init_io_done = false;                // the console's initialisation has run to its end
    bool objects_made = false;                // the console objects exist
    bool own = false;                         // the console is this process's own terminal
    bool exit_handler_pending = false;        // the console's exit handler is registered
    std::FILE* alternate = nullptr;           // the alternate file, while open
    int spool_fd = -1;                        // the print spool file, while open
    int spool_folder_fd = -1;                 // the folder it was made in, while open
    std::string spool_path;                   // its name
    int spool_error = 0;                      // errno of the first write to it that failed, until taken
    Value format;                             // the block `__setforma` set, or nil
    bool kill_switch = false;                 // `readkill`: a running field input ends
    // The console module's variables.
    uint32_t slot_getlist = 0, slot_oapplic = 0, slot_stdio = 0, slot_glob_setting = 0, slot_nil = 0,
             slot_subscarr = 0;
};
extern ConsoleState console_state;

// Closes the alternate and spool files, drops the screen and puts the rest
// at its start-of-run values; only runtime_fresh calls it.
void console_state_fresh();

}  // namespace rt
