// Key codes, the key-name table, and what the terminal's escape sequences
// mean as keys.
#include "console/keys.h"

#include <deque>
#include <string>
#include <vector>

#include "console/utf8.h"

namespace rt::console::keys {

int function_key(int n, Modifier m)
{
    // F11 and F12 came later and got codes of their own after F10's block.
    static constexpr int f11_f12[] = {-40, -42, -44, -46};  // none, Shift, Ctrl, Alt
    const int mod = static_cast<int>(m);
    if (n >= 11)
        return f11_f12[mod] - (n - 11);
    if (m == Modifier::None)
        return n == 1 ? F1 : -(n - 1);
    return -(10 * mod) - (n - 1);
}

int alt_key(char32_t ch)
{
    if (ch < 0x21 || ch > 0x7E)
        return 0;
    if (ch >= U'a' && ch <= U'z')
        ch -= U'a' - U'A';
    return AltBase + static_cast<int>(ch);
}

int char_key(char32_t ch)
{
    if (ch == 0x7F)
        return Backspace;
    if (ch == 0)
        return CtrlSpace;
    return static_cast<int>(ch);
}

int character_key(std::string_view bytes, size_t& used)
{
    used = 0;
    const char32_t ch = utf8_next(bytes, used);
    const auto first = static_cast<unsigned char>(bytes[0]);
    return char_key(used == 1 && first >= 0x80 ? first : ch);
}

namespace {

struct KeyTable {
    std::deque<std::string> names;  // stable storage for the views below
    std::vector<NamedKey> pairs;

    void add(int code, std::string name)
    {
        names.push_back(std::move(name));
        pairs.push_back({code, names.back()});
    }
};

KeyTable make_table()
{
    KeyTable t;
    t.add(Enter, "Return");
    t.add(Escape, "Escape");
    t.add(Space, "Space");
    t.add(Backspace, "Backspace");
    t.add(Tab, "Tab");
    static constexpr const char* prefixes[] = {"", "Shift+", "Ctrl+", "Alt+"};
    for (int m = 0; m < 4; ++m)
        for (int n = 1; n <= 12; ++n)
            t.add(function_key(n, static_cast<Modifier>(m)), prefixes[m] + ("F" + std::to_string(n)));
    t.add(Up, "Up");
    t.add(Down, "Down");
    t.add(Left, "Left");
    t.add(Right, "Right");
    t.add(Home, "Home");
    t.add(End, "End");
    t.add(PgUp, "PgUp");
    t.add(PgDn, "PgDn");
    t.add(Ins, "Ins");
    t.add(Del, "Del");
    t.add(ShiftTab, "Shift+Tab");
    t.add(CtrlSpace, "Ctrl+Space");
    // Control codes that no key above owns; 28 (Ctrl+\) stays F1's.
    for (int code = 1; code <= 26; ++code)
        if (code != Backspace && code != Tab && code != Enter)
            t.add(code, std::string("Ctrl+") + static_cast<char>('A' + code - 1));
    t.add(29, "Ctrl+]");
    t.add(30, "Ctrl+^");
    t.add(31, "Ctrl+_");
    for (char32_t ch = 0x21; ch <= 0x7E; ++ch)
        if (!(ch >= U'a' && ch <= U'z'))
            t.add(alt_key(ch), std::string("Alt+") + static_cast<char>(ch));
    return t;
}

const KeyTable& table()
{
    static const KeyTable t = make_table();
    return t;
}

}  // namespace

const NamedKey* key_table_begin() { return table().pairs.data(); }
const NamedKey* key_table_end() { return table().pairs.data() + table().pairs.size(); }

std::string_view key_name(int code)
{
    for (const NamedKey& k : table().pairs)
        if (k.code == code)
            return k.name;
    return {};
}

namespace {

Modifier modifier(int param)
{
    // xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4.
    const int bits = param - 1;
    if (bits & 4)
        return Modifier::Ctrl;
    if (bits & 2)
        return Modifier::Alt;
    if (bits & 1)
        return Modifier::Shift;
    return Modifier::None;
}

// Sequences that end in a letter; cursor keys keep their code whatever
// modifier comes with them.
int letter_key(char final, Modifier m)
{
    switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'Z': return ShiftTab;
    case 'P': case 'Q': case 'R': case 'S': return function_key(final - 'P' + 1, m);
    default: return 0;
    }
}

// Sequences "[n~" and "[n;m~".
int tilde_key(int n, Modifier m)
{
    switch (n) {
    case 1: case 7: return Home;
    case 2: return Ins;
    case 3: return Del;
    case 4: case 8: return End;
    case 5: return PgUp;
    case 6: return PgDn;
    case 11: case 12: case 13: case 14: case 15: return function_key(n - 10, m);
    case 17: case 18: case 19: case 20: case 21: return function_key(n - 11, m);
    case 23: case 24: return function_key(n - 12, m);
    default: return 0;
    }
}

// "n;m" into n and m (each 1 when absent); false for anything else.
bool parse_params(std::string_view s, int& n, int& m)
{
    int values[2] = {1, 1};
    int index = 0;
    bool digits = false;
    int current = 0;
    for (char ch : s) {
        if (ch >= '0' && ch <= '9') {
            current = current * 10 + (ch - '0');
            if (current > 1000)
                return false;
            digits = true;
        } else if (ch == ';' && index == 0) {
            if (digits)
                values[0] = current;
            index = 1, current = 0, digits = false;
        } else {
            return false;
        }
    }
    if (digits)
        values[index] = current;
    n = values[0], m = values[1];
    return true;
}

}  // namespace

