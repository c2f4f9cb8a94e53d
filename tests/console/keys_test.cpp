// Key codes, their names, and the decoding of terminal sequences and of
// ncurses' key codes.
#include <gtest/gtest.h>

#include <curses.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/curses_keys.h"
#include "console/keys.h"

namespace {

namespace keys = rt::console::keys;
using keys::Modifier;

TEST(Keys, FunctionKeysHaveThePlatformsCodes)
{
    struct Case {
        int n;
        Modifier m;
        int code;
    } cases[] = {
        {1, Modifier::None, 28},    {2, Modifier::None, -1},    {10, Modifier::None, -9},
        {11, Modifier::None, -40},  {12, Modifier::None, -41},  {1, Modifier::Shift, -10},
        {10, Modifier::Shift, -19}, {1, Modifier::Ctrl, -20},   {10, Modifier::Ctrl, -29},
        {1, Modifier::Alt, -30},    {10, Modifier::Alt, -39},   {11, Modifier::Shift, -42},
        {12, Modifier::Shift, -43}, {11, Modifier::Ctrl, -44},  {12, Modifier::Ctrl, -45},
        {11, Modifier::Alt, -46},   {12, Modifier::Alt, -47},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::function_key(c.n, c.m), c.code) << c.n << "/" << static_cast<int>(c.m);
}

TEST(Keys, NamesComeFromTheTable)
{
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {13, "Return"},        {27, "Escape"},       {32, "Space"},      {28, "F1"},
        {-1, "F2"},            {-9, "F10"},          {-40, "F11"},       {-41, "F12"},
        {-10, "Shift+F1"},     {-29, "Ctrl+F10"},    {-47, "Alt+F12"},   {8, "Backspace"},
        {9, "Tab"},            {3, "Ctrl+C"},        {26, "Ctrl+Z"},     {keys::Up, "Up"},
        {keys::PgDn, "PgDn"},  {keys::ShiftTab, "Shift+Tab"},            {keys::alt_key('x'), "Alt+X"},
        {keys::alt_key('5'), "Alt+5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::key_name(c.code), c.name) << c.code;
    EXPECT_EQ(keys::key_name('a'), "");
    EXPECT_EQ(keys::key_name(0xE9), "");
}

TEST(Keys, EveryCodeInTheTableIsNamedOnceAndNoSpecialKeyIsACharacter)
{
    std::set<int> seen;
    for (auto* k = keys::key_table_begin(); k != keys::key_table_end(); ++k) {
        EXPECT_TRUE(seen.insert(k->code).second) << k->name;
        EXPECT_FALSE(k->name.empty());
        if (k->code > 255) {
            EXPECT_GT(k->code, 0x10FFFF) << k->name;  // never a code point a UTF-8 key can have
        }
    }
}

TEST(Keys, CharactersKeepTheirCodes)
{
    EXPECT_EQ(keys::char_key('a'), 'a');
    EXPECT_EQ(keys::char_key(3), 3);
    EXPECT_EQ(keys::char_key(0x20AC), 0x20AC);
    EXPECT_EQ(keys::char_key(0x7F), keys::Backspace);
    EXPECT_EQ(keys::char_key(0), keys::CtrlSpace);
    EXPECT_EQ(keys::alt_key('a'), keys::alt_key('A'));
    EXPECT_EQ(keys::alt_key(' '), 0);
}

// Any byte is at most one key: a whole UTF-8 character is one key, and a
// byte that starts none is a key of its own with the byte's code.
TEST(Keys, BytesDecodeToOneKeyEach)
{
    struct Case {
        std::string_view bytes;
        int code;
        size_t used;
    } cases[] = {
        {"a", 'a', 1},
        {"ab", 'a', 1},
        {"\x7f", keys::Backspace, 1},
        {std::string_view("\0", 1), keys::CtrlSpace, 1},
        {"\xc3\xa9", 0xE9, 2},
        {"\xe2\x82\xac", 0x20AC, 3},
        {"\xf0\x9f\x98\x80", 0x1F600, 4},
        {"\xef\xbf\xbd", 0xFFFD, 3},         // the replacement character, typed
        {"\xff", 0xFF, 1},                   // never part of UTF-8
        {"\xe9", 0xE9, 1},                   // Latin-1 "é"
        {"\xf8", 0xF8, 1},                   // Alt+x sent as the eighth bit
        {"\xc3", 0xC3, 1},                   // a lead byte alone
        {"\xc3" "a", 0xC3, 1},               // then a byte that does not continue it
        {"\xc3\x1b", 0xC3, 1},
        {"\xe2\x82" "a", 0xE2, 1},          // cut short
        {"\x80", 0x80, 1},                   // a continuation byte alone
        {"\xc0\x80", 0xC0, 1},              // overlong
        {"\xed\xa0\x80", 0xED, 1},         // a surrogate
        {"\xf4\x90\x80\x80", 0xF4, 1},    // past the last code point
    };
    for (const Case& c : cases) {
        size_t used = 99;
        EXPECT_EQ(keys::character_key(c.bytes, used), c.code) << testing::PrintToString(c.bytes);
        EXPECT_EQ(used, c.used) << testing::PrintToString(c.bytes);
    }
}

TEST(Keys, EscapeSequencesDecode)
{
    struct Case {
        const char* seq;
        int code;
    } cases[] = {
        {"[A", keys::Up},           {"OB", keys::Down},          {"[1;5C", keys::Right},
        {"[D", keys::Left},         {"[H", keys::Home},          {"OF", keys::End},
        {"[1~", keys::Home},        {"[4~", keys::End},          {"[2~", keys::Ins},
        {"[3;5~", keys::Del},       {"[5~", keys::PgUp},         {"[6~", keys::PgDn},
        {"[Z", keys::ShiftTab},     {"OM", keys::Enter},         {"OP", 28},
        {"OS", -3},                 {"[1;2P", -10},              {"O5P", -20},
        {"[1;3Q", -31},             {"[15~", -4},                {"[17~", -5},
        {"[21~", -9},               {"[23~", -40},               {"[24~", -41},
        {"[15;2~", -14},            {"[15;5~", -24},             {"[24;3~", -47},
        {"[23;6~", -44},            {"[[A", 28},                 {"[[E", -4},
        {"[99~", 0},                {"[1;2X", 0},                {"[", 0},
        {"[1;2;3A", 0},             {"X1", 0},                   {"[99999999~", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::decode_escape_sequence(c.seq), c.code) << c.seq;
}

// What the key reader takes after an Escape and what it leaves for the
// reads after it: the source gives the bytes after the first, then nothing
// more in time.
struct SequenceRead {
    int key;
    std::string rest;  // a stray byte given back, then what was not read
};

SequenceRead read_sequence(std::string_view after_escape)
{
    size_t pos = 1;
    int stray = -1;
    const int key = keys::read_escape_sequence(after_escape[0], [&](int) {
        return pos < after_escape.size() ? static_cast<unsigned char>(after_escape[pos++]) : -1;
    }, stray);
    std::string rest = stray >= 0 ? std::string(1, static_cast<char>(stray)) : "";
    return {key, rest + std::string(after_escape.substr(pos))};
}

TEST(Keys, EscapeSequencesAreReadWholeAndNoFurther)
{
    struct Case {
        std::string_view after_escape;
        int key;
        std::string_view rest;
    } cases[] = {
        // Mouse reports name no key, and leave nothing of theirs behind.
        {"[M #(", 0, ""},                      // X10: the button, column and row as bytes
        {"[M\xff\x80\x7f", 0, ""},            // far columns and rows, past ASCII
        {"[M`!!x", 0, "x"},                    // a wheel step, then a real key
        {"[M ai", 0, ""},                      // letters among its bytes choose nothing
        {"[<0;10;5M", 0, ""},                  // SGR press
        {"[<0;10;5m", 0, ""},                  // SGR release
        {"[<64;1000;1000Mq", 0, "q"},          // SGR wheel in a large window, then a key
        {"[<0;10;5M\x1b[<0;10;5m", 0, "\x1b[<0;10;5m"},  // each report is read on its own
        {"[32;10;5M", 0, ""},                  // urxvt
        {"[32;10;5M\r", 0, "\r"},
        // Reports that never finish: what came is passed over, and a byte
        // that cannot belong to the report is a key of its own.
        {"[M", 0, ""},                         // the X10 start alone does not wait for ever
        {"[M #", 0, ""},
        {"[M #\r", 0, "\r"},
        {"[M\x1bOP", 0, "\x1bOP"},
        {"[<0;1", 0, ""},
        {"[<0;1\rx", 0, "\rx"},
        {"[<0;1\xc3\xa9", 0, "\xc3\xa9"},
        // Keys are as before, and the keypad's Enter is still Enter.
        {"OM", keys::Enter, ""},
        {"O2Mx", keys::Enter, "x"},
        {"[A[B", keys::Up, "[B"},
        {"[15;5~", -24, ""},
        {"[[A", 28, ""},
        {"[[\r", 0, "\r"},
        {"[1;5M", 0, ""},                      // after "[" an M names no key
        {"[", keys::alt_key('['), ""},
        {"O", keys::alt_key('O'), ""},
        {"[\r", keys::alt_key('['), "\r"},
    };
    for (const Case& c : cases) {
        const SequenceRead r = read_sequence(c.after_escape);
        EXPECT_EQ(r.key, c.key) << testing::PrintToString(c.after_escape);
        EXPECT_EQ(r.rest, c.rest) << testing::PrintToString(c.after_escape);
    }
}

// The byte after "[" or "O" tells Alt with it from a sequence as soon as
// an Escape alone is told; once a sequence is under way, each further byte
// (a mouse report's too, which may come in pieces) is awaited longer.
TEST(Keys, ASequenceUnderWayIsAwaitedLongerThanAnEscape)
{
    const std::string_view report = "[<0;10;5M";
    std::vector<int> waits;
    size_t pos = 1;
    int stray = -1;
    keys::read_escape_sequence(report[0], [&](int wait_ms) {
        waits.push_back(wait_ms);
        return pos < report.size() ? static_cast<unsigned char>(report[pos++]) : -1;
    }, stray);
    ASSERT_EQ(waits.size(), report.size() - 1);
    EXPECT_EQ(waits[0], keys::escape_delay_ms);
    for (size_t i = 1; i < waits.size(); ++i)
        EXPECT_EQ(waits[i], keys::sequence_byte_wait_ms) << i;
}

TEST(Keys, ASequenceLongerThanAnyKeyEndsTheRead)
{
    const std::string runaway = "[" + std::string(100, '1');
    const SequenceRead r = read_sequence(runaway);
    EXPECT_EQ(r.key, 0);
    EXPECT_FALSE(r.rest.empty());
    EXPECT_EQ(r.rest.find_first_not_of('1'), std::string::npos);
}

TEST(Keys, CursesKeysFollowTheXtermLayout)
{
    struct Case {
        int curses;
        int code;
    } cases[] = {
        {KEY_F(1), 28},           {KEY_F(12), -41},          {KEY_F(13), -10},
        {KEY_F(24), -43},         {KEY_F(25), -20},          {KEY_F(37), -20},
        {KEY_F(49), -30},         {KEY_F(60), -47},          {KEY_UP, keys::Up},
        {KEY_SLEFT, keys::Left},  {KEY_NPAGE, keys::PgDn},   {KEY_DC, keys::Del},
        {KEY_BACKSPACE, 8},       {KEY_ENTER, 13},           {KEY_BTAB, keys::ShiftTab},
        {KEY_RESIZE, 0},          {KEY_MOUSE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::console::key_from_curses(c.curses), c.code) << c.curses;
}

}  // namespace
