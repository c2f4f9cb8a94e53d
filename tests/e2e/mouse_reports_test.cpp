// A terminal left in mouse mode by another program sends a report on each
// click: wherever the program waits for a key (the wait, the error alert, its
// confirmation, the debugger) a report is no key. Nothing of it shows,
// nothing of it is left for the shell, and the key typed after it does what
// it always does.
#include <gtest/gtest.h>

#include <functional>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

// Where the program waits, how a run gets there, and how it is left with
// the key typed after the reports.
struct Place {
    std::string label;
    bool with_matrix;  // without "cos10.dbf" the run stops at the error alert
    std::function<void(PtySession&)> reach;
    std::function<void(PtySession&)> leave;
};

void reach_alert(PtySession& s) { ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump(); }

// Types a choice's letter at the alert and waits for what it opens.
void choose_at_alert(PtySession& s, const std::string& letter, const std::string& opens) {
    ASSERT_NO_FATAL_FAILURE(reach_alert(s));
    s.type(letter);
    ASSERT_TRUE(s.wait_for_text(opens)) << s.screen().dump();
    s.pump(100ms);  // the choices are drawn after the text
}

const Place places[] = {
    {"Wait", true, wait_for_prompt,
     [](PtySession& s) {
         s.type("x");
         ASSERT_NO_FATAL_FAILURE(expect_end(s, 0));
         EXPECT_TRUE(s.screen().shows(std::string(wait_prompt) + "x ")) << s.screen().dump();
     }},
    {"Alert", false, [](PtySession& s) { reach_alert(s); s.pump(100ms); }, abort_alert},
    {"Confirmation", false, [](PtySession& s) { choose_at_alert(s, "i", confirmation); },
     [](PtySession& s) {
         s.type("n");
         ASSERT_TRUE(s.wait_until([&] { return !s.screen().shows(confirmation); })) << s.screen().dump();
         abort_alert(s);
     }},
    // "Quit" ends the run through the normal end.
    {"Debugger", false, [](PtySession& s) { choose_at_alert(s, "d", "Debugger"); },
     [](PtySession& s) {
         s.type("q");
         expect_end(s, 0);
     }},
};

// A report as it is typed: pieces a few milliseconds apart, so that the
// program reads them in more than one read.
struct Report {
    std::string label;
    std::vector<std::string> pieces;
    std::string term = "xterm-256color";
};

// Where a report's bytes, read as keys, would do something: the X10 bytes
// " a)" are a blank and "a" for "Abort"; the SGR and urxvt reports start
// with digits.
const Report reports[] = {
    {"X10", {"\x1b[M a)"}},
    // Its terminal description names the X10 start as the mouse key.
    {"X10WhereItIsTheMouseKey", {"\x1b[M a)"}, "rxvt-unicode"},
    {"SgrPressAndRelease", {"\x1b[<0;10;5M\x1b[<0;10;5m"}},
    {"Urxvt", {"\x1b[32;10;5M"}},
    {"SgrInPieces", {"\x1b[<0;1", "0;5", "M"}},
    {"X10InPieces", {"\x1b[M", " a", ")"}},
    // A report's start with nothing after it is passed over in its turn.
    {"X10StartAlone", {"\x1b[M"}},
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.label; }
void PrintTo(const Report& r, std::ostream* os) { *os << r.label; }

class MouseReport : public ::testing::TestWithParam<std::tuple<Place, Report>> {};

TEST_P(MouseReport, IsNoKeyAndTheNextKeyWorks) {
    const auto& [place, report] = GetParam();
    ProgramFolder folder;
    if (place.with_matrix)
        folder.write_tables(four_items());
    else
        folder.write_counts(four_items().counts);
    LaunchOptions options = folder.options();
    options.term = report.term;
    PtySession s(options);
    ASSERT_NO_FATAL_FAILURE(place.reach(s));

    const std::string before = s.screen().dump();
    for (const std::string& piece : report.pieces) {
        s.type(piece);
        s.pump(5ms);
    }
    s.pump(300ms);
    ASSERT_TRUE(s.running()) << s.screen().dump();
    EXPECT_EQ(s.screen().dump(), before);

    ASSERT_NO_FATAL_FAILURE(place.leave(s));
    EXPECT_EQ(s.unread_input(), 0) << "typed bytes left for the shell";
}

INSTANTIATE_TEST_SUITE_P(AtEveryPlace, MouseReport, ::testing::Combine(::testing::ValuesIn(places), ::testing::ValuesIn(reports)),
                         [](const auto& info) {
                             return std::get<0>(info.param).label + "_" + std::get<1>(info.param).label;
                         });

}  // namespace
}  // namespace e2e
