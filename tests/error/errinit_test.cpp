// The start-up procedures install the error block that leads every shown
// error to the default handler; the library's tables register them.
#include <gtest/gtest.h>

#include "core/containers.h"
#include "core/registry.h"
#include "error/errinit.h"
#include "error/error_module.h"
#include "error_fixture.h"

namespace rt::test {
namespace {

class ErrInit : public ErrorScreenTest {};

TEST_F(ErrInit, MakesTheErrorBlockACodeBlock)
{
    // Setting the block to nil first makes the Kind::Block check below depend on this errinit call
    // alone.
    error_block().set_nil();
    // The pointer comparison expects the shared nil value itself to be returned, not a copy of it.
    EXPECT_EQ(errinit(0, nullptr), &nil_value());
    EXPECT_TRUE(error_block().is(Kind::Block));
}

TEST_F(ErrInit, TheBlockHandsItsArgumentsToTheHandler)
{
    enter_procedure("quarlen8", 26);
    _errinit(0, nullptr);
    // The one queued key answers the alert, and the test then expects single-step mode to be
    // switched on.
    press({'d'});
    Value object = make_error(322, 2, "No database opened;in work area 1");
    Value flag = Value::make_logical(false);
    // The block gets three arguments: the error object, nil and a false logical.
    Value* args[] = {&object, &nil_value(), &flag};
    EXPECT_EQ(block_eval(&error_block(), 3, args), &nil_value());
    // One snapshot means the handler waited for exactly one key, so the alert was shown once.
    ASSERT_EQ(backend->seen.size(), 1u);
    EXPECT_TRUE(backend->seen[0].shows("Run-time error 322 in QUARLEN8(26)"));
    EXPECT_TRUE(core_state.single_step);
}

TEST_F(ErrInit, ARuntimeErrorReachesTheAlert)
{
    enter_procedure("quarlen8", 26);
    _errinit(0, nullptr);
    press({'i', 'y'});
    // no_console is swapped for a function that returns false so the handler takes its screen
    // path, and it is put back afterwards so later tests see the original.
    bool (*console_state)() = core_state.no_console;
    core_state.no_console = [] { return false; };
    EXPECT_EQ(runtime_error(322, "in work area 1"), &error_result());
    core_state.no_console = console_state;
    // 'i' and 'y' give two key reads: the alert and then the screen that 'y' answers.
    ASSERT_EQ(backend->seen.size(), 2u);
    for (const char* line : {"Run-time error 322 in QUARLEN8(26)", "No database opened", "in work area 1"})
        EXPECT_TRUE(backend->seen[0].shows(line)) << line;
    // A count of zero means the handler unwound its nesting count after the error.
    EXPECT_EQ(core_state.errors_in_handling, 0);
}

TEST(ErrorModule, RegistersItsProceduresAndRunsErrinitAtStartUp)
{
    std::vector<std::string> names;
    // The procedure table ends at an entry whose name begins with a NUL byte.
    for (const ProcEntry* p = error_module.procs; p->name[0]; ++p)
        names.emplace_back(p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"_deferror", "errinit", "_errinit"}));
    ASSERT_NE(error_module.init_procs, nullptr);
    EXPECT_EQ(error_module.init_procs[0], &errinit);
    // The start-up table ends with a null entry, and errinit is its only entry.
    EXPECT_EQ(error_module.init_procs[1], nullptr);
}

}  // namespace
}  // namespace rt::test
