// Runs a real program in a pseudo-terminal of a chosen size, types keys at
// it, shows what it drew through a virtual terminal and reports how it
// ended and whether it gave the terminal back.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "virtual_terminal.h"

namespace e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

// Where one of the child's standard streams goes.
enum class Stream {
    terminal,   // the pseudo-terminal
    null,       // /dev/null
    pipe,       // a pipe that the session reads (stdout and stderr only)
    closed_pipe,  // a pipe whose read end is closed, as under `| true` (stdout and stderr only)
    full,         // /dev/full: every write fails with ENOSPC (stdout and stderr only)
};

// A resource limit (setrlimit), soft and hard, set in the child before the start.
struct ResourceLimit {
    int resource;
    rlim_t value;
};

struct LaunchOptions {
    std::string program;
    std::vector<std::string> args;
    std::filesystem::path dir;  // the child's current folder
    int rows = 24;
    int cols = 80;
    // TERM for the child; nullopt leaves it unset.
    std::optional<std::string> term = "xterm-256color";
    // Extra environment; the child otherwise inherits ours, less the
    // variables that would override the terminal's own size.
    std::vector<std::pair<std::string, std::string>> env;
    Stream stdin_to = Stream::terminal;
    Stream stdout_to = Stream::terminal;
    Stream stderr_to = Stream::terminal;
    // false: the child has no controlling terminal, so /dev/tty cannot be
    // opened (use with streams that are not the terminal).
    bool controlling_terminal = true;
    // Signals the child starts with ignored, as under nohup.
    std::vector<int> ignored_signals;
    std::vector<ResourceLimit> limits;
    // The child runs under a session leader of its own that ignores the
    // hang-up and passes the child's status on, as a nohup-style wrapper
    // does: closing the terminal sends the child no signal. pid() is then
    // the wrapper's.
    bool under_wrapper = false;
    // Run once the child's process number is known and before the child
    // starts the program: to lay down files named after that number.
    std::function<void(pid_t)> before_start;
};

struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = -1;        // WEXITSTATUS when exited
    int signal = 0;       // WTERMSIG otherwise
};
std::string describe(const ExitStatus& s);

class PtySession {
public:
    explicit PtySession(const LaunchOptions& options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return pid_; }
    const VirtualTerminal& screen() const { return *terminal_; }

    // Types bytes as the keyboard would send them.
    void type(std::string_view bytes);
    // Reads what the program wrote for about `how_long`.
    void pump(Duration how_long);
    // Reads output until `done` holds (true) or the time is up or the
    // program has ended (then one last look).
    bool wait_until(const std::function<bool()>& done, Duration timeout = 10s);
    // True as soon as the text stands anywhere on the screen.
    bool wait_for_text(std::string_view text, Duration timeout = 10s);
    // True as soon as row `row` starts with `text`.
    bool wait_for_row(int row, std::string_view text, Duration timeout = 10s);
    // The exit status, or nullopt when the program still runs after `timeout`.
    std::optional<ExitStatus> wait_exit(Duration timeout = 10s);
    bool running();

    // Changes the terminal's size as a window would (the child gets SIGWINCH).
    void resize(int rows, int cols);
    void send_signal(int sig);
    // Closes the terminal as a window closes: the child's reads meet the end.
    void close_terminal();

    const std::string& stdout_text() const { return stdout_text_; }
    const std::string& stderr_text() const { return stderr_text_; }

    // The count of typed bytes that no process has read: after the end,
    // what the shell would read next as typed at its prompt.
    int unread_input() const;

    // What differs from the terminal as it was before the start: the line
    // discipline's modes and the screen's modes. Empty when given back.
    std::string terminal_differences() const;

private:
    void spawn(const LaunchOptions& options);
    // Reads every ready source once, waiting at most `wait`.
    void read_ready(Duration wait);
    void reap(int options);

    int master_ = -1;
    int slave_ = -1;  // kept open so the line discipline can be read after the end
    int stdout_pipe_ = -1;
    int stderr_pipe_ = -1;
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    termios modes_before_{};
    std::unique_ptr<VirtualTerminal> terminal_;
    std::string stdout_text_;
    std::string stderr_text_;
};

}  // namespace e2e
