// Something already standing at the print spool file's name when the program
// starts (a printout kept from an earlier run, a link to a table, a FIFO):
// the run goes on to its result without a spool file and leaves it exactly
// as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "program_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& file, const std::string& bytes) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + file.string());
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct Planted {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& spool)> plant;
};

const Planted planted[] = {
    {"a printout of an earlier run",
     [](const fs::path&, const fs::path& spool) { write_file(spool, "---Error Callstack and Print screen---\n"); }},
    {"a link to a copy of a table",
     [](const fs::path& folder, const fs::path& spool) {
         fs::copy_file(folder / "cos10.dbf", folder / "copy.dbf");
         fs::create_symlink("copy.dbf", spool);
     }},
    {"a FIFO",
     [](const fs::path&, const fs::path& spool) {
         if (mkfifo(spool.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + spool.string());
     }},
};

TEST(SpoolNameTaken, TheRunEndsNormallyAndLeavesWhatStoodThereAsItWas) {
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.what);
        ProgramFolder folder;
        folder.write_tables(four_items());
        std::string before;
        LaunchOptions o = folder.options();
        o.before_start = [&](pid_t pid) {
            p.plant(folder.path(), folder.path() / ProgramFolder::spool_name(pid));
            before = folder.entries();
        };
        PtySession s(o);
        ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
        EXPECT_TRUE(s.screen().shows(std::string(result_literal) + "0.3125000000")) << s.screen().dump();
        EXPECT_EQ(folder.entries(), before);  // no spool file beside it either
        ASSERT_NO_FATAL_FAILURE(end_wait(s));
        EXPECT_EQ(folder.entries(), before);
    }
}

}  // namespace
}  // namespace e2e
