// The harness itself, against the shell: what the e2e tests rely on it to
// see (text, cursor, modes, exit status, streams, keys) it must see right.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "pty_session.h"
#include "scratch_dir.h"
#include "xterm_keys.h"

namespace e2e {

using testing_rt::ScratchDir;
namespace {

// The script runs under `/bin/sh -c` in the scratch folder. Every other option keeps its
// LaunchOptions default.
LaunchOptions shell(const ScratchDir& dir, const std::string& script) {
    LaunchOptions o;
    o.program = "/bin/sh";
    o.args = {"-c", script};
    o.dir = dir.path();
    return o;
}

std::string without_blanks(std::string s) {
    // Removing spaces and line breaks makes the comparison independent of the row padding and the
    // line wrapping in `dump()`.
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; }), s.end());
    return s;
}

TEST(Harness, ReadsTextAtItsPlaceAndTheCursorAndTheExitStatus) {
    ScratchDir dir;
    // The sequence clears the screen and places the cursor at row 5, column 3, counted from 1. The
    // screen counts from 0, so "hello" sits on row 4 after two blanks, and the cursor stops after
    // it at column 2 + 5 = 7.
    PtySession s(shell(dir, "printf '\\033[2J\\033[5;3Hhello'; exit 7"));
    auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit status 7");
    EXPECT_EQ(s.screen().row_text(4).substr(0, 7), "  hello");
    EXPECT_EQ(s.screen().cursor().row, 4);
    EXPECT_EQ(s.screen().cursor().col, 7);
}

// The step before the start knows the process number and is done before the
// program runs: the shell finds the file named after its own number.
TEST(Harness, RunsTheStepBeforeTheStartWithTheChildsNumber) {
    ScratchDir dir;
    // `$$` is the shell's own process number. The file must therefore exist, under the child's
    // number, before the shell runs `cat`.
    auto o = shell(dir, "cat \"marker.$$\"");
    o.before_start = [&](pid_t pid) {
        std::FILE* f = std::fopen(dir.file("marker." + std::to_string(pid)).c_str(), "w");
        // A failed ASSERT here returns only from the lambda, not from the test.
        ASSERT_NE(f, nullptr);
        std::fputs("planted first", f);
        std::fclose(f);
    };
    PtySession s(o);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_TRUE(s.screen().shows("planted first")) << s.screen().dump();
}

TEST(Harness, GivesTheChildTheChosenSizeFolderAndTerm) {
    ScratchDir dir;
    // `stty size` prints rows and then columns. `${TERM-unset}` prints "unset" only when TERM is
    // absent, so an empty TERM would print nothing.
    auto o = shell(dir, "echo \"$(stty size) $(pwd) ${TERM-unset}\"");
    o.rows = 15;
    o.cols = 56;
    o.term = "vt100";
    PtySession s(o);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_TRUE(s.screen().shows("15 56 " + dir.path().string() + " vt100")) << s.screen().dump();
}

TEST(Harness, LeavesTermUnsetWhenAsked) {
    ScratchDir dir;
    auto o = shell(dir, "echo \"TERM=${TERM-unset}\"");
    // nullopt removes TERM from the child's environment, which is different from setting it empty.
    o.term = std::nullopt;
    PtySession s(o);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_TRUE(s.screen().shows("TERM=unset")) << s.screen().dump();
}

TEST(Harness, SendsKeysAsXtermDoes) {
    ScratchDir dir;
    PtySession s(shell(dir,
                       "saved=$(stty -g); stty raw -echo; echo ready; "
                       "bytes=$(head -c 28 | od -An -tx1 -v); stty \"$saved\"; echo \"got $bytes\""));
    // Waiting for "ready" ensures raw mode is in effect before any key arrives, so the line
    // discipline cannot alter or echo them.
    ASSERT_TRUE(s.wait_for_text("ready"));
    s.type(keys::function_key(1) + keys::function_key(5) + keys::function_key(3, keys::shift) +
           keys::function_key(4, keys::alt) + keys::function_key(12, keys::ctrl) + keys::enter);
    auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(without_blanks(s.screen().dump()),
              "readygot1b4f501b5b31357e1b5b313b32521b5b313b33531b5b32343b357e0d");
}

TEST(Harness, SeesTheLineDisciplineGivenBack) {
    ScratchDir dir;
    // `stty -g` saves the settings and `stty "$saved"` restores them exactly, so nothing differs
    // at the end.
    PtySession s(shell(dir, "saved=$(stty -g); stty raw -echo; stty \"$saved\""));
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.terminal_differences(), "");
}

