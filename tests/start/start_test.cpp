// The start routine: the console-mode dispatch, registration and the choice
// of the start procedure, with a program module of the test's own.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/containers.h"
#include "core/error.h"
#include "error/error_log.h"
#include "core/registry.h"
#include "core/variables.h"
#include "runtime_fixture.h"
#include "scratch_dir.h"
#include "start/start.h"

namespace {

using testing_rt::ProcessExit;
using testing_rt::RuntimeTest;

// What the fake module saw and what it is to do.
struct Script {
    // Mode 2 is one of the two modes the dispatch test sends to the terminal hook, so by default a
    // run reaches the start procedure.
    int mode = 2;
    std::string override_proc;
    std::string default_proc = "quarlen8";
    bool make_application = true;
    bool make_console = true;
    // Given to the start through the last variable entry; 500 is the value that lets the start go
    // on.
    int stamp = 500;
    // Names of the hooks called, in order; each refusing hook and the terminal hook adds one.
    std::vector<std::string> hooks_called;
    std::vector<std::string> procs_called;
    int term_hook_argc = -1;
    std::vector<std::string> proc_args;
} script;

// Clears the start-up record and fills it from the script, so each run sees only what the test
// set.
void fake_rt_data()
{
    rt::core_state.startup = {};
    rt::core_state.startup.override_proc = script.override_proc;
    rt::core_state.startup.default_proc = script.default_proc;
    rt::core_state.startup.app_mode = script.mode;
    rt::core_state.startup.core = 1;  // no fault handler inside the test process
    // Cut to 10 characters: the default verylongprocedure gives the program name verylongpr.
    rt::core_state.startup.program_name = script.default_proc.substr(0, 10);
}

// Registers a variable of that name and stores an Object of the same name in it; the start checks
// for oApplic and _oStdIO after the terminal hook.
void make_object(const char* name)
{
    rt::var_own(rt::var_register(name))->set_shared(rt::Kind::Object, std::make_shared<rt::Object>(name));
}

// Returning -1 is a refusal: the start then ends with 1103 and the mode's letter.
int hook(const char* name)
{
    script.hooks_called.push_back(name);
    return -1;
}
int hook_all(int, rt::Value**) { return hook("all"); }
int hook_gui(int, rt::Value**) { return hook("gui"); }
int hook_basic(int, rt::Value**) { return hook("basic"); }
// Returns 0 so the start goes on; the make_ flags let a test leave either object out to reach 1101
// or 1102.
int hook_term(int argc, rt::Value**)
{
    script.hooks_called.push_back("term");
    script.term_hook_argc = argc;
    if (script.make_application)
        make_object("oApplic");
    if (script.make_console)
        make_object("_oStdIO");
    return 0;
}

// Records the procedure's name and the text of each argument, then returns nil.
rt::Value* record(const char* name, int argc, rt::Value** argv)
{
    script.procs_called.push_back(name);
    for (int i = 0; i < argc; ++i)
        script.proc_args.emplace_back(argv[i]->text());
    return &rt::nil_value();
}
rt::Value* proc_quarlen8(int argc, rt::Value** argv) { return record("quarlen8", argc, argv); }
rt::Value* proc_main(int argc, rt::Value** argv) { return record("main", argc, argv); }
rt::Value* proc_start(int argc, rt::Value** argv) { return record("start", argc, argv); }
rt::Value* proc_long(int argc, rt::Value** argv) { return record("verylongprocname", argc, argv); }
rt::Value* proc_second(int argc, rt::Value** argv) { return record("second quarlen8", argc, argv); }
// Raises an error whose description holds non-ASCII bytes, for the error-log test.
rt::Value* proc_raises(int argc, rt::Value** argv)
{
    rt::runtime_error(322, "th\xC3\xA9 \xE2\x82\xAC");  // "thé €"
    return record("raises", argc, argv);
}

// Registration writes the slot number of each shared variable here.
uint32_t slot_getlist, slot_shared;
// Pointed at by the entry that ends the variable table; run copies the script's stamp into it
// before each start.
int stamp_value;

class StartTest : public RuntimeTest {
protected:
    // Looping tests call SetUp again, so each case gets a fresh runtime and a default script.
    void SetUp() override
    {
        RuntimeTest::SetUp();
        script = Script{};
    }

