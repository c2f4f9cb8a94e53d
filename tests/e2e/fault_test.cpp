// Faults from outside the program: a table cut short by another program
// while the run goes on, a second run in the same folder while the first
// holds the tables, broken tables, and a folder without tables. The program
// never crashes, says what is wrong in its alert, changes no byte of a table
// and leaves no file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

fs::path table_path(const ProgramFolder& folder, const std::string& name) { return folder.options().dir / name; }

// True once the process holds the file open (the tables are held open, and
// locked, from their open to the close-down).
bool holds_open(pid_t pid, const fs::path& file) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code link_ec;
        if (fs::read_symlink(fd.path(), link_ec) == file) return true;
    }
    return false;
}

// Answers every alert with "Ignore" and its confirmation until the wait
// prompt stands on the screen; returns the first line of each alert.
std::vector<std::string> ignore_every_error(PtySession& s) {
    const VirtualTerminal& t = s.screen();
    std::vector<std::string> alerts;
    while (alerts.size() < 50 && s.wait_until([&] { return t.shows("Run-time error") || t.shows(wait_prompt); })) {
        if (t.shows(wait_prompt)) break;
        s.pump(100ms);  // the whole alert is drawn at once
        for (int row = 0; row < t.rows(); ++row) {
            const auto at = t.row_text(row).find("Run-time error");
            if (at != std::string::npos) {
                std::string line = t.row_text(row).substr(at);
                line.erase(line.find("\u2502"));  // the alert's right border
                line.erase(line.find_last_not_of(' ') + 1);
                alerts.push_back(line);
                break;
            }
        }
        s.type("i");
        if (!s.wait_for_text(confirmation)) break;
        s.type("y");
        s.wait_until([&] { return !t.shows(confirmation); });
    }
    return alerts;
}

// Items enough that the pair walk lasts a while after the tables are open.
Items many_items(int n) {
    Items items;
    items.cos.assign(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) {
        items.counts.push_back(1 + i % 7);
        for (int j = 0; j < n; ++j) items.cos[i][j] = i == j ? 1.0 : ((i * 31 + j * 17) % 100) / 100.0;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) items.cos[i][j] = items.cos[j][i];
    return items;
}

// The tables are mapped, not copied: cutting them short while the pair walk
// runs makes the next read that meets the cut report it, naming the file,
// instead of crashing; "Abort" then ends the run with status 2.
TEST(TableCutWhileRunning, ReportsTheCutAndCrashesNothing) {
    ProgramFolder folder;
    folder.write_tables(many_items(1200), 4, 2);
    const fs::path cos = table_path(folder, "cos10.dbf");
    const fs::path wc = table_path(folder, "wc10.dbf");
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_until([&] { return holds_open(s.pid(), cos) && holds_open(s.pid(), wc); }, 30s))
        << "the tables were never opened\n" << s.screen().dump();
    ASSERT_EQ(truncate(cos.c_str(), 0), 0);
    ASSERT_EQ(truncate(wc.c_str(), 10), 0);

    const VirtualTerminal& t = s.screen();
    ASSERT_TRUE(s.wait_until([&] { return t.shows("Run-time error") || t.shows(wait_prompt); }, 60s)) << t.dump();
    // On a loaded machine the walk may be over before the cut lands: the
    // test then checks only that nothing broke, and says it was skipped.
    const bool walk_over = t.shows(wait_prompt);
    if (walk_over) {
        ASSERT_NO_FATAL_FAILURE(end_wait(s));
    } else {
        // The cut may land while the counts are summed (the block, line 6)
        // or during the walk: either read reports it.
        s.pump(100ms);
        EXPECT_TRUE(t.shows("Run-time error 348 in quarlen8.CPP, module ")) << t.dump();
        EXPECT_TRUE(t.shows("cut short by another program")) << t.dump();
        ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    }
    EXPECT_EQ(fs::file_size(cos), 0u);
    EXPECT_EQ(fs::file_size(wc), 10u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"cos10.dbf", "wc10.dbf"}));
    if (walk_over)
        GTEST_SKIP() << "the tables were cut after the walk had ended";
}

