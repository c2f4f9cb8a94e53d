// Signals from outside during the wait: the terminal given back, the empty
// spool file removed, the tables untouched, status 128 + the signal.
#include <gtest/gtest.h>
#include <signal.h>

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
    auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit status " + std::to_string(128 + sig));
    EXPECT_EQ(s.terminal_differences(), "");
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace e2e
