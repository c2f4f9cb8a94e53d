// The shared set-up of the end-to-end tests of quarlen8.
#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "fixture_tables.h"
#include "xterm_keys.h"

namespace e2e {

// With counts 1, 0, 1 and 2 (total 4), item 2 is skipped. The diversity is 2 × (1/4·1/4·0.5 +
// 1/4·2/4·0.8 + 1/4·2/4·0.2) = 2 × 0.15625 = 0.3125.
Items four_items() {
    return Items{
        {1, 0, 1, 2},
        {
            {1.0, 0.0, 0.5, 0.2},
            {0.0, 1.0, 0.0, 0.0},
            {0.5, 0.0, 1.0, 0.8},
            {0.2, 0.0, 0.8, 1.0},
        },
    };
}

void ProgramFolder::write_tables(const Items& items, int width, int decimals) {
    write_matrix_table(dir_.path() / "cos10.dbf", items.cos, width, decimals);
    write_counts(items.counts);
}

void ProgramFolder::write_counts(const std::vector<long>& counts) {
    write_count_table(dir_.path() / "wc10.dbf", counts);
}

void ProgramFolder::copy_tables_from(const std::filesystem::path& dir) {
    // `copy_file` with default options fails if the target already exists, so this works only on a
    // folder that has no tables yet.
    for (const char* name : {"cos10.dbf", "wc10.dbf"}) std::filesystem::copy_file(dir / name, dir_.path() / name);
}

void ProgramFolder::rename(const std::string& from, const std::string& to) {
    std::filesystem::rename(dir_.path() / from, dir_.path() / to);
}

LaunchOptions ProgramFolder::options(int rows, int cols) const {
    LaunchOptions o;
    o.program = QUARLEN8_BINARY;
    o.dir = dir_.path();
    o.rows = rows;
    o.cols = cols;
    return o;
}

std::string ProgramFolder::spool_name(pid_t pid) {
    char name[32];
    // %05d pads the process number to at least five digits, so 42 gives "quarlen8.00042". Larger
    // numbers simply take more digits.
    std::snprintf(name, sizeof name, "quarlen8.%05d", static_cast<int>(pid));
    return name;
}

std::map<std::string, std::string> ProgramFolder::contents() const {
    std::map<std::string, std::string> files;
    // Keyed by name and holding the bytes, so comparing two snapshots catches any file added,
    // removed or changed.
    for (const auto& name : dir_.names()) files[name] = dir_.bytes(name);
    return files;
}

std::string trimmed_row(const VirtualTerminal& t, int row) {
    std::string text = t.row_text(row);
    // On an all-blank row `find_last_not_of` returns npos, and npos + 1 wraps to 0, so the whole
    // row is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int rows_showing(const VirtualTerminal& t, std::string_view text) {
    int rows = 0;
    // Counts rows that contain the text, not how many times it appears.
    for (int row = 0; row < t.rows(); ++row) rows += t.row_text(row).find(text) != std::string::npos;
    return rows;
}

void wait_for_prompt(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text(wait_prompt)) << s.screen().dump();
    s.pump(100ms);  // the cursor move may follow the text
}

void expect_end(PtySession& s, int status) {
    const auto ended = s.wait_exit();
    ASSERT_TRUE(ended) << s.screen().dump();
    EXPECT_EQ(describe(*ended), "exit status " + std::to_string(status)) << s.screen().dump();
    EXPECT_EQ(s.terminal_differences(), "");
}

void abort_alert(PtySession& s) {
    s.type("a");
    expect_end(s, 2);
}

void end_wait(PtySession& s) {
    s.type(keys::enter);
    expect_end(s, 0);
}

void expect_result_line(const ProgramFolder& folder, const std::string& line) {
    const auto before = folder.contents();
    PtySession s(folder.options());
    const VirtualTerminal& t = s.screen();
    // Every alert's first line is "<kind> error <code> in ...".
    const auto alert = [&] { return t.shows(" error "); };
    // Waits for whichever comes first, an alert or the prompt. A run that shows neither fails
    // here.
    ASSERT_TRUE(s.wait_until([&] { return alert() || t.shows(wait_prompt); })) << t.dump();
    if (alert()) {
        s.pump(100ms);  // the whole alert
        ADD_FAILURE() << "an error alert instead of the result\n" << t.dump();
        // Aborting ends the run with status 2 and checks that the terminal is given back, so the
        // session does not outlive the test.
        ASSERT_NO_FATAL_FAILURE(abort_alert(s));
        return;
    }
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    EXPECT_EQ(trimmed_row(t, 11), line) << t.dump();
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
    // Taken after the run has ended, this shows the run left no spool file and changed no table.
    EXPECT_EQ(folder.contents(), before);
}

}  // namespace e2e
