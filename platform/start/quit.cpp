// The end routine: tables closed, buffers written out, the
// spool file removed while empty, the console restored, the exit status.
#include <cstdio>

#include "console/console_end.h"
#include "core/frame.h"
#include "core/os.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/variables.h"
#include "start/start.h"
#include "start/state.h"

namespace rt {

namespace {

void call_registered(const char* name)
{
    if (Proc p = proc_find(name))
        p(0, nullptr);
}

}  // namespace

void runtime_quit()
{
    if (++start_state.quit_entries >= 7) {
        std::fputs("\r\n**Fatal error, cannot exit gracefully, exiting hard..\n", stderr);
        std::fflush(stderr);
        os_sleep(3);
        os_exit(5);
    }
    int pause = 10;
    if (start_state.quit_entries == 1 && console::console_is_own())
        pause = glob_int(GlobClosingPause);

    int level = start_state.error_level;
    if (start_state.closing_down) {
        std::fputs("\r\nFATAL ERROR 1105 during QUIT, exiting\r\n\r\n", stdout);
        std::fflush(stdout);
        os_sleep(3);
        level = 5;
    } else {
        start_state.closing_down = true;
        call_registered("dbcloseall");
        console::flush_outputs();
    }
    // The way out proper: from here no signal cuts short the spool file's
    // removal, the closing pause or the terminal's restore, and the status
    // stays the end's own.
    os_begin_way_out();
    console::close_printer();

    if (var_holds("_oStdIO", Kind::Object)) {
        if (console::console_is_own() && !start_state.paused) {
            start_state.paused = true;
            char message[96];
            std::snprintf(message, sizeof message,
                          "\r\n\r\nApplication done, waiting %d seconds before closing window...\r\n", pause);
            console::echo_on_console(message);
            std::fputs(message, stdout);
            std::fflush(stdout);
            os_sleep(pause);
        }
        console::console_restore();
    }
    // The terminal keeps its size: nothing was resized at start.
    if (level == 0)
        level = glob_int(GlobNormalExitStatus);
    os_exit(level);
}

}  // namespace rt
