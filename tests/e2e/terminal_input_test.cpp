// What the terminal sends besides ordinary keys: bytes that are no UTF-8,
// each one key at the error alert, and the terminal going away, which ends
// the run as a hang-up does whether or not the hang-up signal comes.
#include <gtest/gtest.h>
#include <signal.h>

#include "program_run.h"

namespace e2e {
namespace {

class AlertInput : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write_counts(four_items().counts);  // "cos10.dbf" is missing
        before = folder.contents();
    }

    ProgramFolder folder;
    std::map<std::string, std::string> before;
};

class ByteAtTheAlert : public AlertInput, public ::testing::WithParamInterface<std::string> {};

// The byte is a key that chooses nothing; the "i" typed with it is the next
// key and asks for the confirmation.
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
