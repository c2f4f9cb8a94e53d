// `scroll`, `setpos`, `_stdunitpi` and `qout6` on the screen model.
#include <gtest/gtest.h>

#include "console/stdio.h"
#include "console_fixture.h"
#include "core/error.h"
#include "core/settings.h"

namespace {

using testing_console::ConsoleTest;

class ScreenOps : public ConsoleTest {
protected:
    // Fills every row with '#' across the full width, so a cleared cell shows as a gap.
    void fill()
    {
        for (int r = 0; r < screen().rows(); ++r) {
            screen().set_pos(r, 0);
            screen().put(r, 0, std::string(screen().cols(), '#'), screen().colour());
        }
    }
    // Six nils fill the leading parameters that the Qqout6 error text names (cColor, cGuicolor,
    // oFont, cPrintColor, split, NIL); the items to print follow them.
    rt::Value* qout(std::vector<rt::Value*> items)
    {
        std::vector<rt::Value*> args;
        for (int i = 0; i < 6; ++i)
            args.push_back(nil());
        args.insert(args.end(), items.begin(), items.end());
        return call(rt::qout6, args);
    }
};

TEST_F(ScreenOps, ScrollWithoutArgumentsClearsTheWholeScreenAndKeepsThePosition)
{
    fill();
    screen().set_pos(7, 9);
    EXPECT_TRUE(call(rt::scroll, {})->is(rt::Kind::Nil));
    for (int r = 0; r < screen().rows(); ++r)
        EXPECT_EQ(row(r), "") << r;
    EXPECT_EQ(screen().row(), 7);
    EXPECT_EQ(screen().col(), 9);
}

TEST_F(ScreenOps, ScrollClearsTheRectangleToTheRightEdgeWhenRightIsNil)
{
    fill();
    // Top 10, left 1, bottom 10, right nil: row 10 is cleared from column 1 to the last column,
    // keeping only the '#' in column 0.
    call(rt::scroll, {integer(10), integer(1), integer(10), nil(), nil(), nil(), nil()});
    EXPECT_EQ(row(10), "#");
    EXPECT_EQ(row(9), std::string(80, '#'));
    EXPECT_EQ(row(11), std::string(80, '#'));
}

TEST_F(ScreenOps, ScrollClipsToTheScreen)
{
    fill();
    // Top -5 becomes 0, bottom 99 becomes 24 and right 500 becomes 79, so columns 78 and 79 are
    // cleared on all 25 rows without an error.
    call(rt::scroll, {integer(-5), integer(78), integer(99), integer(500)});
    for (int r = 0; r < 25; ++r)
        EXPECT_EQ(row(r), std::string(78, '#')) << r;
    EXPECT_TRUE(errors().empty());
}

TEST_F(ScreenOps, ScrollRefusesCrossedBoundsWithWarning902)
{
    fill();
    call(rt::scroll, {integer(5), integer(0), integer(3), integer(10)});
    // The refused call still sets last_error_code to 902.
    EXPECT_TRUE(errors().empty());  // a warning is not shown by default
    EXPECT_EQ(rt::core_state.last_error_code, 902);
    rt::core_state.developer_mode = true;  // shows warnings
    call(rt::scroll, {integer(5), integer(0), integer(3), integer(10)});
    call(rt::scroll, {integer(0), integer(9), integer(3), integer(4)});
    rt::core_state.developer_mode = false;
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].code, 902);
    EXPECT_EQ(errors()[0].descriptio, "(warning);SCROLL wrong par1 (5) vs. par3 (3)");
    EXPECT_EQ(errors()[1].descriptio, "(warning);SCROLL wrong par2 (9) vs. par4 (4)");
    // Row 4 lies inside rows 3 to 5 of the first refused call, so its full row of '#' shows that a
    // refused call clears nothing.
    EXPECT_EQ(row(4), std::string(80, '#'));  // nothing cleared
}

