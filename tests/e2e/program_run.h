// What every end-to-end test of quarlen8 shares: the program's own texts,
// a folder holding its two tables, and the options to start it there.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"
#include "scratch_dir.h"

namespace e2e {

using testing_rt::ScratchDir;

inline constexpr std::string_view result_literal = "The Stirling-Rao diversity (over the full matrix) is ";
inline constexpr std::string_view wait_prompt = "Press any key to continue ... ";
inline constexpr std::string_view closing_message =
    "Application done, waiting 5 seconds before closing window...";
// The error alert's question after "Ignore".
inline const std::string confirmation = "Are you sure, you want to ignore this error ?";
// The first line of the first alert of a run without "wc10" (the count
// total) or without "cos10.dbf" (the first pair term).
inline const std::string counts_missing = "Run-time error 322 in QUARLEN8(6)";
inline const std::string matrix_missing = "Run-time error 322 in QUARLEN8(26)";

struct Items {
    std::vector<long> counts;
    std::vector<std::vector<double>> cos;
};

// Four items with counts 1, 0, 1, 2; the second item's similarities are 0,
// so counting it would change the result. The pairs (1,3), (1,4), (3,4)
// have similarities 0.5, 0.2, 0.8, and the diversity is
// 2 * (1/4*1/4*0.5 + 1/4*2/4*0.8 + 1/4*2/4*0.2) = 0.3125.
Items four_items();

// A scratch folder for one run of the program.
class ProgramFolder {
public:
    // Writes "cos10.dbf" (fields of `width` and `decimals`) and "wc10.dbf".
    void write_tables(const Items& items, int width = 8, int decimals = 6);
    // Writes "wc10.dbf" alone.
    void write_counts(const std::vector<long>& counts);
    // Copies the tables of another folder.
    void copy_tables_from(const std::filesystem::path& dir);
    // Gives a file of the folder another name.
    void rename(const std::string& from, const std::string& to);

    LaunchOptions options(int rows = 24, int cols = 80) const;
    // The platform's print spool file for the process `pid`.
    static std::string spool_name(pid_t pid);

    const std::filesystem::path& path() const { return dir_.path(); }
    std::vector<std::string> names() const { return dir_.names(); }
    // The bytes of every file in the folder, by name.
    std::map<std::string, std::string> contents() const;
    // Every entry with its type, a link's target and a file's bytes; safe
    // with a FIFO in the folder.
    std::string entries() const { return dir_.entries(); }

private:
    ScratchDir dir_;
};

// A row without its trailing blanks.
std::string trimmed_row(const VirtualTerminal& t, int row);
// How many rows hold the text.
int rows_showing(const VirtualTerminal& t, std::string_view text);

// Waits for the program's wait prompt; the test fails when it does not come
// (call it inside ASSERT_NO_FATAL_FAILURE).
void wait_for_prompt(PtySession& s);

// Expects the run to end with `status` and the terminal given back (call
// these inside ASSERT_NO_FATAL_FAILURE).
void expect_end(PtySession& s, int status);
// Chooses "Abort" in the error alert shown: status 2.
void abort_alert(PtySession& s);
// Ends the wait for a key with Enter: status 0.
void end_wait(PtySession& s);

// Runs the program on the folder's tables and expects no error alert, `line`
// on row 11, status 0 after a key, and the folder as it was (call it inside
// ASSERT_NO_FATAL_FAILURE). An alert is reported with the screen and
// aborted.
void expect_result_line(const ProgramFolder& folder, const std::string& line);

}  // namespace e2e
