// A console of the platform's own (standard input or output not the
// terminal): the closing message and a real pause of 5 seconds, status 0.
#include <gtest/gtest.h>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

class ClosingPause : public ::testing::Test {
protected:
    void SetUp() override { folder.write_tables(four_items()); }

    // Ends the wait and times the pause from the message to the exit.
    void end_and_expect_pause(PtySession& s, const std::function<bool()>& message_shown) {
        s.type(keys::enter);
        ASSERT_TRUE(s.wait_until(message_shown, 5s)) << s.screen().dump() << s.stdout_text();
        const auto shown = Clock::now();
        auto status = s.wait_exit(15s);
        const auto paused = Clock::now() - shown;
        ASSERT_TRUE(status);
        EXPECT_EQ(describe(*status), "exit status 0");
        EXPECT_GE(paused, 4500ms);
        EXPECT_LT(paused, 9000ms);
        EXPECT_EQ(s.terminal_differences(), "");
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"cos10.dbf", "wc10.dbf"}));
    }

    ProgramFolder folder;
};

TEST_F(ClosingPause, StdinNotATerminal) {
    LaunchOptions o = folder.options();
    o.stdin_to = Stream::null;
    PtySession s(o);
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));  // keys come from the terminal all the same
    ASSERT_NO_FATAL_FAILURE(end_and_expect_pause(s, [&] { return s.screen().shows(closing_message); }));
    EXPECT_EQ(rows_showing(s.screen(), closing_message), 1) << s.screen().dump();  // standard output is the screen
}

// The message goes to standard output and, since that is not the
// terminal, onto the screen as well, where the user waits.
TEST_F(ClosingPause, StdoutNotATerminal) {
    LaunchOptions o = folder.options();
    o.stdout_to = Stream::pipe;
    PtySession s(o);
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));  // the screen is drawn on the terminal
    ASSERT_NO_FATAL_FAILURE(end_and_expect_pause(s, [&] {
        return s.stdout_text().find(closing_message) != std::string::npos && s.screen().shows(closing_message);
    }));
    EXPECT_EQ(rows_showing(s.screen(), closing_message), 1) << s.screen().dump();
    EXPECT_TRUE(s.screen().shows(result_literal)) << s.screen().dump();
}

// Under `quarlen8 | true` the message cannot reach standard output: a good
// run is still reported as one.
TEST_F(ClosingPause, StdoutAClosedPipe) {
    LaunchOptions o = folder.options();
    o.stdout_to = Stream::closed_pipe;
    PtySession s(o);
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    ASSERT_NO_FATAL_FAILURE(end_and_expect_pause(s, [&] { return s.screen().shows(closing_message); }));
    EXPECT_TRUE(s.screen().shows(result_literal)) << s.screen().dump();
}

}  // namespace
}  // namespace e2e
