// The print spool file and the alternate file: made, written, kept or
// removed as the settings and the end say.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>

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
    void SetUp() override
    {
        ConsoleTest::SetUp();
        scratch_.enter();
        folder_ = scratch_.path().string();
        rt::startup.program_name = "quarlen8xyz";
    }
    void TearDown() override
    {
        ConsoleTest::TearDown();
        fs::permissions(folder_, fs::perms::owner_all);  // a test takes the right to write away
    }
    static std::string spool_name()
    {
        char name[64];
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
    EXPECT_EQ(scratch_.bytes(spool_name()), "\nprinted");
    fs::remove(expected_spool());
}

TEST_F(ConsoleFiles, EveryWayOutRemovesAnEmptySpoolFile)
{
    open_console(25, 80, {});
    ASSERT_TRUE(fs::exists(expected_spool()));
    EXPECT_THROW(rt::os_exit(2), testing_rt::ProcessExit);
    EXPECT_FALSE(fs::exists(expected_spool()));
    EXPECT_TRUE(backend().ended);
}

TEST_F(ConsoleFiles, TheEmergencyRemovalTakesOnlyAnEmptyFile)
{
    open_console(25, 80, {});
    rt::console::spool_emergency_remove();
    EXPECT_FALSE(fs::exists(expected_spool()));

    open_console(25, 80, {});
    rt::console::spool_write("kept");
    rt::console::spool_emergency_remove();
    EXPECT_TRUE(fs::exists(expected_spool()));
    fs::remove(expected_spool());
}

TEST_F(ConsoleFiles, NoSpoolOptionInAnyCaseMakesNone)
{
    for (const char* option : {"-NOSPOOL", "-nospool"}) {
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
    EXPECT_TRUE(rt::console::init_io_done());
}

TEST_F(ConsoleFiles, AMissingFolderMeansNoSpool)
{
    rt::console::spool_open(folder_ + "/missing", "quarlen8");
    EXPECT_FALSE(rt::console::spool_is_open());
    rt::console::spool_write("nowhere");  // harmless
}

TEST_F(ConsoleFiles, AlternateOutputStaysOffWithoutAnAlternateFile)
{
    rt::Value* r = set({integer(18), text("OFF"), logical(false)});
    ASSERT_TRUE(r->is(rt::Kind::Logical));
    EXPECT_FALSE(r->logical());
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
    EXPECT_FALSE(set({integer(18), text("on")})->logical());
    EXPECT_TRUE(rt::setting_on(rt::SetAlternate));
    rt::console::output_line("one");
    EXPECT_TRUE(set({integer(18), logical(false)})->logical());
    rt::console::output_line("not in the file");
    EXPECT_EQ(scratch_.bytes("alt.txt"), "\none");
    set({integer(18), logical(true)});
    EXPECT_EQ(set({integer(19), text("")})->text(), path);
    EXPECT_FALSE(rt::setting_on(rt::SetAlternate));
    EXPECT_EQ(rt::setting(rt::SetAltFile)->text(), "");
    EXPECT_EQ(row(1), "one");  // the screen had both lines
    EXPECT_EQ(row(2), "not in the file");
}

}  // namespace
