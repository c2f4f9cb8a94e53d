// Field values by type: the text of numbers, dates and logicals, the binary
// whole numbers and doubles, and the blank value of every kind.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "support/dbf_writer.h"

#include "db/field_read.h"

namespace {

using rt::Kind;
using rt::Value;
using testing_rt::DbfWriter;

TEST(ParseNumeric, TextToNumber)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"       1", 1.0},       {"   12.50", 12.5},   {"-3.25", -3.25},     {"+7", 7.0},
        {"        ", 0.0},       {"", 0.0},           {"*****", 0.0},       {"  -", 0.0},
        {" .", 0.0},             {".5", 0.5},         {"5.", 5.0},          {"-.25", -0.25},
        {"12abc", 12.0},         {"1.5.3", 1.5},      {"x1", 0.0},          {"  - 5", 0.0},
        {"007", 7.0},            {"0.1", 0.1},        {"-0.00", 0.0},       {"12 34", 12.0},
        {"123456789012345678", 123456789012345678.0},
        {"0.123456", 0.123456},
        {"     123", 123.0},
        {"1.000000", 1.0},
        {"  +.5", 0.5},
        {"-  12", 0.0},
        {"--1", 0.0},
        {"1-2", 1.0},
        {"00012.0500", 12.05},
        {"0000000000000000000000123", 123.0},
        {"0.00000000000000000000000", 0.0},
        {"1234567890123456", 1234567890123456.0},
        {"12345678901234567890123", 12345678901234567890123.0},
        {"\xff" "12", 0.0},
        {"12\xff" "3", 12.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::parse_numeric(c.text), c.value) << '"' << c.text << '"';
}

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

// Exponents as JavaScript and other writers put them: the correctly rounded
// double, compared to the bit; an exponent without its digits is no part of
// the number. Beyond the largest double a text reads as an infinity, below
// the smallest as a zero without a sign.
TEST(ParseNumeric, TextWithAnExponent)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::string zeros(400, '0');
    struct Case {
        std::string text;
        double value;
    } cases[] = {
        {"1e5", 1e5},
        {"1.5E-3", 1.5e-3},
        {"-4e-05", -4e-05},
        {"5e-7", 5e-7},
        {"1.2e-7", 1.2e-7},
        {"1e+21", 1e21},
        {"+2E+2", 200.0},
        {"1E05", 1e5},
        {"5.e3", 5000.0},
        {".5e1", 5.0},
        {"-.25E+1", -2.5},
        {"0e5", 0.0},
        {"-0.0e-3", 0.0},
        // Leading blanks, and right-aligned in fields of 8 and more characters.
        {"   1.5e3", 1500.0},
        {"    5e-7", 5e-7},
        {"  1.2e-7", 1.2e-7},
        {"     -4e-05", -4e-05},
        // An incomplete exponent: the number before it counts.
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1.5E", 1.5},
        {"  2E-", 2.0},
        {"1e 5", 1.0},
        {"1e--5", 1.0},
        {"1e+-5", 1.0},
        {"1e.5", 1.0},
        // No digits before the exponent: nothing readable.
        {"e5", 0.0},
        {"-e5", 0.0},
        {".e5", 0.0},
        {"E", 0.0},
        // Whatever follows the exponent's digits is no part of it.
        {"1e5x", 1e5},
        {"1e5.5", 1e5},
        {"2e3e4", 2000.0},
        {"1e5 7", 1e5},
        // Mantissas beyond the exact digits.
        {"12345678901234567890e-10", 1234567890.123456789},
        {"1234567890.1234567890123E+5", 123456789012345.67890123},
        {"9007199254740993e0", 9007199254740993.0},
        {"0.00000000000000000000001234e20", 0.001234},
        // The edges of the double's range.
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.7976931348623158e+308", std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"1e-310", 1e-310},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"2.5e-324", std::numeric_limits<double>::denorm_min()},
        {"-3e-320", -3e-320},
        // Beyond it.
        {"1.7976931348623159e308", inf},
        {"1e999", inf},
        {"-1e999", -inf},
        {"1e99999999999999999999999", inf},
        {"2.4e-324", 0.0},
        {"1e-999", 0.0},
        {"-1e-999", 0.0},
        {"1e-99999999999999999999999", 0.0},
        // Which side of the range a text lies on is the place of its first
        // significant digit, wherever the point and the exponent put it.
        {"1" + zeros, inf},
        {"-1" + zeros + "e", -inf},
        {"1" + zeros + "e-100", 1e300},
        {"1" + zeros + "e-800", 0.0},
        {"0." + zeros + "1e+300", 1e-101},
        {"0." + zeros + "1e+5", 0.0},
        {"0." + zeros + "1", 0.0},
        {"0." + zeros + "1e+999", inf},
        {"00000" + zeros + "7e300", 7e300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bits(rt::parse_numeric(c.text)), bits(c.value))
            << '"' << c.text << "\" reads " << rt::parse_numeric(c.text) << ", not " << c.value;
}

