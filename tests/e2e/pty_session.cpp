// A child process on a pseudo-terminal, its output fed to a virtual terminal.
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// The parent's own environment, which child_environment walks to build the child's copy.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The message takes errno as it stands when this runs, so call it right after the failing call,
// before anything else can change errno.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The drain loop in read_ready depends on this: a read on a non-blocking descriptor ends with
// EAGAIN instead of waiting for more output.
void set_nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The variables that would override the size the terminal reports.
bool overrides_terminal(std::string_view entry) {
    // The '=' is part of each prefix, so "TERMINFO=..." is kept while "TERM=xterm" is dropped.
    for (std::string_view name : {"TERM=", "LINES=", "COLUMNS="})
        if (entry.substr(0, name.size()) == name) return true;
    return false;
}

std::vector<std::string> child_environment(const LaunchOptions& o) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        bool replaced = overrides_terminal(entry);
        for (const auto& [name, value] : o.env)
            if (entry.substr(0, name.size() + 1) == name + "=") replaced = true;
        if (!replaced) env.emplace_back(entry);
    }
    if (o.term) env.push_back("TERM=" + *o.term);
    for (const auto& [name, value] : o.env) env.push_back(name + "=" + value);
    return env;
}

// The pointers point into `strings`, so that vector must outlive the result and must not be
// changed. The trailing nullptr ends the list, as execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Blocks until the parent closes its end of the pipe `go`.
void wait_for_go(const int go[2]) {
    // No pipe was made, so there is nothing to wait for. The child also holds the write end, so it
    // closes its own copy; otherwise read would never see end-of-file. It returns when the parent
    // closes go[1], after before_start has run or failed.
    if (go[0] < 0) return;
    close(go[1]);
    char c;
    while (read(go[0], &c, 1) < 0 && errno == EINTR) {
    }
}

// In the wrapper: waits for the program and ends with its status, which is
// 128 + the signal when a signal ended it; in the program: returns.
void pass_status_on(pid_t program) {
    // fork returned 0 here, so this is the process that goes on to exec the program. A fork that
    // failed (-1) makes the wrapper end with 125. A program killed by SIGKILL (9) makes the
    // wrapper end with 137. Ignoring SIGHUP keeps the wrapper alive when the terminal closes.
    if (program == 0) return;
    signal(SIGHUP, SIG_IGN);
    int st = 0;
    while (program > 0 && waitpid(program, &st, 0) < 0 && errno == EINTR) {
    }
    _exit(program < 0 ? 125 : WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_child(const LaunchOptions& o, int slave, int out_pipe, int err_pipe, const int go[2],
                               const char* dir, char** argv, char** envp) {
    // Waiting comes first so before_start finishes before anything else changes. setsid must come
    // before TIOCSCTTY, because only a session leader without a terminal can take the slave as its
    // controlling terminal.
    wait_for_go(go);
    setsid();
    for (int sig : o.ignored_signals) signal(sig, SIG_IGN);
    for (const ResourceLimit& l : o.limits) {
        // The soft and hard limits get the same value.
        const rlimit limit{l.value, l.value};
        setrlimit(l.resource, &limit);
    }
    if (o.controlling_terminal) ioctl(slave, TIOCSCTTY, 0);
    const int null_in = open("/dev/null", O_RDONLY);
    const int null_out = open("/dev/null", O_WRONLY);
    // Standard input is either /dev/null or the terminal; stdin_to has no pipe case.
    dup2(o.stdin_to == Stream::null ? null_in : slave, 0);
    const int full = open("/dev/full", O_WRONLY);
    const auto stream = [&](Stream to, int pipe_end) {
        // Both pipe and closed_pipe map to the write end of the pipe. In the closed_pipe case, the
        // parent later closes the read end.
        return to == Stream::null ? null_out : to == Stream::full ? full : to == Stream::terminal ? slave : pipe_end;
    };
    dup2(stream(o.stdout_to, out_pipe), 1);
    dup2(stream(o.stderr_to, err_pipe), 2);
    // Everything above stderr goes here, including the slave, the null and full descriptors, the
    // pipe ends and the go pipe, so the program inherits only 0, 1 and 2.
    close_range(3, ~0U, 0);
    // Exit codes 126 (no folder) and 127 (exec failed) follow the shell's convention. The message
    // goes to whatever fd 2 now is.
    if (chdir(dir) != 0) _exit(126);
    // The wrapper stays in pass_status_on and never returns; only the process whose fork returned
    // 0 reaches execve.
    if (o.under_wrapper) pass_status_on(fork());
    execve(argv[0], argv, envp);
    static const char msg[] = "pty_session: exec failed\n";
    write(2, msg, sizeof msg - 1);
    _exit(127);
}

// The flag words are written in octal, one line per word, and only when the word changed.
void describe_flag_change(std::string& out, const char* name, tcflag_t before, tcflag_t after) {
    if (before == after) return;
    char line[128];
    std::snprintf(line, sizeof line, "%s was 0%o, is 0%o\n", name, before, after);
    out += line;
}

}  // namespace

std::string describe(const ExitStatus& s) {
    if (s.exited) return "exit status " + std::to_string(s.code);
    return "signal " + std::to_string(s.signal) + " (" + strsignal(s.signal) + ")";
}

PtySession::PtySession(const LaunchOptions& options) { spawn(options); }

// The kill happens only while the child is unreaped, so it never signals a process number that may
// already be reused. The waitpid collects it so no zombie remains.
PtySession::~PtySession() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, stdout_pipe_, stderr_pipe_})
        if (fd >= 0) close(fd);
}

