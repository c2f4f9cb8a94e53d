// A missing "cos10.dbf": the error alert the user sees, "Abort" ending with
// status 2, "Ignore" letting the run go on to the result screen, and keys
// that choose nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

struct Place {
    int row = -1;
    int col = -1;
    bool operator<(const Place& o) const { return row < o.row || (row == o.row && col < o.col); }
};

Place find(const VirtualTerminal& t, const std::string& text) {
    for (int row = 0; row < t.rows(); ++row) {
        const auto col = t.row_text(row).find(text);
        if (col != std::string::npos) return Place{row, static_cast<int>(col)};
    }
    return Place{};
}

bool is_red(int palette_index) { return palette_index == 1 || palette_index == 9; }

class ErrorAlert : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write_counts(four_items().counts);  // "cos10.dbf" is missing
        before = folder.contents();
    }

    ProgramFolder folder;
    std::map<std::string, std::string> before;
};

TEST_F(ErrorAlert, ShowsThreeMessageLinesAndFiveChoices) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    s.pump(100ms);
    const VirtualTerminal& t = s.screen();

    const Place lines[] = {find(t, matrix_missing), find(t, "No database opened"), find(t, "in work area 1")};
    EXPECT_LT(lines[0].row, lines[1].row) << t.dump();
    EXPECT_LT(lines[1].row, lines[2].row) << t.dump();

    Place previous = lines[2];
    for (const std::string choice : {"Abort", "Ignore", "Callstack", "Debug", "Print"}) {
        const Place at = find(t, choice);
        ASSERT_NE(at.row, -1) << choice << " is missing\n" << t.dump();
        EXPECT_LT(previous, at) << choice << " out of order\n" << t.dump();
        previous = at;
    }

    // "W+/R": bright white on red.
    const CellColour c = t.colour(lines[0].row, lines[0].col);
    EXPECT_TRUE(c.fg == 15 || (c.fg == 7 && c.bold)) << "foreground " << c.fg << (c.bold ? " bold" : "");
    EXPECT_TRUE(is_red(c.bg)) << "background " << c.bg;
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
}

TEST_F(ErrorAlert, AbortEndsWithStatus2AndGivesEverythingBack) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    EXPECT_EQ(folder.contents(), before);
}

TEST_F(ErrorAlert, IgnoringEveryErrorLetsTheRunReachTheResultScreen) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    const VirtualTerminal& t = s.screen();
    // Every pair raises its errors again; four items give a handful.
    int ignored = 0;
    for (; ignored < 100 && !t.shows(wait_prompt); ++ignored) {
        ASSERT_TRUE(t.shows("Run-time error")) << t.dump();
        s.type("i");
        ASSERT_TRUE(s.wait_for_text(confirmation)) << t.dump();
        s.type("y");
        ASSERT_TRUE(s.wait_until([&] { return !t.shows(confirmation) && (t.shows("Run-time error") || t.shows(wait_prompt)); }))
            << t.dump();
        s.pump(100ms);  // the next alert or the result screen is drawn at once
    }
    ASSERT_TRUE(t.shows(wait_prompt)) << "still alerting after " << ignored << " errors\n" << t.dump();
    EXPECT_GT(ignored, 0);
    EXPECT_TRUE(t.shows(result_literal)) << t.dump();
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_EQ(folder.contents(), before);
}

TEST_F(ErrorAlert, EscapeLeavesTheAlertAsIgnoreDoesWithTheConfirmation) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    s.type(keys::escape);
    EXPECT_TRUE(s.wait_for_text(confirmation)) << s.screen().dump();
    s.type("n");
    ASSERT_TRUE(s.wait_until([&] { return !s.screen().shows(confirmation); })) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
}

// The call stack: one frame, the line right-aligned in 5 characters, the
// procedure in capitals; "Errormessage" brings the message back.
TEST_F(ErrorAlert, CallstackShowsTheFrameAndErrormessageBringsTheMessageBack) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    s.type("c");
    ASSERT_TRUE(s.wait_for_text("   26: QUARLEN8()")) << s.screen().dump();
    // The choices are drawn below the stack: the alert is whole once they show.
    EXPECT_TRUE(s.wait_for_text("Errormessage")) << s.screen().dump();
    EXPECT_FALSE(s.screen().shows("No database opened")) << s.screen().dump();
    s.type("e");
    EXPECT_TRUE(s.wait_for_text("No database opened")) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
}

