// A whole run on small tables: the result screen, the wait for a key, the
// end with status 0, the terminal and the folder as they were.
#include <gtest/gtest.h>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

const std::string four_items_line = std::string(result_literal) + "0.3125000000";

class ResultScreen : public ::testing::Test {
protected:
    void SetUp() override { folder.write_tables(four_items()); }

    ProgramFolder folder;
};

TEST_F(ResultScreen, ShowsTheResultOnRow11AndThePromptOnRow14) {
    PtySession s(folder.options(24, 80));
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    const VirtualTerminal& t = s.screen();
    for (int row = 0; row < 11; ++row) EXPECT_EQ(trimmed_row(t, row), "") << "row " << row;
    EXPECT_EQ(trimmed_row(t, 11), four_items_line);
    EXPECT_EQ(trimmed_row(t, 12), "");
    EXPECT_EQ(trimmed_row(t, 13), "");
    EXPECT_EQ(t.row_text(14), std::string(wait_prompt) + std::string(80 - wait_prompt.size(), ' '));
    for (int row = 15; row < 24; ++row) EXPECT_EQ(trimmed_row(t, row), "") << "row " << row;
    EXPECT_EQ(t.cursor().row, 14);
    EXPECT_EQ(t.cursor().col, 30);
    EXPECT_TRUE(t.cursor_visible());
    // Drawn on the main screen, so that it stays visible after the end.
    EXPECT_FALSE(t.in_alt_screen());
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
}

TEST_F(ResultScreen, FunctionKeysAreEchoedAndDoNotEndTheWaitThenEnterEndsIt) {
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    const std::string prompt(wait_prompt);

    s.type(keys::function_key(1));
    s.type(keys::function_key(2));
    ASSERT_TRUE(s.wait_for_row(14, prompt + "F1F2")) << s.screen().dump();
    s.type(keys::function_key(3, keys::shift));
    s.type(keys::function_key(4, keys::alt));
    ASSERT_TRUE(s.wait_for_row(14, prompt + "F1F2Shift+F3Alt+F4")) << s.screen().dump();
    s.pump(200ms);
    EXPECT_TRUE(s.running());

    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_EQ(trimmed_row(s.screen(), 14), prompt + "F1F2Shift+F3Alt+F4Return");
}

TEST_F(ResultScreen, GivesTheTerminalBackAndLeavesTheScreenVisible) {
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_EQ(s.terminal_differences(), "");
    EXPECT_EQ(trimmed_row(s.screen(), 11), four_items_line);
    EXPECT_EQ(trimmed_row(s.screen(), 14), std::string(wait_prompt) + "Return");
}

TEST_F(ResultScreen, KeepsAnEmptySpoolFileWhileRunningAndLeavesTheFolderAsItWas) {
    const auto before = folder.contents();
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    const auto during = folder.contents();
    const auto spool = during.find(ProgramFolder::spool_name(s.pid()));
    ASSERT_NE(spool, during.end()) << "no spool file " << ProgramFolder::spool_name(s.pid());
    EXPECT_EQ(spool->second, "");
    EXPECT_EQ(during.size(), before.size() + 1);
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_EQ(folder.contents(), before);
}

// The sample tables give the result that the README and their maker state.
TEST(SampleTables, GiveTheResultTheReadmeStates) {
    ProgramFolder folder;
    folder.copy_tables_from(QUARLEN8_EXAMPLES);
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    EXPECT_EQ(trimmed_row(s.screen(), 11), std::string(result_literal) + "0.3638942157");
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
}

// Tables from older tools often have upper-case names: a unique match
// without regard to case is taken.
TEST(TableNames, UpperCaseNamesAreFound) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    folder.rename("cos10.dbf", "COS10.DBF");
    folder.rename("wc10.dbf", "WC10.DBF");
    const auto before = folder.contents();
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    EXPECT_EQ(trimmed_row(s.screen(), 11), four_items_line);
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_EQ(folder.contents(), before);
}

// The width of the matrix fields decides the decimals of the result:
// 4 from the two shares, plus the fields' own. `str` pads to 10 and never
// cuts a longer text.
struct Decimals {
    int width;
    int decimals;
    std::string shown;
};

void PrintTo(const Decimals& d, std::ostream* os) { *os << "N " << d.width << "." << d.decimals; }

class ResultText : public ::testing::TestWithParam<Decimals> {};

TEST_P(ResultText, FollowsTheDecimalsOfTheMatrixFields) {
    ProgramFolder folder;
    folder.write_tables(four_items(), GetParam().width, GetParam().decimals);
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    EXPECT_EQ(s.screen().row_text(11).substr(0, result_literal.size() + GetParam().shown.size()),
              std::string(result_literal) + GetParam().shown);
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
}

INSTANTIATE_TEST_SUITE_P(Fields, ResultText,
                         ::testing::Values(Decimals{3, 1, "   0.31250"}, Decimals{6, 4, "0.31250000"},
                                           Decimals{8, 6, "0.3125000000"}, Decimals{10, 8, "0.312500000000"}));

TEST(ResultTextNoPair, IsTheIntegerZeroWhenNoPairHasTwoCounts) {
    ProgramFolder folder;
    Items items = four_items();
    items.counts = {0, 3, 0, 0};
    folder.write_tables(items);
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    EXPECT_EQ(trimmed_row(s.screen(), 11), std::string(result_literal) + "         0");
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
}

// Where the result line and the prompt land on consoles of several sizes.
// The result line of four_items() has 65 characters.
struct Layout {
    int rows;
    int cols;
    int result_row;  // the line's first row; a line wider than the console goes on below
    int prompt_row;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.cols << "x" << l.rows; }

class ScreenLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(ScreenLayout, PutsTheResultAndThePromptInPlace) {
    const Layout l = GetParam();
    ProgramFolder folder;
    folder.write_tables(four_items());
    PtySession s(folder.options(l.rows, l.cols));
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    const VirtualTerminal& t = s.screen();

    int row = l.result_row;
    for (size_t at = 0; at < four_items_line.size(); at += static_cast<size_t>(l.cols), ++row)
        EXPECT_EQ(trimmed_row(t, row), four_items_line.substr(at, static_cast<size_t>(l.cols))) << "row " << row;
    for (; row < l.prompt_row; ++row) EXPECT_EQ(trimmed_row(t, row), "") << "row " << row;
    for (row = 0; row < l.result_row; ++row) EXPECT_EQ(trimmed_row(t, row), "") << "row " << row;
    EXPECT_EQ(t.row_text(l.prompt_row).substr(0, wait_prompt.size()), wait_prompt);
    EXPECT_EQ(t.cursor().row, l.prompt_row);
    EXPECT_EQ(t.cursor().col, static_cast<int>(wait_prompt.size()));

    ASSERT_NO_FATAL_FAILURE(end_wait(s));
}

INSTANTIATE_TEST_SUITE_P(Consoles, ScreenLayout,
                         ::testing::Values(Layout{24, 80, 11, 14},  // the usual console
                                           Layout{24, 60, 11, 15},  // the line goes on at row 12
                                           Layout{15, 80, 11, 14},  // the prompt on the last row
                                           Layout{15, 56, 10, 14},  // the smallest: the screen moves up
                                           Layout{50, 200, 11, 14}));

}  // namespace
}  // namespace e2e
