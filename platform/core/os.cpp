// Pauses, exit handlers and the end of the process.
#include "core/os.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <unistd.h>
#include <vector>

#include "core/state.h"

namespace rt {

namespace {

void real_sleep(int seconds)
{
    timespec left{seconds, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void real_exit(int status) { _exit(status); }

}  // namespace

void os_sleep(int seconds)
{
    if (seconds > 0)
        (core_state.sleeper ? core_state.sleeper : real_sleep)(seconds);
}

void os_set_sleeper(void (*s)(int)) { core_state.sleeper = s; }

void os_on_exit(void (*handler)()) { core_state.exit_handlers.push_back(handler); }

void os_run_exit_handlers()
{
    // Each runs once, even if one of them ends the process again.
    while (!core_state.exit_handlers.empty()) {
        void (*h)() = core_state.exit_handlers.back();
        core_state.exit_handlers.pop_back();
        h();
    }
}

void os_exit(int status)
{
    os_run_exit_handlers();
    std::fflush(stdout);
    std::fflush(stderr);
    (core_state.exiter ? core_state.exiter : real_exit)(status);
    _exit(status);  // an exiter that returns does not keep the process alive
}

void os_set_exiter(void (*e)(int)) { core_state.exiter = e; }

void os_out_of_memory()
{
    if (const std::new_handler out_of_memory = std::get_new_handler())
        out_of_memory();
    throw std::bad_alloc();
}

}  // namespace rt