TEST_F(ScreenOps, ScrollWithARowShiftMovesTheRectangleUp)
{
    screen().put(1, 0, "one", screen().colour());
    screen().put(2, 0, "two", screen().colour());
    // The fifth argument, a row shift of 1, moves rows 0 to 2 up one: "one" reaches row 0, "two"
    // row 1, and row 2 is blanked.
    call(rt::scroll, {integer(0), integer(0), integer(2), integer(79), integer(1), integer(0)});
    EXPECT_EQ(row(0), "one");
    EXPECT_EQ(row(1), "two");
    EXPECT_EQ(row(2), "");
}

TEST_F(ScreenOps, SetPosRoundsAsStrRoundsAndClamps)
{
    struct Case {
        double r, c;
        int row, col;
    } cases[] = {
        {10, 1, 10, 1},  {2.5, 3.4999, 3, 3}, {2.4999, 0.5, 2, 1}, {-0.5, -7, 0, 0},
        {24.6, 79.5, 24, 79}, {1e12, 1e12, 24, 79}, {-1e12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(call(rt::setpos, {number(c.r), number(c.c)})->is(rt::Kind::Nil));
        EXPECT_EQ(screen().row(), c.row) << c.r;
        EXPECT_EQ(screen().col(), c.col) << c.c;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ScreenOps, SetPosNeedsRowAndColumn)
{
    screen().set_pos(4, 4);
    // No arguments, no column, a text column and a nil row are each refused the same way.
    for (auto args : std::vector<std::vector<rt::Value*>>{{}, {integer(1)}, {integer(1), text("2")}, {nil(), integer(2)}})
        call(rt::setpos, args);
    ASSERT_EQ(errors().size(), 4u);
    for (const auto& e : errors()) {
        EXPECT_EQ(e.code, 403);
        EXPECT_EQ(e.descriptio, "too little args;SetPos(): row and column needed");
    }
    EXPECT_EQ(screen().row(), 4);
    EXPECT_EQ(screen().col(), 4);
}

TEST_F(ScreenOps, StdUnitGivesTheUnitOrTheSwitches)
{
    EXPECT_TRUE(call(rt::_stdunitpi, {nil(), logical(false), logical(false)})->is(rt::Kind::Nil));
    EXPECT_EQ(call(rt::_stdunitpi, {integer(3), logical(true)})->as_double(), 3);
    EXPECT_TRUE(call(rt::_stdunitpi, {integer(6), logical(true)})->logical());
    EXPECT_FALSE(call(rt::_stdunitpi, {nil(), logical(false), logical(true)})->logical());
    EXPECT_TRUE(call(rt::_stdunitpi, {nil(), logical(false), logical(true)})->is(rt::Kind::Logical));
    EXPECT_EQ(call(rt::_stdunitpi, {text("ROW")})->text(), "ROW");
    EXPECT_TRUE(call(rt::_stdunitpi, {})->is(rt::Kind::Nil));
}

TEST_F(ScreenOps, Qout6StartsANewLineAndWritesTheItems)
{
    screen().set_pos(10, 1);
    qout({text("The result is "), text("x")});
    // The new line moves the print position from 10, 1 to 11, 0; the items are joined by one
    // space, so 14 + 1 + 1 characters leave the position at column 16.
    EXPECT_EQ(row(11), "The result is  x");
    EXPECT_EQ(screen().row(), 11);
    EXPECT_EQ(screen().col(), 16);
    qout({});
    qout({});
    EXPECT_EQ(screen().row(), 13);
    EXPECT_EQ(screen().col(), 0);
}

TEST_F(ScreenOps, Qout6ConvertsItemsThatAreNoText)
{
    qout({integer(0), logical(true), nil(), number(0.5, 2), text("")});
    // The output starts on row 1. The integer is padded to ten characters, the logical prints as
    // .T. and nil as NIL, and 0.5 with two decimals is padded to ten as "      0.50". The empty
    // text adds only its separating space, which row() trims.
    EXPECT_EQ(row(1), "         0 .T. NIL       0.50");
}

TEST_F(ScreenOps, Qout6AtTheLastRowMovesTheScreenUp)
{
    screen().put(0, 0, "first", screen().colour());
    screen().put(1, 0, "second", screen().colour());
    screen().set_pos(24, 5);
    qout({text("bottom")});
    // The new line from row 24 moves every row up one: "first" is lost and "second" is now on row
    // 0.
    EXPECT_EQ(row(0), "second");
    EXPECT_EQ(row(24), "bottom");
    EXPECT_EQ(screen().row(), 24);
}

TEST_F(ScreenOps, Qout6WrapsALineLongerThanTheScreen)
{
    open_console(15, 56);
    screen().set_pos(10, 1);
    const std::string line = "The Stirling-Rao diversity (over the full matrix) is          0";
    qout({text(line.c_str())});
    // The first 56 characters fill row 11 exactly, so row_text is compared untrimmed; the rest
    // wraps to row 12.
    EXPECT_EQ(screen().row_text(11), line.substr(0, 56));
    EXPECT_EQ(row(12), line.substr(56));
    qout({});
    qout({});
    EXPECT_EQ(screen().row(), 14);
    call(rt::op_wait, {});  // no key queued: the wait ends at once
    // The prompt needs a new line from row 14, the last row, so the screen moves up one row before
    // it is written.
    EXPECT_EQ(row(14), "Press any key to continue ...");
    EXPECT_EQ(screen().row_text(10), line.substr(0, 56));  // the screen moved up one row
}

TEST_F(ScreenOps, Qout6UsesItsColourForTheLineOnly)
{
    qout({text("red")});
    rt::Value* colour = text("W+/R");
    std::vector<rt::Value*> args{colour, nil(), nil(), nil(), nil(), nil(), text("x")};
    call(rt::qout6, args);
    // "W+/R" gives Attr{7, 4, true, false}, but only on row 2, where the second line was written.
    EXPECT_EQ(screen().at(2, 0).attr, (rt::console::Attr{7, 4, true, false}));
    EXPECT_EQ(screen().at(1, 0).attr, rt::console::Attr{});
    // Afterwards the screen's own colour is the default again.
    EXPECT_EQ(screen().colour(), rt::console::Attr{});
}

TEST_F(ScreenOps, Qout6NeedsSixArguments)
{
    screen().set_pos(3, 3);
    call(rt::qout6, {nil(), nil(), nil(), nil(), nil()});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 403);
    const std::string text =
        "Qqout6(cColor,cGuicolor,oFont,cPrintColor,split,NIL,[list]): at least 6 arguments required";
    // The text after "too little args;" is cut to its first 76 characters.
    EXPECT_EQ(errors()[0].descriptio, "too little args;" + text.substr(0, 76));  // the alert cuts long lines
    EXPECT_EQ(screen().row(), 3);
    EXPECT_EQ(screen().col(), 3);
}

TEST_F(ScreenOps, Qout6WritesNothingOnTheScreenWhileConsoleOutputIsOff)
{
    rt::setting_store(rt::SetConsole, rt::false_value());
    qout({text("hidden")});
    EXPECT_EQ(row(1), "");
    // No new line is taken either: the position stays at row 0.
    EXPECT_EQ(screen().row(), 0);
}

TEST_F(ScreenOps, WithoutAConsoleTheOperationsDoNothing)
{
    // With no screen, each call gives NIL or empty text and raises no error.
    rt::console::set_screen(nullptr);
    EXPECT_TRUE(call(rt::scroll, {})->is(rt::Kind::Nil));
    EXPECT_TRUE(call(rt::setpos, {integer(1), integer(1)})->is(rt::Kind::Nil));
    EXPECT_TRUE(qout({text("x")})->is(rt::Kind::Nil));
    EXPECT_EQ(call(rt::op_wait, {})->text(), "");
    EXPECT_TRUE(errors().empty());
}

}  // namespace