int decode_escape_sequence(std::string_view seq)
{
    if (seq.size() < 2)
        return 0;
    const char final = seq.back();
    int n = 1, m = 1;
    if (seq[0] == 'O') {
        if (!parse_params(seq.substr(1, seq.size() - 2), m, n))
            return 0;
        // The keypad's Enter in application mode; after "[" an M ends a
        // mouse report instead.
        return final == 'M' ? Enter : letter_key(final, modifier(m));
    }
    if (seq[0] != '[')
        return 0;
    if (seq.size() == 3 && seq[1] == '[')  // the Linux console's F1..F5
        return final >= 'A' && final <= 'E' ? function_key(final - 'A' + 1) : 0;
    if (!parse_params(seq.substr(1, seq.size() - 2), n, m))
        return 0;
    if (final == '~')
        return tilde_key(n, modifier(m));
    return letter_key(final, modifier(m));
}

namespace {

// Longer than any key's sequence or mouse report (an SGR report of a cell
// with a four-digit row and column takes at most 16 bytes).
constexpr size_t longest_sequence = 32;
// "[M", then the button, the column and the row as one byte each.
constexpr size_t x10_report_length = 5;

enum class Step { More, Whole, Stray };

bool final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
// The parameters and intermediates that stand before a final byte.
bool inner_byte(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

// Where the sequence stands with its last byte added.
Step step(std::string_view seq)
{
    const auto last = static_cast<unsigned char>(seq.back());
    if (seq.substr(0, 2) == "[M")  // an X10 report's bytes are any from the blank on, 0x7F and above too
        return last < 0x20 ? Step::Stray : seq.size() == x10_report_length ? Step::Whole : Step::More;
    if (seq.substr(0, 2) == "[[")  // the Linux console's F1..F5: one letter after "[["
        return seq.size() == 2 ? Step::More : final_byte(last) ? Step::Whole : Step::Stray;
    if (final_byte(last))
        return Step::Whole;
    return inner_byte(last) ? Step::More : Step::Stray;
}

// A sequence that ended before its final byte names no key; an Escape with
// '[' or 'O' alone is Alt with it.
int cut_short(std::string_view seq) { return seq.size() == 1 ? alt_key(static_cast<unsigned char>(seq[0])) : 0; }

}  // namespace

int read_escape_sequence(char first, const std::function<int(int wait_ms)>& next, int& stray)
{
    stray = -1;
    std::string seq(1, first);
    while (seq.size() < longest_sequence) {
        const int byte = next(seq.size() == 1 ? escape_delay_ms : sequence_byte_wait_ms);
        if (byte < 0)
            return cut_short(seq);
        seq += static_cast<char>(byte);
        switch (step(seq)) {
        case Step::More: break;
        case Step::Whole: return decode_escape_sequence(seq);
        case Step::Stray:
            stray = byte;
            seq.pop_back();
            return cut_short(seq);
        }
    }
    return 0;  // longer than any key: passed over, what follows is read as keys
}

}  // namespace rt::console::keys
