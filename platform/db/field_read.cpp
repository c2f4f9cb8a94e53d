// A field's stored bytes turned into the Value the program reads: numbers,
// whole numbers, logicals, dates and text, or the blank value of the kind.
#include "db/field_read.h"

#include <charconv>
#include <cstring>

namespace rt {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <typename T>
T load(const uint8_t* p)
{
    // The file is little-endian, like every machine this runtime builds for.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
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
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t start = i;
    while (i < s.size() && is_digit(s[i]))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i]))
            ++i;
    }
    double x = 0.0;
    auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, x, std::chars_format::fixed);
    (void)end;
    if (ec != std::errc() || x == 0.0)
        return 0.0;  // also keeps "-0.00" from showing a sign
    return negative ? -x : x;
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
    default: read_blank(f, double_decimals, out); break;
    }
}

}  // namespace rt