    // Runs the start routine to its end; returns the exit status.
    int run(std::vector<rt::ProcEntry> procs, std::vector<std::string> args = {})
    {
        // An entry with an empty name and no function ends the procedure table.
        procs.push_back({"", nullptr});
        // Kept in members so the pointers in tables_ and list_ stay valid while the start runs.
        procs_ = procs;
        stamp_value = script.stamp;
        vars_ = {{"getlist", &slot_getlist}, {"__subscarr", &slot_shared}, {"", nullptr, &stamp_value}};
        tables_ = {"quarlen8", procs_.data(), vars_.data()};
        // list_ holds the tables of one module followed by null.
        list_[0] = &tables_;
        list_[1] = nullptr;
        rt::ProgramLink link{fake_rt_data, hook_all, hook_gui, hook_term, hook_basic, list_};
        // The strings own argv's text; argv ends with null, like a C argv.
        std::vector<std::string> storage = {"quarlen8"};
        storage.insert(storage.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        // The start changes the character class, so it is saved here and restored after the run.
        const std::string characters_before = std::setlocale(LC_CTYPE, nullptr);
        int status = -1;
        try {
            rt::runtime_start(static_cast<int>(storage.size()), argv.data(), link);
        } catch (const ProcessExit& e) {
            status = e.status;
        }
        // Read before anything restores it; the error-log test expects "C".
        numbers_after_ = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_CTYPE, characters_before.c_str());  // the start set the process's own
        stderr_ = testing::internal::GetCapturedStderr();
        // Standard output is captured only to keep it off the test's own output.
        testing::internal::GetCapturedStdout();
        return status;
    }

