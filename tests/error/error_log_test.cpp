// The error log: written only when QUARLEN8_ERRORLOG names a file, appended
// to, never a terminal, and free of control characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "error/deferror.h"
#include "control_bytes.h"
#include "error/error_log.h"
#include "error_fixture.h"
#include "scratch_dir.h"

namespace rt::test {
namespace {

// The log file lives in the test's scratch folder.
const char* const log_name = "errors.log";

class ErrorLog : public ErrorScreenTest {
protected:
    void SetUp() override
    {
        ErrorScreenTest::SetUp();
        folder = scratch.path().string();
        path = scratch.file(log_name);
        // With this frame entered, the message names QUARLEN8(26).
        enter_procedure("quarlen8", 26);
    }
    void TearDown() override
    {
        // Unsetting in TearDown keeps the setting from leaking into other tests, even when a
        // failed ASSERT has left a test early.
        unsetenv(error_log_setting);
        ErrorScreenTest::TearDown();
    }
    void raise(int code, const std::string& descriptio = "No database opened;in work area 1", int oscode = 0)
    {
        // 'i' answers the alert and 'y' its confirmation, so the handler returns without waiting
        // on an empty queue.
        press({'i', 'y'});
        Value object = make_error(code, 2, descriptio);
        as_error(object)->oscode = oscode;
        Value* args[] = {&object};
        // Here the handler gets only the error object, where other tests pass three arguments.
        _deferror(1, args);
    }

    testing_rt::ScratchDir scratch;
    std::string folder, path;
};

TEST_F(ErrorLog, NothingWithoutTheSetting)
{
    unsetenv(error_log_setting);
    raise(322);
    // A non-zero result from access means the log file was never created.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(ErrorLog, HoldsTheMessageLinesAndTheCallStack)
{
    setenv(error_log_setting, path.c_str(), 1);
    raise(322);
    const std::string log = scratch.bytes(log_name);
    // The description is split at ';' into lines after the heading, and the line ends are the
    // log's own.
    EXPECT_NE(log.find("\nRun-time error 322 in QUARLEN8(26)\nNo database opened\nin work area 1\n"), std::string::npos);
    EXPECT_NE(log.find("Callstack:\nquarlen8.cpp      26: QUARLEN8()  \n"), std::string::npos);
}

TEST_F(ErrorLog, HoldsTheOperatingSystemsErrorCodeBeforeTheCallStack)
{
    setenv(error_log_setting, path.c_str(), 1);
    raise(322, "No database opened;in work area 1", 2);
    // The OS code line stands between the last message line and the call stack.
    EXPECT_NE(scratch.bytes(log_name).find("\nin work area 1\nOS error code: 2\nCallstack:\n"), std::string::npos)
        << scratch.bytes(log_name);
}

// A field name is data: its control bytes are written as the screen shows
// them, and only the log's own line feeds stay.
TEST_F(ErrorLog, ControlCharactersFromTheDataAreWrittenAsTheScreenShowsThem)
{
    setenv(error_log_setting, path.c_str(), 1);
    // The quoted field carries ESC, BEL and CR bytes.
    raise(309, "Syntax error in expression;evaluating expression:;'C\x1b[2J\x07\r'");
    const std::string log = scratch.bytes(log_name);
    EXPECT_EQ(testing_rt::control_bytes(log), "");
    // Each of the three control bytes is written as one '?': ESC before "[2J", then BEL and CR.
    EXPECT_NE(log.find("\n'C?[2J?" "?'\n"), std::string::npos) << log;  // split: no trigraph
}

TEST_F(ErrorLog, AppendsEveryError)
{
    setenv(error_log_setting, path.c_str(), 1);
    raise(322);
    raise(201);
    const std::string log = scratch.bytes(log_name);
    const size_t first = log.find("error 322");
    const size_t second = log.find("error 201");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // 322 before 201 shows the second error was appended rather than written over the first.
    EXPECT_LT(first, second);
}

TEST_F(ErrorLog, SilentWarningsAreNotLogged)
{
    setenv(error_log_setting, path.c_str(), 1);
    // 902 at severity 2 outside developer mode is silent, so not even an empty file is made.
    raise(902);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(ErrorLog, AnUnwritablePlaceIsPassedOver)
{
    const std::string missing = folder + "/no/such/folder/errors.log";
    setenv(error_log_setting, missing.c_str(), 1);
    raise(322);
    // Two snapshots show that the alert and its confirmation still come up when the log cannot be
    // opened.
    EXPECT_EQ(backend->seen.size(), 2u);  // the alert and its confirmation all the same
}

TEST_F(ErrorLog, ATerminalIsNeverWritten)
{
    // O_NONBLOCK on the master makes the read below return at once instead of waiting.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // Keep the terminal open so that what reaches it could be read back.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // ptsname gives the path of the terminal's slave side, and that path is what the log setting
    // names.
    setenv(error_log_setting, ptsname(master), 1);
    raise(322);
    char buf[64];
    // A non-blocking read that fails means nothing was written to the slave side.
    EXPECT_LT(read(master, buf, sizeof buf), 0);
    close(slave);
    close(master);
}

}  // namespace
}  // namespace rt::test