TEST(Harness, SeesTheLineDisciplineLeftChanged) {
    ScratchDir dir;
    // `raw -echo` changes local flags and leaves them changed, so the report names c_lflag.
    PtySession s(shell(dir, "stty raw -echo"));
    ASSERT_TRUE(s.wait_exit());
    EXPECT_NE(s.terminal_differences().find("c_lflag"), std::string::npos) << s.terminal_differences();
}

TEST(Harness, SeesScreenModesLeftOn) {
    ScratchDir dir;
    // These are the standard xterm sequences for the alternate screen, a hidden cursor,
    // application cursor keys and keypad application mode, and none of them is reset.
    PtySession s(shell(dir, "printf '\\033[?1049h\\033[?25l\\033[?1h\\033='"));
    ASSERT_TRUE(s.wait_exit());
    const std::string diff = s.terminal_differences();
    EXPECT_NE(diff.find("cursor is hidden"), std::string::npos) << diff;
    EXPECT_NE(diff.find("alternate screen"), std::string::npos) << diff;
    EXPECT_NE(diff.find("cursor keys"), std::string::npos) << diff;
    EXPECT_NE(diff.find("keypad"), std::string::npos) << diff;
}

TEST(Harness, SeesScreenModesGivenBack) {
    ScratchDir dir;
    // The same four modes are switched on, "x" is drawn on the alternate screen, and each mode is
    // switched off again.
    PtySession s(shell(dir, "printf '\\033[?1049h\\033[?25l\\033[?1h\\033=x\\033[?1049l\\033[?25h\\033[?1l\\033>'"));
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.terminal_differences(), "");
}

TEST(Harness, RunsWithStdinNotATerminalAndReadsStderrApart) {
    ScratchDir dir;
    // stdin goes to the null device, so `-t 0` is false. stdout stays on the terminal. stderr is
    // piped, so "oops" is captured and never drawn.
    auto o = shell(dir, "[ -t 0 ] || echo stdin-not-tty; [ -t 1 ] && echo stdout-tty; echo oops >&2");
    o.stdin_to = Stream::null;
    o.stderr_to = Stream::pipe;
    PtySession s(o);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_TRUE(s.screen().shows("stdin-not-tty")) << s.screen().dump();
    EXPECT_TRUE(s.screen().shows("stdout-tty")) << s.screen().dump();
    EXPECT_FALSE(s.screen().shows("oops"));
    EXPECT_EQ(s.stderr_text(), "oops\n");
}

TEST(Harness, RunsWithoutAnyTerminal) {
    ScratchDir dir;
    // Without a controlling terminal, opening /dev/tty fails. The subshell keeps that failure's
    // message off the screen.
    auto o = shell(dir, "if (: > /dev/tty) 2>/dev/null; then echo has-tty; else echo no-tty; fi");
    o.stdin_to = Stream::null;
    o.stdout_to = Stream::pipe;
    o.stderr_to = Stream::null;
    o.controlling_terminal = false;
    PtySession s(o);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.stdout_text(), "no-tty\n");
}

TEST(Harness, ReadsStdoutFromAPipe) {
    ScratchDir dir;
    // The terminal is still the controlling one, so /dev/tty reaches the screen while stdout goes
    // to the pipe.
    auto o = shell(dir, "echo to-pipe; echo to-tty > /dev/tty");
    o.stdout_to = Stream::pipe;
    PtySession s(o);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.stdout_text(), "to-pipe\n");
    EXPECT_TRUE(s.screen().shows("to-tty")) << s.screen().dump();
}

TEST(Harness, ReportsTheSignalThatEndedTheChild) {
    ScratchDir dir;
    // `exec` makes sleep the child process itself. The pause before the signal gives the exec time
    // to happen, so SIGTERM reaches sleep rather than the shell.
    PtySession s(shell(dir, "echo ready; exec sleep 30"));
    ASSERT_TRUE(s.wait_for_text("ready"));
    s.pump(100ms);
    s.send_signal(SIGTERM);
    auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, SIGTERM);
}

TEST(Harness, ResizesTheTerminal) {
    ScratchDir dir;
    // The shell runs its trap between commands, so the short sleeps let the WINCH trap fire soon
    // after the resize and print the new size.
    PtySession s(shell(dir, "trap 'stty size; exit 0' WINCH; echo ready; while :; do sleep 0.05; done"));
    ASSERT_TRUE(s.wait_for_text("ready"));
    s.resize(30, 100);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_TRUE(s.screen().shows("30 100")) << s.screen().dump();
}

}  // namespace
}  // namespace e2e