TEST(ParseNumeric, GivesTheCorrectlyRoundedDoubleForEveryLengthOfDigits)
{
    // The short path and the library's conversion must agree to the bit,
    // on both sides of the limit of exact digits.
    std::mt19937_64 rng(7);
    for (int digits = 1; digits <= 20; ++digits) {
        for (int point = 0; point <= digits; ++point) {
            for (int k = 0; k < 200; ++k) {
                std::string text;
                for (int d = 0; d < digits; ++d) {
                    if (d == digits - point && point > 0)
                        text += '.';
                    text += char('0' + rng() % 10);
                }
                double expected = 0;
                std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
                ASSERT_EQ(rt::parse_numeric(text), expected) << text;
                ASSERT_EQ(rt::parse_numeric("-" + text), expected == 0 ? 0.0 : -expected) << text;
            }
        }
    }
    for (const char* text : {"0.0000000000000000000000001", "0.00000000000000000000001234", "9007199254740993"}) {
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected, std::chars_format::fixed);
        EXPECT_EQ(rt::parse_numeric(text), expected) << text;
    }
}

TEST(ParseNumeric, AgreesWithTheLibraryAfterLeadingBlanksAndZeros)
{
    // Leading zeros count toward the limit of the short path: a text with
    // many of them goes to the library's conversion, with the same result.
    std::mt19937_64 rng(11);
    for (int zeros = 0; zeros <= 25; ++zeros) {
        for (int digits = 1; digits <= 18; ++digits) {
            for (int point = -1; point <= digits; ++point) {
                std::string text(rng() % 4, ' ');
                text.append(size_t(zeros), '0');
                for (int d = 0; d < digits; ++d) {
                    if (d == point)
                        text += '.';
                    text += char('1' + rng() % 9);
                }
                double expected = 0;
                const size_t first = text.find_first_not_of(' ');
                std::from_chars(text.data() + first, text.data() + text.size(), expected, std::chars_format::fixed);
                ASSERT_EQ(rt::parse_numeric(text), expected) << '"' << text << '"';
            }
        }
    }
}

bool digit_at(const std::string& text, size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; }

// What a numeric text means, spelled out: blanks, a sign, then the longest
// run of digits with at most one point, and an exponent when "e" or "E", a
// sign and at least one digit follow, converted by the C library's strtod
// (in the C locale of the tests); nothing else counts.
double meaning_of(const std::string& text)
{
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0.0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+')
        negative = text[i++] == '-';
    const size_t start = i;
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point)
            point = true;
        else if (digit_at(text, i))
            digits = true;
        else
            break;
    }
    if (!digits)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (digit_at(text, j)) {
            while (digit_at(text, j))
                ++j;
            i = j;
        }
    }
    const std::string number = text.substr(start, i - start);
    const double x = std::strtod(number.c_str(), nullptr);
    return x == 0.0 ? 0.0 : (negative ? -x : x);
}

