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
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    if (static_cast<int>(std::string(text).size()) > width)
        throw std::invalid_argument(std::string(text) + " does not fit N " + std::to_string(width));
    return text;
}

}  // namespace

void write_matrix_table(const std::filesystem::path& file, const std::vector<std::vector<double>>& cos,
                        int width, int decimals) {
    testing_rt::DbfWriter w;
    for (size_t j = 0; j < cos.size(); ++j) w.field("C" + std::to_string(j + 1), 'N', width, decimals);
    for (const auto& row : cos) {
        std::vector<std::string> values;
        for (double c : row) values.push_back(stored_number(c, width, decimals));
        w.record(values);
    }
    w.write(file.string());
}

void write_count_table(const std::filesystem::path& file, const std::vector<long>& counts) {
    testing_rt::DbfWriter w;
    w.field("NUMBER", 'N', 6, 0);
    for (long c : counts) w.record({stored_number(static_cast<double>(c), 6, 0)});
    w.write(file.string());
}

}  // namespace e2e
