// A minimal dBase III writer for numeric tables.
#include "fixture_tables.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace e2e {

namespace {

struct NumericField {
    std::string name;
    int width;
    int decimals;
};

void put_le(std::string& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string format_number(double v, const NumericField& f) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", f.width, f.decimals, v);
    std::string s(text);
    if (static_cast<int>(s.size()) != f.width) throw std::invalid_argument("value too wide for field " + f.name);
    return s;
}

void write_table(const std::filesystem::path& file, const std::vector<NumericField>& fields,
                 const std::vector<std::vector<double>>& records) {
    const size_t header_length = 32 + 32 * fields.size() + 1;
    size_t record_length = 1;
    for (const auto& f : fields) record_length += static_cast<size_t>(f.width);

    std::string out(32, '\0');
    out[0] = 0x03;  // dBase III without memo
    out[1] = 126;   // last update 2026-01-01
    out[2] = 1;
    out[3] = 1;
    put_le(out, 4, static_cast<uint32_t>(records.size()), 4);
    put_le(out, 8, static_cast<uint32_t>(header_length), 2);
    put_le(out, 10, static_cast<uint32_t>(record_length), 2);
    for (const auto& f : fields) {
        std::string d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = 'N';
        d[16] = static_cast<char>(f.width);
        d[17] = static_cast<char>(f.decimals);
        out += d;
    }
    out += '\x0D';
    for (const auto& values : records) {
        out += ' ';
        for (size_t i = 0; i < fields.size(); ++i) out += format_number(values[i], fields[i]);
    }
    out += '\x1A';

    std::ofstream f(file, std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void write_matrix_table(const std::filesystem::path& file, const std::vector<std::vector<double>>& cos,
                        int width, int decimals) {
    std::vector<NumericField> fields;
    for (size_t j = 0; j < cos.size(); ++j) fields.push_back({"C" + std::to_string(j + 1), width, decimals});
    write_table(file, fields, cos);
}

void write_count_table(const std::filesystem::path& file, const std::vector<long>& counts) {
    std::vector<std::vector<double>> records;
    for (long c : counts) records.push_back({static_cast<double>(c)});
    write_table(file, {{"NUMBER", 6, 0}}, records);
}

}  // namespace e2e
