// The macro tests' runtime: a procedure standing at the pair term's line 29,
// work area 1 current, and module variables assigned by name.
#pragma once

#include "core/frame.h"
#include "core/variables.h"
#include "runtime_fixture.h"

namespace macro_test {

class MacroTest : public testing_rt::RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        enter_procedure("quarlen8", 29);
    }
    rt::Value* assign(const char* name, rt::Value v)
    {
        return rt::value_copy(rt::var_own(rt::var_register(name)), &v);
    }
};

}  // namespace macro_test
