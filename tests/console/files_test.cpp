// The print spool file and the alternate file: made, written, kept or
// removed as the settings and the end say.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "console/console_end.h"
#include "console/emergency.h"
#include "console/output.h"
#include "console/spool.h"
#include "console/stdio.h"
#include "console_fixture.h"
#include "core/os.h"
#include "core/settings.h"
#include "scratch_dir.h"
#include "start/start.h"

namespace {

namespace fs = std::filesystem;
using testing_console::ConsoleTest;

class ConsoleFiles : public ConsoleTest {
protected:
    // The console is opened (with "-NOSPOOL") before the scratch folder is entered. A test that
    // wants a spool reopens the console inside the folder with no options.
    void SetUp() override
    {
        ConsoleTest::SetUp();
        scratch_.enter();
        folder_ = scratch_.path().string();
        // The name is longer than eight characters, yet the spool is expected as "quarlen8.<pid>".
        // This checks that the spool name keeps only the first eight.
        rt::core_state.startup.program_name = "quarlen8xyz";
    }
    void TearDown() override
    {
        ConsoleTest::TearDown();
        fs::permissions(folder_, fs::perms::owner_all);  // a test takes the right to write away
    }
    static std::string spool_name()
    {
        char name[64];
        // The pid is zero-padded to five digits; for example, pid 421 gives "quarlen8.00421".
        std::snprintf(name, sizeof name, "quarlen8.%05d", static_cast<int>(getpid()));
        return name;
    }
    std::string expected_spool() const { return scratch_.file(spool_name()); }
    rt::Value* set(std::vector<rt::Value*> args) { return call(rt::op_set, args); }

