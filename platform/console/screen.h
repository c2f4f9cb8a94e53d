// The text screen of the standard console object: a model of cells and a
// print position that the runtime writes, reads back and hands to a
// backend for display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::console {

// A colour pair as the platform writes it ("W+/R": bright white on red).
struct Attr {
    uint8_t fg = 7;  // 0-7 black, blue, green, cyan, red, magenta, brown, white
    uint8_t bg = 0;
    bool bright = false;
    bool reverse = false;
    bool operator==(const Attr&) const = default;
};
// Parses one colour of a colour string such as "W+/R" or "I"; the second
// element of "W+/R, W+/B" is picked with `index`.
Attr parse_colour(std::string_view spec, int index = 0);

struct Cell {
    char32_t ch = U' ';
    Attr attr;
    bool operator==(const Cell&) const = default;
};

class Backend;

class Screen {
public:
    Screen(int rows, int cols, std::unique_ptr<Backend> backend);
    ~Screen();

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int row() const { return row_; }
    int col() const { return col_; }
    const Cell& at(int r, int c) const { return cells_[r * cols_ + c]; }
    // The characters of a row as UTF-8, trailing blanks kept.
    std::string row_text(int r) const;
    bool has_colour() const;

    Attr colour() const { return colour_; }
    void set_colour(Attr a) { colour_ = a; }
    Attr standard_colour() const { return Attr{}; }

    // Moves the print position (clamped to the screen).
    void set_pos(int r, int c);
    // Fills a rectangle, bounds included, with blanks in the current colour.
    void clear_rect(int top, int left, int bottom, int right);
    // Moves the content of a rectangle up by `rows` and left by `cols`
    // (negative: down, right); cells that nothing moves into become blank.
    void shift_rect(int top, int left, int bottom, int right, int rows, int cols);
    // Column 0 of the next row; at the last row the whole screen moves up.
    void new_line();
    // Writes UTF-8 text at the print position: wraps after the last column,
    // moves the screen up below the last row, starts a new line at a line
    // feed (a carriage return just before it is dropped).
    void write(std::string_view utf8);
    // Draws text at a place without moving the print position or wrapping
    // (alerts, the debugger).
    void put(int r, int c, std::string_view utf8, Attr a);

    // What an alert covers, to be drawn again when it closes.
    struct Saved {
        int top, left, bottom, right;
        std::vector<Cell> cells;
    };
    Saved save(int top, int left, int bottom, int right) const;
    void restore(const Saved& s);

    // Hands what changed to the backend and places its cursor on the print
    // position.
    void refresh();
    // Shows the screen, then reads a key as the backend does.
    int read_key(int timeout_ms);
    Backend& backend() { return *backend_; }

private:
    void scroll_up();
    void put_char(char32_t ch);

    int rows_, cols_;
    int row_ = 0, col_ = 0;
    Attr colour_;
    std::vector<Cell> cells_;
    std::unique_ptr<Backend> backend_;
};

// Where the screen is shown and keys come from: the terminal through
// ncurses, or memory in unit tests.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool has_colour() const = 0;
    virtual void draw(const Screen& s) = 0;
    // A key code (see keys.h); 0 when none came within `timeout_ms`
    // (negative: wait without a limit) or the terminal is gone.
    virtual int read_key(int timeout_ms) = 0;
    // Gives the terminal back as it was at start.
    virtual void end() = 0;
};

// A backend that shows nothing and hands out queued keys: for tests.
class MemoryBackend : public Backend {
public:
    std::vector<int> keys;  // handed out from the front
    bool colour = true;
    int draws = 0;
    bool ended = false;
    bool has_colour() const override { return colour; }
    void draw(const Screen&) override { ++draws; }
    // The next queued key; 0 once the queue is empty, as if no key came.
    int read_key(int timeout_ms) override;
    void end() override { ended = true; }
};

// The standard console object's screen, or null before the console is set up.
Screen* screen();
void set_screen(std::unique_ptr<Screen> s);

}  // namespace rt::console
