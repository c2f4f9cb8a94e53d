// Signal handlers and the other abrupt ends. Handlers run asynchronously,
// and the end for memory run out may not allocate, so they use only write,
// unlinkat, fstatat, nanosleep, tcsetattr, mmap, sigprocmask, signal, raise
// and _exit, through the console's and the spool's emergency routines and
// the tables' page mending. Each holds the other signals from its start, so
// the way out that began first finishes.
#include "start/signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <new>

#include "console/emergency.h"
#include "core/frame.h"
#include "core/os.h"

namespace rt {

namespace {

// What the fault handler reads, kept out of the runtime's state as plain
// globals: a handler may read only what is safe to read at any instant.
// Whether a memory fault is the runtime's to report; else it takes its
// default course.
bool faults_reported = false;
// Mends the page of a mapped table that another program cut short.
PageMender mend_page = nullptr;

void put(const char* s) { (void)!write(STDERR_FILENO, s, std::strlen(s)); }

void put_int(int n)
{
    char buf[16];
    int i = sizeof buf;
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (n < 0)
        buf[--i] = '-';
    (void)!write(STDERR_FILENO, buf + i, sizeof buf - static_cast<size_t>(i));
}

void pause_seconds(int seconds)
{
    timespec left{seconds, 0};
    while (nanosleep(&left, &left) != 0) {
    }
}

[[noreturn]] void give_back_and_exit(int status)
{
    os_begin_way_out();
    console::console_emergency_restore();
    console::spool_emergency_remove();
    _exit(status);
}

void on_fault(int signo)
{
    const Frame* f = innermost_program_frame();
    put("\r\n\r\n*** Protection fault on line ");
    put_int(f ? f->line : 0);
    put(" of ");
    put(f && f->procedure ? f->procedure : "?");
    put(".\r\n");
    put("*** Program aborted. \n\r\n");
    pause_seconds(5);
    // A crash is a failure: never let it end with status 0.
    give_back_and_exit(status_for_signal(signo));
}

void on_ending_signal(int signo) { give_back_and_exit(status_for_signal(signo)); }

// A write past the file-size limit (SIGXFSZ, then EFBIG) or into a pipe
// that nobody reads any more (SIGPIPE, then EPIPE) is a failed write, and
// the writer passes it over or reports it. On Linux 6.18 the kernel sends
// both with si_code SI_USER and si_pid the writer's own process number
// (tried: a write over RLIMIT_FSIZE, a write to a pipe whose read end was
// closed); a kill from another process carries that one's number, raise()
// SI_TKILL. The program never sends either to itself, so only one from
// elsewhere ends the run. getpid is async-signal-safe.
bool raised_by_own_write(const siginfo_t* info)
{
    return info->si_code == SI_USER && info->si_pid == getpid();
}

void on_write_signal(int signo, siginfo_t* info, void*)
{
    if (!raised_by_own_write(info))
        on_ending_signal(signo);
}

[[noreturn]] void end_as_hangup() { give_back_and_exit(status_for_signal(SIGHUP)); }

[[noreturn]] void out_of_memory()
{
    os_begin_way_out();
    console::console_emergency_restore();
    put(program_invocation_short_name);
    put(": out of memory\n");
    console::spool_emergency_remove();
    _exit(out_of_memory_status);
}

// A table file that another program cuts short faults on the pages it lost:
// those are mended and the read goes on. Any other bus error is a crash.
void on_bus_error(int signo, siginfo_t* info, void*)
{
    if (info->si_code > 0 && mend_page && mend_page(info->si_addr))
        return;
    if (faults_reported)
        on_fault(signo);
    signal(signo, SIG_DFL);
    raise(signo);
}

void handle(int signo, void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_mask = os_way_out_signals();
    sa.sa_flags = SA_RESETHAND;
    sigaction(signo, &sa, nullptr);
}

bool ignored_by_parent(int signo)
{
    struct sigaction now {};
    return sigaction(signo, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// A handler that reads who sent the signal; installed for good.
void handle_with_info(int signo, void (*handler)(int, siginfo_t*, void*))
{
    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sa.sa_mask = os_way_out_signals();
    sa.sa_flags = SA_SIGINFO;
    sigaction(signo, &sa, nullptr);
}

// Every signal whose default action ends the process, besides the faults,
// SIGKILL and those of a failed write, which are in place from the start.
// SIGABRT is caught even when ignored, since abort() ends the process all
// the same.
void handle_ending_signals()
{
    static constexpr int ending[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTRAP,   SIGUSR1, SIGUSR2, SIGALRM,
                                     SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
                                     SIGSYS};
    const auto handle_unless_ignored = [](int signo) {
        if (!ignored_by_parent(signo))
            handle(signo, on_ending_signal);
    };
    for (int signo : ending)
        handle_unless_ignored(signo);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo)
        handle_unless_ignored(signo);
    handle(SIGABRT, on_ending_signal);
}

}  // namespace

void install_signal_handlers(bool faults, PageMender mend)
{
    faults_reported = faults;
    mend_page = mend;
    if (faults)
        for (int signo : {SIGSEGV, SIGILL, SIGFPE})
            handle(signo, on_fault);
    // Installed for good: every cut of a table faults afresh.
    handle_with_info(SIGBUS, on_bus_error);
    handle_ending_signals();
    console::on_terminal_gone(end_as_hangup);
}

// Installed for good, as every write can meet the limit or the pipe afresh.
void install_write_signal_handlers()
{
    for (int signo : {SIGXFSZ, SIGPIPE})
        if (!ignored_by_parent(signo))
            handle_with_info(signo, on_write_signal);
}

void install_out_of_memory_handler() { std::set_new_handler(out_of_memory); }

// Memory can run out while the program's static objects are made, before
// main: the handler is installed ahead of them (priority 101 runs before
// every constructor without one), or the allocator's exception would find
// no memory to be made in and end the process through std::terminate.
__attribute__((constructor(101))) static void out_of_memory_handled_from_the_start()
{
    install_out_of_memory_handler();
}

}  // namespace rt
