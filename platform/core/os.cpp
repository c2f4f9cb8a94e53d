// Pauses, exit handlers, the signals a way out holds and the end of the
// process.
#include "core/os.h"

#include <cerrno>
#include <csignal>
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

// What a way out reads and changes, kept out of the runtime's state as plain
// globals: a signal handler begins a way out too.
volatile sig_atomic_t way_out_begun = 0;
sigset_t mask_before_way_out;
void (*way_out_hook)() = nullptr;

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

sigset_t os_way_out_signals()
{
    sigset_t held;
    sigfillset(&held);
    // The faults reach their handlers; job control and the signals that
    // end nothing keep their course.
    for (int kept : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGCHLD, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG, SIGWINCH})
        sigdelset(&held, kept);
    return held;
}

void os_begin_way_out()
{
    if (way_out_begun)
        return;
    const sigset_t held = os_way_out_signals();
    sigprocmask(SIG_BLOCK, &held, &mask_before_way_out);
    way_out_begun = 1;
    if (way_out_hook)
        way_out_hook();
}

void os_way_out_fresh()
{
    if (!way_out_begun)
        return;
    way_out_begun = 0;
    sigprocmask(SIG_SETMASK, &mask_before_way_out, nullptr);
}

void os_set_way_out_hook(void (*hook)()) { way_out_hook = hook; }

void os_exit(int status)
{
    os_begin_way_out();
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
