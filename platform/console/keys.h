// Key codes as the key reader gives them, the key-name table, and the
// decoding of the terminal's escape sequences into key codes.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace rt::console::keys {

// Character keys give their character's code (a UTF-8 key its code point);
// control keys their control code (Ctrl+C is 3).
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;

// Function keys: F1 is 28, F2..F10 are -1..-9, F11 -40, F12 -41; with
// Shift, Ctrl or Alt F1..F10 are -10.., -20.., -30.., and F11/F12 -42..-47.
constexpr int F1 = 28;
enum class Modifier { None, Shift, Ctrl, Alt };
// n from 1 to 12.
int function_key(int n, Modifier m = Modifier::None);

// Keys that are no character get codes past the last code point, so that
// no character key can ever share their code: the base plus the control
// code that the same key had on the platform's home console.
constexpr int Special = 0x110000;
constexpr int CtrlSpace = Special + 0;
constexpr int Home = Special + 1;
constexpr int PgDn = Special + 3;
constexpr int Right = Special + 4;
constexpr int Up = Special + 5;
constexpr int End = Special + 6;
constexpr int Del = Special + 7;
constexpr int ShiftTab = Special + 15;
constexpr int PgUp = Special + 18;
constexpr int Left = Special + 19;
constexpr int Ins = Special + 22;
constexpr int Down = Special + 24;
// Alt with a printable ASCII character; letters in capitals (Alt+a and
// Alt+A are one key).
constexpr int AltBase = Special + 0x100;
int alt_key(char32_t ch);

// The code of a character that the terminal sends as one key: DEL (what
// most terminals send for Backspace) is Backspace, NUL is Ctrl+Space.
int char_key(char32_t ch);
// The key of the bytes that the terminal sent for a character key: a whole
// UTF-8 character at their start is one key with its code point; any other
// first byte is one key of its own with the byte's code, as in Latin-1 (a
// lone 0xE9 is "é", 233). `used` gets the count of bytes the key took; the
// bytes after them are keys of their own.
int character_key(std::string_view bytes, size_t& used);

// The key's name from the key-name table (searched in order, the first pair
// with the code wins); empty when the table has none.
std::string_view key_name(int code);

struct NamedKey {
    int code;
    std::string_view name;
};
// The whole table, in search order.
const NamedKey* key_table_begin();
const NamedKey* key_table_end();

// The key of an escape sequence whose bytes after the Escape are `seq`
// ("[A", "OP", "[15;5~", "[[A"): 0 when it names no key.
int decode_escape_sequence(std::string_view seq);

// A lone Escape is told from the start of a key sequence after this long,
// and so is Alt with '[' or 'O' (an Escape and that byte) from a sequence.
// A lone byte is told from the start of a UTF-8 character likewise.
constexpr int escape_delay_ms = 25;
// Each further byte of a sequence under way is awaited this long: a mouse
// report can come in more than one read, and only this bounds the wait for
// one that never ends.
constexpr int sequence_byte_wait_ms = 100;

// Reads the rest of an escape sequence whose first byte after the Escape is
// `first` ('[' or 'O'), taking it whole whatever it is, so that none of its
// bytes is left to be read as a key. `next(wait_ms)` gives the next byte, or
// -1 when none came within `wait_ms`. Mouse reports, which a terminal left
// in mouse mode sends on a click, are sequences that name no key: X10 ("[M"
// and three bytes), SGR ("[<" b;x;y and "M" or "m") and urxvt ("[" b;x;y
// "M"). Returns the key, 0 for a sequence that names none or was cut short,
// and Alt with `first` when no byte followed it. A byte that cannot belong to
// the sequence (a control character, say) ends it and is put into `stray`, a
// key of its own to be read next; `stray` is -1 otherwise.
int read_escape_sequence(char first, const std::function<int(int wait_ms)>& next, int& stray);

}  // namespace rt::console::keys
