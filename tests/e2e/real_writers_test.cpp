// Tables written at test time by real DBF writers that Debian packages
// (GDAL's ogr2ogr, shapelib's dbfcreate and dbfadd, Python's dbf module),
// under the column names each keeps, give the result worked out here by
// position. scripts/install-deps installs the writers; one that is missing
// fails its test.
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fixture_tables.h"
#include "positional_result.h"
#include "program_run.h"
#include "support/dbf_writer.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Ten items, the second and the sixth counted 0: every column but those
// two and the first is read. The similarities are graded, with the smallest
// and largest that N 8.6 holds and a 0 among them.
const std::vector<std::vector<double>> similarities = [] {
    std::vector<std::vector<double>> m = graded_similarities(10);
    m[0][2] = 0.000001;
    m[2][3] = 0.999999;
    m[3][4] = 0;
    m[4][8] = 0.123457;
    return m;
}();
const std::vector<double> counts = {4, 0, 3, 5, 1, 0, 6, 2, 7, 1};

// A numeric column as it is given to a writer and as the header must then
// hold its name.
struct WriterColumn {
    std::string given;
    std::string stored;
    int length = 8;
    int decimals = 6;
};

struct WriterTable {
    std::string name;  // the file's name without ".dbf"
    std::vector<WriterColumn> columns;
    std::vector<std::vector<double>> rows;
};

std::vector<WriterColumn> matrix_columns(const std::vector<std::pair<std::string, std::string>>& names) {
    std::vector<WriterColumn> columns;
    for (const auto& [given, stored] : names) columns.push_back({given, stored, 8, 6});
    return columns;
}

// The count table: the count in the column named "number" in any letter
// case (N 6.0), a number in each other (N 8.2) that no count or sum has.
WriterTable count_table(const std::vector<std::pair<std::string, std::string>>& names) {
    WriterTable t{"wc10", {}, {}};
    for (const auto& [given, stored] : names)
        t.columns.push_back(strcasecmp(stored.c_str(), "number") == 0 ? WriterColumn{given, stored, 6, 0}
                                                                      : WriterColumn{given, stored, 8, 2});
    for (size_t i = 0; i < counts.size(); ++i) {
        std::vector<double> row;
        for (size_t k = 0; k < t.columns.size(); ++k)
            row.push_back(t.columns[k].decimals == 0 ? counts[i] : 37.5 + static_cast<double>(10 * k + i));
        t.rows.push_back(row);
    }
    return t;
}

std::string number_text(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string file_text(const fs::path& file) {
    const std::vector<uint8_t> b = testing_rt::file_bytes(file.string());
    return std::string(b.begin(), b.end());
}

// Where a writer works: its inputs and its output in `sources`, the tables
// in `tables` (the program's folder).
struct Places {
    fs::path sources;
    fs::path tables;
};

// Runs a writer in `where.sources`; the test fails with its output when it
// cannot start or does not end with status 0.
void run_writer(const Places& where, const std::vector<std::string>& argv) {
    const fs::path log = where.sources / "writer.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, where.sources.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(failed, 0) << argv[0] << ": " << std::strerror(failed) << " (scripts/install-deps installs the writers)";
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string output = file_text(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << argv[0] << " failed:\n" << output;
}

std::string joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += between;
        text += part;
    }
    return text;
}

// A record's numbers as the text a writer is given.
std::vector<std::string> record_texts(const WriterTable& t, const std::vector<double>& row) {
    std::vector<std::string> texts;
    for (size_t k = 0; k < row.size(); ++k) texts.push_back(number_text(row[k], t.columns[k].decimals));
    return texts;
}

// GDAL: a CSV file with its column types beside it in a .csvt file, made
// into an ESRI Shapefile's table.
void write_with_ogr2ogr(const WriterTable& t, const Places& where, const std::vector<std::string>& options) {
    std::vector<std::string> names, types;
    for (const auto& c : t.columns) {
        names.push_back(c.given);
        const std::string size = std::to_string(c.length);
        types.push_back(c.decimals == 0 ? "Integer(" + size + ")" : "Real(" + size + "." + std::to_string(c.decimals) + ")");
    }
    std::string csv = joined(names, ",") + "\n";
    for (const auto& row : t.rows) csv += joined(record_texts(t, row), ",") + "\n";
    write_file(where.sources / (t.name + ".csv"), csv);
    write_file(where.sources / (t.name + ".csvt"), joined(types, ",") + "\n");
    std::vector<std::string> argv = {"/usr/bin/ogr2ogr", "-f", "ESRI Shapefile", (where.tables / (t.name + ".dbf")).string(),
                                     t.name + ".csv", "-oo", "HEADERS=YES"};
    argv.insert(argv.end(), options.begin(), options.end());
    run_writer(where, argv);
}

// shapelib: the table made with its fields, then one dbfadd per record.
void write_with_shapelib(const WriterTable& t, const Places& where) {
    const std::string table = (where.tables / t.name).string();
    std::vector<std::string> create = {"/usr/bin/dbfcreate", table};
    for (const auto& c : t.columns)
        create.insert(create.end(), {"-n", c.given, std::to_string(c.length), std::to_string(c.decimals)});
    ASSERT_NO_FATAL_FAILURE(run_writer(where, create));
    for (const auto& row : t.rows) {
        std::vector<std::string> add = {"/usr/bin/dbfadd", table};
        const std::vector<std::string> texts = record_texts(t, row);
        add.insert(add.end(), texts.begin(), texts.end());
        ASSERT_NO_FATAL_FAILURE(run_writer(where, add));
    }
}

