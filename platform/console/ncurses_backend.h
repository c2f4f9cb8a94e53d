// The terminal as the screen's backend, driven by ncurses: full-screen
// drawing without the alternate screen, raw keys, and giving the terminal
// back on every way out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"

namespace rt::console {

class NcursesBackend final : public Backend {
public:
    // Opens the console: the process's terminal, or the controlling terminal
    // /dev/tty when standard input or output is not a terminal. Null, with
    // the reason in `why`, when there is no terminal or its type is unknown.
    static std::unique_ptr<NcursesBackend> open(std::string& why);
    ~NcursesBackend() override;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Standard input or output was not a terminal: /dev/tty was opened.
    bool own_console() const { return own_console_; }

    bool has_colour() const override { return colour_; }
    void draw(const Screen& s) override;
    int read_key(int timeout_ms) override;
    void end() override;

private:
    NcursesBackend() = default;
    int read_after_escape();
    int read_character(int lead);
    bool input_gone() const;
    void redraw();
    void put_cell(int r, int c, const Cell& cell);
    short pair_for(const Attr& a, unsigned& extra_attrs);

    int rows_ = 0, cols_ = 0;
    int in_fd_ = -1;
    bool own_console_ = false;
    bool colour_ = false;
    bool bright_colours_ = false;
    bool ended_ = false;
    std::vector<Cell> shadow_;  // what the terminal shows now
    std::vector<bool> pair_made_;
    const Screen* shown_ = nullptr;
};

}  // namespace rt::console
