// The ncurses backend on a real pseudo-terminal: the screen stays on the
// normal screen, keys arrive decoded, and the terminal gets its modes back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/emergency.h"
#include "console/keys.h"
#include "console/ncurses_backend.h"

namespace {

namespace keys = rt::console::keys;
using rt::console::NcursesBackend;
using rt::console::Screen;

bool same_modes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag;
}

// Runs `body` in a child on a new pseudo-terminal of type `term`; `keys` are
// typed once the child has drawn "ready", `gap_ms` apart. Returns what the
// child wrote to the terminal; `report` gets the numbers the child sent back.
struct PtyRun {
    std::string output;
    std::vector<int> report;
    int status = -1;
};

PtyRun run_on_pty(void (*body)(int report_fd), const std::vector<std::string>& typed, bool stdin_from_null = false,
                  int gap_ms = 80, const char* term = "xterm-256color")
{
    int report[2];
    EXPECT_EQ(pipe(report), 0);
    winsize size{24, 80, 0, 0};
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        close(report[0]);
        setenv("TERM", term, 1);
        if (stdin_from_null) {
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, STDIN_FILENO);
        }
        body(report[1]);
        _exit(0);
    }
    close(report[1]);
    PtyRun run;
    auto read_for = [&](int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        char buf[4096];
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                const ssize_t n = read(master, buf, sizeof buf);
                if (n <= 0)
                    return;
                run.output.append(buf, static_cast<size_t>(n));
            }
        }
    };
    for (int i = 0; i < 100 && run.output.find("ready") == std::string::npos; ++i)
        read_for(50);
    for (const std::string& k : typed) {
        EXPECT_EQ(write(master, k.data(), k.size()), static_cast<ssize_t>(k.size()));
        read_for(gap_ms);  // 80, longer than the Escape delay: each is a key of its own
    }
    read_for(300);
    waitpid(pid, &run.status, 0);
    read_for(50);
    int code;
    while (read(report[0], &code, sizeof code) == sizeof code)
        run.report.push_back(code);
    close(report[0]);
    close(master);
    return run;
}

void send(int fd, int value) { (void)!write(fd, &value, sizeof value); }

// The console on the child's terminal; a child that cannot open it ends
// with status 3.
std::unique_ptr<NcursesBackend> open_backend()
{
    std::string why;
    auto backend = NcursesBackend::open(why);
    if (!backend)
        _exit(3);
    return backend;
}

// Draws "ready", reads keys until 'q', reports them, ends, and reports
// whether the terminal's modes are back.
void read_keys_child(int report_fd)
{
    termios before{};
    tcgetattr(STDOUT_FILENO, &before);
    auto backend = open_backend();
    send(report_fd, backend->own_console());
    const int rows = backend->rows(), cols = backend->cols();
    Screen s(rows, cols, std::move(backend));
    s.write("visible text ready");
    for (int k = s.read_key(5000); k != 'q' && k != 0; k = s.read_key(5000))
        send(report_fd, k);
    s.backend().end();
    termios after{};
    tcgetattr(STDOUT_FILENO, &after);
    send(report_fd, same_modes(before, after));
}

// Bytes that are no UTF-8 are one key each, and what follows them is read
// afresh: a key of its own, an escape sequence, Alt with a letter.
const std::vector<std::string> typed_keys = {
    "\x1bOP", "\x1b[15;2~", "\x1b[1;5P", "\x03", "\x1bx", "\xc3\xa9", "\x1b", "\x1bOA", "\x1b[6~", "\x7f", "\r",
    "\xff",   "\xc3",       "\xe9\r",    "\xe2\x82\x1bOP", "\xc3\x1bx", "\xe2\x82\xac", "q",
};
const std::vector<int> expected_keys = {
    28,   -14,  -20,  3, keys::alt_key('x'), 0xE9, keys::Escape, keys::Up, keys::PgDn, keys::Backspace, keys::Enter,
    0xFF, 0xC3, 0xE9, keys::Enter, 0xE2, 0x82, 28, 0xC3, keys::alt_key('x'), 0x20AC,
};

TEST(NcursesPty, KeysArriveDecodedAndTheScreenStaysVisible)
{
    const PtyRun run = run_on_pty(read_keys_child, typed_keys);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    ASSERT_EQ(run.report.size(), expected_keys.size() + 2);
    EXPECT_EQ(run.report.front(), 0);  // the process's own terminal
    EXPECT_EQ(std::vector<int>(run.report.begin() + 1, run.report.end() - 1), expected_keys);
    EXPECT_EQ(run.report.back(), 1) << "the terminal's modes were not given back";
    // Whatever ncurses switched to at start, the text is drawn on the normal
    // screen and nothing switches away from it afterwards.
    const size_t text = run.output.find("visible text");
    ASSERT_NE(text, std::string::npos);
    const size_t last_switch = run.output.rfind("\x1b[?1049");
    ASSERT_TRUE(last_switch == std::string::npos || last_switch < text);
    if (last_switch != std::string::npos) {
        EXPECT_EQ(run.output.compare(last_switch, 8, "\x1b[?1049l"), 0);
    }
}

