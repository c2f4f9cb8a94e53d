// What the console set-up leaves in place: `_aGlobSetting`, the console and
// application objects, `getlist`, setting 62, and the small-console end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/console_end.h"
#include "console/stdio.h"
#include "console_fixture.h"
#include "core/containers.h"
#include "core/error.h"
#include "core/settings.h"
#include "core/variables.h"
#include "shown_backend.h"

namespace {

using testing_console::ConsoleTest;
using testing_rt::ProcessExit;

// var_find gives a negative index when no variable has the name, which turns into nullptr here;
// otherwise the index is passed to var_own.
rt::Value* public_value(const char* name)
{
    const int32_t index = rt::var_find(name);
    return index < 0 ? nullptr : rt::var_own(static_cast<uint32_t>(index));
}

class ConsoleSetup : public ConsoleTest {};

// _aGlobSetting is expected to hold exactly 264 entries, and only nine of them are set: entry 1
// holds the 30-character prompt, and eight more are listed below.
TEST_F(ConsoleSetup, GlobalSettingsHold264EntriesWithThePlatformsValues)
{
    rt::Array* glob = rt::as_array(*public_value("_aGlobSetting"));
    ASSERT_NE(glob, nullptr);
    ASSERT_EQ(glob->elements.size(), 264u);
    EXPECT_EQ(glob->elements[0].text(), "Press any key to continue ... ");
    EXPECT_EQ(glob->elements[0].text().size(), 30u);
    // Entry numbers are 1-based, so entry(105) reads elements[104].
    auto entry = [&](int n) -> const rt::Value& { return glob->elements[n - 1]; };
    const struct {
        int n;
        rt::Value value;
    } filled_entries[] = {
        {105, rt::Value::make_integer(5)},     {223, rt::Value::make_logical(false)},
        {230, rt::Value::make_integer(0)},     {232, rt::Value::make_integer(2)},
        {243, rt::Value::make_logical(true)},  {248, rt::Value::make_integer(100)},
        {260, rt::Value::make_logical(false)}, {261, rt::Value::make_logical(true)},
    };
    // The kind is asserted first, so as_double is only compared between values of the same kind.
    // For example, logical false and integer 0 cannot both pass as the same entry.
    for (const auto& e : filled_entries) {
        ASSERT_EQ(entry(e.n).kind(), e.value.kind()) << e.n;
        EXPECT_EQ(entry(e.n).as_double(), e.value.as_double()) << e.n;
    }
    // Counting every non-nil element gives the prompt plus the eight listed entries, which is 9.
    // Any other entry that is set makes this fail.
    int filled = 0;
    for (const rt::Value& v : glob->elements)
        filled += !v.is(rt::Kind::Nil);
    EXPECT_EQ(filled, 9);
}

TEST_F(ConsoleSetup, MakesTheObjectsGetlistAndSwitchesKeyboardInputOn)
{
    rt::Object* app = rt::as_object(*public_value("oApplic"));
    rt::Object* io = rt::as_object(*public_value("_oStdIO"));
    ASSERT_NE(app, nullptr);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(app->class_name, "_tAppWindow");
    EXPECT_EQ(io->class_name, "_tstdio");
    rt::Array* getlist = rt::as_array(*public_value("getlist"));
    ASSERT_NE(getlist, nullptr);
    EXPECT_TRUE(getlist->elements.empty());
    // Keyboard input is switched on by the set-up itself, not by the test.
    EXPECT_TRUE(rt::setting_on(rt::SetKeyboard));
    EXPECT_TRUE(rt::console::init_io_done());
    EXPECT_FALSE(rt::console::no_console());
    EXPECT_FALSE(rt::core_state.no_console());
    EXPECT_FALSE(rt::console::console_is_own());
}

// The same Array pointer before and after var_release_unprotected shows that getlist keeps its
// array rather than receiving a new one.
TEST_F(ConsoleSetup, ObjectsAndGlobalSettingsSurviveTheReleaseOfVariables)
{
    rt::Value* v = public_value("getlist");
    rt::Array* before = rt::as_array(*v);
    rt::var_release_unprotected();
    EXPECT_EQ(rt::as_array(*public_value("getlist")), before);
    EXPECT_NE(rt::as_object(*public_value("oApplic")), nullptr);
    EXPECT_NE(rt::as_object(*public_value("_oStdIO")), nullptr);
    EXPECT_NE(rt::as_array(*public_value("_aGlobSetting")), nullptr);
}

// starts tells whether open_console returns normally for this size or ends the process.
struct SizeCase {
    int rows, cols;
    bool starts;
};

class ConsoleSize : public ConsoleTest, public ::testing::WithParamInterface<SizeCase> {};

// The limit is 56 columns by 15 rows. Rows 14 with 80 columns fails on rows, rows 25 with 55
// columns fails on columns, 15 by 56 is exactly the minimum and starts, and 1 by 1 fails on both.
TEST_P(ConsoleSize, ASmallConsoleEndsWithStatus5AfterThreeSeconds)
{
    const SizeCase c = GetParam();
    // Earlier sleeps are cleared so that only this call's three-second pause is seen.
    sleeps().clear();
    testing::internal::CaptureStdout();
    bool ended = false;
    try {
        open_console(c.rows, c.cols);
    } catch (const ProcessExit& e) {
        ended = true;
        EXPECT_EQ(e.status, 5);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ended, !c.starts);
    if (ended) {
        EXPECT_EQ(sleeps(), std::vector<int>{3});
        EXPECT_NE(out.find("56x15"), std::string::npos) << out;
        // The message gives the size as columns x rows, so rows 14 and columns 80 must appear as
        // "80x14".
        EXPECT_NE(out.find(std::to_string(c.cols) + "x" + std::to_string(c.rows)), std::string::npos) << out;
        EXPECT_TRUE(backend().ended);  // the screen was left before the message
    } else {
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(rt::console::init_io_done());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConsoleSize,
                         ::testing::Values(SizeCase{14, 80, false}, SizeCase{25, 55, false}, SizeCase{15, 56, true},
                                           SizeCase{1, 1, false}));

// Standard output is not the console here: the test takes it into a file.
TEST_F(ConsoleSetup, TheTooSmallMessageIsShownOnTheConsoleWhenStandardOutputGoesElsewhere)
{
    // A reference is kept before the unique_ptr is moved into init_console, so the backend can
    // still be inspected after it is handed over.
    auto shown = std::make_unique<testing_rt::ShownBackend>();
    testing_rt::ShownBackend& backend = *shown;
    const std::string message = "The console needs at least 56x15 (columns x rows); this one is 80x14.";
    testing::internal::CaptureStdout();
    EXPECT_THROW(rt::console::init_console(std::move(shown), 14, 80, true, nullptr), ProcessExit);
    // On standard output the message stands alone between CR LF pairs.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\r\n" + message + "\r\n");
    // On the console the same message follows a newline and is followed by a space.
    EXPECT_NE(backend.last_shown().find("\n" + message + " "), std::string::npos) << backend.last_shown();
    EXPECT_TRUE(backend.ended);
    EXPECT_EQ(sleeps(), std::vector<int>{3});
}

TEST_F(ConsoleSetup, TheSmallScreenSwitchSkipsTheCheck)
{
    for (const char* value : {"1", "2.5"}) {
        // The values "1" and "2.5" both skip the size check for a 10 by 40 console, while "0" does
        // not.
        setenv("QUARLEN8_SMALLSCREEN", value, 1);
        EXPECT_NO_THROW(open_console(10, 40)) << value;
    }
    setenv("QUARLEN8_SMALLSCREEN", "0", 1);
    EXPECT_THROW(open_console(10, 40), ProcessExit);
    // The variable is removed at the end so that later tests do not inherit it.
    unsetenv("QUARLEN8_SMALLSCREEN");
}

TEST_F(ConsoleSetup, TheFieldInputSwitchAndTheFormat)
{
    // readkill returns the switch's previous state: true is stored and false comes back.
    EXPECT_FALSE(call(rt::readkill, {logical(true)})->logical());
    EXPECT_TRUE(rt::console::read_kill_switch());
    // A non-logical argument leaves the switch as it is and still returns its current state.
    EXPECT_TRUE(call(rt::readkill, {nil()})->logical());  // no logical: no change
    EXPECT_TRUE(call(rt::readkill, {logical(false)})->logical());
    EXPECT_FALSE(rt::console::read_kill_switch());

    rt::Value block;
    // The block has no parameters and its body returns the nil value.
    rt::block_new(&block, [](int, rt::Value**) { return &rt::nil_value(); }, 0);
    // op_setforma returns nil. The block becomes the current format, and a nil argument clears it
    // again.
    EXPECT_TRUE(call(rt::op_setforma, {&block})->is(rt::Kind::Nil));
    EXPECT_TRUE(rt::console::current_format().is(rt::Kind::Block));
    call(rt::op_setforma, {nil()});
    EXPECT_TRUE(rt::console::current_format().is(rt::Kind::Nil));
}

}  // namespace
