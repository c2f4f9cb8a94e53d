// The call-stack lines: module and extension in 15, the line in 5, the
// procedure in capitals, the whole padded to 34.
#include <gtest/gtest.h>

#include "error/call_stack.h"
#include "error_fixture.h"

namespace rt::test {
namespace {

// "quarlen8.cpp" fills 12 of the module's 15 columns, 26 takes 5 as "   26", then ": QUARLEN8()"
// brings it to 32 and two blanks pad it to 34.
TEST(CallStack, OneFrameToTheCharacter)
{
    ProgramFrame frame("quarlen8", 26);
    EXPECT_EQ(call_stack(), (std::vector<std::string>{"quarlen8.cpp      26: QUARLEN8()  "}));
}

// The frame entered last is listed first.
TEST(CallStack, TheBlockFirstThenTheProcedure)
{
    ProgramFrame procedure("quarlen8", 6);
    ProgramFrame block("cb_1_6_21", 6);
    EXPECT_EQ(call_stack(), (std::vector<std::string>{
                                "quarlen8.cpp       6: CB_1_6_21() ",
                                "quarlen8.cpp       6: QUARLEN8()  ",
                            }));
}

// A frame whose line is -1 is not listed, even when it is the newest.
TEST(CallStack, PlatformFramesAreLeftOut)
{
    ProgramFrame procedure("quarlen8", 26);
    ProgramFrame platform("dbgoto", -1);
    EXPECT_EQ(call_stack(), (std::vector<std::string>{"quarlen8.cpp      26: QUARLEN8()  "}));
}

TEST(CallStack, EmptyWithoutFrames) { EXPECT_TRUE(call_stack().empty()); }

// A module of 19 characters and a line of 7 digits overflow their widths and are kept whole, with
// no blank between them.
TEST(CallStackLine, WideFieldsAreNotCut)
{
    Frame f;
    f.module = "averylongmodule";
    f.procedure = "averylongprocedurename";
    f.line = 1234567;
    EXPECT_EQ(call_stack_line(f), "averylongmodule.cpp1234567: AVERYLONGPROCEDURENAME()");
}

// "m.cpp" padded to 15, "    0" in 5, ": P()" and nine blanks make exactly 34.
TEST(CallStackLine, AlwaysThirtyFourAtLeast)
{
    Frame f;
    f.module = "m";
    f.procedure = "p";
    f.line = 0;
    const std::string line = call_stack_line(f);
    EXPECT_EQ(line, "m.cpp              0: P()         ");
    EXPECT_EQ(line.size(), 34u);
}

}  // namespace
}  // namespace rt::test
