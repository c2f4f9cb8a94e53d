// The folder the program runs in renamed, or a folder above it, while the
// run goes on: the empty spool file is still removed from it, by the normal
// end and by a signal's way out alike.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Move {
    std::string label;
    const char* renamed;  // under the scratch folder, where "outer/run" is the run's
    const char* to;
    const char* run_now;  // where the run's folder is then
    int signal;           // 0: the key ends the wait
};

void PrintTo(const Move& m, std::ostream* os) { *os << m.label; }

class SpoolFolderMoved : public ::testing::TestWithParam<Move> {};

TEST_P(SpoolFolderMoved, TheEmptySpoolFileIsStillRemoved) {
    const Move& m = GetParam();
    ProgramFolder tables;
    tables.write_tables(four_items());
    ScratchDir scratch;
    const fs::path run = scratch.path() / "outer" / "run";
    fs::create_directories(run);
    for (const char* name : {"cos10.dbf", "wc10.dbf"}) fs::copy_file(tables.path() / name, run / name);
    LaunchOptions o = tables.options();
    o.dir = run;
    PtySession s(o);
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    const std::string spool = ProgramFolder::spool_name(s.pid());
    ASSERT_TRUE(fs::exists(run / spool)) << "no spool file to remove";

    fs::rename(scratch.path() / m.renamed, scratch.path() / m.to);
    const fs::path moved = scratch.path() / m.run_now;
    ASSERT_TRUE(fs::exists(moved / spool));
    if (m.signal) {
        s.send_signal(m.signal);
        ASSERT_NO_FATAL_FAILURE(expect_end(s, 128 + m.signal));
    } else {
        ASSERT_NO_FATAL_FAILURE(end_wait(s));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(moved / spool))) << "the empty spool file was left";
    EXPECT_TRUE(fs::exists(moved / "cos10.dbf"));
}

INSTANTIATE_TEST_SUITE_P(BeforeTheKey, SpoolFolderMoved,
                         ::testing::Values(
                             Move{"FolderRenamedThenKey", "outer/run", "outer/moved", "outer/moved", 0},
                             Move{"ParentRenamedThenKey", "outer", "elsewhere", "elsewhere/run", 0},
                             Move{"FolderRenamedThenHangUp", "outer/run", "outer/moved", "outer/moved", SIGHUP},
                             Move{"ParentRenamedThenTerm", "outer", "elsewhere", "elsewhere/run", SIGTERM}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
