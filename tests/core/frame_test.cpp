// Frames, line reports and temporaries.
#include <gtest/gtest.h>

#include "core/containers.h"
#include "core/frame.h"
#include "core/variables.h"
#include "runtime_fixture.h"

namespace {

using testing_rt::RuntimeTest;

class FrameTest : public RuntimeTest {};

// After the platform routine dbgoto is entered, innermost_program_frame still finds the outer
// frame, and its line stays 26 despite line_event(-1, ...). Frames are left innermost first, which
// empties the stack.
TEST_F(FrameTest, LineReportsNameTheInnermostProgramFrame)
{
    rt::Frame outer, platform_routine;
    rt::frame_enter(outer, "quarlen8", "quarlen8", 1, 0, nullptr);
    rt::line_event(26, 1, 100);
    rt::frame_enter(platform_routine, "rt", "dbgoto", -1, 0, nullptr);
    rt::line_event(-1, 0, 100);
    ASSERT_EQ(rt::innermost_program_frame(), &outer);
    EXPECT_EQ(rt::innermost_program_frame()->line, 26);
    rt::frame_leave(platform_routine, 'U', "");
    rt::frame_leave(outer, 'U', "");
    EXPECT_EQ(rt::innermost_frame(), nullptr);
}

// Temporaries form a stack. Releasing to a mark lowers the height, and the next temp_new reuses
// the lowest freed slot, reset to Nil and flagged Temporary.
TEST_F(FrameTest, ReleaseDropsTemporariesAboveTheMarkAndReusesTheirSlots)
{
    uint32_t mark = rt::temps_height();
    rt::Value* first = rt::temp_integer(7);
    rt::temp_string("abc");
    EXPECT_EQ(rt::temps_height(), mark + 2);
    rt::temps_release(mark);
    EXPECT_EQ(rt::temps_height(), mark);
    rt::Value* again = rt::temp_new();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->is(rt::Kind::Nil));
    EXPECT_TRUE(again->has(rt::Value::Temporary));
}

// A release only lowers the height, yet an array that a released temporary
// held goes at the release, while one held below the mark stays.
TEST_F(FrameTest, ReleaseLetsGoTheArraysOfReleasedTemporariesOnly)
{
    // An array held by a temporary below the mark, which survives the first release.
    rt::Value* kept = rt::array_new(rt::temp_new(), 2, 0, nullptr);
    const std::weak_ptr<rt::Shared> kept_array = kept->shared_ref();
    const uint32_t mark = rt::temps_height();
    rt::Value* released = rt::array_new(rt::temp_new(), 3, 0, nullptr);
    const std::weak_ptr<rt::Shared> released_array = released->shared_ref();
    rt::temps_release(mark);
    EXPECT_TRUE(released_array.expired());
    EXPECT_FALSE(kept_array.expired());
    // Releasing one slot lower drops the kept temporary and its array too. The reused slot then
    // reads Nil.
    rt::temps_release(mark - 1);
    EXPECT_TRUE(kept_array.expired());
    EXPECT_TRUE(rt::temp_new()->is(rt::Kind::Nil));
}

// temp_string stores a reference to the literal's characters instead of a copy, so the literal
// must outlive the temporary.
TEST_F(FrameTest, TempStringRefersToTheLiteral)
{
    static const char literal[] = "cos10.dbf";
    rt::Value* v = rt::temp_string(literal);
    EXPECT_EQ(v->text().data(), literal);
}

// A temporary is returned as it is. A constant is copied into a new temporary that has no Constant
// flag, so the shared false value is never changed through it.
TEST_F(FrameTest, ValueTempCopyPassesATemporaryThroughAndCopiesOthers)
{
    rt::Value* t = rt::temp_integer(3);
    EXPECT_EQ(rt::value_temp_copy(t), t);
    rt::Value* c = rt::value_temp_copy(&rt::false_value());
    EXPECT_NE(c, &rt::false_value());
    EXPECT_TRUE(c->is(rt::Kind::Logical));
    EXPECT_FALSE(c->has(rt::Value::Constant));
}

// frame_leave releases the inner frame's temporaries but keeps its result as one temporary in the
// caller's region, which makes the height before + 1. The innermost frame is the fixture's again.
TEST_F(FrameTest, LeaveReleasesTemporariesAndHandsTheResultToTheCaller)
{
    enter_procedure();
    uint32_t before = rt::temps_height();
    rt::Frame inner;
    rt::frame_enter(inner, "quarlen8", "cb_1_6_21", 6, 0, nullptr);
    rt::temp_new();
    inner.result = rt::temp_integer(42);
    rt::Value* r = rt::frame_leave(inner, 'U', "");
    EXPECT_EQ(rt::temps_height(), before + 1);
    EXPECT_EQ(r->integer(), 42);
    EXPECT_EQ(rt::innermost_frame(), &frame_);
}

TEST_F(FrameTest, LeaveReturnsNilWhenNoResultWasWritten)
{
    // Entered with no enter_procedure, so this is the only frame on the stack.
    rt::Frame f;
    rt::frame_enter(f, "quarlen8", "quarlen8", 1, 0, nullptr);
    EXPECT_TRUE(rt::frame_leave(f, 'U', "")->is(rt::Kind::Nil));
}

// Missing parameters, with argc 0, become distinct Nil temporaries. loop_mark is moved past them,
// so a loop head that releases to loop_mark keeps them alive.
TEST_F(FrameTest, ParamMakesMissingArgumentsAndMovesTheLoopMark)
{
    rt::Frame f;
    rt::frame_enter(f, "quarlen8", "cb_1_6_21", 6, 0, nullptr);
    rt::Value* a = rt::frame_param(0, 0, nullptr, 'U', "");
    rt::Value* b = rt::frame_param(0, 1, nullptr, 'U', "");
    EXPECT_TRUE(a->is(rt::Kind::Nil));
    EXPECT_NE(a, b);
    EXPECT_EQ(f.loop_mark, rt::temps_height());
    rt::temps_release(f.loop_mark);  // a loop head keeps them
    EXPECT_TRUE(a->has(rt::Value::Temporary));
    rt::frame_leave(f, 'U', "");
}

// A constant argument such as the shared true value is copied, so the parameter can change without
// touching the constant.
TEST_F(FrameTest, ParamCopiesAConstantArgument)
{
    rt::Value* args[] = {&rt::true_value()};
    rt::Frame f;
    rt::frame_enter(f, "quarlen8", "cb_1_6_21", 6, 1, args);
    rt::Value* a = rt::frame_param(1, 0, args, 'U', "");
    EXPECT_NE(a, &rt::true_value());
    EXPECT_TRUE(a->logical());
    rt::frame_leave(f, 'U', "");
}

int step_calls = 0;
void count_step() { ++step_calls; }

TEST_F(FrameTest, SingleStepCallsTheDebuggerHookOnlyForProgramLinesWithAStop)
{
    enter_procedure();
    step_calls = 0;
    rt::core_state.debugger_hook = count_step;
    rt::line_event(5, 1, 100);
    EXPECT_EQ(step_calls, 0);
    rt::core_state.single_step = true;
    rt::line_event(6, 1, 100);
    rt::line_event(-1, 0, 100);
    rt::line_event(7, 0, 100);
    EXPECT_EQ(step_calls, 1);
}

}  // namespace
