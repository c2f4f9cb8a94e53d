// The terminal a person would be looking at, on top of libvterm.
#include "virtual_terminal.h"

#include <vterm.h>

#include <cstring>

namespace e2e {

// These static functions are handed to libvterm as C callbacks. Each one gets its VirtualTerminal
// back through the user pointer and updates its private flags. Returning 1 tells libvterm the
// event was handled.
struct VtermCallbacks {
    static int termprop(VTermProp prop, VTermValue* val, void* user) {
        auto* t = static_cast<VirtualTerminal*>(user);
        // Only the cursor-visibility and alternate-screen properties are kept; every other
        // property is accepted and dropped.
        if (prop == VTERM_PROP_CURSORVISIBLE) t->cursor_visible_ = val->boolean;
        if (prop == VTERM_PROP_ALTSCREEN) t->in_alt_screen_ = val->boolean;
        return 1;
    }

    // ESC = and ESC > switch the keypad between application and normal keys.
    static int escape(const char* bytes, size_t len, void* user) {
        auto* t = static_cast<VirtualTerminal*>(user);
        if (len == 1 && bytes[0] == '=') t->app_keypad_ = true;
        if (len == 1 && bytes[0] == '>') t->app_keypad_ = false;
        return 1;
    }

    // CSI ? 1 h / l: application cursor keys on and off.
    static int csi(const char* leader, const long args[], int argcount, const char*, char command,
                   void* user) {
        auto* t = static_cast<VirtualTerminal*>(user);
        // Only private modes, with the "?" leader, count here: a plain CSI 1 h sets an unrelated
        // mode and must not change the flag.
        if (leader == nullptr || std::strcmp(leader, "?") != 0) return 1;
        if (command != 'h' && command != 'l') return 1;
        // A combined sequence such as CSI ? 1 ; 1049 h still sets the flag, because each argument
        // is checked. CSI_ARG strips libvterm's sub-parameter bits before the comparison.
        for (int i = 0; i < argcount; ++i)
            if (CSI_ARG(args[i]) == 1) t->app_cursor_keys_ = command == 'h';
        return 1;
    }

    // Bytes the emulator sends back to the host, such as replies to status queries, go to answer_.
    // Without an answer_ they are dropped.
    static void output(const char* s, size_t len, void* user) {
        auto* t = static_cast<VirtualTerminal*>(user);
        if (t->answer_) t->answer_(std::string_view(s, len));
    }
};

namespace {

// Only settermprop is set. Cell contents are read from the screen whenever they are wanted, so
// damage, cursor and scroll events need no handler.
const VTermScreenCallbacks screen_callbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = VtermCallbacks::termprop,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

// These raw parser callbacks belong to mode_parser_ alone. They catch the keypad and cursor-key
// mode switches, which the screen layer of vt_ does not report.
const VTermParserCallbacks mode_callbacks = {
    .text = nullptr,
    .control = nullptr,
    .escape = VtermCallbacks::escape,
    .csi = VtermCallbacks::csi,
    .osc = nullptr,
    .dcs = nullptr,
    .resize = nullptr,
};

// Encodes one code point as UTF-8. For example, 0xE9 is below 0x800: 0xC0|(0xE9>>6) gives 0xC3 and
// 0x80|(0xE9&0x3F) gives 0xA9.
void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// vt_ draws the cells, and mode_parser_ reads the same byte stream for its mode flags only. Both
// instances are created with the same size.
VirtualTerminal::VirtualTerminal(int rows, int cols, std::function<void(std::string_view)> answer)
    : rows_(rows),
      cols_(cols),
      vt_(vterm_new(rows, cols)),
      screen_(vterm_obtain_screen(vt_)),
      mode_parser_(vterm_new(rows, cols)),
      answer_(std::move(answer)) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, VtermCallbacks::output, this);
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    // Without its own buffer libvterm would not report the switch at all.
    vterm_screen_enable_altscreen(screen_, 1);
    // The hard reset runs after the callbacks are set, so the starting properties already reach
    // termprop.
    vterm_screen_reset(screen_, 1);
    vterm_set_utf8(mode_parser_, 1);
    vterm_parser_set_callbacks(mode_parser_, &mode_callbacks, this);
}

// screen_ belongs to vt_ and is freed along with it.
VirtualTerminal::~VirtualTerminal() {
    vterm_free(mode_parser_);
    vterm_free(vt_);
}

// Each byte must go to both instances in the same order; otherwise the mode flags drift away from
// what the screen shows.
void VirtualTerminal::feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_input_write(mode_parser_, bytes.data(), bytes.size());
}

void VirtualTerminal::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    // Both parsers are resized together. rows_ and cols_ bound the loops in row_text, dump and
    // shows.
    vterm_set_size(mode_parser_, rows, cols);
}

std::string VirtualTerminal::row_text(int row) const {
    std::string text;
    for (int col = 0; col < cols_; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        // chars[0] is -1 in the right half of a wide character, so skipping that cell counts the
        // character once.
        if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide character
        if (cell.chars[0] == 0) {
            text += ' ';
            continue;
        }
        // Combining characters stored in the same cell follow their base character.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            append_utf8(text, cell.chars[i]);
    }
    return text;
}

std::string VirtualTerminal::dump() const {
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        std::string line = row_text(row);
        // On an all-space row, find_last_not_of returns npos, and npos + 1 wraps to 0, which
        // empties the line.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

// Matches within a single row only, so a text that wraps onto the next row is not found.
bool VirtualTerminal::shows(std::string_view text) const {
    for (int row = 0; row < rows_; ++row)
        if (row_text(row).find(text) != std::string::npos) return true;
    return false;
}

CellColour VirtualTerminal::colour(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    CellColour c;
    // Only indexed colours are copied; an RGB colour leaves the CellColour default in place.
    if (VTERM_COLOR_IS_INDEXED(&cell.fg)) c.fg = cell.fg.indexed.idx;
    if (VTERM_COLOR_IS_INDEXED(&cell.bg)) c.bg = cell.bg.indexed.idx;
    c.bold = cell.attrs.bold;
    return c;
}

Position VirtualTerminal::cursor() const {
    VTermPos pos{};
    // Row and column are 0-based. A 30-character prompt on row 14 gives {14, 30}.
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return Position{pos.row, pos.col};
}

}  // namespace e2e
