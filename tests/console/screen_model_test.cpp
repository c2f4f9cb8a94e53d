// The screen model: how text flows through the cells, the print position,
// clearing, moving up, saving and restoring.
#include <gtest/gtest.h>

#include "console/screen.h"

namespace {

using rt::console::Attr;
using rt::console::MemoryBackend;
using rt::console::Screen;

// Five rows of ten columns on an in-memory backend, so rows are short enough to wrap and scroll in
// a few characters.
class ScreenModel : public ::testing::Test {
protected:
    Screen s{5, 10, std::make_unique<MemoryBackend>()};

    // Trailing blanks are dropped; on an all-blank row find_last_not_of gives npos, npos + 1 wraps
    // to 0 and the whole string is erased, so a blank row compares equal to "".
    std::string row(int r)
    {
        std::string t = s.row_text(r);
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    }
};

TEST_F(ScreenModel, StartsBlankAtTheTopLeft)
{
    EXPECT_EQ(s.row_text(0), std::string(10, ' '));
    EXPECT_EQ(s.row(), 0);
    EXPECT_EQ(s.col(), 0);
    EXPECT_EQ(s.colour(), s.standard_colour());
}

TEST_F(ScreenModel, WriteAdvancesThePrintPosition)
{
    s.set_pos(1, 2);
    s.write("abc");
    EXPECT_EQ(row(1), "  abc");
    EXPECT_EQ(s.row(), 1);
    EXPECT_EQ(s.col(), 5);
}

// From column 8, "ab" fills columns 8 and 9, and "cd" wraps to columns 0 and 1 of row 1, leaving
// the position at 1, 2.
TEST_F(ScreenModel, WrapsAfterTheLastColumn)
{
    s.set_pos(0, 8);
    s.write("abcd");
    EXPECT_EQ(row(0), "        ab");
    EXPECT_EQ(row(1), "cd");
    EXPECT_EQ(s.row(), 1);
    EXPECT_EQ(s.col(), 2);
}

// 'z' lands in cell 4, 9; the position then passes the end of the screen, so every row moves up
// one: 'z' shows on row 3, "top" leaves row 0 and the position becomes 4, 0.
TEST_F(ScreenModel, ACharacterInTheLastCellMovesTheScreenUp)
{
    s.set_pos(0, 0);
    s.write("top");
    s.set_pos(4, 9);
    s.write("z");
    EXPECT_EQ(row(0), "");  // "top" moved off the screen
    EXPECT_EQ(row(3), "         z");
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.col(), 0);
}

// Rows hold 'A' to 'E'; a new line on row 4 moves them up one, so 'A' is lost and row 4 is blank.
TEST_F(ScreenModel, NewLineAtTheLastRowMovesTheWholeScreenUp)
{
    for (int r = 0; r < 5; ++r) {
        s.set_pos(r, 0);
        s.write(std::string(1, static_cast<char>('A' + r)));
    }
    s.set_pos(4, 3);
    s.new_line();
    EXPECT_EQ(row(0), "B");
    EXPECT_EQ(row(3), "E");
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.col(), 0);
}

TEST_F(ScreenModel, NewLineBelowTheLastRowOnlyMovesDown)
{
    s.set_pos(2, 7);
    s.new_line();
    EXPECT_EQ(s.row(), 3);
    EXPECT_EQ(s.col(), 0);
}

// "\r\n" counts as a single new line: "ef" lands on row 2, not row 3.
TEST_F(ScreenModel, LineFeedInsideTextStartsANewLineAndDropsTheCarriageReturnBeforeIt)
{
    s.write("ab\ncd\r\nef");
    EXPECT_EQ(row(0), "ab");
    EXPECT_EQ(row(1), "cd");
    EXPECT_EQ(row(2), "ef");
    EXPECT_EQ(s.row(), 2);
    EXPECT_EQ(s.col(), 2);
}

// 'é' is two bytes but one cell, so "été" ends at column 3; row_text gives UTF-8 back, five bytes
// for three cells. The byte 0xFF and a trailing 0xC3 with nothing after it each become one U+FFFD
// cell.
TEST_F(ScreenModel, Utf8CharactersTakeOneCellEachAndBadBytesShowAsReplacement)
{
    s.write("\xC3\xA9t\xC3\xA9");  // "été"
    EXPECT_EQ(s.at(0, 0).ch, U'\u00E9');
    EXPECT_EQ(s.at(0, 1).ch, U't');
    EXPECT_EQ(s.col(), 3);
    s.new_line();
    s.write("a\xFF" "b\xC3");
    EXPECT_EQ(s.at(1, 1).ch, U'\uFFFD');
    EXPECT_EQ(s.at(1, 2).ch, U'b');
    EXPECT_EQ(s.at(1, 3).ch, U'\uFFFD');
    EXPECT_EQ(s.row_text(0).substr(0, 5), "\xC3\xA9t\xC3\xA9");
}

