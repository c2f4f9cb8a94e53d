// A terminal that goes away ends the run as a hang-up does, whether or not
// the hang-up signal comes, at the wait for a key and under the error alert.
#include <gtest/gtest.h>
#include <signal.h>

#include "program_run.h"

namespace e2e {
namespace {

// Who hears of the hang-up when the terminal closes.
enum class Hangup {
    sent,     // the program leads the session and gets SIGHUP
    ignored,  // the program starts with SIGHUP ignored, as under nohup
    wrapper,  // a wrapper leads the session and passes nothing on
};

struct Departure {
    std::string label;
    bool at_alert;  // else at the wait for a key
    Hangup hangup;
};

void PrintTo(const Departure& d, std::ostream* os) { *os << d.label; }

class TerminalGone : public ::testing::TestWithParam<Departure> {};

// Nothing is taken as an answer: the run ends at once with the hang-up's
// status, and the empty spool file goes with it.
TEST_P(TerminalGone, EndsTheRunAsAHangUpDoes) {
    const Departure& d = GetParam();
    ProgramFolder folder;
    if (d.at_alert)
        folder.write_counts(four_items().counts);
    else
        folder.write_tables(four_items());
    const auto before = folder.contents();
    LaunchOptions o = folder.options();
    if (d.hangup == Hangup::ignored) o.ignored_signals = {SIGHUP};
    o.under_wrapper = d.hangup == Hangup::wrapper;
    PtySession s(o);
    ASSERT_TRUE(s.wait_for_text(d.at_alert ? matrix_missing : std::string(wait_prompt))) << s.screen().dump();
    s.pump(100ms);

    s.close_terminal();
    const auto ended = s.wait_exit(3s);
    ASSERT_TRUE(ended) << "still running after the terminal went away";
    EXPECT_EQ(describe(*ended), "exit status " + std::to_string(128 + SIGHUP));
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Places, TerminalGone,
                         ::testing::Values(Departure{"AlertHangUpSent", true, Hangup::sent},
                                           Departure{"AlertHangUpIgnored", true, Hangup::ignored},
                                           Departure{"AlertUnderWrapper", true, Hangup::wrapper},
                                           Departure{"WaitHangUpSent", false, Hangup::sent},
                                           Departure{"WaitHangUpIgnored", false, Hangup::ignored},
                                           Departure{"WaitUnderWrapper", false, Hangup::wrapper}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
