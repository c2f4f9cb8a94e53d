// The terminal alert on its own: layout, colours, keys and what it leaves
// behind on the screen.
#include <gtest/gtest.h>

#include "error/alert.h"
#include "console/keys.h"
#include "error_fixture.h"

namespace rt::test {
namespace {

namespace keys = console::keys;

// The two message lines every test in this file shows unless it passes its own; the first stays
// visible to `shows` checks, the second is short enough never to wrap.
const std::vector<std::string> lines{"first line", "second"};
// The answers the tests expect are one-based positions in this list: Abort is 1, Ignore 2, Print
// 3.
const std::vector<std::string> choices{"Abort", "Ignore", "Print"};

class Alert : public ErrorScreenTest {
protected:
    // Queues the keys on the recording backend first, since `alert` reads them while it runs, then
    // returns the alert's answer for the shared lines and choices.
    int ask(std::vector<int> k)
    {
        press(std::move(k));
        return alert(lines, choices, error_alert_colours);
    }
};

// One key sequence and the answer `alert` must give for it; `name` becomes the test's name.
struct KeyCase {
    const char* name;
    std::vector<int> keys;
    int answer;
};

class AlertKeys : public Alert, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AlertKeys, Answer) { EXPECT_EQ(ask(GetParam().keys), GetParam().answer); }

// Moving keys wrap both ways (three Rights from Abort land on Abort again, Left from Abort lands
// on Print), a choice's first letter picks it in either case, Escape answers 0 and running out of
// keys answers -1.
INSTANTIATE_TEST_SUITE_P(
    Keys, AlertKeys,
    ::testing::Values(KeyCase{"EnterTakesTheFirst", {keys::Enter}, 1},
                      KeyCase{"RightMoves", {keys::Right, keys::Enter}, 2},
                      KeyCase{"TabMoves", {keys::Tab, keys::Tab, keys::Enter}, 3},
                      KeyCase{"RightWrapsToTheFirst", {keys::Right, keys::Right, keys::Right, keys::Enter}, 1},
                      KeyCase{"LeftWrapsToTheLast", {keys::Left, keys::Enter}, 3},
                      KeyCase{"ShiftTabMovesBack", {keys::Right, keys::ShiftTab, keys::Enter}, 1},
                      KeyCase{"HotkeyLowerCase", {'p'}, 3},
                      KeyCase{"HotkeyUpperCase", {'I'}, 2},
                      KeyCase{"HotkeyLowerCaseI", {'i'}, 2},
                      // Only A..Z and a..z are choice letters: the Turkish dotted
                      // and dotless I, or Alt+I, choose nothing.
                      KeyCase{"LettersBeyondAsciiChooseNothing", {0x130, 0x131, keys::alt_key('i'), keys::Enter}, 1},
                      KeyCase{"OtherKeysDoNothing", {'z', ' ', keys::F1, keys::function_key(8), keys::Up, keys::Enter}, 1},
                      KeyCase{"EscapeLeavesWithoutAChoice", {keys::Right, keys::Escape}, 0},
                      KeyCase{"NoMoreKeys", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The fourth argument maps a key the alert does not know, here -7, straight to an answer, without
// Enter.
TEST_F(Alert, ExtraKeysChoose)
{
    press({-7});
    EXPECT_EQ(alert(lines, choices, error_alert_colours, {{-7, 2}}), 2);
}

// Enter at once leaves exactly one snapshot; the choices stand one space inside their padding and
// four spaces apart.
TEST_F(Alert, DrawsTheLinesAndTheChoicesInABox)
{
    ask({keys::Enter});
    ASSERT_EQ(backend->seen.size(), 1u);
    const Snapshot& shown = backend->seen[0];
    EXPECT_TRUE(shown.shows("first line"));
    EXPECT_TRUE(shown.shows("second"));
    EXPECT_TRUE(shown.shows(" Abort    Ignore    Print "));
    EXPECT_TRUE(shown.shows("┌"));
    EXPECT_TRUE(shown.shows("┘"));
}

TEST_F(Alert, LinesStandInTheirOrderAboveTheChoices)
{
    ask({keys::Enter});
    const std::string shown = backend->seen[0].text();
    const size_t first = shown.find("first line");
    const size_t second = shown.find("second");
    const size_t buttons = shown.find(" Abort ");
    EXPECT_LT(first, second);
    EXPECT_LT(second, buttons);
}

// The snapshot after Right has Ignore selected: the selected choice takes the second colour of the
// given pair, the text and the other choices the first.
TEST_F(Alert, ColourScreenUsesTheGivenColours)
{
    ask({keys::Right, keys::Enter});
    const Snapshot& moved = backend->seen[1];
    EXPECT_EQ(moved.colour_of("first line"), console::parse_colour(error_alert_colours, 0));
    EXPECT_EQ(moved.colour_of(" Abort "), console::parse_colour(error_alert_colours, 0));
    EXPECT_EQ(moved.colour_of(" Ignore "), console::parse_colour(error_alert_colours, 1));
}

// Without colour the given colours are not used: the alert takes "W+/N, I" instead, with the same
// pair order.
TEST_F(Alert, MonochromeScreenUsesItsOwnColours)
{
    backend->colour = false;
    ask({keys::Enter});
    const Snapshot& shown = backend->seen[0];
    EXPECT_EQ(shown.colour_of("first line"), console::parse_colour("W+/N, I", 0));
    EXPECT_EQ(shown.colour_of(" Abort "), console::parse_colour("W+/N, I", 1));
}

// Every row is filled with its own letter, cycling a to z, so any cell the alert leaves changed
// shows up in the text comparison.
TEST_F(Alert, WhatItCoveredAndTheCursorComeBack)
{
    for (int r = 0; r < screen().rows(); ++r)
        screen().put(r, 0, std::string(80, static_cast<char>('a' + r % 26)), {});
    screen().set_pos(3, 7);
    const std::string before = screen_text();
    ask({keys::Enter});
    EXPECT_EQ(screen_text(), before);
    EXPECT_EQ(screen().row(), 3);
    EXPECT_EQ(screen().col(), 7);
}

// On the default screen a piece holds at most 76 characters: the 200 letters become 76, 76 and 48,
// and no run of 77 appears anywhere.
TEST_F(Alert, AWordWiderThanTheScreenIsBrokenAcrossRows)
{
    const std::string wide(200, 'w');
    press({keys::Enter});
    alert({wide}, choices, error_alert_colours);
    const Snapshot& shown = backend->seen[0];
    EXPECT_EQ(shown.box_text(), std::string(76, 'w') + " " + std::string(76, 'w') + " " + std::string(48, 'w') +
                                    " Abort Ignore Print");
    EXPECT_FALSE(shown.shows(std::string(77, 'w')));
}

TEST_F(Alert, MoreLinesThanRowsShowWhatFits)
{
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i)
        many.push_back("line " + std::to_string(i));
    press({keys::Enter});
    EXPECT_EQ(alert(many, choices, error_alert_colours), 1);
    const Snapshot& shown = backend->seen[0];
    EXPECT_TRUE(shown.shows("line 20"));
    EXPECT_FALSE(shown.shows("line 21"));
    EXPECT_TRUE(shown.shows(" Abort "));
}

// The smallest console the program starts on.
class AlertOnTheSmallestConsole : public Alert {
protected:
    // Runs the base set-up before switching to the 15 by 56 screen, so that the narrow screen is
    // the one the alert draws on.
    void SetUp() override
    {
        Alert::SetUp();
        use_screen(15, 56);
    }
    // `at(0)` throws instead of reading past the end when the alert drew nothing.
    const Snapshot& show(const std::vector<std::string>& text)
    {
        press({keys::Enter});
        EXPECT_EQ(alert(text, choices, error_alert_colours), 1);
        return backend->seen.at(0);
    }
};

// `words_of` checks that every word of the lines and choices is in the box, in order, however it
// wrapped.
TEST_F(AlertOnTheSmallestConsole, LinesWiderThanTheBoxWrapAndKeepEveryWord)
{
    const std::vector<std::string> text{"Run-time error 326 in quarlen8.CPP, module QUARLEN8 line 2",
                                        "DBFIDX:cos10.dbf", "the file has 0x4c as version code"};
    const Snapshot& shown = show(text);
    EXPECT_EQ(shown.box_text(), words_of(text, choices));
    // The continuation stands on the row below, inside the frame.
    int first = -1;
    // The last row holding the end of the first wrapped piece is kept; the row below it must hold
    // the rest of that line after the frame's left side.
    for (size_t r = 0; r < shown.rows.size(); ++r)
        if (shown.rows[r].find("module QUARLEN8 │") != std::string::npos)
            first = static_cast<int>(r);
    ASSERT_GE(first, 0) << shown.text();
    EXPECT_NE(shown.rows[first + 1].find("│                       line 2"), std::string::npos) << shown.text();
}

// Each line is wider than the box, so each takes two rows.
TEST_F(AlertOnTheSmallestConsole, RowsBeyondTheScreenGiveWayToTheChoices)
{
    std::vector<std::string> text;
    for (int i = 0; i < 8; ++i)
        text.push_back("line " + std::to_string(i) + " " + std::string(50, 'x'));
    const Snapshot& shown = show(text);
    // The box fills the whole height, rows 0 to 14, with the choices on row 13 just above the
    // frame's bottom.
    EXPECT_EQ(shown.box_top(), 0);
    EXPECT_EQ(shown.box_bottom(), 14);
    EXPECT_TRUE(shown.shows("line 5 ")) << shown.text();  // two rows a line: 11 rows hold five and a half
    EXPECT_FALSE(shown.shows("line 6")) << shown.text();
    EXPECT_NE(shown.rows[13].find(" Abort    Ignore    Print "), std::string::npos) << shown.text();
}

// A 3 by 3 screen cannot hold the box, yet the hotkey 'i' is still read and answers 2, and row 1
// is left blank.
TEST_F(Alert, ATinyScreenStillAnswers)
{
    auto tiny = std::make_unique<RecordingBackend>();
    tiny->keys = {'i'};
    console::set_screen(std::make_unique<console::Screen>(3, 3, std::move(tiny)));
    EXPECT_EQ(alert(lines, choices, error_alert_colours), 2);
    EXPECT_EQ(console::screen()->row_text(1), "   ");
}

}  // namespace
}  // namespace rt::test