    std::vector<rt::ProcEntry> procs_;
    std::vector<rt::VarEntry> vars_;
    rt::ModuleTables tables_{};
    const rt::ModuleTables* list_[2]{};
    std::string stderr_;
    std::string numbers_after_;  // the locale of numbers when the run ended
};

// Modes 7, 1/3/5 and 4 go to the all, gui and basic hooks, 2 and 6 go to the terminal hook, and 0
// and 8 go to none and end with 1102. A failing start writes its message between \r\n and \n\r,
// pauses 3 seconds once and runs no procedure.
TEST_F(StartTest, TheModeChoosesTheHookAndAFailingHookEndsWith1103AndItsLetter)
{
    struct Case {
        int mode;
        const char* hook;
        int status;
        const char* message;
    } cases[] = {
        {7, "all", 1103, "ERROR 1103 -io=a switch of main/link does not match"},
        {1, "gui", 1103, "ERROR 1103 -io=g switch of main/link does not match"},
        {3, "gui", 1103, "ERROR 1103 -io=g switch of main/link does not match"},
        {5, "gui", 1103, "ERROR 1103 -io=g switch of main/link does not match"},
        {4, "basic", 1103, "ERROR 1103 -io=b switch of main/link does not match"},
        {2, "term", 0, ""},
        {6, "term", 0, ""},
        {0, nullptr, 1102, "ERROR 1102 unknown -io= compilation mode"},
        {8, nullptr, 1102, "ERROR 1102 unknown -io= compilation mode"},
    };
    for (const Case& c : cases) {
        SetUp();
        script.mode = c.mode;
        int status = run({{"quarlen8", proc_quarlen8}});
        EXPECT_EQ(status, c.status) << c.mode;
        if (c.hook) {
            ASSERT_EQ(script.hooks_called.size(), 1u) << c.mode;
            EXPECT_EQ(script.hooks_called[0], c.hook) << c.mode;
        } else {
            EXPECT_TRUE(script.hooks_called.empty()) << c.mode;
        }
        if (c.status != 0) {
            EXPECT_EQ(stderr_, std::string("\r\n") + c.message + "\n\r") << c.mode;
            EXPECT_EQ(sleeps(), std::vector<int>{3}) << c.mode;
            EXPECT_TRUE(script.procs_called.empty()) << c.mode;
        }
    }
}

TEST_F(StartTest, TheTerminalHookGetsTheCommandLineArrayAsItsOnlyArgument)
{
    run({{"quarlen8", proc_quarlen8}});
    EXPECT_EQ(script.term_hook_argc, 1);
}

TEST_F(StartTest, MissingConsoleObjectsEndWith1101Or1102)
{
    script.make_application = false;
    EXPECT_EQ(run({{"quarlen8", proc_quarlen8}}), 1101);
    EXPECT_EQ(stderr_, "\r\nERROR 1101 in IoInit(), oApplic constant is not initialized!\n\r");
    // SetUp resets the script, so the second run has the application object again and lacks only
    // the console object.
    SetUp();
    script.make_console = false;
    EXPECT_EQ(run({{"quarlen8", proc_quarlen8}}), 1102);
    EXPECT_EQ(stderr_, "\r\nERROR 1102 in IoInit(), _oStdIO constant is not initialized!\n\r");
}

// With two entries named quarlen8, the first runs. main is preferred to the default name and to
// start. An override in capitals still selects quarlen8. A default name that no entry spells,
// verylongprocedure, still starts verylongprocname.
TEST_F(StartTest, TheStartProcedureIsChosenAndLookedUpAsTheRoutineSays)
{
    struct Case {
        std::string override_proc, default_proc;
        std::vector<rt::ProcEntry> procs;
        const char* started;
    } cases[] = {
        {"", "quarlen8", {{"quarlen8", proc_quarlen8}, {"quarlen8", proc_second}}, "quarlen8"},
        {"", "quarlen8", {{"quarlen8", proc_quarlen8}, {"main", proc_main}}, "main"},
        {"", "quarlen8", {{"quarlen8", proc_quarlen8}, {"start", proc_start}}, "start"},
        {"", "quarlen8", {{"start", proc_start}, {"main", proc_main}}, "main"},
        {"QUARLEN8", "other", {{"quarlen8", proc_quarlen8}, {"main", proc_main}}, "quarlen8"},
        {"", "verylongprocedure", {{"verylongprocname", proc_long}}, "verylongprocname"},
    };
    for (const Case& c : cases) {
        SetUp();
        script.override_proc = c.override_proc;
        script.default_proc = c.default_proc;
        EXPECT_EQ(run(c.procs), 0);
        ASSERT_EQ(script.procs_called.size(), 1u) << c.started;
        EXPECT_EQ(script.procs_called[0], c.started);
    }
}

// The start takes the three options; the rest, -x included, go to the procedure.
TEST_F(StartTest, TheStartProcedureReceivesTheArgumentsAfterTheOptions)
{
    run({{"quarlen8", proc_quarlen8}}, {"-nocore", "-NOSPOOL", "-io=t", "alpha", "-x"});
    EXPECT_EQ(script.proc_args, (std::vector<std::string>{"alpha", "-x"}));
}

// The entry is spelled getlist, yet its slot is the one var_find gives for GETLIST.
TEST_F(StartTest, RegistrationSharesVariablesAndEmptiesGetlist)
{
    run({{"quarlen8", proc_quarlen8}});
    EXPECT_EQ(slot_getlist, static_cast<uint32_t>(rt::var_find("GETLIST")));
    EXPECT_EQ(slot_shared, static_cast<uint32_t>(rt::var_find("__subscarr")));
    rt::Array* getlist = rt::as_array(*rt::var_own(slot_getlist));
    ASSERT_NE(getlist, nullptr);
    EXPECT_TRUE(getlist->elements.empty());
}

// No hook is called, so the stamp is checked before the console mode is dispatched; the message
// shows the stamp found over 500.
TEST_F(StartTest, AStampOtherThan500EndsWithStatus1AfterTenSeconds)
{
    script.stamp = 499;
    EXPECT_EQ(run({{"quarlen8", proc_quarlen8}}), 1);
    EXPECT_NE(stderr_.find("(499/500)"), std::string::npos);
    EXPECT_EQ(sleeps(), std::vector<int>{10});
    EXPECT_TRUE(script.hooks_called.empty());
}

// The character class is the environment's from the start, before the
// console is set up: an error logged while there is none keeps its non-ASCII
// characters (the C locale would write each as "?"); numbers stay in the C
// locale, with ".".
TEST_F(StartTest, AnErrorLoggedBeforeTheConsoleKeepsItsCharactersAndNumbersKeepThePoint)
{
    testing_rt::ScratchDir dir;
    const std::string log = dir.file("errors.log");
    // LC_ALL is saved so the test can put it back, or unset it if it was not set.
    const char* all_was = std::getenv("LC_ALL");
    const std::string all_before = all_was ? all_was : "";
    // Points the error log at a file in the scratch folder.
    setenv(rt::error_log_setting, log.c_str(), 1);
    // A UTF-8 character class, which the start is to take from the environment.
    setenv("LC_ALL", "C.UTF-8", 1);
    const int status = run({{"quarlen8", proc_raises}});
    if (all_was)
        setenv("LC_ALL", all_before.c_str(), 1);
    else
        unsetenv("LC_ALL");
    unsetenv(rt::error_log_setting);
    EXPECT_EQ(status, 0);
    std::stringstream logged;
    logged << std::ifstream(log).rdbuf();
    // The description's bytes must appear unchanged in the log.
    EXPECT_NE(logged.str().find("th\xC3\xA9 \xE2\x82\xAC"), std::string::npos) << logged.str();
    EXPECT_EQ(numbers_after_, "C");
}

}  // namespace
