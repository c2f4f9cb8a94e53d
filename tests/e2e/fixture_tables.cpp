// The two input tables, written with the tests' shared DBF writer.
#include "fixture_tables.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "support/dbf_writer.h"

namespace e2e {

namespace {

// The stored text of a numeric field, refused when it would not fit: the
// writer would cut it.
std::string stored_number(double v, int width, int decimals) {
    // "%.*f" always writes exactly `decimals` digits after the point, so the length check covers
    // sign, integer digits and point together. For example, 0.5 in N 8.6 becomes "0.500000", which
    // is 8 characters and fits, while -0.5 becomes "-0.500000", which is 9 characters and throws.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    if (static_cast<int>(std::string(text).size()) > width)
        throw std::invalid_argument(std::string(text) + " does not fit N " + std::to_string(width));
    return text;
}

}  // namespace

std::vector<std::vector<double>> graded_similarities(int n) {
    std::vector<std::vector<double>> m(static_cast<size_t>(n));
    // The diagonal is 1. Each other cell is ((7i + 3j) mod 19 + 1) / 20, which lies between 0.05
    // and 0.95. For example, cell (0,1) is (3 + 1) / 20 = 0.2, but its mirror (1,0) is (7 + 1) /
    // 20 = 0.4.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[static_cast<size_t>(i)].push_back(i == j ? 1.0 : ((7 * i + 3 * j) % 19 + 1) / 20.0);
    return m;
}

void write_table(const std::filesystem::path& file, const std::vector<Column>& columns,
                 const std::vector<std::vector<Cell>>& rows) {
    testing_rt::DbfWriter w;
    for (const Column& c : columns) w.field(c.name, c.type, c.length, c.decimals);
    for (const auto& row : rows) {
        // A row of the wrong size throws before anything reaches the file, because `write` is only
        // called after every row has been checked and formatted.
        if (row.size() != columns.size())
            throw std::invalid_argument("a row of " + std::to_string(row.size()) + " cells for " +
                                        std::to_string(columns.size()) + " columns");
        std::vector<std::string> values;
        // A cell's own stored bytes are used as given. Otherwise the value is formatted with the
        // length and decimals of its column.
        for (size_t j = 0; j < row.size(); ++j)
            values.push_back(row[j].stored ? *row[j].stored
                                           : stored_number(row[j].value, columns[j].length, columns[j].decimals));
        w.record(values);
    }
    w.write(file.string());
}

void write_matrix_table(const std::filesystem::path& file, const std::vector<std::vector<double>>& cos,
                        int width, int decimals) {
    std::vector<Column> columns;
    // One column per row of `cos`, so a row longer than the number of rows fails the cell-count
    // check in `write_table`.
    for (size_t j = 0; j < cos.size(); ++j) columns.emplace_back("C" + std::to_string(j + 1), 'N', width, decimals);
    std::vector<std::vector<Cell>> rows;
    // Each double becomes a Cell through its one-argument constructor, so no stored text is set.
    for (const auto& row : cos) rows.emplace_back(row.begin(), row.end());
    write_table(file, columns, rows);
}

void write_count_table(const std::filesystem::path& file, const std::vector<long>& counts) {
    std::vector<std::vector<Cell>> rows;
    for (long c : counts) rows.push_back({Cell(static_cast<double>(c))});
    // NUMBER is N 6.0, so counts print without decimals, and a count of seven characters or more,
    // such as 1000000, throws.
    write_table(file, {Column("NUMBER", 'N', 6, 0)}, rows);
}

}  // namespace e2e