// The first run holds both tables locked while it waits for its key; the
// second finds neither table open, as if both were missing.
TEST(SecondRun, FindsBothTablesHeldAndGoesOnAsForMissingTables) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    const auto before = folder.contents();
    PtySession first(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(first));

    PtySession second(folder.options());
    const std::vector<std::string> alerts = ignore_every_error(second);
    EXPECT_EQ(alerts, (std::vector<std::string>{counts_missing,
                                                "Run-time error 322 in QUARLEN8(8)"}))
        << second.screen().dump();
    ASSERT_TRUE(second.screen().shows(wait_prompt)) << second.screen().dump();
    EXPECT_EQ(trimmed_row(second.screen(), 11), std::string(result_literal) + "         0");
    ASSERT_NO_FATAL_FAILURE(end_wait(second));

    EXPECT_EQ(trimmed_row(first.screen(), 11), std::string(result_literal) + "0.3125000000");
    ASSERT_NO_FATAL_FAILURE(end_wait(first));
    EXPECT_EQ(folder.contents(), before);
}

TEST(SecondRun, NamesTheEmptyWorkAreaInItsAlert) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    PtySession first(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(first));

    PtySession second(folder.options());
    ASSERT_TRUE(second.wait_for_text(counts_missing)) << second.screen().dump();
    second.pump(100ms);
    EXPECT_TRUE(second.screen().shows("No database opened")) << second.screen().dump();
    EXPECT_TRUE(second.screen().shows("in work area 2")) << second.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(second));
    ASSERT_NO_FATAL_FAILURE(end_wait(first));
}

TEST(NoTables, AnEmptyFolderGivesError322ForWorkArea2AndLeavesTheFolderEmpty) {
    ProgramFolder folder;
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(counts_missing)) << s.screen().dump();
    s.pump(100ms);
    EXPECT_TRUE(s.screen().shows("in work area 2")) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

// Something that is no file in place of "wc10.dbf": the table cannot be
// opened, and a pipe must not make the open wait for a writer.
class NotAFile : public ::testing::TestWithParam<std::string> {};

TEST_P(NotAFile, InPlaceOfTheCountsIsATableThatCannotBeOpened) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    const fs::path wc = table_path(folder, "wc10.dbf");
    fs::remove(wc);
    if (GetParam() == "folder")
        fs::create_directory(wc);
    else
        ASSERT_EQ(mkfifo(wc.c_str(), 0600), 0);
    const auto before = folder.names();

    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(counts_missing)) << s.screen().dump();
    s.pump(100ms);
    EXPECT_TRUE(s.screen().shows("in work area 2")) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    EXPECT_EQ(folder.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Entries, NotAFile, ::testing::Values("folder", "pipe"),
                         [](const auto& info) { return info.param; });

// A broken table: the driver refuses it with an error that names the file,
// and the run goes on as for a table that is not there.
struct BrokenTable {
    std::string name;        // for the test's name
    std::string table;       // the file that is broken
    std::string first_line;  // of the first alert
    std::string says;        // the text that tells what is wrong
    std::string then;        // the next alert: the table's work area is empty
    void (*breaks)(const fs::path& file);
};

void PrintTo(const BrokenTable& b, std::ostream* os) { *os << b.name; }

void cut_to(const fs::path& file, uintmax_t size) { fs::resize_file(file, size); }

void overwrite_byte(const fs::path& file, std::streamoff at, char byte) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.put(byte);
}

// The first line of the driver's alert for a table it refuses.
std::string in_line(int code, int line) {
    return "Run-time error " + std::to_string(code) + " in quarlen8.CPP, module QUARLEN8 line " + std::to_string(line);
}