TEST(ParseNumeric, FieldsOfEveryShapeMeanWhatTheirCharactersSay)
{
    // Right-aligned fields take the word-at-a-time reading; every other
    // shape must come out exactly as the character-by-character one.
    std::mt19937_64 rng(5);
    const std::string odd(" .-+x\xff\0eEeE", 11);
    for (int k = 0; k < 200000; ++k) {
        const size_t width = 6 + rng() % 8;
        std::string text(width, ' ');
        const size_t start = rng() % (width + 1);
        for (size_t i = start; i < width; ++i)
            text[i] = char('0' + rng() % 10);
        if (start < width && rng() % 4 != 0)
            text[start + rng() % (width - start)] = '.';
        for (int n = int(rng() % 3) - 1; n > 0; --n)
            text[rng() % width] = odd[rng() % odd.size()];
        ASSERT_EQ(rt::parse_numeric(text), meaning_of(text)) << '"' << text << '"';
    }
}

TEST(ParseNumeric, ExponentsOfEveryShapeMeanWhatStrtodReads)
{
    // A mantissa of 1 to 20 digits, perhaps a point, then an exponent mark
    // with or without a sign and 0 to 4 digits, in a field of blanks and
    // perhaps something after it.
    std::mt19937_64 rng(17);
    const char* marks[] = {"e", "E", "e+", "e-", "E+", "E-", "+", "-"};
    const char* after[] = {"", "", " ", "x", ".", "e", "5"};
    for (int k = 0; k < 100000; ++k) {
        std::string text(rng() % 4, ' ');
        if (rng() % 3 == 0)
            text += rng() % 2 ? '-' : '+';
        const int digits = 1 + int(rng() % 20);
        const int point = int(rng() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += char('0' + rng() % 10);
        }
        text += marks[rng() % std::size(marks)];
        for (int d = int(rng() % 5); d > 0; --d)
            text += char('0' + rng() % 10);
        text += after[rng() % std::size(after)];
        ASSERT_EQ(bits(rt::parse_numeric(text)), bits(meaning_of(text))) << '"' << text << '"';
    }
}

TEST(ParseNumeric, NegativeZeroShowsNoSign)
{
    EXPECT_FALSE(std::signbit(rt::parse_numeric("-0.00")));
}

TEST(ParseNumeric, NotAffectedByTheLocale)
{
    // A decimal comma is not part of a number: the digits before it are.
    EXPECT_EQ(rt::parse_numeric("  3,75"), 3.0);
}