// "Print" writes the error to the spool file, which then holds the printout
// and stays; the alert comes back.
TEST_F(ErrorAlert, PrintLeavesThePrintoutInTheSpoolFile) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    const std::string spool = ProgramFolder::spool_name(s.pid());
    s.type("p");
    s.pump(300ms);
    EXPECT_TRUE(s.screen().shows(matrix_missing)) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    const auto after = folder.contents();
    const auto printout = after.find(spool);
    ASSERT_NE(printout, after.end()) << "no spool file " << spool;
    EXPECT_NE(printout->second.find("---Error Callstack and Print screen---"), std::string::npos) << printout->second;
    EXPECT_NE(printout->second.find("No database opened"), std::string::npos) << printout->second;
    EXPECT_EQ(after.at("wc10.dbf"), before.at("wc10.dbf"));
}

TEST_F(ErrorAlert, AnsweringNoToTheConfirmationShowsTheSameAlertAgain) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    s.type("i");
    ASSERT_TRUE(s.wait_for_text(confirmation)) << s.screen().dump();
    s.type("n");
    ASSERT_TRUE(s.wait_until([&] { return !s.screen().shows(confirmation); })) << s.screen().dump();
    s.pump(100ms);
    EXPECT_TRUE(s.screen().shows(matrix_missing)) << s.screen().dump();
    EXPECT_TRUE(s.screen().shows("in work area 1")) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
}

// Under a Turkish locale the C library's lower case of 'I' is the dotless
// "ı", so a choice letter compared that way would miss "i". Few machines
// have the locale: it is made for these tests in a folder of their own.
class ErrorAlertInTurkish : public ErrorAlert {
protected:
    static constexpr const char* locale_name = "tr_TR.UTF-8";

    static void SetUpTestSuite() {
        locales = std::make_unique<ScratchDir>();
        const std::string make = "localedef -i tr_TR -f UTF-8 '" + locales->file(locale_name) + "' >/dev/null 2>&1";
        (void)std::system(make.c_str());  // warnings end it non-zero: whether the locale loads is what counts
        // Tried on this process's own character class for a moment (newlocale
        // would leak glibc's copy of LOCPATH).
        setenv("LOCPATH", locales->path().c_str(), 1);
        const std::string was = std::setlocale(LC_CTYPE, nullptr);
        if (std::setlocale(LC_CTYPE, locale_name)) {
            why_not = std::tolower('I') == 'i' ? "the Turkish locale made here folds I as ASCII does" : "";
            std::setlocale(LC_CTYPE, was.c_str());
        } else {
            why_not = "localedef cannot make tr_TR.UTF-8 on this machine (the package \"locales\" is missing?)";
        }
        unsetenv("LOCPATH");
    }
    static void TearDownTestSuite() { locales.reset(); }

    void SetUp() override {
        if (!why_not.empty()) GTEST_SKIP() << why_not;
        ErrorAlert::SetUp();
    }

    LaunchOptions options() const {
        LaunchOptions o = folder.options();
        o.env = {{"LOCPATH", locales->path().string()}, {"LC_ALL", locale_name}};
        return o;
    }

    static inline std::unique_ptr<ScratchDir> locales;
    static inline std::string why_not;
};

TEST_F(ErrorAlertInTurkish, LowerCaseIChoosesIgnore) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    s.type("i");
    ASSERT_TRUE(s.wait_for_text(confirmation)) << s.screen().dump();
    s.type("n");
    ASSERT_TRUE(s.wait_until([&] { return !s.screen().shows(confirmation); })) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
}

// A byte that is no UTF-8 is one key that chooses nothing; the "i" typed
// with it is the next key and asks for the confirmation.
class ByteAtTheAlert : public ErrorAlert, public ::testing::WithParamInterface<std::string> {};

TEST_P(ByteAtTheAlert, IsOneKeyAndIgnoreStillAsksForItsConfirmation) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    s.type(GetParam() + "i");
    ASSERT_TRUE(s.wait_for_text(confirmation)) << s.screen().dump();
    s.type("n");
    ASSERT_TRUE(s.wait_until([&] { return !s.screen().shows(confirmation); })) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ByteAtTheAlert,
                         ::testing::Values("\xff", "\xc3", "\xe9", "\xf8", "\xe2\x82"),
                         [](const auto& info) {
                             std::string name;
                             for (unsigned char b : info.param) name += "x" + std::to_string(b);
                             return name;
                         });

}  // namespace
}  // namespace e2e