// The size given to openpty is what the child sees from its first query. modes_before_ is read
// before the child runs, so terminal_differences compares against the untouched line discipline.
void PtySession::spawn(const LaunchOptions& o) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(o.rows);
    size.ws_col = static_cast<unsigned short>(o.cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) fail("openpty");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    set_nonblocking(master_);
    if (tcgetattr(slave_, &modes_before_) != 0) fail("tcgetattr");

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    const auto piped = [](Stream to) { return to == Stream::pipe || to == Stream::closed_pipe; };
    if (piped(o.stdout_to) && pipe2(out_pipe, O_CLOEXEC) != 0) fail("pipe");
    if (piped(o.stderr_to) && pipe2(err_pipe, O_CLOEXEC) != 0) fail("pipe");

    // execve does not search PATH, so `program` must be a path.
    std::vector<std::string> arg_strings{o.program};
    arg_strings.insert(arg_strings.end(), o.args.begin(), o.args.end());
    std::vector<std::string> env_strings = child_environment(o);
    std::vector<char*> argv = pointers(arg_strings);
    std::vector<char*> envp = pointers(env_strings);
    const std::string dir = o.dir.string();

    // Replies to the program's queries are a few bytes that always fit; this
    // runs inside libvterm, so nothing may be thrown from here.
    terminal_ = std::make_unique<VirtualTerminal>(o.rows, o.cols, [this](std::string_view answer) {
        (void)!write(master_, answer.data(), answer.size());
    });

    // With a step before the start the child waits for it on this pipe.
    int go[2] = {-1, -1};
    if (o.before_start && pipe2(go, O_CLOEXEC) != 0) fail("pipe");

    pid_ = fork();
    if (pid_ < 0) fail("fork");
    // argv, envp and dir are built before the fork, so the child does no allocation.
    if (pid_ == 0) become_child(o, slave_, out_pipe[1], err_pipe[1], go, dir.c_str(), argv.data(), envp.data());

    // The parent does not need the read end. If before_start throws, the child is still blocked in
    // wait_for_go, so it is killed before it can run the program; then the exception is passed on.
    if (o.before_start) {
        close(go[0]);
        try {
            o.before_start(pid_);
        } catch (...) {
            kill(pid_, SIGKILL);  // it never started the program
            waitpid(pid_, nullptr, 0);
            close(go[1]);
            throw;
        }
        close(go[1]);
    }

    // With the parent's write ends closed, the read ends see end-of-file once the child and its
    // descendants close theirs.
    for (int fd : {out_pipe[1], err_pipe[1]})
        if (fd >= 0) close(fd);
    // A closed pipe's read end goes now: the child holds the only other end.
    for (auto [to, read_end] : {std::pair{o.stdout_to, &out_pipe[0]}, std::pair{o.stderr_to, &err_pipe[0]}})
        if (to == Stream::closed_pipe) {
            close(*read_end);
            *read_end = -1;
        }
    stdout_pipe_ = out_pipe[0];
    stderr_pipe_ = err_pipe[0];
    for (int fd : {stdout_pipe_, stderr_pipe_})
        if (fd >= 0) set_nonblocking(fd);
}

void PtySession::type(std::string_view bytes) {
    while (!bytes.empty()) {
        // master_ is non-blocking, so a full input queue gives EAGAIN or a partial write, not a
        // hang.
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail("write to the terminal");
        } else {
            // Draining output lets a program that is blocked on writing get back to reading its
            // input.
            read_ready(5ms);  // the program must read before more fits
        }
    }
}

