// The two input tables, written as small dBase III files for one run.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace e2e {

// A field of a table as its header describes it. A name is stored as its
// bytes, whatever they are: 11 of them leave no end byte.
struct Column {
    // A name alone is a number field N 8.6.
    Column(const char* name) : name(name) {}
    Column(std::string name, char type, int length, int decimals)
        : name(std::move(name)), type(type), length(length), decimals(decimals) {}

    std::string name;
    char type = 'N';
    int length = 8;
    int decimals = 6;
};

// A field's value and, when it is not the value's fixed-point text with the
// field's decimals (a binary field, a number in another form), the bytes
// stored for it.
struct Cell {
    Cell(double value) : value(value) {}
    Cell(double value, std::string stored) : value(value), stored(std::move(stored)) {}

    double value;
    std::optional<std::string> stored;
};

// n items whose similarities differ in every cell of a record, and from
// the mirror cell, and are never 1 off the diagonal: a column read in place
// of another, or a record for a column, changes the result.
std::vector<std::vector<double>> graded_similarities(int n);

// A table of those columns, one record per row, a cell for every column.
void write_table(const std::filesystem::path& file, const std::vector<Column>& columns,
                 const std::vector<std::vector<Cell>>& rows);

// "cos10.dbf": record i, field j (named C1, C2, ...) holds cos[i][j] as a
// numeric field of `width` characters with `decimals` decimals.
void write_matrix_table(const std::filesystem::path& file, const std::vector<std::vector<double>>& cos,
                        int width = 8, int decimals = 6);

// "wc10.dbf": one record per item, the numeric field NUMBER holding its count.
void write_count_table(const std::filesystem::path& file, const std::vector<long>& counts);

}  // namespace e2e