TEST(ParseDate, DatesAsJulianDays)
{
    struct Case {
        const char* text;
        int32_t day;
    } cases[] = {
        {"19700101", 2440588}, {"20000229", 2451604}, {"20261212", 2461387}, {"00010101", 1721426},
        {"        ", 0},       {"19000229", 0},       {"20231301", 0},       {"20230132", 0},
        {"2023010", 0},        {"2023-1-1", 0},       {"00000101", 0},       {"20230100", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::parse_date(c.text), c.day) << c.text;
}

// One field, read from the record of a table written with that field.
struct OneField {
    rt::DbfField field;
    std::vector<uint8_t> bytes;

    OneField(char type, int length, int decimals, const std::string& value)
    {
        DbfWriter w;
        w.field("F", type, length, decimals).record({value});
        bytes = w.bytes();
        rt::DbfLayout layout;
        EXPECT_EQ(rt::read_dbf_header(bytes, false, layout).fault, rt::DbfFault::None);
        field = layout.fields[0];
        record = bytes.data() + layout.header_length;
    }
    Value read(bool blank = false, int double_decimals = 2) const
    {
        Value v;
        rt::read_field(field, record, blank, double_decimals, v);
        return v;
    }
    const uint8_t* record;
};

TEST(ReadField, NumericFieldsCarryTheirLengthAndDecimals)
{
    const Value n = OneField('N', 8, 2, "12.50").read();
    ASSERT_EQ(n.kind(), Kind::Number);
    EXPECT_EQ(n.number(), 12.5);
    EXPECT_EQ(n.decimals(), 2);
    EXPECT_EQ(n.width(), 8);

    const Value f = OneField('F', 10, 4, "-0.1250").read();
    EXPECT_EQ(f.number(), -0.125);
    EXPECT_EQ(f.decimals(), 4);
    EXPECT_EQ(f.width(), 10);

    const Value blank = OneField('N', 6, 3, "").read();
    EXPECT_EQ(blank.kind(), Kind::Number);
    EXPECT_EQ(blank.number(), 0.0);
    EXPECT_EQ(blank.decimals(), 3);
    EXPECT_EQ(blank.width(), 6);
}

TEST(ReadField, LogicalIsTrueOnlyForCapitalT)
{
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"T", true}, {"t", false}, {"Y", false}, {"F", false}, {"", false}, {"?", false}};
    for (const Case& c : cases) {
        const Value v = OneField('L', 1, 0, c.text).read();
        ASSERT_EQ(v.kind(), Kind::Logical);
        EXPECT_EQ(v.logical(), c.value) << c.text;
    }
}

TEST(ReadField, DatesAndText)
{
    const Value d = OneField('D', 8, 0, "19700101").read();
    ASSERT_EQ(d.kind(), Kind::Date);
    EXPECT_EQ(d.day(), 2440588);
    EXPECT_EQ(OneField('D', 8, 0, "").read().day(), 0);

    const Value c = OneField('C', 6, 0, "ab").read();
    ASSERT_EQ(c.kind(), Kind::Text);
    EXPECT_EQ(c.text(), "ab    ");
    EXPECT_EQ(OneField('V', 4, 0, "xyz").read().text(), "xyz ");
}

TEST(ReadField, BinaryWholeNumbersAndDoubles)
{
    EXPECT_EQ(OneField('2', 2, 0, DbfWriter::le_int16(-1234)).read().integer(), -1234);
    EXPECT_EQ(OneField('4', 4, 0, DbfWriter::le_int32(2147483647)).read().integer(), 2147483647);
    EXPECT_EQ(OneField('I', 4, 0, DbfWriter::le_int32(-5)).read().integer(), -5);
    EXPECT_EQ(OneField('2', 2, 0, DbfWriter::le_int16(7)).read().kind(), Kind::Integer);

    for (char type : {'8', 'B', 'O'}) {
        const Value x = OneField(type, 8, 0, DbfWriter::le_double(0.875)).read(false, 5);
        ASSERT_EQ(x.kind(), Kind::Number) << type;
        EXPECT_EQ(x.number(), 0.875);
        EXPECT_EQ(x.decimals(), 5);  // the decimals setting at open, not the field's
        EXPECT_EQ(x.width(), -1);
    }
}

TEST(ReadField, TheBlankRecordGivesEachKindItsBlank)
{
    struct Case {
        char type;
        int length;
        int decimals;
        std::string value;
        Kind kind;
    } cases[] = {
        {'N', 5, 1, "12.5", Kind::Number},  {'L', 1, 0, "T", Kind::Logical},
        {'D', 8, 0, "20000101", Kind::Date}, {'C', 3, 0, "abc", Kind::Text},
        {'2', 2, 0, DbfWriter::le_int16(9), Kind::Integer},
        {'4', 4, 0, DbfWriter::le_int32(9), Kind::Integer},
        {'8', 8, 0, DbfWriter::le_double(9.5), Kind::Number},
        {'Y', 8, 4, DbfWriter::le_int64(95000), Kind::Number},
    };
    for (const Case& c : cases) {
        OneField f(c.type, c.length, c.decimals, c.value);
        // The driver's blank record is all blanks.
        std::vector<uint8_t> blanks(f.field.offset + f.field.length, ' ');
        f.record = blanks.data();
        const Value v = f.read(true);
        ASSERT_EQ(v.kind(), c.kind) << c.type;
        EXPECT_EQ(v.as_double(), 0.0) << c.type;
        if (c.kind == Kind::Text) {
            EXPECT_EQ(v.text(), "   ");
        }
        if (c.kind == Kind::Logical) {
            EXPECT_FALSE(v.logical());
        }
    }
}

