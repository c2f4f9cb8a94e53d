// The wait for a key: which keys end it, how each is echoed after the
// prompt, and what does not end it.
#include <gtest/gtest.h>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

class WaitKeys : public ::testing::Test {
protected:
    void SetUp() override { folder.write_tables(four_items()); }

    // The text from the prompt's row on, rows joined at full width, so that
    // an echo that wraps reads as one text.
    static std::string echo_from_prompt(const VirtualTerminal& t) {
        std::string text;
        for (int row = 14; row < t.rows(); ++row) text += t.row_text(row);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    ProgramFolder folder;
};

struct EndingKey {
    std::string label;
    std::string bytes;
    std::string echo;
};

void PrintTo(const EndingKey& k, std::ostream* os) { *os << k.label; }

class KeysThatEndTheWait : public WaitKeys, public ::testing::WithParamInterface<EndingKey> {};

TEST_P(KeysThatEndTheWait, EndTheRunWithStatus0AndAreEchoed) {
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    s.type(GetParam().bytes);
    ASSERT_NO_FATAL_FAILURE(expect_end(s, 0));
    std::string expected = std::string(wait_prompt) + GetParam().echo;
    expected.erase(expected.find_last_not_of(' ') + 1);  // as the screen is read
    EXPECT_EQ(echo_from_prompt(s.screen()), expected);
}

// Ctrl+C is a key in raw mode, not a signal; Alt with a letter is one key,
// not an Escape followed by the letter.
INSTANTIATE_TEST_SUITE_P(Keys, KeysThatEndTheWait,
                         ::testing::Values(EndingKey{"Enter", keys::enter, "Return"},
                                           EndingKey{"Space", keys::space, "Space"},
                                           EndingKey{"Letter", "x", "x"},
                                           EndingKey{"Escape", keys::escape, "Escape"},
                                           EndingKey{"CtrlC", keys::ctrl_c, "Ctrl+C"},
                                           EndingKey{"AltX", "\x1bx", "Alt+X"},
                                           // UTF-8 input is one key, echoed as its character.
                                           EndingKey{"Utf8EAcute", "\xc3\xa9", "\xc3\xa9"},
                                           // A byte that is no UTF-8 is one key with the byte's
                                           // code, as in Latin-1; the Enter after it is not read.
                                           // 255 is echoed as nothing, as every code above 254.
                                           EndingKey{"ByteFF", "\xff" + keys::enter, ""},
                                           EndingKey{"LoneLeadByte", "\xc3" + keys::enter, "\xc3\x83"},
                                           EndingKey{"Latin1EAcute", "\xe9", "\xc3\xa9"},
                                           EndingKey{"EighthBitAltX", "\xf8", "\xc3\xb8"}),
                         [](const auto& info) { return info.param.label; });

TEST_F(WaitKeys, AnArrowEndsTheWait) {
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    s.type(keys::arrow(keys::Arrow::up, s.screen().app_cursor_keys()));
    ASSERT_NO_FATAL_FAILURE(expect_end(s, 0));
    EXPECT_EQ(echo_from_prompt(s.screen()), std::string(wait_prompt) + "Up");
}

TEST_F(WaitKeys, FunctionKeysWithAnyModifierAreEchoedAndDoNotEndTheWait) {
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    const std::pair<unsigned, std::string> modifiers[] = {
        {keys::none, ""}, {keys::shift, "Shift+"}, {keys::ctrl, "Ctrl+"}, {keys::alt, "Alt+"}};
    std::string echo;
    for (const auto& [modifier, prefix] : modifiers) {
        for (int n = 1; n <= 12; ++n) {
            s.type(keys::function_key(n, modifier));
            echo += prefix + "F" + std::to_string(n);
            s.pump(10ms);  // one key at a time, as a person types
        }
    }
    s.pump(200ms);
    ASSERT_TRUE(s.running()) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_EQ(echo_from_prompt(s.screen()), std::string(wait_prompt) + echo + "Return");
}

TEST_F(WaitKeys, AResizeIsNoKey) {
    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    s.resize(30, 100);
    s.pump(300ms);
    ASSERT_TRUE(s.running()) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_TRUE(s.screen().shows(std::string(wait_prompt) + "Return")) << s.screen().dump();
}

}  // namespace
}  // namespace e2e
