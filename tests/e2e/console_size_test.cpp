// Consoles smaller than 56 columns by 15 rows are refused before the
// program runs: a message with both sizes, a pause, status 5.
#include <gtest/gtest.h>

#include "program_run.h"

namespace e2e {
namespace {

struct Size {
    int cols;
    int rows;
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.cols << "x" << s.rows; }

class TooSmallConsole : public ::testing::TestWithParam<Size> {};

TEST_P(TooSmallConsole, EndsWithStatus5AfterSayingTheSizes) {
    const Size size = GetParam();
    ProgramFolder folder;
    folder.write_tables(four_items());
    const auto before = folder.contents();

    const auto started = std::chrono::steady_clock::now();
    PtySession s(folder.options(size.rows, size.cols));
    auto status = s.wait_exit(15s);
    const auto took = std::chrono::steady_clock::now() - started;

    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_EQ(describe(*status), "exit status 5");
    EXPECT_GE(took, 2500ms) << "the message stays 3 seconds";
    const std::string current = std::to_string(size.cols) + "x" + std::to_string(size.rows);
    EXPECT_TRUE(s.screen().shows("56x15")) << s.screen().dump();
    EXPECT_TRUE(s.screen().shows(current)) << s.screen().dump();
    EXPECT_FALSE(s.screen().shows(result_literal));
    EXPECT_EQ(s.terminal_differences(), "");
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Consoles, TooSmallConsole, ::testing::Values(Size{55, 15}, Size{56, 14}));

}  // namespace
}  // namespace e2e
