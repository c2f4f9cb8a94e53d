// The core error road: the text table, the silent codes, nesting and the
// error object that reaches the error block.
#include <gtest/gtest.h>

#include "core/containers.h"
#include "core/error.h"
#include "core/frame.h"
#include "runtime_fixture.h"

namespace {

using testing_rt::ProcessExit;
using testing_rt::RuntimeTest;

class ErrorRoadTest : public RuntimeTest {};

// The raise returns error_result and records the table text for 322 before the raised text,
// severity 2, and the line last reported by line_event. errors_in_handling is back to 0 once the
// block returns.
TEST_F(ErrorRoadTest, ShownCodesReachTheBlockWithTheirTableText)
{
    enter_procedure();
    rt::line_event(26, 1, 100);
    rt::Value* r = rt::runtime_error(322, "in work area 1");
    EXPECT_EQ(r, &rt::error_result());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].descriptio, "No database opened;in work area 1");
    EXPECT_EQ(errors()[0].severity, 2);
    EXPECT_EQ(errors()[0].line, 26);
    EXPECT_EQ(rt::core_state.last_error_code, 322);
    EXPECT_EQ(rt::core_state.errors_in_handling, 0);
}

TEST_F(ErrorRoadTest, WarningsAndUnfilledCodesAreSilent)
{
    for (int code : {902, 0, 555, 998}) {
        rt::runtime_error(code, "x");
        EXPECT_EQ(rt::core_state.last_error_code, code);
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_STREQ(rt::error_text(555).text, "???");
    EXPECT_EQ(rt::error_text(555).level, 700);
}

TEST_F(ErrorRoadTest, DeveloperModeShowsWarnings)
{
    // This is reset right after the raise so that later tests see warnings silenced again.
    rt::core_state.developer_mode = true;
    rt::runtime_error(902, "attempted division by zero");
    rt::core_state.developer_mode = false;
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].descriptio, "(warning);attempted division by zero");
}

// Each line feed becomes the ';' separator, and the raised text is cut to 76 characters.
TEST_F(ErrorRoadTest, LineFeedsBecomeLineBreaksAndLongLinesAreCut)
{
    rt::runtime_error(201, "one\ntwo");
    rt::runtime_error(201, std::string(100, 'x'));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].descriptio, "data type mismatch;one;two");
    EXPECT_EQ(errors()[1].descriptio, "data type mismatch;" + std::string(76, 'x'));
}

int depth_reached = 0;
// Used as the error block: each time it handles an error, it raises another one.
rt::Value* raise_again(int, rt::Value**)
{
    ++depth_reached;
    rt::runtime_error(201, "nested");
    return &rt::nil_value();
}

// block_new writes the block into error_block itself. Each handled error raises again, so five
// handlers run, and the sixth nested raise ends the process with status 3. The fixture turns that
// exit into a ProcessExit exception.
TEST_F(ErrorRoadTest, ASixthNestedErrorEndsTheProcessWithStatus3)
{
    rt::block_new(&rt::error_block(), raise_again, 1);
    depth_reached = 0;
    try {
        rt::runtime_error(201, "first");
        FAIL() << "the process should have ended";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.status, 3);
    }
    EXPECT_EQ(depth_reached, 5);
}

// errornew fills the fields the way a runtime raise does: an array of args, subsystem BASE,
// severity 2, subcode 0 and no filename.
TEST_F(ErrorRoadTest, ErrorObjectsStartAsARuntimeErrorsDo)
{
    rt::Value v = rt::errornew();
    rt::ErrorObject* e = rt::as_error(v);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->args.is(rt::Kind::Array));
    EXPECT_EQ(e->subsystem, "BASE");
    EXPECT_EQ(e->severity, 2);
    EXPECT_EQ(e->subcode, 0);
    EXPECT_TRUE(e->filename.empty());
}

}  // namespace
