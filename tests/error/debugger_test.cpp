// The terminal debugger: where it stopped, its keys, the variable list and
// the way out through the end routine.
#include <gtest/gtest.h>

#include <cstdio>

#include "console/keys.h"
#include "core/variables.h"
#include "error/debugger.h"
#include "error_fixture.h"
#include "core/os.h"
#include "core/startup.h"
#include "start/start.h"

namespace rt::test {
namespace {

namespace keys = console::keys;

class Debugger : public ErrorScreenTest {
protected:
    void SetUp() override
    {
        ErrorScreenTest::SetUp();
        enter_procedure("quarlen8", 26);
        core_state.single_step = true;
    }
    // Queues the keys, then runs one stop; the keys left over stay queued.
    void stop(std::vector<int> k)
    {
        press(std::move(k));
        _tdebugger();
    }
};

TEST_F(Debugger, ShowsTheProcedureAndTheLine)
{
    stop({'s'});
    ASSERT_EQ(backend->seen.size(), 1u);
    EXPECT_TRUE(backend->seen[0].shows("QUARLEN8, line 26"));
    EXPECT_TRUE(backend->seen[0].shows(" Step ") && backend->seen[0].shows(" Go ") &&
                backend->seen[0].shows(" Variables ") && backend->seen[0].shows(" Quit "));
}

// A key that closes the stop and whether single stepping is still on afterwards.
struct KeyCase {
    const char* name;
    int key;
    bool stepping;
};

class DebuggerKeys : public Debugger, public ::testing::WithParamInterface<KeyCase> {};

// One snapshot for each case: each of these keys ends the stop after its first screen.
TEST_P(DebuggerKeys, DecideWhetherItStopsAgain)
{
    stop({GetParam().key});
    EXPECT_EQ(core_state.single_step, GetParam().stepping);
    EXPECT_EQ(backend->seen.size(), 1u);
}

// Step, F8, Enter and Escape keep single stepping on; Go and F5 turn it off.
INSTANTIATE_TEST_SUITE_P(Keys, DebuggerKeys,
                         ::testing::Values(KeyCase{"S", 's', true}, KeyCase{"F8", keys::function_key(8), true},
                                           KeyCase{"Enter", keys::Enter, true},
                                           KeyCase{"Escape", keys::Escape, true}, KeyCase{"G", 'g', false},
                                           KeyCase{"F5", keys::function_key(5), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no keys to read the stop ends and stepping is turned off, so a run is not stopped again at
// every line.
TEST_F(Debugger, NoMoreKeysGoesOnWithoutStepping)
{
    stop({});
    EXPECT_FALSE(core_state.single_step);
}

TEST_F(Debugger, StepStopsAtEveryLineReport)
{
    core_state.debugger_hook = _tdebugger;
    press({'s', 'g'});
    line_event(27, 1, 100);
    line_event(28, 1, 100);
    line_event(29, 1, 100);
    // Cleared right after the three reports, so no other line report reaches the debugger.
    core_state.debugger_hook = nullptr;
    ASSERT_EQ(backend->seen.size(), 2u);
    EXPECT_TRUE(backend->seen[0].shows("QUARLEN8, line 27"));
    EXPECT_TRUE(backend->seen[1].shows("QUARLEN8, line 28"));
    EXPECT_FALSE(core_state.single_step);
}

// 'v' opens the list, 'b' goes back to the stop and 'g' ends it: three snapshots, the list being
// the second.
TEST_F(Debugger, ListsTheDefinedVariablesWithTheirValues)
{
    const uint32_t vsum = var_register("vsum");
    const uint32_t h = var_register("h");
    var_register("vcos");  // never assigned: not listed
    Value five = Value::make_number(5, 2);
    Value name = Value::make_text("F3");
    var_assign_index(vsum, &five);
    var_assign_index(h, &name);
    stop({'v', 'b', 'g'});
    ASSERT_EQ(backend->seen.size(), 3u);
    const Snapshot& list = backend->seen[1];
    // Names are shown in capitals, a number with its two decimals as 5.00 and text in double
    // quotes.
    EXPECT_TRUE(list.shows("VSUM = 5.00"));
    EXPECT_TRUE(list.shows("H = \"F3\""));
    EXPECT_FALSE(list.shows("VCOS"));
    EXPECT_TRUE(backend->seen[2].shows("QUARLEN8, line 26"));
    // The list is aligned on its left edge.
    size_t vsum_col = std::string::npos, h_col = std::string::npos;
    for (const std::string& row : list.rows) {
        if (row.find("VSUM = ") != std::string::npos)
            vsum_col = row.find("VSUM = ");
        if (row.find("H = ") != std::string::npos)
            h_col = row.find("H = ");
    }
    ASSERT_NE(vsum_col, std::string::npos);
    EXPECT_EQ(vsum_col, h_col);
}

// Thirty variables do not fit one page: 'n' goes to the page with X29, a second 'n' back to the
// first page, then 'b' and 'g'.
TEST_F(Debugger, ALongVariableListComesInPages)
{
    Value one = Value::make_integer(1);
    for (int i = 0; i < 30; ++i) {
        char name[8];
        // "x%02d" pads with a zero, so the names run x00 to x29.
        std::snprintf(name, sizeof name, "x%02d", i);
        var_assign_index(var_register(name), &one);
    }
    stop({'v', 'n', 'n', 'b', 'g'});
    ASSERT_EQ(backend->seen.size(), 5u);
    EXPECT_TRUE(backend->seen[1].shows("X00 = 1"));
    EXPECT_FALSE(backend->seen[1].shows("X29 = 1"));
    EXPECT_TRUE(backend->seen[1].shows(" Next "));
    EXPECT_TRUE(backend->seen[2].shows("X29 = 1"));
    EXPECT_FALSE(backend->seen[2].shows("X00 = 1"));
    EXPECT_TRUE(backend->seen[3].shows("X00 = 1"));
    EXPECT_TRUE(backend->seen[4].shows("QUARLEN8, line 26"));
}

// The smallest console the program starts on.
class DebuggerOnTheSmallestConsole : public Debugger {
protected:
    void SetUp() override
    {
        Debugger::SetUp();
        use_screen(15, 56);
    }
};

// The inner frame exists only inside this block, so the debugger stops in the 50-letter procedure
// and the frame is gone before the checks.
TEST_F(DebuggerOnTheSmallestConsole, ALongProcedureNameWraps)
{
    const std::string name(50, 'p');
    {
        ProgramFrame inner(name.c_str(), 7);
        stop({'s'});
    }
    ASSERT_EQ(backend->seen.size(), 1u);
    EXPECT_EQ(backend->seen[0].box_text(),
              words_of({"Debugger", std::string(50, 'P') + ", line 7"}, {"Step", "Go", "Variables", "Quit"}))
        << backend->seen[0].text();
}

// The text value is too long for one row of 56 columns, so it must wrap inside the list.
TEST_F(DebuggerOnTheSmallestConsole, ALongValueWrapsAndTheListStaysAligned)
{
    const std::string words = "a text of many words, far too long for one row of the smallest console";
    Value text = Value::make_text(words);
    Value five = Value::make_number(5, 2);
    var_assign_index(var_register("h"), &text);
    var_assign_index(var_register("vsum"), &five);
    stop({'v', 'b', 'g'});
    ASSERT_EQ(backend->seen.size(), 3u);
    const Snapshot& list = backend->seen[1];
    EXPECT_EQ(list.box_text(), words_of({"H = \"" + words + "\"", "VSUM = 5.00"}, {"Back"})) << list.text();
    // The value's second row and the next variable start where the first row does.
    const std::string side = "│";
    std::vector<size_t> starts;
    // Reads the three rows below the box's top: the value's first row, its continuation and the
    // VSUM entry.
    for (int r = list.box_top() + 1; r < list.box_top() + 4; ++r) {
        // The first non-blank after the frame's left side is where an entry's text starts.
        const size_t inside = list.rows[r].find(side) + side.size();
        starts.push_back(list.rows[r].find_first_not_of(' ', inside));
    }
    EXPECT_EQ(starts, std::vector<size_t>(3, starts[0])) << list.text();
}

// Opening the variable list and going back before stepping still leaves every cell and the cursor
// as they were.
TEST_F(Debugger, LeavesTheScreenAndTheCursorAsTheyWere)
{
    for (int r = 0; r < screen().rows(); ++r)
        screen().put(r, 0, std::string(80, static_cast<char>('a' + r % 26)), {});
    screen().set_pos(14, 30);
    const std::string before = screen_text();
    stop({'v', 'b', 's'});
    EXPECT_EQ(screen_text(), before);
    EXPECT_EQ(screen().row(), 14);
    EXPECT_EQ(screen().col(), 30);
}

TEST_F(Debugger, QuitEndsTheRunThroughTheEndRoutine)
{
    // Static so that the lambda, which captures nothing, can still set it.
    static bool ended;
    ended = false;
    rt::set_end_routine([] {
        ended = true;
        rt::os_exit(0);
    });
    // Ending the process in tests throws `ProcessExit`, which is caught here; returning from
    // `stop` instead means Quit did not end the run.
    try {
        stop({'q'});
        FAIL() << "Quit returned";
    } catch (const testing_rt::ProcessExit&) {
    }
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace rt::test
