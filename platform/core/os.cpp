// Pauses, exit handlers and the end of the process.
#include "core/os.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace rt {

namespace {

void real_sleep(int seconds)
{
    timespec left{seconds, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void real_exit(int status) { _exit(status); }

void (*sleeper)(int) = real_sleep;
void (*exiter)(int) = real_exit;
std::vector<void (*)()> exit_handlers;

}  // namespace

void os_sleep(int seconds)
{
    if (seconds > 0)
        sleeper(seconds);
}

void os_set_sleeper(void (*s)(int)) { sleeper = s ? s : real_sleep; }

void os_on_exit(void (*handler)()) { exit_handlers.push_back(handler); }

void os_run_exit_handlers()
{
    // Each runs once, even if one of them ends the process again.
    while (!exit_handlers.empty()) {
        void (*h)() = exit_handlers.back();
        exit_handlers.pop_back();
        h();
    }
}

void os_exit(int status)
{
    os_run_exit_handlers();
    std::fflush(stdout);
    std::fflush(stderr);
    exiter(status);
    _exit(status);  // an exiter that returns does not keep the process alive
}

void os_set_exiter(void (*e)(int)) { exiter = e ? e : real_exit; }

}  // namespace rt