// Currency: a signed little-endian count of ten-thousandths, read as the
// correctly rounded quotient with 4 decimals and no width, whatever decimals
// its descriptor declares. Past 2^53 the count is no exact double, and
// converting it before the division would round twice.
TEST(ReadField, CurrencyIsACountOfTenThousandths)
{
    struct Case {
        int64_t count;
        double value;
    } cases[] = {
        {12345, 1.2345},
        {-12345, -1.2345},
        {1, 0.0001},
        {-1, -0.0001},
        {0, 0.0},
        {150000, 15.0},
        {int64_t(1) << 53, 900719925474.0992},
        {-(int64_t(1) << 53) - 1, -900719925474.0993},
        {1275019617348169777, 127501961734816.9777},
        {-8845489467904936592, -884548946790493.6592},
        {std::numeric_limits<int64_t>::max(), 922337203685477.5807},
        {std::numeric_limits<int64_t>::min(), -922337203685477.5808},
    };
    for (int declared : {4, 0, 2}) {
        for (const Case& c : cases) {
            const Value y = OneField('Y', 8, declared, DbfWriter::le_int64(c.count)).read();
            ASSERT_EQ(y.kind(), Kind::Number) << c.count;
            EXPECT_EQ(bits(y.number()), bits(c.value)) << c.count << " reads " << y.number();
            EXPECT_EQ(y.decimals(), 4) << c.count << " declared with " << declared;
            EXPECT_EQ(y.width(), -1) << c.count;
        }
    }
    // The table's end: the blank record.
    const Value end = OneField('Y', 8, 0, DbfWriter::le_int64(95000)).read(true);
    ASSERT_EQ(end.kind(), Kind::Number);
    EXPECT_EQ(bits(end.number()), bits(0.0));
    EXPECT_EQ(end.decimals(), 4);
}

TEST(ReadField, FieldsTheDriverCannotUseReadBlank)
{
    // Currency of another length than 8 is no count the driver can read.
    for (int length : {4, 10}) {
        const Value y = OneField('Y', length, 4, DbfWriter::le_int64(12345)).read();
        EXPECT_EQ(y.kind(), Kind::Number);
        EXPECT_EQ(bits(y.number()), bits(0.0)) << length;
        EXPECT_EQ(y.decimals(), 4);
    }
    const Value t = OneField('T', 8, 0, DbfWriter::le_int32(2440588)).read();
    EXPECT_EQ(t.kind(), Kind::Date);
    EXPECT_EQ(t.day(), 0);
    EXPECT_EQ(OneField('@', 8, 0, "abcdefgh").read().day(), 0);
    EXPECT_EQ(OneField('+', 4, 0, DbfWriter::le_int32(3)).read().integer(), 0);
    const Value g = OneField('G', 10, 0, "         1").read();
    EXPECT_EQ(g.kind(), Kind::Text);
    EXPECT_EQ(g.text(), "");
}

TEST(ReadField, ReadingAgainReusesTheValue)
{
    OneField f('C', 8, 0, "abcdefgh");
    Value v;
    rt::read_field(f.field, f.record, false, 2, v);
    const char* buffer = v.text().data();
    rt::read_field(f.field, f.record, false, 2, v);
    EXPECT_EQ(v.text().data(), buffer);
    EXPECT_EQ(v.text(), "abcdefgh");
}

}  // namespace