// Python's dbf module, run by Debian's own interpreter.
void write_with_python_dbf(const WriterTable& t, const Places& where) {
    std::vector<std::string> fields;
    for (const auto& c : t.columns)
        fields.push_back(c.given + " N(" + std::to_string(c.length) + "," + std::to_string(c.decimals) + ")");
    std::vector<std::string> argv = {"/usr/bin/python3", QUARLEN8_E2E_DIR "/write_with_python_dbf.py",
                                     (where.tables / (t.name + ".dbf")).string(), joined(fields, "; ")};
    for (const auto& row : t.rows) argv.push_back(joined(record_texts(t, row), ","));
    run_writer(where, argv);
}

// The names in a table's header, each its bytes up to an end byte or the
// 11th.
std::vector<std::string> header_names(const fs::path& file) {
    const std::vector<uint8_t> b = testing_rt::file_bytes(file.string());
    std::vector<std::string> names;
    for (size_t at = 32; at + 32 <= b.size() && b[at] != 0x0D; at += 32) {
        size_t n = 0;
        while (n < 11 && b[at + n] != 0) ++n;
        names.emplace_back(reinterpret_cast<const char*>(&b[at]), n);
    }
    return names;
}

std::vector<std::string> stored_names(const WriterTable& t) {
    std::vector<std::string> names;
    for (const auto& c : t.columns) names.push_back(c.stored);
    return names;
}

struct WriterCase {
    std::string label;
    std::function<void(const WriterTable&, const Places&)> write;
    std::vector<std::pair<std::string, std::string>> matrix_names;  // as given, as stored
    std::vector<std::pair<std::string, std::string>> count_names;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.label; }

class RealWriters : public ::testing::TestWithParam<WriterCase> {};

TEST_P(RealWriters, GiveThePositionalResultUnderTheNamesTheyKeep) {
    const WriterCase& c = GetParam();
    testing_rt::ScratchDir sources;
    ProgramFolder folder;
    const Places where{sources.path(), folder.path()};
    const WriterTable matrix{"cos10", matrix_columns(c.matrix_names), similarities};
    const WriterTable count = count_table(c.count_names);
    ASSERT_NO_FATAL_FAILURE(c.write(matrix, where));
    ASSERT_NO_FATAL_FAILURE(c.write(count, where));
    // The names under test are the ones the writer really stored.
    ASSERT_EQ(header_names(folder.path() / "cos10.dbf"), stored_names(matrix));
    ASSERT_EQ(header_names(folder.path() / "wc10.dbf"), stored_names(count));

    const std::vector<int> decimals(similarities.size(), 6);
    ASSERT_NO_FATAL_FAILURE(expect_result_line(folder, positional_result_line(counts, similarities, decimals)));
}

// GDAL keeps a name as typed (case, blanks, signs, a number), recodes it
// to the table's encoding, and makes it unique: a repeat gets a number, a
// name cut to 10 characters a last digit of its own, an empty one "field_N".
std::vector<std::pair<std::string, std::string>> gdal_matrix(std::string accented_stored) {
    return {{"x", "x"},
            {"x", "x2"},
            {"1", "1"},
            {"new york", "new york"},
            {"c&d", "c&d"},
            {"", "field_6"},
            {"document_01", "document_0"},
            {"document_02", "document_1"},
            {"th\xc3\xa9", std::move(accented_stored)},  // UTF-8 in the CSV
            {"e-mail", "e-mail"}};
}
const std::vector<std::pair<std::string, std::string>> gdal_counts = {
    {"vsum", "vsum"}, {"number", "number"}, {"d", "d"}, {"vnumber2", "vnumber2"}};

const WriterCase writers[] = {
    {"Ogr2ogrInItsDefaultEncoding", [](const WriterTable& t, const Places& w) { write_with_ogr2ogr(t, w, {}); },
     gdal_matrix("th\xe9"), gdal_counts},
    {"Ogr2ogrInUtf8",
     [](const WriterTable& t, const Places& w) { write_with_ogr2ogr(t, w, {"-lco", "ENCODING=UTF-8"}); },
     gdal_matrix("th\xc3\xa9"), gdal_counts},
    // shapelib stores a name's bytes as given, cut to 10, repeats and all.
    {"Shapelib",
     write_with_shapelib,
     {{"x", "x"},
      {"z1", "z1"},
      {"1", "1"},
      {"", ""},
      {"new york", "new york"},
      {"z2", "z2"},
      {"document_01", "document_0"},
      {"document_02", "document_0"},
      {"th\xe9", "th\xe9"},
      {"x+y", "x+y"}},
     {{"vnumber", "vnumber"}, {"NUMBER", "NUMBER"}, {"vcos", "vcos"}}},
    // Python's dbf takes only names that are words of at most 10 characters,
    // and stores them in capitals: the program's own variables among them.
    {"PythonDbf",
     write_with_python_dbf,
     {{"c1", "C1"},
      {"c2", "C2"},
      {"vrecno", "VRECNO"},
      {"vrecno2", "VRECNO2"},
      {"vcos", "VCOS"},
      {"c6", "C6"},
      {"h", "H"},
      {"d", "D"},
      {"nil", "NIL"},
      {"vsum", "VSUM"}},
     {{"d", "D"}, {"vsum", "VSUM"}, {"vnumber", "VNUMBER"}, {"number", "NUMBER"}, {"vnumber2", "VNUMBER2"},
      {"vcos", "VCOS"}}},
};

INSTANTIATE_TEST_SUITE_P(Writers, RealWriters, ::testing::ValuesIn(writers),
                         [](const testing::TestParamInfo<WriterCase>& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
