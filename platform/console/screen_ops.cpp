// The screen operations that programs call: `scroll`, `setpos`,
// `_stdunitpi` and `qout6`.
#include <algorithm>
#include <cstdio>
#include <string>

#include "console/output.h"
#include "console/stdio.h"
#include "core/error.h"
#include "core/format.h"
#include "core/frame.h"
#include "core/whole.h"

namespace rt {

namespace {

using console::Screen;

// A missing, null or non-numeric argument counts as absent, so callers fall back to their
// defaults.
bool is_number(int argc, Value** argv, int i) { return i < argc && argv[i] && argv[i]->is_integer_or_number(); }

// A coordinate as a whole number; far-off values stay far off without
// overflowing.
int whole(double x) { return static_cast<int>(whole_within(x, -1'000'000, 1'000'000)); }

int arg_or(int argc, Value** argv, int i, int fallback)
{
    return is_number(argc, argv, i) ? whole(argv[i]->as_double()) : fallback;
}

// Texts as they are, numbers through number_text, logicals as .T. or .F.; any other kind prints as
// an empty string.
std::string item_text(const Value& v)
{
    switch (v.kind()) {
    case Kind::Text: return std::string(v.text());
    case Kind::Integer:
    case Kind::Number: return number_text(v);
    case Kind::Logical: return v.logical() ? ".T." : ".F.";
    case Kind::Nil: return "NIL";
    default: return "";
    }
}

}  // namespace

Value* scroll(int argc, Value** argv)
{
    Screen* s = console::screen();
    if (!s)
        return &nil_value();
    // Missing corners default to the whole screen and every corner is clamped onto it before the
    // order check, so on a 25-row screen scroll(10, 0, 5) reaches the par1/par3 error with 10 and
    // 5.
    const int last_row = s->rows() - 1, last_col = s->cols() - 1;
    const int top = std::clamp(arg_or(argc, argv, 0, 0), 0, last_row);
    const int left = std::clamp(arg_or(argc, argv, 1, 0), 0, last_col);
    const int bottom = std::clamp(arg_or(argc, argv, 2, last_row), 0, last_row);
    const int right = std::clamp(arg_or(argc, argv, 3, last_col), 0, last_col);
    const int row_shift = arg_or(argc, argv, 4, 0);
    const int col_shift = arg_or(argc, argv, 5, 0);
    char text[64];
    if (top > bottom) {
        std::snprintf(text, sizeof text, "SCROLL wrong par1 (%d) vs. par3 (%d)", top, bottom);
        return runtime_error(902, text);
    }
    if (left > right) {
        std::snprintf(text, sizeof text, "SCROLL wrong par2 (%d) vs. par4 (%d)", left, right);
        return runtime_error(902, text);
    }
    // Zero shifts blank the area; otherwise a positive row shift moves content up and a positive
    // column shift moves it left, as Screen::shift_rect takes them.
    if (row_shift == 0 && col_shift == 0)
        s->clear_rect(top, left, bottom, right);
    else
        s->shift_rect(top, left, bottom, right, row_shift, col_shift);
    s->refresh();
    return &nil_value();
}

Value* setpos(int argc, Value** argv)
{
    // Both coordinates are checked before the screen, so the 403 error comes even without a
    // console.
    if (!is_number(argc, argv, 0) || !is_number(argc, argv, 1))
        return runtime_error(403, "SetPos(): row and column needed");
    Screen* s = console::screen();
    if (!s)
        return &nil_value();
    // Screen::set_pos puts a negative coordinate at 0 and one past the end
    // on the last row or column.
    s->set_pos(whole(round_decimals(argv[0]->as_double(), 0)), whole(round_decimals(argv[1]->as_double(), 0)));
    s->refresh();
    return &nil_value();
}

Value* _stdunitpi(int argc, Value** argv)
{
    // The first argument comes back as a copy when it is text or a number from 0 to 5; otherwise a
    // true second argument gives true and a true third gives false. For example (7, .T., .T.)
    // gives true.
    if (argc > 0 && argv[0]) {
        const Value& unit = *argv[0];
        if (unit.is(Kind::Text) || (unit.is_integer_or_number() && unit.as_double() >= 0 && unit.as_double() <= 5))
            return value_temp_copy(argv[0]);
    }
    if (argc > 1 && argv[1] && argv[1]->is(Kind::Logical) && argv[1]->logical())
        return &true_value();
    if (argc > 2 && argv[2] && argv[2]->is(Kind::Logical) && argv[2]->logical())
        return &false_value();
    return &nil_value();
}

Value* qout6(int argc, Value** argv)
{
    if (argc < 6)
        return runtime_error(403, "Qqout6(cColor,cGuicolor,oFont,cPrintColor,split,NIL,[list]): at least 6 arguments required");
    std::string line;
    // Items from the seventh argument on are joined by one space: "A" and 3 give "A 3"; with just
    // six arguments the line is empty.
    for (int i = 6; i < argc; ++i) {
        if (i > 6)
            line += ' ';
        line += item_text(*argv[i]);
    }
    // Only a non-empty text colour is parsed; otherwise output_line leaves the screen in its
    // current colour.
    if (argv[0]->is(Kind::Text) && !argv[0]->text().empty()) {
        const console::Attr colour = console::parse_colour(argv[0]->text());
        console::output_line(line, &colour);
    } else {
        console::output_line(line);
    }
    return &nil_value();
}

}  // namespace rt
