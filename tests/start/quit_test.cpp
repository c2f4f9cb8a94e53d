// The end routine's close-down on a console: the closing message and pause
// on a console of the platform's own, and the console given back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/stdio.h"
#include "core/containers.h"
#include "core/os.h"
#include "runtime_fixture.h"
#include "shown_backend.h"
#include "start/start.h"

namespace {

using testing_rt::ProcessExit;
using testing_rt::ShownBackend;

const std::string closing_message =
    "\r\n\r\nApplication done, waiting 5 seconds before closing window...\r\n";

class ClosingDown : public testing_rt::RuntimeTest {
protected:
    void TearDown() override
    {
        rt::os_run_exit_handlers();
        RuntimeTest::TearDown();
    }

    // A 25x80 console, the platform's own or the process's terminal, with
    // the wait's prompt on row 14 as the program leaves it.
    void open_console(bool own)
    {
        auto b = std::make_unique<ShownBackend>();
        backend = b.get();
        rt::Value command_line;
        auto args = std::make_shared<rt::Array>();
        args->elements.push_back(rt::Value::make_text("-NOSPOOL"));
        command_line.set_shared(rt::Kind::Array, args);
        rt::console::init_console(std::move(b), 25, 80, own, &command_line);
        rt::console::screen()->set_pos(14, 0);
        rt::console::screen()->write("Press any key to continue ... Return");
    }

    // Runs the end routine, which ends the process; returns its status.
    int quit()
    {
        testing::internal::CaptureStdout();
        int status = -1;
        try {
            rt::runtime_quit();
        } catch (const ProcessExit& e) {
            status = e.status;
        }
        out = testing::internal::GetCapturedStdout();
        return status;
    }

    ShownBackend* backend = nullptr;
    std::string out;
};

// Standard output is not the console here: the test takes it into a file.
TEST_F(ClosingDown, OnItsOwnConsoleTheMessageGoesToStandardOutputAndOntoTheConsole)
{
    open_console(true);
    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(out, closing_message + "\r");
    EXPECT_EQ(sleeps(), std::vector<int>{5});
    const std::string shown = backend->last_shown();
    const size_t prompt = shown.find("Press any key to continue ... Return");
    const size_t message = shown.find("\nApplication done, waiting 5 seconds before closing window...");
    ASSERT_NE(message, std::string::npos) << shown;
    EXPECT_LT(prompt, message) << shown;  // on a row of its own below what the program left
    EXPECT_TRUE(backend->ended);
}

TEST_F(ClosingDown, OnTheProcessTerminalThereIsNoMessageAndNoPause)
{
    open_console(false);
    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(out, "\r");
    EXPECT_TRUE(sleeps().empty());
    EXPECT_EQ(backend->last_shown().find("Application done"), std::string::npos);
    EXPECT_TRUE(backend->ended);
}

}  // namespace
