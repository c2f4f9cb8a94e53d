// The text screen model: cells, the print position and how text flows
// through them; the backend only shows what the model holds.
#include "console/screen.h"

#include <algorithm>

#include "console/state.h"
#include "console/utf8.h"

namespace rt::console {

// Cells start blank in the default colour; the count is computed in size_t so rows times columns
// does not overflow int.
Screen::Screen(int rows, int cols, std::unique_ptr<Backend> backend)
    : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows) * cols), backend_(std::move(backend))
{
}

Screen::~Screen() = default;

std::string Screen::row_text(int r) const
{
    std::string out;
    for (int c = 0; c < cols_; ++c)
        utf8_append(out, at(r, c).ch);
    return out;
}

bool Screen::has_colour() const { return backend_->has_colour(); }

void Screen::set_pos(int r, int c)
{
    // Clamped per axis: (-3, 200) on a 25x80 screen gives row 0, column 79.
    row_ = std::clamp(r, 0, rows_ - 1);
    col_ = std::clamp(c, 0, cols_ - 1);
}

void Screen::clear_rect(int top, int left, int bottom, int right)
{
    // Clipped to the screen first; a bottom above the top fills nothing.
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, cols_ - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            cells_[r * cols_ + c] = Cell{U' ', colour_};
}

void Screen::shift_rect(int top, int left, int bottom, int right, int rows, int cols)
{
    // The content is saved and blanked before copying, so no source cell is overwritten mid-way;
    // cell (r, c) takes the old cell at (r + rows, c + cols) when that lies inside. With rows 1
    // over rows 0-4, row 0 gets old row 1 and row 4 stays blank.
    const Saved before = save(top, left, bottom, right);
    clear_rect(top, left, bottom, right);
    const int width = before.right - before.left + 1;
    for (int r = before.top; r <= before.bottom; ++r) {
        for (int c = before.left; c <= before.right; ++c) {
            const int from_r = r + rows, from_c = c + cols;
            if (from_r >= before.top && from_r <= before.bottom && from_c >= before.left && from_c <= before.right)
                cells_[r * cols_ + c] = before.cells[(from_r - before.top) * width + (from_c - before.left)];
        }
    }
}

void Screen::scroll_up()
{
    // Rows shift one up over the first; the freed last row is blanked in the current colour.
    std::move(cells_.begin() + cols_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - cols_, cells_.end(), Cell{U' ', colour_});
}

void Screen::new_line()
{
    col_ = 0;
    if (row_ + 1 == rows_)
        scroll_up();
    else
        ++row_;
}

void Screen::put_char(char32_t ch)
{
    cells_[row_ * cols_ + col_] = Cell{ch, colour_};
    // Wrapping at once keeps col_ below cols_, so the print position always names a cell inside
    // the screen.
    if (++col_ == cols_)
        new_line();
}

void Screen::write(std::string_view utf8)
{
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t ch = utf8_next(utf8, pos);
        // The carriage return of a CR LF pair is skipped so the pair gives one new line; a lone
        // carriage return is put as a cell.
        if (ch == U'\r' && pos < utf8.size() && utf8[pos] == '\n')
            continue;
        if (ch == U'\n')
            new_line();
        else
            put_char(ch);
    }
}

void Screen::put(int r, int c, std::string_view utf8, Attr a)
{
    if (r < 0 || r >= rows_)
        return;
    size_t pos = 0;
    // Characters left of column 0 are consumed but not stored: put(r, -2, "abcd", a) shows "cd" at
    // columns 0 and 1.
    while (pos < utf8.size() && c < cols_) {
        const char32_t ch = utf8_next(utf8, pos);
        if (c >= 0)
            cells_[r * cols_ + c] = Cell{ch, a};
        ++c;
    }
}

Screen::Saved Screen::save(int top, int left, int bottom, int right) const
{
    // Clipped like clear_rect and copied row by row, the order restore reads them back in.
    Saved s{std::max(top, 0), std::max(left, 0), std::min(bottom, rows_ - 1), std::min(right, cols_ - 1), {}};
    for (int r = s.top; r <= s.bottom; ++r)
        for (int c = s.left; c <= s.right; ++c)
            s.cells.push_back(at(r, c));
    return s;
}

void Screen::restore(const Saved& s)
{
    auto it = s.cells.begin();
    for (int r = s.top; r <= s.bottom; ++r)
        for (int c = s.left; c <= s.right; ++c)
            cells_[r * cols_ + c] = *it++;
}

void Screen::refresh() { backend_->draw(*this); }

int Screen::read_key(int timeout_ms)
{
    refresh();
    // refresh comes first, so the backend shows the current cells while it waits.
    return backend_->read_key(timeout_ms);
}

int MemoryBackend::read_key(int)
{
    if (keys.empty())
        return 0;
    const int k = keys.front();
    keys.erase(keys.begin());
    return k;
}

Screen* screen() { return console_state.screen.get(); }

// Replacing the screen destroys the previous one and its backend.
void set_screen(std::unique_ptr<Screen> s) { console_state.screen = std::move(s); }

}  // namespace rt::console
