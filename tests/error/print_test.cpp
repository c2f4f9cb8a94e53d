// The "Print" choice: the heading, the message, the call stack and the
// screen go to the print spool, which keeps them; the settings come back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include "console/keys.h"
#include "console/spool.h"
#include "control_bytes.h"
#include "core/settings.h"
#include "error/deferror.h"
#include "error_fixture.h"
#include "scratch_dir.h"

namespace rt::test {
namespace {

class PrintChoice : public ErrorScreenTest {
protected:
    void SetUp() override
    {
        ErrorScreenTest::SetUp();
        // The spool file is opened in the scratch folder, and its path is kept so that the tests
        // can check the file after it is closed.
        console::spool_open(scratch.path().string(), "quarlen8");
        ASSERT_TRUE(console::spool_is_open());
        path = console::spool_path();
        enter_procedure("quarlen8", 26);
        // A row of program output on row 11 lets the tests find the screen in the printout.
        screen().put(11, 0, "The Stirling-Rao diversity (over the full matrix) is       0.42", {});
    }
    void handle(std::vector<int> k, const std::string& descriptio = "No database opened;in work area 1",
                int oscode = 0)
    {
        // 'p' picks Print; 'i' and 'y' then leave the alert as in the other tests.
        press(std::move(k));
        Value object = make_error(322, 2, descriptio);
        as_error(object)->oscode = oscode;
        Value flag = Value::make_logical(false);
        Value* args[] = {&object, &nil_value(), &flag};
        _deferror(3, args);
    }
    // The spool file is read back by its file name inside the scratch folder.
    std::string printed() const { return scratch.bytes(std::filesystem::path(path).filename()); }

    testing_rt::ScratchDir scratch;
    std::string path;
};

TEST_F(PrintChoice, PrintsHeadingMessageStackAndScreenInThatOrder)
{
    handle({'p', 'i', 'y'});
    const std::string out = printed();
    const size_t heading = out.find("\n---Error Callstack and Print screen---\n");
    const size_t message = out.find("\nRun-time error 322 in QUARLEN8(26)\nNo database opened\nin work area 1\n");
    const size_t stack = out.find("\nquarlen8.cpp      26: QUARLEN8()\n");
    const size_t screen_row = out.find("\nThe Stirling-Rao diversity (over the full matrix) is       0.42");
    // Offset 0 means the printout opens with a line feed and then the heading.
    EXPECT_EQ(heading, 0u);
    ASSERT_NE(message, std::string::npos);
    ASSERT_NE(stack, std::string::npos);
    ASSERT_NE(screen_row, std::string::npos);
    EXPECT_LT(heading, message);
    EXPECT_LT(message, stack);
    EXPECT_LT(stack, screen_row);
}

TEST_F(PrintChoice, PrintsTheOperatingSystemsErrorCodeAfterTheMessage)
{
    handle({'p', 'i', 'y'}, "No database opened;in work area 1", 2);
    // A blank line separates the OS code line from the call stack.
    EXPECT_NE(printed().find("\nin work area 1\nOS error code: 2\n\nquarlen8.cpp"), std::string::npos) << printed();
}

// Texts from the data, in the message and on the screen, are printed as the
// screen shows them; only the printout's own line feeds stay.
TEST_F(PrintChoice, PrintsControlCharactersAsTheScreenShowsThem)
{
    // The screen row carries ESC and BEL bytes as data.
    screen().put(5, 0, "cell \x1b[31mred\x07", {});
    handle({'p', 'i', 'y'}, "Syntax error in expression;evaluating expression:;'C\x1b[7m\x07'");
    const std::string out = printed();
    EXPECT_EQ(testing_rt::control_bytes(out), "");
    EXPECT_NE(out.find("\n'C?[7m?'\n"), std::string::npos) << out;
    // The ESC and BEL bytes in the message and on the screen are each printed as one '?'.
    EXPECT_NE(out.find("\ncell ?[31mred?\n"), std::string::npos) << out;
}

TEST_F(PrintChoice, PrintsTheScreenWithoutTheAlert)
{
    handle({'p', 'i', 'y'});
    const std::string out = printed();
    // The alert's " Abort " choice is missing from the printout, so the screen was printed as it
    // stood beneath the alert.
    EXPECT_EQ(out.find(" Abort "), std::string::npos);
}

TEST_F(PrintChoice, LeavesTheScreenAsItWas)
{
    const std::string before = screen_text();
    handle({'p', 'i', 'y'});
    // An identical screen afterwards means the alert left nothing behind.
    EXPECT_EQ(screen_text(), before);
}

TEST_F(PrintChoice, ShowsTheAlertAgainAndPutsTheSettingsBack)
{
    handle({'p', 'i', 'y'});
    // Three snapshots: the alert, the alert shown again after printing, and the confirmation.
    ASSERT_EQ(backend->seen.size(), 3u);
    EXPECT_EQ(backend->seen[1].text(), backend->seen[0].text());
    // Console output is expected to be on and printer output off once printing is done.
    EXPECT_TRUE(setting_on(SetConsole));
    EXPECT_FALSE(setting_on(SetPrinter));
}

TEST_F(PrintChoice, TheSpoolKeepsThePrintoutAfterItIsClosed)
{
    handle({'p', 'i', 'y'});
    console::spool_close();
    // The printout is still there after the spool is closed.
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
}

TEST_F(PrintChoice, WithoutPrintTheSpoolStaysEmptyAndGoes)
{
    handle({'i', 'y'});
    console::spool_close();
    // Without a printout, closing the spool removes the empty file.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// The descriptor that the process holds open on the file `path`, or -1.
int descriptor_of(const std::string& path)
{
    // Each entry in /proc/self/fd is a symlink to what that descriptor has open; the error_code
    // keeps an entry that cannot be read from throwing.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(fd.path(), ignored) == path)
            return std::stoi(fd.path().filename().string());
    }
    return -1;
}

// A full disk: the spool file's descriptor is made to lead to /dev/full, so
// every write to it fails with ENOSPC.
TEST_F(PrintChoice, APrintoutThatCannotBeWrittenIsSaidAndTheAlertComesBack)
{
    const int spool = descriptor_of(path);
    ASSERT_GE(spool, 0);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    // After dup2 the spool's own descriptor number writes to /dev/full, so the spool code, without
    // knowing it, gets ENOSPC on every write.
    ASSERT_EQ(dup2(full, spool), spool);
    close(full);
    // Enter dismisses the warning, and 'i' and 'y' then leave the alert that comes back.
    handle({'p', console::keys::Enter, 'i', 'y'});
    // Four snapshots: the alert, the warning, the alert again and the confirmation.
    ASSERT_EQ(backend->seen.size(), 4u);
    EXPECT_EQ(backend->seen[1].box_text(),
              words_of({"Warning: the printout could not be written whole", "No space left on device"}, {"Ok"}));
    EXPECT_EQ(backend->seen[2].text(), backend->seen[0].text());
    EXPECT_TRUE(setting_on(SetConsole));
    EXPECT_FALSE(setting_on(SetPrinter));
}

}  // namespace
}  // namespace rt::test
