// Whatever the columns of either table are called, the matrix is read by
// position: one case per row, each held against the result worked out here
// from the row's counts and matrix alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "fixture_tables.h"
#include "positional_result.h"
#include "program_run.h"
#include "support/dbf_writer.h"

namespace e2e {
namespace {

using Matrix = std::vector<std::vector<Cell>>;

Matrix graded(int n) {
    Matrix m;
    for (const auto& row : graded_similarities(n)) m.emplace_back(row.begin(), row.end());
    return m;
}

// Each similarity as exponent text ("2.5000e-01"), as JavaScript's writers
// store numbers: the value is the text's nearest double.
Matrix in_exponent_form(int n) {
    Matrix m;
    for (const auto& row : graded_similarities(n)) {
        std::vector<Cell>& cells = m.emplace_back();
        for (double v : row) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4e", v);
            cells.emplace_back(std::strtod(text, nullptr), text);
        }
    }
    return m;
}

// A currency field's value: a signed 8-byte count of ten-thousandths.
Cell currency(int64_t ten_thousandths) {
    return Cell(static_cast<double>(ten_thousandths) / 10000.0, testing_rt::DbfWriter::le_int64(ten_thousandths));
}

Matrix in_currency(int n) {
    Matrix m;
    for (const auto& row : graded_similarities(n)) {
        std::vector<Cell>& cells = m.emplace_back();
        for (double v : row) cells.push_back(currency(std::llround(v * 10000)));
    }
    return m;
}

struct NamesCase {
    std::string label;  // the test's name
    // The matrix's fields in order: a name alone is N 8.6. Field 1 is never
    // read (every pair has i < j), nor the field of an item counted 0.
    std::vector<Column> matrix_columns;
    Matrix cos;
    std::vector<Cell> counts;
    Column count_column = Column("NUMBER", 'N', 6, 0);
    // Numeric columns of "wc10" before the count, each holding a number
    // that none of the program's variables has.
    std::vector<std::string> count_extras = {};
};

// A name's bytes, those outside printable ASCII as \xNN.
std::string shown_name(const std::string& name) {
    std::string text = "\"";
    for (const unsigned char b : name) {
        if (b >= 0x20 && b < 0x7F) {
            text += static_cast<char>(b);
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
        text += escaped;
    }
    return text + "\"";
}

void PrintTo(const NamesCase& c, std::ostream* os) {
    *os << c.label << ": matrix";
    for (const Column& col : c.matrix_columns) *os << " " << shown_name(col.name) << " " << col.type;
    *os << ", counts in " << c.count_column.name;
    for (const auto& extra : c.count_extras) *os << ", beside " << extra;
}

std::vector<double> values(const std::vector<Cell>& cells) {
    std::vector<double> v;
    for (const Cell& c : cells) v.push_back(c.value);
    return v;
}

std::string expected_line(const NamesCase& c) {
    std::vector<std::vector<double>> cos;
    for (const auto& row : c.cos) cos.push_back(values(row));
    std::vector<int> decimals;
    for (const Column& col : c.matrix_columns) decimals.push_back(col.decimals);
    return positional_result_line(values(c.counts), cos, decimals);
}

void write_case(const NamesCase& c, const ProgramFolder& folder) {
    write_table(folder.path() / "cos10.dbf", c.matrix_columns, c.cos);
    std::vector<Column> columns;
    for (const auto& name : c.count_extras) columns.emplace_back(name, 'N', 8, 2);
    columns.push_back(c.count_column);
    std::vector<std::vector<Cell>> records;
    for (size_t i = 0; i < c.counts.size(); ++i) {
        std::vector<Cell> record;
        for (size_t k = 0; k < c.count_extras.size(); ++k) record.emplace_back(37.5 + static_cast<double>(10 * k + i));
        record.push_back(c.counts[i]);
        records.push_back(record);
    }
    write_table(folder.path() / "wc10.dbf", columns, records);
}

class ColumnNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ColumnNames, ReadTheMatrixByPosition) {
    ProgramFolder folder;
    write_case(GetParam(), folder);
    ASSERT_NO_FATAL_FAILURE(expect_result_line(folder, expected_line(GetParam())));
}

const NamesCase cases[] = {
    {"OrdinaryNames", {"C1", "C2", "C3", "C4"}, graded(4), {2, 5, 0, 3}},
    {"Numbers", {"1", "2", "3"}, graded(3), {1, 2, 3}},
    {"NumbersWithAZeroCount", {"0", "1", "2", "3", "4"}, graded(5), {4, 1, 0, 2, 7}},
    {"Literals", {"A", ".T.", ".F.", "1.5", "'a'", ".t."}, graded(6), {1, 2, 3, 4, 5, 6}},
    {"NoExpression", {"A", "new york", "3rd", "a.b", "Z"}, graded(5), {2, 1, 3, 4, 0}},
    {"Blanks", {"A", " lead", "trail ", "two  in", " "}, graded(5), {1, 3, 2, 5, 4}},
    {"Signs", {"A", "e-mail", "x+y", "-1", "a*b/c"}, graded(5), {1, 2, 3, 4, 5}},
    {"Ampersands", {"A", "c&d", "&h", "&", "&&"}, graded(5), {3, 1, 2, 4, 1}},
    {"NonAscii", {"A", "th\xe9", "th\xc3\xa9", "\xff", "\x1b[2J"}, graded(5), {2, 2, 1, 3, 1}},
    {"TheSameNameTwice", {"A", "same", "same", "other"}, graded(4), {1, 2, 3, 1}},
    {"CutTo10Characters", {"document_0", "document_0", "document_0", "document_0"}, graded(4), {2, 0, 1, 3}},
    {"ElevenNameBytesWithNoEndByte",
     {"document_01", "document_02", "document_03", "document_04"}, graded(4), {4, 1, 2, 3}},
    {"EmptyNames", {"", "", "C3", ""}, graded(4), {1, 2, 0, 3}},
    {"MatrixColumnsNamedLikeTheWalksVariables", {"vrecno", "vrecno2", "vcos", "h"}, graded(4), {2, 1, 3, 4}},
    {"MatrixColumnsNamedLikeTheSumsVariables",
     {"d", "vsum", "vnumber", "vnumber2", "number", "nil"}, graded(6), {1, 2, 0, 3, 4, 5}},
    {"CountColumnsNamedLikeVariables", {"C1", "C2", "C3", "C4"}, graded(4), {2, 5, 0, 3}, Column("NUMBER", 'N', 6, 0),
     {"d", "vsum", "vnumber", "vnumber2", "vcos"}},
    {"ExponentText", {Column("1", 'N', 12, 6), Column("2", 'N', 12, 6), Column("3", 'N', 12, 6), Column("4", 'N', 12, 6)},
     in_exponent_form(4), {Cell(2, "2e0"), Cell(5, "5E+00"), 0, Cell(3, "30e-1")}},
    {"CurrencyMatrixAndCounts",
     {Column("C1", 'Y', 8, 4), Column("C1", 'Y', 8, 4), Column("vcos", 'Y', 8, 4), Column("", 'Y', 8, 4)},
     in_currency(4), {currency(20000), currency(-15000), currency(0), currency(123456)}, Column("NUMBER", 'Y', 8, 4)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ColumnNames, ::testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<NamesCase>& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
