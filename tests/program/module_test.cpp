// The module's start-up record and console-mode hooks, as the platform's
// start routine meets them.
#include <gtest/gtest.h>

#include <vector>

#include "core/containers.h"
#include "core/settings.h"
#include "error/debugger.h"
#include "module.h"
#include "runtime_fixture.h"
#include "start/start.h"

namespace {

using testing_rt::ProcessExit;
using testing_rt::RuntimeTest;

class ModuleTest : public RuntimeTest {};

TEST_F(ModuleTest, TheStartUpRecordStoresTheValuesTheProgramWasBuiltWith)
{
    rt::core_state.startup = {};
    rt::core_state.startup.debugger_on = 1;
    app::_rt_data();
    EXPECT_EQ(rt::core_state.startup.override_proc, "");
    EXPECT_EQ(rt::core_state.startup.default_proc, "quarlen8");
    EXPECT_EQ(rt::core_state.startup.program_name, "quarlen8");
    EXPECT_EQ(rt::core_state.startup.app_mode, 2);
    EXPECT_EQ(rt::core_state.startup.core, 0);
    EXPECT_EQ(rt::core_state.startup.debugger_on, 0);
    EXPECT_EQ(rt::core_state.startup.home_dir, "C:\\VELDMA~1");
    EXPECT_EQ(rt::core_state.startup.terminal_debugger, &rt::_tdebugger);
    EXPECT_EQ(rt::core_state.debugger_hook, &rt::_debugger);
    EXPECT_TRUE(rt::setting_on(rt::SetDebugger));
}

TEST_F(ModuleTest, TheHooksOfTheOtherModesAnswerMinusOneForAnyArguments)
{
    rt::Value command_line;
    rt::array_new(&command_line, 0, 1, nullptr);
    rt::Value* args[] = {&command_line};
    for (int argc : {0, 1}) {
        EXPECT_EQ(app::io_mode_hook_all(argc, args), -1) << argc;
        EXPECT_EQ(app::io_mode_hook_gui(argc, args), -1) << argc;
        EXPECT_EQ(app::io_mode_hook_basic(argc, args), -1) << argc;
    }
}

// The program started as if built for another console mode: the platform
// calls that mode's hook of the module, which refuses, and the start ends
// before the main procedure runs.
int forced_mode = 0;

void rt_data_with_forced_mode()
{
    app::_rt_data();
    rt::core_state.startup.app_mode = forced_mode;
    rt::core_state.startup.core = 1;  // no fault handler inside the test process
}

TEST_F(ModuleTest, AnotherConsoleModeMeetsTheModulesRefusalAndEndsWith1103)
{
    struct Case {
        int mode;
        const char* shown;
    } cases[] = {
        {7, "\r\nERROR 1103 -io=a switch of main/link does not match\n\r"},
        {1, "\r\nERROR 1103 -io=g switch of main/link does not match\n\r"},
        {3, "\r\nERROR 1103 -io=g switch of main/link does not match\n\r"},
        {4, "\r\nERROR 1103 -io=b switch of main/link does not match\n\r"},
    };
    for (const Case& c : cases) {
        SetUp();
        forced_mode = c.mode;
        rt::ProgramLink link = app::program_link();
        link.rt_data = rt_data_with_forced_mode;
        char name[] = "quarlen8";
        char* argv[] = {name, nullptr};
        int status = -1;
        testing::internal::CaptureStderr();
        try {
            rt::runtime_start(1, argv, link);
        } catch (const ProcessExit& e) {
            status = e.status;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown) << c.mode;
        EXPECT_EQ(status, 1103) << c.mode;
        EXPECT_EQ(sleeps(), std::vector<int>{3}) << c.mode;  // the start's own pause, no end routine
    }
}

}  // namespace
