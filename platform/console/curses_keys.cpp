// ncurses' key codes to the runtime's: function keys by the xterm layout
// (F13-F24 Shift, F25-F36 Ctrl, F37-F48 Ctrl+Shift, F49-F60 Alt), cursor
// keys with or without modifiers as the plain key.
#include "console/curses_keys.h"

#include <curses.h>

#include <cstring>
#include <string_view>

#include "console/keys.h"

namespace rt::console {

namespace {

// Maps ncurses' F-number in twelves to a modifier and a key from 1 to 12: F26 gives group
// (26-1)/12 = 2, Ctrl, and key (25 % 12) + 1 = 2, so Ctrl+F2.
int numbered_function_key(int n)
{
    using keys::Modifier;
    // Ctrl+Shift counts as Ctrl, and the sixth group counts as Alt.
    static constexpr Modifier groups[] = {Modifier::None, Modifier::Shift, Modifier::Ctrl,
                                          Modifier::Ctrl, Modifier::Alt, Modifier::Alt};
    const int group = (n - 1) / 12;
    if (group >= 6)
        return 0;
    return keys::function_key((n - 1) % 12 + 1, groups[group]);
}

// Extended names: "kUP5" is Ctrl+Up; the modifier is dropped.
int extended_key(const char* name)
{
    static constexpr struct {
        std::string_view prefix;
        int code;
    } names[] = {
        {"kUP", keys::Up},     {"kDN", keys::Down},  {"kLFT", keys::Left}, {"kRIT", keys::Right},
        {"kHOM", keys::Home},  {"kEND", keys::End},  {"kPRV", keys::PgUp}, {"kNXT", keys::PgDn},
        {"kIC", keys::Ins},    {"kDC", keys::Del},
    };
    // A null name gives 0, so the code is read as no key.
    if (!name)
        return 0;
    const std::string_view n(name);
    // The prefix must be followed by at least one character, all digits: "kUP5" matches, while
    // "kUP" alone and "kUPX" give 0.
    for (const auto& e : names)
        if (n.size() > e.prefix.size() && n.substr(0, e.prefix.size()) == e.prefix &&
            n.find_first_not_of("0123456789", e.prefix.size()) == std::string_view::npos)
            return e.code;
    return 0;
}

}  // namespace

int key_from_curses(int k)
{
    // KEY_F(n) - KEY_F0 is n, so the range passes 1 to 63.
    if (k >= KEY_F(1) && k <= KEY_F(63))
        return numbered_function_key(k - KEY_F0);
    switch (k) {
    // Shifted variants and the keypad corners A1, A3, C1 and C3 count as the plain key.
    case KEY_UP: case KEY_SR: return keys::Up;
    case KEY_DOWN: case KEY_SF: return keys::Down;
    case KEY_LEFT: case KEY_SLEFT: return keys::Left;
    case KEY_RIGHT: case KEY_SRIGHT: return keys::Right;
    case KEY_HOME: case KEY_SHOME: case KEY_A1: return keys::Home;
    case KEY_END: case KEY_SEND: case KEY_C1: return keys::End;
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return keys::PgUp;
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return keys::PgDn;
    case KEY_IC: case KEY_SIC: return keys::Ins;
    case KEY_DC: case KEY_SDC: return keys::Del;
    case KEY_BACKSPACE: return keys::Backspace;
    case KEY_ENTER: return keys::Enter;
    case KEY_BTAB: return keys::ShiftTab;
    case KEY_RESIZE: case KEY_MOUSE: return 0;
    // Codes with no case here are looked up by their terminal-description name.
    default: return extended_key(keyname(k));
    }
}

}  // namespace rt::console