void PtySession::read_ready(Duration wait) {
    pollfd fds[3];
    std::string* sinks[3];
    int count = 0;
    auto add = [&](int fd, std::string* sink) {
        if (fd < 0) return;
        fds[count] = pollfd{fd, POLLIN, 0};
        sinks[count++] = sink;
    };
    // The master has no sink; its bytes go to the virtual terminal.
    add(master_, nullptr);  // fed to the virtual terminal
    add(stdout_pipe_, &stdout_text_);
    add(stderr_pipe_, &stderr_text_);
    // The timeout is in milliseconds. Both an error and nothing ready return at once.
    if (poll(fds, static_cast<nfds_t>(count), static_cast<int>(wait.count())) <= 0) return;

    char buf[4096];
    for (int i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        ssize_t n;
        while ((n = read(fds[i].fd, buf, sizeof buf)) > 0) {
            if (fds[i].fd == master_)
                terminal_->feed(std::string_view(buf, static_cast<size_t>(n)));
            else
                sinks[i]->append(buf, static_cast<size_t>(n));
        }
        // Only the pipes are closed at their end. Setting them to -1 removes them from later
        // polls. The master stays open until close_terminal or the destructor.
        const bool at_end = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
        if (at_end && fds[i].fd != master_) {
            close(fds[i].fd);
            if (fds[i].fd == stdout_pipe_) stdout_pipe_ = -1;
            if (fds[i].fd == stderr_pipe_) stderr_pipe_ = -1;
        }
    }
}

// Each pass waits only for the time left. The final zero wait collects what arrived right at the
// deadline.
void PtySession::pump(Duration how_long) {
    const auto end = Clock::now() + how_long;
    for (auto now = Clock::now(); now < end; now = Clock::now())
        read_ready(std::chrono::duration_cast<Duration>(end - now));
    read_ready(0ms);
}

void PtySession::reap(int options) {
    if (pid_ <= 0 || status_) return;
    int st = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, and this returns without a status.
    // Once status_ is set, later calls do nothing.
    if (waitpid(pid_, &st, options) != pid_) return;
    ExitStatus s;
    s.exited = WIFEXITED(st);
    if (s.exited) s.code = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) s.signal = WTERMSIG(st);
    status_ = s;
    // What the child wrote before it ended is all in the buffers now.
    for (int i = 0; i < 3; ++i) read_ready(10ms);
}

bool PtySession::running() {
    read_ready(0ms);
    reap(WNOHANG);
    return !status_;
}

// The end of the process is checked after done(), so output that arrived together with the exit
// still counts. The last done() call sees everything reap drained.
bool PtySession::wait_until(const std::function<bool()>& done, Duration timeout) {
    const auto end = Clock::now() + timeout;
    while (true) {
        read_ready(20ms);
        if (done()) return true;
        if (!running() || Clock::now() >= end) return done();
    }
}

bool PtySession::wait_for_text(std::string_view text, Duration timeout) {
    return wait_until([&] { return terminal_->shows(text); }, timeout);
}

bool PtySession::wait_for_row(int row, std::string_view text, Duration timeout) {
    // Only the start of the row is compared: text "ab" matches a row "abc".
    return wait_until([&] { return terminal_->row_text(row).compare(0, text.size(), text) == 0; }, timeout);
}

std::optional<ExitStatus> PtySession::wait_exit(Duration timeout) {
    const auto end = Clock::now() + timeout;
    while (running() && Clock::now() < end) read_ready(20ms);
    return status_;
}

void PtySession::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // Setting the size on the master makes the kernel send SIGWINCH to the terminal's foreground
    // process group. The virtual terminal is resized after that.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
    terminal_->resize(rows, cols);
}

void PtySession::send_signal(int sig) {
    if (pid_ > 0 && !status_) kill(pid_, sig);
}

void PtySession::close_terminal() {
    if (master_ < 0) return;
    close(master_);
    // Resetting to -1 keeps the destructor and read_ready from using the closed descriptor.
    master_ = -1;
}

int PtySession::unread_input() const {
    int count = 0;
    // FIONREAD on the slave counts the bytes waiting in the terminal's input queue.
    if (ioctl(slave_, FIONREAD, &count) != 0) fail("FIONREAD");
    return count;
}

std::string PtySession::terminal_differences() const {
    std::string out;
    termios now{};
    if (tcgetattr(slave_, &now) != 0) return "the line discipline cannot be read\n";
    describe_flag_change(out, "c_iflag", modes_before_.c_iflag, now.c_iflag);
    describe_flag_change(out, "c_oflag", modes_before_.c_oflag, now.c_oflag);
    describe_flag_change(out, "c_cflag", modes_before_.c_cflag, now.c_cflag);
    describe_flag_change(out, "c_lflag", modes_before_.c_lflag, now.c_lflag);
    // Each control character is compared by its index, and each change gets its own line.
    for (int i = 0; i < NCCS; ++i)
        if (modes_before_.c_cc[i] != now.c_cc[i])
            out += "c_cc[" + std::to_string(i) + "] was " + std::to_string(modes_before_.c_cc[i]) +
                   ", is " + std::to_string(now.c_cc[i]) + "\n";
    // The screen modes come from the virtual terminal's state, not from the kernel.
    if (!terminal_->cursor_visible()) out += "the cursor is hidden\n";
    if (terminal_->in_alt_screen()) out += "the alternate screen is still shown\n";
    if (terminal_->app_cursor_keys()) out += "the cursor keys are left in application mode\n";
    if (terminal_->app_keypad()) out += "the keypad is left in application mode\n";
    return out;
}

}  // namespace e2e
