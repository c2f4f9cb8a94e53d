// The terminal a person would be looking at: libvterm fed with everything
// the program writes, read back cell by cell, with the modes the program
// left it in (cursor shown, alternate screen, application keys).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

struct CellColour {
    int fg = -1;  // palette index; -1 for the default or a direct colour
    int bg = -1;
    bool bold = false;
};

struct Position {
    int row = 0;
    int col = 0;
};

class VirtualTerminal {
public:
    // `answer` receives what the terminal sends back (replies to queries).
    VirtualTerminal(int rows, int cols, std::function<void(std::string_view)> answer);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // The characters of a row as UTF-8, every column (trailing blanks kept).
    std::string row_text(int row) const;
    // Every row, each ended by a line feed, trailing blanks removed: for
    // failure messages.
    std::string dump() const;
    bool shows(std::string_view text) const;
    CellColour colour(int row, int col) const;
    Position cursor() const;

    bool cursor_visible() const { return cursor_visible_; }
    bool in_alt_screen() const { return in_alt_screen_; }
    bool app_cursor_keys() const { return app_cursor_keys_; }
    bool app_keypad() const { return app_keypad_; }

private:
    friend struct VtermCallbacks;

    int rows_, cols_;
    VTerm* vt_;
    VTermScreen* screen_;
    // A second parser over the same bytes: libvterm keeps the key modes to
    // itself, so they are followed here.
    VTerm* mode_parser_;
    std::function<void(std::string_view)> answer_;
    bool cursor_visible_ = true;
    bool in_alt_screen_ = false;
    bool app_cursor_keys_ = false;
    bool app_keypad_ = false;
};

}  // namespace e2e
