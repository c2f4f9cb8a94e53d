// `__wait`: the prompt, the keys echoed back to back, which keys end the
// wait, its result, and the settings put back.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/stdio.h"
#include "console_fixture.h"
#include "core/containers.h"
#include "core/settings.h"
#include "core/variables.h"

namespace {

using testing_console::ConsoleTest;
namespace keys = rt::console::keys;
using keys::Modifier;

// The fixture keeps a wait() helper that makes the program's seven-argument call, so each test
// only sets up keys, screen and settings.
class Wait : public ConsoleTest {
protected:
    // The program's call: (nil, nil, false, nil, nil, nil, nil).
    rt::Value* wait() { return call(rt::op_wait, {nil(), nil(), logical(false), nil(), nil(), nil(), nil()}); }
};

TEST_F(Wait, ThePromptStandsOnANewLineAndTheKeysFollowIt)
{
    // The cursor starts on row 13, so the prompt's new line puts it on row 14. The 30-character
    // prompt plus "F1F2Return" (10 characters) leaves the column at 40, and Enter gives "\r".
    screen().set_pos(13, 0);
    queue_keys({keys::function_key(1), keys::function_key(2), keys::Enter});
    rt::Value* r = wait();
    EXPECT_EQ(row(14), "Press any key to continue ... F1F2Return");
    EXPECT_EQ(screen().row(), 14);
    EXPECT_EQ(screen().col(), 40);
    EXPECT_EQ(r->text(), "\r");
}

// The 48 function keys (F1 to F12 under each of four modifiers) are echoed but never end the wait.
// 'a' ends it, and 'b' must stay in the backend queue.
TEST_F(Wait, FunctionKeysAloneOrModifiedDoNotEndTheWait)
{
    std::vector<int> queued;
    std::string echoed;
    static const char* prefixes[] = {"", "Shift+", "Ctrl+", "Alt+"};
    for (int m = 0; m < 4; ++m) {
        for (int n = 1; n <= 12; ++n) {
            // The loop index is cast to Modifier in the order of prefixes: 0 none, 1 Shift, 2
            // Ctrl, 3 Alt.
            queued.push_back(keys::function_key(n, static_cast<Modifier>(m)));
            // For example, m 1 and n 12 give "Shift+F12".
            echoed += prefixes[m] + ("F" + std::to_string(n));
        }
    }
    queued.push_back('a');
    queued.push_back('b');  // left unread
    queue_keys(queued);
    rt::Value* r = call(rt::op_wait, {text("")});
    std::string shown;
    // The echo is longer than one row, so rows 1 to 4 are joined before comparing. This loop's r
    // is a row number and hides the result r.
    for (int r = 1; r <= 4; ++r)
        shown += screen().row_text(r);
    EXPECT_EQ(shown.substr(0, echoed.size() + 1), echoed + "a");
    EXPECT_EQ(r->text(), "a");
    EXPECT_EQ(backend().keys, std::vector<int>{'b'});
}

// Each case pins a result and an echo. Character codes such as 0xE9 come back as their UTF-8
// bytes. Named or larger keys such as Up, 0x20AC and Alt+X give an empty result.
TEST_F(Wait, TheResultIsTheKeysCharacterForCodesUpTo255)
{
    struct Case {
        int key;
        const char* result;
        const char* echo;
    } cases[] = {
        {' ', " ", "Space"},          {keys::Escape, "\x1b", "Escape"}, {3, "\x03", "Ctrl+C"},
        {0xE9, "\xC3\xA9", "\xC3\xA9"}, {keys::Up, "", "Up"},           {0x20AC, "", ""},
        {0xFE, "\xC3\xBE", "\xC3\xBE"}, {0xFF, "\xC3\xBF", ""},
        {keys::alt_key('x'), "", "Alt+X"},
    };
    for (const Case& c : cases) {
        // The screen is scrolled and the cursor put at 0,0 before each case, so each prompt and
        // echo land on row 1.
        call(rt::scroll, {});
        screen().set_pos(0, 0);
        queue_keys({c.key});
        rt::Value* r = call(rt::op_wait, {text(">")});
        EXPECT_EQ(r->text(), c.result) << c.key;
        EXPECT_EQ(row(1), std::string(">") + c.echo) << c.key;
    }
}

TEST_F(Wait, EchoWrapsAndScrollsLikePrintedText)
{
    open_console(15, 56);
    screen().set_pos(14, 0);
    // "Shift+F12" takes 9 cells, and ten of them take 90 cells.
    std::vector<int> queued(10, keys::function_key(12, Modifier::Shift));  // "Shift+F12" x 10 = 90 cells
    queued.push_back(keys::Enter);
    queue_keys(queued);
    wait();
    // The prompt's new line moved the screen up once, the echo wrapped twice.
    EXPECT_EQ(screen().row(), 14);
    EXPECT_EQ(row(12).substr(0, 30), "Press any key to continue ... ");
    // The row is 56 wide and the prompt takes 30, so 26 echo characters fit after it. The next row
    // begins with character 27, the final '2' of the third "Shift+F12".
    EXPECT_EQ(row(13).substr(0, 5), "2Shif");  // the echo goes on from its 27th character
}

// The console setting is off beforehand. The fourth argument gives the colour, and the sixth
// (false) turns the echo off. Afterwards the console, echo and colour settings must be as they
// were before the call.
TEST_F(Wait, TheSettingsAndTheColourArePutBack)
{
    rt::setting_store(rt::SetConsole, rt::false_value());
    queue_keys({'q'});
    rt::Value* r = call(rt::op_wait, {nil(), nil(), nil(), text("W+/R"), nil(), logical(false)});
    EXPECT_EQ(r->text(), "q");
    EXPECT_EQ(row(1), "Press any key to continue ...");  // shown: entry 243 switches setting 17 on
    // The prompt's first cell carries the attribute that comes from the "W+/R" argument.
    EXPECT_EQ(screen().at(1, 0).attr, (rt::console::Attr{7, 4, true, false}));
    EXPECT_EQ(screen().col(), 30);  // the sixth argument switched the echo off
    EXPECT_FALSE(rt::setting_on(rt::SetConsole));
    EXPECT_TRUE(rt::setting_on(rt::SetWaitEcho));
    EXPECT_EQ(screen().colour(), rt::console::Attr{});
}

// With keyboard input off, the result is preset_key without reading anything, nothing is shown,
// and 'x' stays queued.
TEST_F(Wait, WithKeyboardInputOffThePresetKeyComesAtOnce)
{
    rt::setting_store(rt::SetKeyboard, rt::false_value());
    queue_keys({'x'});
    rt::Value* r = wait();
    EXPECT_EQ(r->text(), std::string(1, static_cast<char>(rt::console::preset_key)));
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(backend().keys, std::vector<int>{'x'});
}

TEST_F(Wait, ThePromptFallsBackWhenEntryOneIsNoText)
{
    rt::Array* glob = rt::as_array(*rt::var_own(static_cast<uint32_t>(rt::var_find("_aGlobSetting"))));
    ASSERT_NE(glob, nullptr);
    // Entry 1 is replaced by an integer, so the prompt text falls back to "... ", followed by the
    // echoed "Return".
    glob->elements[0].set_integer(7);
    queue_keys({keys::Enter});
    wait();
    EXPECT_EQ(row(1), "... Return");
}

TEST_F(Wait, ATextArgumentIsThePrompt)
{
    queue_keys({'y'});
    call(rt::op_wait, {text("Sure? ")});
    EXPECT_EQ(row(1), "Sure? y");
}

// With setting 78 off, F1 is echoed without ending the wait, F2 ends it with an empty result, and
// 'z' stays unread.
TEST_F(Wait, WithSetting78OffOtherFunctionKeysEndTheWaitButF1StillGoesToHelp)
{
    rt::setting_store(rt::SetWaitSkipsFKeys, rt::false_value());
    queue_keys({keys::F1, keys::function_key(2), 'z'});
    rt::Value* r = wait();
    EXPECT_EQ(r->text(), "");
    EXPECT_EQ(row(1), "Press any key to continue ... F1F2");
    EXPECT_EQ(backend().keys, std::vector<int>{'z'});
}

TEST_F(Wait, NoKeyWithinTheTimeEndsTheWaitEmpty)
{
    queue_keys({});
    // The second argument is the time limit. With nothing queued, the wait ends with an empty
    // result and only the prompt is shown.
    rt::Value* r = call(rt::op_wait, {nil(), integer(1)});
    EXPECT_EQ(r->text(), "");
    EXPECT_EQ(row(1), "Press any key to continue ...");
}

}  // namespace
