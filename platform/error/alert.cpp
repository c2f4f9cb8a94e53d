// Draws the terminal alert on the screen model and reads its keys: lines
// too wide for the screen wrap onto further rows, the arrow keys and Tab
// move between the choices, Enter or a choice's first letter chooses,
// Escape leaves without a choice.
#include "error/alert.h"

#include <algorithm>

#include "console/keys.h"
#include "console/screen.h"
#include "core/text_case.h"
#include "error/screen_text.h"

namespace rt {

namespace {

using console::Attr;
using console::Screen;

constexpr std::string_view mono_colours = "W+/N, I";
constexpr int border = 2;      // the frame and one blank on each side
constexpr int choice_gap = 2;  // blanks between two choices
constexpr int rows_besides_text = 4;  // the frame, a blank row, the choices row

std::string button(const std::string& choice) { return " " + choice + " "; }

struct Layout {
    std::vector<std::string> lines;  // the rows that the screen holds
    int top = 0, left = 0, bottom = 0, right = 0;
    int choices_row = 0;
    std::vector<int> choice_cols;
};

int choices_width(const std::vector<std::string>& choices)
{
    int width = 0;
    for (const std::string& c : choices)
        width += static_cast<int>(utf8_length(button(c))) + choice_gap;
    return width - choice_gap;
}

AlertRoom room_on(const Screen& s)
{
    return {static_cast<size_t>(std::max(s.rows() - rows_besides_text, 0)),
            static_cast<size_t>(std::max(s.cols() - 2 * border, 0))};
}

// Every line wrapped to the room's width; rows beyond its height give way,
// so that the choices always stand on the screen.
std::vector<std::string> rows_that_fit(const std::vector<std::string>& lines, AlertRoom room)
{
    std::vector<std::string> rows;
    for (const std::string& line : lines)
        for (std::string& row : wrap_text(line, room.cols)) {
            if (rows.size() == room.rows)
                return rows;
            rows.push_back(std::move(row));
        }
    return rows;
}

Layout lay_out(const Screen& s, const std::vector<std::string>& lines,
               const std::vector<std::string>& choices)
{
    Layout l;
    const AlertRoom room = room_on(s);
    l.lines = rows_that_fit(lines, room);
    int inner = choices_width(choices);
    for (const std::string& line : l.lines)
        inner = std::max(inner, static_cast<int>(utf8_length(line)));
    inner = std::min(inner, static_cast<int>(room.cols));
    const int width = inner + 2 * border;
    const int height = static_cast<int>(l.lines.size()) + rows_besides_text;
    l.top = (s.rows() - height) / 2;
    l.left = (s.cols() - width) / 2;
    l.bottom = l.top + height - 1;
    l.right = l.left + width - 1;
    l.choices_row = l.bottom - 1;
    int col = l.left + std::max((width - choices_width(choices)) / 2, 1);
    for (const std::string& c : choices) {
        l.choice_cols.push_back(col);
        col += static_cast<int>(utf8_length(button(c))) + choice_gap;
    }
    return l;
}

void draw_box(Screen& s, const Layout& l, Attr colour)
{
    const size_t inside = static_cast<size_t>(l.right - l.left - 1);
    s.put(l.top, l.left, "┌" + repeat("─", inside) + "┐", colour);
    for (int r = l.top + 1; r < l.bottom; ++r)
        s.put(r, l.left, "│" + std::string(inside, ' ') + "│", colour);
    s.put(l.bottom, l.left, "└" + repeat("─", inside) + "┘", colour);
    const int width = l.right - l.left + 1;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const int col = l.left + (width - static_cast<int>(utf8_length(l.lines[i]))) / 2;
        s.put(l.top + 1 + static_cast<int>(i), col, l.lines[i], colour);
    }
}

void draw_choices(Screen& s, const Layout& l, const std::vector<std::string>& choices,
                  size_t selected, Attr normal, Attr chosen)
{
    for (size_t i = 0; i < choices.size(); ++i)
        s.put(l.choices_row, l.choice_cols[i], button(choices[i]), i == selected ? chosen : normal);
    s.set_pos(l.choices_row, l.choice_cols[selected] + 1);
}

// The choice whose first letter is the key, letter case ignored; 0 if none.
int hotkey_choice(const std::vector<std::string>& choices, int key)
{
    const char32_t letter = key > 0 ? ascii_lower(static_cast<char32_t>(key)) : 0;
    if (letter < U'a' || letter > U'z')
        return 0;
    for (size_t i = 0; i < choices.size(); ++i)
        if (!choices[i].empty() && ascii_lower(static_cast<unsigned char>(choices[i][0])) == letter)
            return static_cast<int>(i) + 1;
    return 0;
}

int read_answer(Screen& s, const Layout& l, const std::vector<std::string>& choices,
                const std::vector<AlertKey>& keys, Attr normal, Attr chosen)
{
    size_t selected = 0;
    for (;;) {
        draw_choices(s, l, choices, selected, normal, chosen);
        const int key = s.read_key(-1);
        switch (key) {
        case 0: return -1;  // the input is gone: no key will ever come
        case console::keys::Escape: return 0;
        case console::keys::Enter: return static_cast<int>(selected) + 1;
        case console::keys::Right:
        case console::keys::Tab: selected = (selected + 1) % choices.size(); break;
        case console::keys::Left:
        case console::keys::ShiftTab: selected = (selected + choices.size() - 1) % choices.size(); break;
        default:
            for (const AlertKey& k : keys)
                if (k.key == key)
                    return k.answer;
            if (int answer = hotkey_choice(choices, key))
                return answer;
        }
    }
}

}  // namespace

AlertRoom alert_room()
{
    const Screen* s = console::screen();
    return s ? room_on(*s) : AlertRoom{};
}

int alert(const std::vector<std::string>& lines, const std::vector<std::string>& choices,
          std::string_view colours, const std::vector<AlertKey>& keys)
{
    Screen* s = console::screen();
    if (!s || choices.empty())
        return -1;
    const std::string_view spec = s->has_colour() ? colours : mono_colours;
    const Attr normal = console::parse_colour(spec, 0);
    const Attr chosen = console::parse_colour(spec, 1);
    const int row = s->row(), col = s->col();
    const Layout l = lay_out(*s, lines, choices);
    const Screen::Saved covered = s->save(l.top, l.left, l.bottom, l.right);
    draw_box(*s, l, normal);
    const int answer = read_answer(*s, l, choices, keys, normal, chosen);
    s->restore(covered);
    s->set_pos(row, col);
    s->refresh();
    return answer;
}

}  // namespace rt