TEST_F(ScreenModel, WrittenCellsTakeTheCurrentColour)
{
    const Attr red{7, 4, true, false};
    s.set_colour(red);
    s.write("x");
    EXPECT_EQ(s.at(0, 0).attr, red);
    EXPECT_EQ(s.at(0, 1).attr, Attr{});
}

// -3 goes to row 0 and 99 to column 9, the last of ten; 99 goes to row 4 and -1 to column 0.
TEST_F(ScreenModel, SetPosClampsToTheScreen)
{
    s.set_pos(-3, 99);
    EXPECT_EQ(s.row(), 0);
    EXPECT_EQ(s.col(), 9);
    s.set_pos(99, -1);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.col(), 0);
}

TEST_F(ScreenModel, ClearRectFillsBoundsIncludedInTheCurrentColourAndIsClipped)
{
    for (int r = 0; r < 5; ++r)
        s.put(r, 0, "0123456789", Attr{});
    s.set_pos(2, 2);
    const Attr blue{7, 1, false, false};
    s.set_colour(blue);
    // Bounds are top, left, bottom, right, all included: rows 1 and 2, columns 3 to 5, give three
    // blanks each.
    s.clear_rect(1, 3, 2, 5);
    EXPECT_EQ(row(0), "0123456789");
    EXPECT_EQ(row(1), "012   6789");
    EXPECT_EQ(row(2), "012   6789");
    EXPECT_EQ(s.at(1, 3).attr, blue);
    EXPECT_EQ(s.row(), 2);  // the print position stays
    EXPECT_EQ(s.col(), 2);
    // Clipped to rows 3 and 4, columns 8 and 9; row() trims the new trailing blanks.
    s.clear_rect(3, 8, 99, 99);
    EXPECT_EQ(row(3), "01234567");
    EXPECT_EQ(row(4), "01234567");
}

TEST_F(ScreenModel, ShiftRectMovesContentWithinTheRectangle)
{
    for (int r = 0; r < 5; ++r) {
        s.set_pos(r, 0);
        s.write(std::string(3, static_cast<char>('a' + r)));
    }
    // The rectangle is rows 1 to 3, columns 0 to 2; a row shift of 1 moves its content up, row 3
    // is cleared, and rows 0 and 4 outside it are untouched.
    s.shift_rect(1, 0, 3, 2, 1, 0);  // up one row inside rows 1..3
    EXPECT_EQ(row(0), "aaa");
    EXPECT_EQ(row(1), "ccc");
    EXPECT_EQ(row(2), "ddd");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "eee");
    // A negative column shift moves content right, blanking column 0 of the rectangle.
    s.shift_rect(0, 0, 0, 2, 0, -1);  // right one column
    EXPECT_EQ(row(0), " aa");
}

TEST_F(ScreenModel, PutDrawsWithoutMovingThePrintPositionOrWrapping)
{
    s.set_pos(3, 1);
    const Attr alert{7, 4, true, false};
    // Only "abc" fits in columns 7 to 9; the rest is cut off rather than wrapped to row 1.
    s.put(0, 7, "abcdef", alert);
    EXPECT_EQ(row(0), "       abc");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(s.at(0, 7).attr, alert);
    EXPECT_EQ(s.row(), 3);
    EXPECT_EQ(s.col(), 1);
}

TEST_F(ScreenModel, RestoreGivesBackWhatSaveTook)
{
    s.write("keep this");
    // Takes rows 0 and 1, columns 2 to 6, with their colours.
    const Screen::Saved saved = s.save(0, 2, 1, 6);
    s.put(0, 0, "XXXXXXXXXX", Attr{0, 7, false, false});
    s.restore(saved);
    // Columns 2 to 6 come back as "ep th" in the default colour; columns 0, 1 and 7 to 9 keep the
    // 'X' and its colour.
    EXPECT_EQ(row(0), "XXep thXXX");
    EXPECT_EQ(s.at(0, 2).attr, Attr{});
    EXPECT_EQ(s.at(0, 7).attr, (Attr{0, 7, false, false}));
}

TEST_F(ScreenModel, RefreshAndReadKeyGoThroughTheBackend)
{
    auto& b = static_cast<MemoryBackend&>(s.backend());
    b.keys = {65, 13};
    EXPECT_EQ(s.read_key(-1), 65);
    EXPECT_EQ(b.draws, 1);  // shown before the key is read
    EXPECT_EQ(s.read_key(-1), 13);
    // The queue is empty by now, so the read times out and gives 0.
    EXPECT_EQ(s.read_key(100), 0);  // no key within the time
}

}  // namespace