// Four records of one 6-character field: 32 + 32 + 1 header bytes, then 7
// bytes a record.
const BrokenTable broken_tables[] = {
    {"CountsCutInARecord", "wc10.dbf", in_line(348, 5), "but the file holds 2", counts_missing,
     [](const fs::path& f) { cut_to(f, 65 + 2 * 7 + 3); }},
    {"CountsCutInTheHeader", "wc10.dbf", in_line(348, 5), "reaches past the end of the file", counts_missing,
     [](const fs::path& f) { cut_to(f, 40); }},
    {"CountsEmptyFile", "wc10.dbf", in_line(348, 5), "the file is empty", counts_missing,
     [](const fs::path& f) { cut_to(f, 0); }},
    {"CountsUnknownVersion", "wc10.dbf", in_line(326, 5), "the file has 0x4c as version code", counts_missing,
     [](const fs::path& f) { overwrite_byte(f, 0, 'L'); }},
    {"MatrixCutInARecord", "cos10.dbf", in_line(348, 2), "but the file holds 3", matrix_missing,
     [](const fs::path& f) { cut_to(f, fs::file_size(f) - 20); }},
    {"MatrixFieldPastTheRecord", "cos10.dbf", in_line(348, 2), "reaches past the record length", matrix_missing,
     [](const fs::path& f) { overwrite_byte(f, 10, 9); }},
    {"MatrixWithoutFields", "cos10.dbf", in_line(348, 2), "the table has no fields", matrix_missing,
     [](const fs::path& f) { overwrite_byte(f, 32, 0x0D); }},
};

class BrokenTableRun : public ::testing::TestWithParam<BrokenTable> {
protected:
    void SetUp() override {
        folder.write_tables(four_items());
        GetParam().breaks(table_path(folder, GetParam().table));
        before = folder.contents();
    }

    ProgramFolder folder;
    std::map<std::string, std::string> before;
};

TEST_P(BrokenTableRun, IsRefusedWithAClearErrorAndAbortEndsWithStatus2) {
    PtySession s(folder.options());
    ASSERT_TRUE(s.wait_for_text(GetParam().first_line)) << s.screen().dump();
    s.pump(100ms);
    EXPECT_TRUE(s.screen().shows(GetParam().table)) << s.screen().dump();
    EXPECT_TRUE(s.screen().shows(GetParam().says)) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    EXPECT_EQ(folder.contents(), before);
}

TEST_P(BrokenTableRun, IgnoringEveryErrorReachesTheResultScreen) {
    PtySession s(folder.options());
    const std::vector<std::string> alerts = ignore_every_error(s);
    ASSERT_GE(alerts.size(), 2u) << s.screen().dump();
    EXPECT_EQ(alerts[0], GetParam().first_line);
    EXPECT_EQ(alerts[1], GetParam().then);
    ASSERT_TRUE(s.screen().shows(wait_prompt)) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Tables, BrokenTableRun, ::testing::ValuesIn(broken_tables),
                         [](const auto& info) { return info.param.name; });

// On the smallest console the driver's first line is wider than the alert:
// it wraps, and the line of the program that it names stays on the screen.
TEST(BrokenTableOnTheSmallestConsole, TheAlertKeepsTheLineItNames) {
    ProgramFolder folder;
    folder.write_tables(four_items());
    overwrite_byte(table_path(folder, "cos10.dbf"), 0, 'L');
    PtySession s(folder.options(15, 56));
    const std::string head = "Run-time error 326 in quarlen8.CPP, module QUARLEN8";
    ASSERT_TRUE(s.wait_for_text(head)) << s.screen().dump();
    ASSERT_TRUE(s.wait_for_text(" Print ")) << s.screen().dump();  // the choices close the alert
    int row = 0;
    while (row < s.screen().rows() && s.screen().row_text(row).find(head) == std::string::npos) ++row;
    ASSERT_LT(row + 1, s.screen().rows()) << s.screen().dump();
    // Between the alert's borders the next row holds the rest of the line.
    const std::string next = s.screen().row_text(row + 1), side = "\u2502";
    const size_t left = next.find(side) + side.size(), right = next.rfind(side);
    ASSERT_LT(left, right) << s.screen().dump();
    const std::string inside = next.substr(left, right - left);
    const size_t first = inside.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << s.screen().dump();
    EXPECT_EQ(inside.substr(first, inside.find_last_not_of(' ') + 1 - first), "line 2") << s.screen().dump();
    EXPECT_TRUE(s.screen().shows("the file has 0x4c as version code")) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
}

}  // namespace
}  // namespace e2e
