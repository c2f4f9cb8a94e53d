// Numbers as text: the rounding rule, the fixed-point text that `str`
// writes, and the joining of a literal with a text.
#include "core/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "core/error.h"
#include "core/frame.h"
#include "core/whole.h"

namespace rt {
namespace {

constexpr int kDefaultWidth = 10;
// A width argument beyond this is taken as this: the text is made in memory.
constexpr int kMaxWidth = 65535;
// The second double below one half: a fraction above it rounds away from zero.
constexpr double kHalfThreshold = 0.4999999999999999;

// 10^n, each the double nearest to the exact power.
double power_of_ten(int n)
{
    static const std::array<double, max_decimals + 1> powers = [] {
        std::array<double, max_decimals + 1> p{};
        for (int i = 0; i <= max_decimals; ++i) {
            const std::string literal = "1e" + std::to_string(i);
            std::from_chars(literal.data(), literal.data() + literal.size(), p[static_cast<size_t>(i)]);
        }
        return p;
    }();
    return powers[static_cast<size_t>(n)];
}

double fraction_of_magnitude(double y)
{
    const double a = std::fabs(y);
    return a - std::trunc(a);
}

double without_negative_zero(double x)
{
    return x == 0.0 ? 0.0 : x;
}

// `str` shows the same number again and again: the last rounding is kept
// (in the core's state).
double rounded_for_text(double x, int n)
{
    detail::RoundingMemo& memo = core_state.rounding;
    if (memo.valid && memo.decimals == n && (x == memo.value || x == memo.result))
        return memo.result;
    const double result = round_decimals(x, n);
    memo = {true, n, x, result};
    return result;
}

// x in fixed-point notation with exactly n digits after the point, the
// minus sign directly before the first digit, "." whatever the locale.
// An infinity is "inf" or "-inf"; a NaN is no negative number whatever its
// sign bit (which x86 sets on inf - inf), so it is "nan".
std::string fixed_text(double x, int n)
{
    if (std::isnan(x))
        return "nan";
    if (x != 0.0)
        x = rounded_for_text(x, n);
    x = without_negative_zero(x);
    // 309 digits before the point at most, the point, 255 after, the sign.
    char buffer[600];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, n);
    return std::string(buffer, written.ptr);
}

std::string padded(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

int own_width(const Value& v)
{
    return v.width() >= 0 ? v.width() : kDefaultWidth;
}

int own_decimals(const Value& v)
{
    return v.is(Kind::Number) ? v.decimals() : 0;
}

int whole_argument(const Value& v, int low, int high)
{
    return static_cast<int>(whole_within(v.as_double(), low, high));
}

Value* new_text(const std::string& text)
{
    Value* t = temp_new();
    t->set_text(text);
    return t;
}

}  // namespace

double round_decimals(double x, int n)
{
    if (x == 0.0)
        return 0.0;
    const double s = x >= 0.0 ? 1.0 : -1.0;
    if (n <= 0) {
        const double y = fraction_of_magnitude(x) > kHalfThreshold ? x + s : x;
        return without_negative_zero(std::trunc(y));
    }
    const double p = power_of_ten(std::min(n, max_decimals));
    double y = x * p;
    // A value too large to scale has no digits to round at that place.
    if (!std::isfinite(y))
        return x;
    if (fraction_of_magnitude(y) > kHalfThreshold)
        y = std::trunc(y) + s;
    return without_negative_zero(std::trunc(y) / p);
}

std::string number_text(const Value& v)
{
    return padded(fixed_text(v.as_double(), own_decimals(v)), own_width(v));
}

// With a width argument the decimals default to 0 and a text wider than the
// width becomes asterisks; with the value alone nothing is ever cut.
Value* str(int argc, Value** argv)
{
    if (argc < 1 || !argv[0]->is_integer_or_number())
        return &shared_empty_text();
    const Value& v = *argv[0];
    const bool width_given = argc >= 2 && argv[1]->is_integer_or_number();
    const bool decimals_given = argc >= 3 && argv[2]->is_integer_or_number();
    if (!width_given && !decimals_given)
        return new_text(number_text(v));
    const int width = width_given ? whole_argument(*argv[1], 0, kMaxWidth) : own_width(v);
    const int decimals = decimals_given ? whole_argument(*argv[2], 0, max_decimals) : (width_given ? 0 : own_decimals(v));
    const std::string text = fixed_text(v.as_double(), decimals);
    if (width_given && static_cast<int>(text.size()) > width)
        return new_text(std::string(static_cast<size_t>(width), '*'));
    return new_text(padded(text, width));
}

Value* literal_concat(const char* literal, Value* text)
{
    if (!text->is(Kind::Text))
        return runtime_error(201, "strings can only be concatenated to strings");
    std::string joined(literal != nullptr ? literal : "");
    joined.append(text->text());
    return new_text(joined);
}

}  // namespace rt
