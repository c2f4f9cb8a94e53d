// A field's stored bytes turned into the Value the program reads: numbers,
// whole numbers, logicals, dates and text, or the blank value of the kind.
#include "db/field_read.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace rt {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Appends the digits from p on to `digits` and returns the first character
// that is not one. Past 19 digits the sum wraps; the caller then reads the
// text with the library's conversion instead.
const char* read_digits(const char* p, const char* end, uint64_t& digits)
{
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned('0');
        if (d > 9)
            break;
        digits = digits * 10 + d;
    }
    return p;
}

// Whole numbers of up to 15 digits and their powers of ten are exact doubles.
// Longer texts, leading zeros counted, and those with an exponent go to the
// library's conversion.
constexpr int exact_digits = 15;
constexpr double powers_of_ten[exact_digits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A numeric field as the tables write one: at least a word wide, its value
// in the last eight characters, right-aligned behind blanks, digits with at
// most one point. Read a word at a time, it costs no branch per character.
// False for any other text, which the character-by-character reading takes.
constexpr uint64_t every_byte(uint8_t b) { return 0x0101010101010101ull * b; }

bool read_aligned_word(std::string_view s, double& out)
{
    constexpr size_t word = 8;
    if (s.size() < word)
        return false;
    for (size_t i = 0; i + word < s.size(); ++i)
        if (s[i] != ' ')
            return false;
    uint64_t w;
    std::memcpy(&w, s.data() + s.size() - word, word);  // the first character in the lowest byte

    // Leading blanks become leading zeros.
    const uint64_t not_blank = w ^ every_byte(' ');
    if (not_blank != 0) {
        const uint64_t blanks = (uint64_t(1) << (std::countr_zero(not_blank) & ~7)) - 1;
        w = (w & ~blanks) | (every_byte('0') & blanks);
    } else {
        w = every_byte('0');
    }
    // The first point goes; the characters before it move up one place
    // behind a new leading zero.
    int fraction = 0;
    const uint64_t not_point = w ^ every_byte('.');
    const uint64_t points = (not_point - every_byte(1)) & ~not_point & every_byte(0x80);
    if (points != 0) {
        const int at = std::countr_zero(points) / 8;
        const uint64_t before = (uint64_t(1) << (8 * at)) - 1;
        w = uint64_t('0') | (w & before) << 8 | (w & ~(before << 8 | 0xFF));
        fraction = int(word) - 1 - at;
    }
    const uint64_t high_nibbles = every_byte(0xF0);
    if ((w & high_nibbles) != every_byte('0') || ((w + every_byte(6)) & high_nibbles) != every_byte('0'))
        return false;
    // Eight digits, the first the highest: pairs, then fours, then all.
    uint64_t v = w - every_byte('0');
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
    // At most eight digits: exact, and so is the one division.
    out = v == 0 ? 0.0 : double(v) / powers_of_ten[fraction];
    return true;
}

// Where a text beyond the double's range lies: the power of ten of its first
// significant digit, from the mantissa and the exponent that the conversion
// read (`stop` is where it ended). Positive above the largest double,
// negative below the smallest.
int64_t leading_power(const char* start, const char* mantissa_end, const char* stop)
{
    const char* const point = std::find(start, mantissa_end, '.');
    const char* const first = std::find_if(start, mantissa_end, [](char c) { return c >= '1' && c <= '9'; });
    int64_t power = first < point ? point - first - 1 : point - first;
    if (stop > mantissa_end) {
        const char* e = mantissa_end + 1;
        const bool below = *e == '-';
        if (*e == '-' || *e == '+')
            ++e;
        // Capped far beyond any text's length, where the sum's sign is settled.
        constexpr int64_t cap = int64_t(1) << 48;
        int64_t exponent = 0;
        for (; e < stop; ++e)
            exponent = std::min(cap, exponent * 10 + (*e - '0'));
        power += below ? -exponent : exponent;
    }
    return power;
}

// A mantissa of more digits than are exact, or one with an exponent after
// it, through the library's conversion: the correctly rounded double, with
// an exponent read only when it is complete. A text beyond the largest
// double is an infinity, one below the smallest a zero, as the C library's
// strtod gives them; the library's conversion leaves them to its caller.
double converted(const char* start, const char* mantissa_end, const char* end, bool negative)
{
    double x = 0.0;
    const auto [stop, ec] = std::from_chars(start, end, x, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        x = leading_power(start, mantissa_end, stop) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (x == 0.0)
        return 0.0;
    return negative ? -x : x;
}

template <typename T>
T load(const uint8_t* p)
{
    // The file is little-endian, like every machine this runtime builds for.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Currency: a count of ten-thousandths. Up to 2^53 the count is an exact
// double and the one division rounds correctly; beyond, converting it first
// would round twice, so its decimal text goes through the conversion.
double currency_value(int64_t count)
{
    constexpr int64_t exact = int64_t(1) << 53;
    if (count >= -exact && count <= exact)
        return double(count) / 10000.0;
    char text[24];
    const uint64_t magnitude = count < 0 ? 0 - uint64_t(count) : uint64_t(count);
    char* const end = std::to_chars(text, text + sizeof text - 1, magnitude).ptr;
    std::memmove(end - 3, end - 4, 4);
    end[-4] = '.';
    double x = 0.0;
    std::from_chars(text, end + 1, x);
    return count < 0 ? -x : x;
}

void read_blank(const DbfField& f, int double_decimals, Value& out)
{
    switch (f.kind) {
    case FieldKind::Memo:
    case FieldKind::UnusableText: out.set_text(""); break;
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::UnusableInteger: out.set_integer(0); break;
    case FieldKind::Double: out.set_number(0.0, double_decimals); break;
    case FieldKind::Currency:
    case FieldKind::UnusableNumber: out.set_number(0.0, f.decimals); break;
    case FieldKind::UnusableDate: out.set_date(0); break;
    // The stored kinds read their blank from a record of blanks.
    case FieldKind::Text:
    case FieldKind::Numeric:
    case FieldKind::Logical:
    case FieldKind::Date: break;
    }
}

bool stored_as_text(FieldKind k)
{
    return k == FieldKind::Text || k == FieldKind::Numeric || k == FieldKind::Logical || k == FieldKind::Date;
}

}  // namespace

double parse_numeric(std::string_view s)
{
    if (double x; read_aligned_word(s, x))
        return x;
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';

    // The digits as a whole number and how many stand after the point.
    const char* const start = p;
    uint64_t digits = 0;
    p = read_digits(p, end, digits);
    int count = int(p - start);
    int fraction = 0;
    if (p < end && *p == '.') {
        const char* const after_point = ++p;
        p = read_digits(p, end, digits);
        fraction = int(p - after_point);
        count += fraction;
    }

    // An exponent, as some writers put one in: rare, left to the library.
    if (p < end && (*p == 'e' || *p == 'E'))
        return converted(start, p, end, negative);
    if (count <= exact_digits) {
        // Both operands are exact doubles, so the one division rounds
        // correctly: the same double the library's conversion gives, and
        // the same with either sign. Nothing waits for the quotient here.
        if (digits == 0)
            return 0.0;  // also keeps "-0.00" from showing a sign
        const auto whole = double(negative ? -int64_t(digits) : int64_t(digits));
        return fraction == 0 ? whole : whole / powers_of_ten[fraction];
    }
    return converted(start, p, end, negative);
}

int32_t parse_date(std::string_view s)
{
    if (s.size() < 8)
        return 0;
    int part[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        for (int n = 0; n < widths[k]; ++n, ++pos) {
            if (!is_digit(s[pos]))
                return 0;
            part[k] = part[k] * 10 + (s[pos] - '0');
        }
    }
    const int y = part[0], m = part[1], d = part[2];
    static const int days_in_month[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y == 0 || m < 1 || m > 12 || d < 1 || d > days_in_month[m - 1] || (m == 2 && d == 29 && !leap))
        return 0;
    // The Julian day number of a Gregorian date.
    const int a = (14 - m) / 12;
    const int yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void read_field(const DbfField& f, const uint8_t* record, bool blank, int double_decimals, Value& out)
{
    if ((blank && !stored_as_text(f.kind)) || !field_usable(f.kind) || f.kind == FieldKind::Memo) {
        read_blank(f, double_decimals, out);
        return;
    }
    const uint8_t* p = record + f.offset;
    const std::string_view text(reinterpret_cast<const char*>(p), f.length);
    switch (f.kind) {
    case FieldKind::Text: out.set_text(text); break;
    case FieldKind::Numeric: out.set_number(parse_numeric(text), f.decimals, int(f.length)); break;
    case FieldKind::Logical: out.set_logical(f.length > 0 && p[0] == 'T'); break;
    case FieldKind::Date: out.set_date(parse_date(text)); break;
    case FieldKind::Short: out.set_integer(load<int16_t>(p)); break;
    case FieldKind::Long: out.set_integer(load<int32_t>(p)); break;
    case FieldKind::Double: out.set_number(load<double>(p), double_decimals); break;
    case FieldKind::Currency: out.set_number(currency_value(load<int64_t>(p)), f.decimals); break;
    default: read_blank(f, double_decimals, out); break;
    }
}

}  // namespace rt
