// A runtime with a console on a memory backend: the screen model, the
// console objects and settings as `_tinitio` leaves them, keys queued.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "core/value.h"
#include "runtime_fixture.h"

namespace testing_console {

class ConsoleTest : public testing_rt::RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the console up again on a screen of that size; `options` go into
    // the command-line array ("-NOSPOOL" unless a test wants the spool).
    void open_console(int rows, int cols, std::vector<std::string> options = {"-NOSPOOL"});

    rt::console::Screen& screen() { return *rt::console::screen(); }
    rt::console::MemoryBackend& backend();
    void queue_keys(std::vector<int> keys);
    // Row r without its trailing blanks.
    std::string row(int r);

    // Calls an operation with the given arguments (made as temporaries).
    rt::Value* call(rt::Proc op, std::vector<rt::Value*> args);
    static rt::Value* text(const char* s);
    static rt::Value* integer(int n);
    static rt::Value* number(double x, int decimals = 2);
    static rt::Value* logical(bool b);
    static rt::Value* nil();
};

}  // namespace testing_console