    testing_rt::ScratchDir scratch_;
    std::string folder_;
};

TEST_F(ConsoleFiles, TheSpoolFileIsMadeAtSetUpAndRemovedAtCloseWhileEmpty)
{
    // With no options, nothing suppresses the spool, so set-up creates it in the current scratch
    // folder.
    open_console(25, 80, {});
    EXPECT_EQ(rt::console::spool_path(), expected_spool());
    EXPECT_TRUE(fs::exists(expected_spool()));
    rt::console::close_printer();
    EXPECT_FALSE(fs::exists(expected_spool()));
}

TEST_F(ConsoleFiles, APrintoutStaysInTheSpoolFile)
{
    open_console(25, 80, {});
    rt::setting_store(rt::SetConsole, rt::false_value());
    rt::setting_store(rt::SetPrinter, rt::true_value());
    rt::console::output_line("printed");
    EXPECT_EQ(row(1), "");  // not on the screen
    rt::console::close_printer();
    ASSERT_TRUE(fs::exists(expected_spool()));
    // `output_line` writes the line break before the text, so the file starts with "\n".
    EXPECT_EQ(scratch_.bytes(spool_name()), "\nprinted");
    fs::remove(expected_spool());
}

TEST_F(ConsoleFiles, EveryWayOutRemovesAnEmptySpoolFile)
{
    open_console(25, 80, {});
    ASSERT_TRUE(fs::exists(expected_spool()));
    // In the test runtime `os_exit` throws `ProcessExit` instead of ending the process. The exit
    // handlers have still run by then: the empty spool is gone and the backend has ended.
    EXPECT_THROW(rt::os_exit(2), testing_rt::ProcessExit);
    EXPECT_FALSE(fs::exists(expected_spool()));
    EXPECT_TRUE(backend().ended);
}

TEST_F(ConsoleFiles, TheEmergencyRemovalTakesOnlyAnEmptyFile)
{
    open_console(25, 80, {});
    rt::console::spool_emergency_remove();
    EXPECT_FALSE(fs::exists(expected_spool()));

    // The first removal freed the name, so reopening makes a fresh spool at the same path. This
    // one is written to before the removal.
    open_console(25, 80, {});
    rt::console::spool_write("kept");
    rt::console::spool_emergency_remove();
    EXPECT_TRUE(fs::exists(expected_spool()));
    fs::remove(expected_spool());
}

// What stood at the spool's name before the start: each is left exactly as
// it was, and the run goes on without a spool.
struct TakenName {
    const char* what;
    // Puts something at the spool's path; it is given that path and the folder holding it.
    std::function<void(const std::string& at, const std::string& folder)> plant;
};

void write_file(const std::string& path, const char* bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(bytes, f);
    std::fclose(f);
}

const TakenName taken_names[] = {
    {"a kept printout", [](const std::string& at, const std::string&) { write_file(at, "kept printout"); }},
    {"a link to a table",
     [](const std::string& at, const std::string& folder) {
         write_file(folder + "/cos10.dbf", "\x03table bytes");
         // The link target is relative, so it resolves to the table planted beside it in the same
         // folder.
         fs::create_symlink("cos10.dbf", at);
     }},
    {"a link to nothing", [](const std::string& at, const std::string&) { fs::create_symlink("absent", at); }},
    {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
};

TEST_F(ConsoleFiles, ANameAlreadyTakenMeansNoSpoolAndIsLeftAsItWas)
{
    for (const TakenName& taken : taken_names) {
        SCOPED_TRACE(taken.what);
        testing_rt::ScratchDir dir;
        const std::string at = dir.file(spool_name());
        ASSERT_NO_FATAL_FAILURE(taken.plant(at, dir.path().string()));
        // The folder's listing before the start. Whatever the spool calls do afterwards must leave
        // it unchanged.
        const std::string before = dir.entries();
        // Each spool call is run on the refused spool: open, write, close and emergency removal.
        // None of them may touch what was planted.
        rt::console::spool_open(dir.path().string(), "quarlen8");
        EXPECT_FALSE(rt::console::spool_is_open());
        rt::console::spool_write("printed");
        rt::console::spool_close();
        rt::console::spool_emergency_remove();
        EXPECT_EQ(dir.entries(), before);
    }
}

// The spool's name given to another file during the run (the spool moved
// away or deleted and something new put there): neither way out removes it.
TEST_F(ConsoleFiles, AFileThatTookTheSpoolsNameIsNeverRemoved)
{
    const std::function<void()> ways_out[] = {rt::console::spool_close, rt::console::spool_emergency_remove};
    // The three replacements: rename away then an empty file; delete then an empty file; rename
    // away then a symlink to the moved file.
    const std::function<void(const std::string&)> replacements[] = {
        [](const std::string& at) { fs::rename(at, at + ".moved"); write_file(at, ""); },
        [](const std::string& at) { fs::remove(at); write_file(at, ""); },
        [](const std::string& at) { fs::rename(at, at + ".moved"); fs::create_symlink(at + ".moved", at); },
    };
    for (size_t way = 0; way < std::size(ways_out); ++way) {
        for (size_t r = 0; r < std::size(replacements); ++r) {
            SCOPED_TRACE("way out " + std::to_string(way) + ", replacement " + std::to_string(r));
            rt::console::spool_open(folder_, "quarlen8");
            ASSERT_TRUE(rt::console::spool_is_open());
            replacements[r](expected_spool());
            ways_out[way]();
            // Using `symlink_status` means a symlink at the name counts as present even if its
            // target were gone.
            EXPECT_TRUE(fs::exists(fs::symlink_status(expected_spool())));
            // Closes the spool before the next round, also when the way out was only the emergency
            // removal.
            rt::console::spool_close();
            fs::remove(expected_spool());
            fs::remove(expected_spool() + ".moved");
        }
    }
}

// The folder renamed, or a folder above it, after the spool was made: both
// ways out remove the empty file from where its folder is now, and a
// printout there stays.
TEST_F(ConsoleFiles, AnEmptySpoolFileGoesFromItsFolderWhereverTheFolderMoved)
{
    const std::function<void()> ways_out[] = {rt::console::spool_close, rt::console::spool_emergency_remove};
    struct Move {
        const char* renamed;
        const char* to;
        const char* run_now;
    } moves[] = {{"outer/run", "outer/moved", "outer/moved"}, {"outer", "elsewhere", "elsewhere/run"}};
    for (size_t way = 0; way < std::size(ways_out); ++way) {
        for (const Move& m : moves) {
            for (const bool printed : {false, true}) {
                SCOPED_TRACE("way out " + std::to_string(way) + ", " + m.renamed + (printed ? ", printed" : ""));
                testing_rt::ScratchDir dir;
                fs::create_directories(dir.path() / "outer/run");
                rt::console::spool_open((dir.path() / "outer/run").string(), "quarlen8");
                ASSERT_TRUE(rt::console::spool_is_open());
                if (printed)
                    rt::console::spool_write("printed");
                fs::rename(dir.path() / m.renamed, dir.path() / m.to);
                ways_out[way]();
                // The spool file should survive exactly when something was printed to it.
                EXPECT_EQ(fs::exists(dir.path() / m.run_now / spool_name()), printed);
                rt::console::spool_close();
            }
        }
    }
}

TEST_F(ConsoleFiles, NoSpoolOptionInAnyCaseMakesNone)
{
    for (const char* option : {"-NOSPOOL", "-nospool"}) {
        // Lowercase "-nospool" must suppress the spool as well. The folder staying empty shows no
        // file was made and then removed.
        open_console(25, 80, {"-TESTIO", option});
        EXPECT_FALSE(rt::console::spool_is_open()) << option;
        EXPECT_TRUE(fs::is_empty(folder_)) << option;
    }
}

TEST_F(ConsoleFiles, AFolderWithoutWriteAccessMeansNoSpoolAndNoComplaint)
{
    // Not even root may make files in /proc.
    fs::current_path("/proc");
    open_console(25, 80, {});
    EXPECT_FALSE(rt::console::spool_is_open());
    EXPECT_TRUE(errors().empty());
    // Console set-up still counts as done even without a spool.
    EXPECT_TRUE(rt::console::init_io_done());
}

TEST_F(ConsoleFiles, AMissingFolderMeansNoSpool)
{
    rt::console::spool_open(folder_ + "/missing", "quarlen8");
    EXPECT_FALSE(rt::console::spool_is_open());
    // Writing after a failed open must neither fail nor create anything.
    rt::console::spool_write("nowhere");  // harmless
}

TEST_F(ConsoleFiles, AlternateOutputStaysOffWithoutAnAlternateFile)
{
    // 18 is the alternate switch and 19 the alternate file, as the later checks on `SetAlternate`
    // and `SetAltFile` show. `op_set` returns the setting's previous value.
    rt::Value* r = set({integer(18), text("OFF"), logical(false)});
    ASSERT_TRUE(r->is(rt::Kind::Logical));
    EXPECT_FALSE(r->logical());
    // Asking for "ON" while no file is named leaves alternate output off.
    EXPECT_FALSE(set({integer(18), text("ON")})->logical());
    EXPECT_FALSE(rt::setting_on(rt::SetAlternate));
    rt::Value* name = set({integer(19), text("")});
    ASSERT_TRUE(name->is(rt::Kind::Text));
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(rt::setting(rt::SetAltFile)->text(), "");
    EXPECT_TRUE(errors().empty());
}

TEST_F(ConsoleFiles, AnAlternateFileTakesPrintedLinesWhileSwitchedOn)
{
    const std::string path = folder_ + "/alt.txt";
    EXPECT_EQ(set({integer(19), text(path.c_str())})->text(), "");
    // The returned false is the earlier state; the switch itself is now on.
    EXPECT_FALSE(set({integer(18), text("on")})->logical());
    EXPECT_TRUE(rt::setting_on(rt::SetAlternate));
    rt::console::output_line("one");
    EXPECT_TRUE(set({integer(18), logical(false)})->logical());
    rt::console::output_line("not in the file");
    // Only the line written while the switch was on reaches the file.
    EXPECT_EQ(scratch_.bytes("alt.txt"), "\none");
    set({integer(18), logical(true)});
    // Clearing the file name returns the old path and switches alternate output off again.
    EXPECT_EQ(set({integer(19), text("")})->text(), path);
    EXPECT_FALSE(rt::setting_on(rt::SetAlternate));
    EXPECT_EQ(rt::setting(rt::SetAltFile)->text(), "");
    EXPECT_EQ(row(1), "one");  // the screen had both lines
    EXPECT_EQ(row(2), "not in the file");
}

}  // namespace
