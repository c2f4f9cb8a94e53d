// A way out, once begun, finishes: a signal that comes while one runs (the
// shell's hang-up after the terminal went, say) neither cuts it short nor
// changes its status. The program is a build that pauses at the start of
// every way out, so the signal lands inside one every time.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

inline constexpr std::string_view paused = "way out paused";

struct Race {
    std::string label;
    bool at_alert;                         // else at the wait for a key
    std::function<void(PtySession&)> begin;  // starts the first way out
    int second_signal;                     // sent while it runs
    int status;                            // the first way out's
    bool terminal_left;                    // the terminal is still there to look at
};

void PrintTo(const Race& r, std::ostream* os) { *os << r.label; }

class WayOutRace : public ::testing::TestWithParam<Race> {};

// The terminal given back, the empty spool file removed, the first way
// out's status.
TEST_P(WayOutRace, TheFirstWayOutFinishesWithItsOwnStatus) {
    const Race& r = GetParam();
    ProgramFolder folder;
    if (r.at_alert)
        folder.write_counts(four_items().counts);
    else
        folder.write_tables(four_items());
    const auto before = folder.contents();
    LaunchOptions o = folder.options();
    o.program = QUARLEN8_WAY_OUT_PAUSED_BINARY;
    o.stderr_to = Stream::pipe;
    PtySession s(o);
    ASSERT_TRUE(s.wait_for_text(r.at_alert ? matrix_missing : std::string(wait_prompt))) << s.screen().dump();
    s.pump(100ms);
    ASSERT_TRUE(folder.contents().count(ProgramFolder::spool_name(s.pid()))) << "no spool file to remove";

    r.begin(s);
    ASSERT_TRUE(s.wait_until([&] { return s.stderr_text().find(paused) != std::string::npos; }))
        << "the way out did not begin: " << s.stderr_text();
    s.send_signal(r.second_signal);
    const auto ended = s.wait_exit(5s);
    ASSERT_TRUE(ended) << "still running";
    EXPECT_EQ(describe(*ended), "exit status " + std::to_string(r.status)) << s.screen().dump();
    if (r.terminal_left) {
        EXPECT_EQ(s.terminal_differences(), "");
    }
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    SignalsDuring, WayOutRace,
    ::testing::Values(
        Race{"HangUpDuringTheTerminalGoneExit", false, [](PtySession& s) { s.close_terminal(); }, SIGHUP,
             128 + SIGHUP, false},
        Race{"TermDuringTheTerminalGoneExit", false, [](PtySession& s) { s.close_terminal(); }, SIGTERM,
             128 + SIGHUP, false},
        Race{"HangUpDuringTheNormalEnd", false, [](PtySession& s) { s.type(keys::enter); }, SIGHUP, 0, true},
        Race{"TermDuringTheNormalEnd", false, [](PtySession& s) { s.type(keys::enter); }, SIGTERM, 0, true},
        Race{"HangUpDuringAbort", true, [](PtySession& s) { s.type("a"); }, SIGHUP, 2, true},
        Race{"HangUpDuringATermsWayOut", false, [](PtySession& s) { s.send_signal(SIGTERM); }, SIGHUP,
             128 + SIGTERM, true},
        Race{"TermDuringAHangUpsWayOut", true, [](PtySession& s) { s.send_signal(SIGHUP); }, SIGTERM,
             128 + SIGHUP, true}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
