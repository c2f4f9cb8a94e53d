// Signals during the wait: the terminal given back, the empty spool file
// removed, the tables untouched, status 128 + the signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>

#include "program_run.h"

namespace e2e {
namespace {

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndLeavesNoFile) {
    const int sig = GetParam();
    ProgramFolder folder;
    folder.write_tables(four_items());
    const auto before = folder.contents();
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));

    s.send_signal(sig);
    ASSERT_NO_FATAL_FAILURE(expect_end(s, 128 + sig));
    EXPECT_EQ(folder.contents(), before);
}

// A fault: the message names the line and the procedure (the wait, line 43
// of quarlen8), a pause, then 128 + the signal, never 0. A bus error that is
// no table's lost page takes the same road, and so do an illegal instruction
// and an arithmetic fault.
class FaultSignal : public ::testing::TestWithParam<int> {};

TEST_P(FaultSignal, SaysWhereGivesTheTerminalBackAndEndsWithANonZeroStatus) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    const auto before = folder.contents();
    LaunchOptions o = folder.options();
    o.stderr_to = Stream::pipe;
    o.env = {{"ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0"}};
    PtySession s(o);
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));

    const auto sent = std::chrono::steady_clock::now();
    s.send_signal(GetParam());
    auto status = s.wait_exit(20s);
    const auto took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit status " + std::to_string(128 + GetParam()));
    EXPECT_GE(took, 2500ms) << "the message stays a while";
    std::string err = s.stderr_text();
    std::transform(err.begin(), err.end(), err.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(err.find("43"), std::string::npos) << s.stderr_text();
    EXPECT_NE(err.find("quarlen8"), std::string::npos) << s.stderr_text();
    EXPECT_EQ(s.terminal_differences(), "");
    EXPECT_EQ(folder.contents(), before);
}

// A signal that the parent set to be ignored (SIGHUP under nohup) stays
// ignored: the run goes on to its normal end.
TEST(IgnoredSignal, StaysIgnored) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    LaunchOptions o = folder.options();
    o.ignored_signals = {SIGHUP, SIGUSR1, SIGPIPE};
    PtySession s(o);
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));

    for (int sig : o.ignored_signals) s.send_signal(sig);
    s.pump(200ms);
    ASSERT_TRUE(s.running()) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
}

std::string signal_name(int sig) {
    if (sig >= SIGRTMIN) return "RTMIN" + std::to_string(sig - SIGRTMIN);
    return sigabbrev_np(sig);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSignal, ::testing::Values(SIGSEGV, SIGBUS, SIGILL, SIGFPE),
                         [](const auto& info) { return signal_name(info.param); });

// Every signal whose default action ends the process, SIGKILL and the faults
// aside.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGPIPE, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGIO,
                                           SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX),
                         [](const auto& info) { return signal_name(info.param); });

}  // namespace
}  // namespace e2e