// A terminal left in mouse mode sends a report on a click: read whole, it is
// no key, whether it comes in one read or in pieces a few milliseconds
// apart, and whether the terminal description names its start as the mouse
// key (kmous "\033[<" for xterm-256color, "\033[M" for rxvt-unicode) or
// not. The key after it is read as it was typed.
TEST(NcursesPty, MouseReportsAreNoKeys)
{
    struct Case {
        const char* term;
        int gap_ms;
        std::vector<std::string> typed;
        std::vector<int> keys;
    } cases[] = {
        {"xterm-256color", 80,
         {"\x1b[M #(", "x", "\x1b[<0;10;5M\x1b[<0;10;5m", "y", "\x1b[32;10;5M", "z", "\x1bOM", "q"},
         {'x', 'y', 'z', keys::Enter}},
        {"rxvt-unicode", 80,
         {"\x1b[M #(", "x", "\x1b[<0;10;5M", "y", "\x1b[32;10;5M", "z", "q"},
         {'x', 'y', 'z'}},
        {"xterm-256color", 5,
         {"\x1b[M", " #", "(", "x", "\x1b[<0;1", "0;5", "M", "y", "\x1b[32;10", ";5M", "z", "q"},
         {'x', 'y', 'z'}},
        // The start of a report alone is passed over once no more comes, and
        // the key typed after that wait is read as typed.
        {"xterm-256color", 3 * keys::sequence_byte_wait_ms, {"\x1b[M", "x", "\x1b[<0;1", "y", "q"}, {'x', 'y'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + ", " + std::to_string(c.gap_ms) + " ms apart");
        const PtyRun run = run_on_pty(read_keys_child, c.typed, false, c.gap_ms, c.term);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        ASSERT_GE(run.report.size(), 2u);
        EXPECT_EQ(std::vector<int>(run.report.begin() + 1, run.report.end() - 1), c.keys);
    }
}

TEST(NcursesPty, WithStandardInputNotATerminalTheConsoleIsItsOwn)
{
    const PtyRun run = run_on_pty(read_keys_child, {"\x1bOQ", "q"}, true);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    ASSERT_EQ(run.report.size(), 3u);
    EXPECT_EQ(run.report[0], 1);
    EXPECT_EQ(run.report[1], -1);  // F2 from the controlling terminal
    EXPECT_EQ(run.report[2], 1);
}

void emergency_child(int report_fd)
{
    termios before{};
    tcgetattr(STDOUT_FILENO, &before);
    auto backend = open_backend();
    const int rows = backend->rows(), cols = backend->cols();
    Screen s(rows, cols, std::move(backend));
    s.write("ready");
    s.refresh();
    termios during{};
    tcgetattr(STDOUT_FILENO, &during);
    send(report_fd, same_modes(before, during));
    rt::console::console_emergency_restore();
    termios after{};
    tcgetattr(STDOUT_FILENO, &after);
    send(report_fd, same_modes(before, after));
    _exit(0);  // as a signal handler ends: no destructors
}

TEST(NcursesPty, TheEmergencyRestoreGivesTheModesBack)
{
    const PtyRun run = run_on_pty(emergency_child, {});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << run.output;
    ASSERT_EQ(run.report.size(), 2u);
    EXPECT_EQ(run.report[0], 0);  // raw while the console is up
    EXPECT_EQ(run.report[1], 1);
    const size_t ready = run.output.find("ready");
    ASSERT_NE(ready, std::string::npos);
    EXPECT_NE(run.output.find("\x1b[?1l", ready), std::string::npos);   // keypad off
    EXPECT_NE(run.output.find("\x1b[?25h", ready), std::string::npos);  // cursor normal
    EXPECT_NE(run.output.find("\x1b[24;1H", ready), std::string::npos); // on the last row
}

TEST(NcursesPty, AnUnknownTerminalTypeIsRefusedWithItsReason)
{
    const PtyRun run = run_on_pty(
        [](int report_fd) {
            setenv("TERM", "no-such-terminal", 1);
            std::string why;
            send(report_fd, NcursesBackend::open(why) == nullptr);
            (void)!write(STDOUT_FILENO, why.data(), why.size());
            (void)!write(STDOUT_FILENO, " ready", 6);
        },
        {});
    ASSERT_EQ(run.report.size(), 1u);
    EXPECT_EQ(run.report[0], 1);
    EXPECT_NE(run.output.find("unknown terminal type 'no-such-terminal'"), std::string::npos) << run.output;
}

}  // namespace
