// The console given back at the end: the blank on the last row, the
// standard colour, the full-screen mode ended.
#include <gtest/gtest.h>

#include "console/console_end.h"
#include "console/stdio.h"
#include "console_fixture.h"
#include "core/settings.h"

namespace {

using testing_console::ConsoleTest;

// Adds nothing to ConsoleTest; the tests below only check console_restore and windowend against
// its screen and backend.
class Restore : public ConsoleTest {};

// The print row 14 is below row 1 and the printer is off, so restore writes "\r" and puts a blank
// in the standard colour over the 'l' at the start of row 24, although a red colour was set; the
// print position ends at 24, 1.
TEST_F(Restore, APrintRowBelowRow1PutsABlankAtTheStartOfTheLastRow)
{
    screen().put(24, 0, "last", screen().colour());
    screen().set_colour(rt::console::Attr{7, 4, true, false});
    screen().set_pos(14, 40);
    testing::internal::CaptureStdout();
    rt::console::console_restore();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\r");
    EXPECT_EQ(row(24), " ast");
    EXPECT_EQ(screen().at(24, 0).attr, rt::console::Attr{});
    EXPECT_EQ(screen().row(), 24);
    EXPECT_EQ(screen().col(), 1);
    EXPECT_TRUE(backend().ended);
}

TEST_F(Restore, NoBlankWhenThePrintRowIsAtMost1OrOutputGoesToThePrinter)
{
    struct Case {
        int row;
        bool printer;
    } cases[] = {{1, false}, {0, false}, {14, true}};
    for (const Case& c : cases) {
        // Reopened for each case, so the ended flag and the position start fresh.
        open_console(25, 80);
        screen().put(24, 0, "last", screen().colour());
        screen().set_pos(c.row, 3);
        rt::setting_store(rt::SetPrinter, rt::logical_value(c.printer));
        testing::internal::CaptureStdout();
        rt::console::console_restore();
        // Taken only so the "\r" case, if any, stays off the test's output.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(row(24), "last") << c.row;
        EXPECT_EQ(screen().row(), c.row);
        EXPECT_TRUE(backend().ended);
    }
}

TEST_F(Restore, WindowendGivesTheConsoleBack)
{
    rt::console::windowend();
    EXPECT_TRUE(backend().ended);
    EXPECT_GE(backend().draws, 1);  // what the screen held was shown first
}

}  // namespace
