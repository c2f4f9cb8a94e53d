// Consoles smaller than 56 columns by 15 rows are refused before the
// program runs: a message with both sizes, a pause, status 5.
#include <gtest/gtest.h>

#include "program_run.h"

namespace e2e {
namespace {

struct Size {
    int cols;
    int rows;
    Stream stdout_to = Stream::terminal;
};

void PrintTo(const Size& s, std::ostream* os) {
    *os << s.cols << "x" << s.rows << (s.stdout_to == Stream::pipe ? ", standard output elsewhere" : "");
}

class TooSmallConsole : public ::testing::TestWithParam<Size> {};

// Whether standard output is the terminal or goes elsewhere, the message
// stands on the screen once.
TEST_P(TooSmallConsole, EndsWithStatus5AfterSayingTheSizes) {
    const Size size = GetParam();
    ProgramFolder folder;
    folder.write_tables(four_items());
    const auto before = folder.contents();

    const auto started = std::chrono::steady_clock::now();
    LaunchOptions o = folder.options(size.rows, size.cols);
    o.stdout_to = size.stdout_to;
    PtySession s(o);
    auto status = s.wait_exit(15s);
    const auto took = std::chrono::steady_clock::now() - started;

    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_EQ(describe(*status), "exit status 5");
    EXPECT_GE(took, 2500ms) << "the message stays 3 seconds";
    const std::string current = std::to_string(size.cols) + "x" + std::to_string(size.rows);
    EXPECT_EQ(rows_showing(s.screen(), "56x15"), 1) << s.screen().dump();
    EXPECT_EQ(rows_showing(s.screen(), current), 1) << s.screen().dump();
    if (size.stdout_to == Stream::pipe) {
        const std::string message = "The console needs at least 56x15 (columns x rows); this one is " + current + ".";
        EXPECT_NE(s.stdout_text().find(message), std::string::npos) << s.stdout_text();
    }
    EXPECT_FALSE(s.screen().shows(result_literal));
    EXPECT_EQ(s.terminal_differences(), "");
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Consoles, TooSmallConsole,
                         ::testing::Values(Size{55, 15}, Size{56, 14}, Size{55, 15, Stream::pipe},
                                           Size{80, 14, Stream::pipe}));

}  // namespace
}  // namespace e2e
