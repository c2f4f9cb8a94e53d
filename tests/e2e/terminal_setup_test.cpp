// Without a usable TERM the console cannot be set up: a line on standard
// error saying why, the 1101 message, a pause, and 1101 as the status
// (a parent sees 1101 % 256 = 77).
#include <gtest/gtest.h>

#include "program_run.h"

namespace e2e {
namespace {

const std::string message = "ERROR 1101 in IoInit(), oApplic constant is not initialized!";

struct TermCase {
    std::string label;
    std::optional<std::string> term;
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.label; }

class UnusableTerm : public ::testing::TestWithParam<TermCase> {};

TEST_P(UnusableTerm, EndsWithStatus77AndSaysWhyOnStderr) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    const auto before = folder.contents();
    LaunchOptions o = folder.options();
    o.term = GetParam().term;
    o.stderr_to = Stream::pipe;

    const auto started = std::chrono::steady_clock::now();
    PtySession s(o);
    auto status = s.wait_exit(15s);
    const auto took = std::chrono::steady_clock::now() - started;

    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit status 77");
    EXPECT_GE(took, 2500ms) << "the message stays 3 seconds";
    const std::string& err = s.stderr_text();
    const auto at = err.find(message);
    ASSERT_NE(at, std::string::npos) << err;
    std::string why = err.substr(0, at) + err.substr(at + message.size());
    why.erase(std::remove_if(why.begin(), why.end(), [](char c) { return c == '\r' || c == '\n'; }), why.end());
    EXPECT_FALSE(why.empty()) << "no line says why: " << err;
    EXPECT_FALSE(s.screen().shows(result_literal));
    EXPECT_EQ(s.terminal_differences(), "");
    EXPECT_EQ(folder.contents(), before);
}

// Run from a service or cron: no stream is a terminal and there is no
// controlling terminal to fall back on.
TEST(NoTerminal, EndsWithStatus77AndSaysWhyOnStderr) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    const auto before = folder.contents();
    LaunchOptions o = folder.options();
    o.stdin_to = Stream::null;
    o.stdout_to = Stream::pipe;
    o.stderr_to = Stream::pipe;
    o.controlling_terminal = false;

    PtySession s(o);
    auto status = s.wait_exit(15s);
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit status 77");
    EXPECT_NE(s.stderr_text().find(message), std::string::npos) << s.stderr_text();
    EXPECT_EQ(s.stdout_text().find(result_literal), std::string::npos) << s.stdout_text();
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Terms, UnusableTerm,
                         ::testing::Values(TermCase{"Unset", std::nullopt},
                                           TermCase{"Unknown", std::string("no-such-terminal")}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
