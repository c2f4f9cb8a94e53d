// The console fixture: `init_console` on a memory backend of 25x80.
#include "console_fixture.h"

#include "console/stdio.h"
#include "core/containers.h"
#include "core/frame.h"
#include "core/os.h"

namespace testing_console {

void ConsoleTest::SetUp()
{
    // The runtime must exist before the console is opened on it.
    RuntimeTest::SetUp();
    // Opened with the default option "-NOSPOOL", so a plain test makes no spool file.
    open_console(25, 80);
}

void ConsoleTest::TearDown()
{
    // What every way out does: spool and alternate file closed, console given back.
    rt::os_run_exit_handlers();
    // The exit handlers run first, while the runtime still stands; the base tear-down follows.
    RuntimeTest::TearDown();
}

void ConsoleTest::open_console(int rows, int cols, std::vector<std::string> options)
{
    // Each option becomes a Text element of an Array. That Array Value is passed as the command
    // line.
    rt::Value command_line;
    auto args = std::make_shared<rt::Array>();
    for (const std::string& o : options)
        args->elements.push_back(rt::Value::make_text(o));
    command_line.set_shared(rt::Kind::Array, args);
    // The console gets a fresh memory backend each time, so a reopen starts with an empty screen
    // and no queued keys.
    rt::console::init_console(std::make_unique<rt::console::MemoryBackend>(), rows, cols, false, &command_line);
}

rt::console::MemoryBackend& ConsoleTest::backend()
{
    // The cast relies on the backend being the `MemoryBackend` that `open_console` installs.
    return static_cast<rt::console::MemoryBackend&>(screen().backend());
}

// Replaces any keys still queued rather than appending to them.
void ConsoleTest::queue_keys(std::vector<int> keys) { backend().keys = std::move(keys); }

std::string ConsoleTest::row(int r)
{
    std::string t = screen().row_text(r);
    // On an all-blank row, find_last_not_of gives npos; npos + 1 wraps to 0, so the whole row is
    // erased and "" comes back.
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

rt::Value* ConsoleTest::call(rt::Proc op, std::vector<rt::Value*> args)
{
    // The vector's buffer is passed directly, so it is valid only for the duration of the call.
    return op(static_cast<int>(args.size()), args.data());
}

rt::Value* ConsoleTest::text(const char* s)
{
    rt::Value* v = rt::temp_new();
    v->set_text(s);
    return v;
}

rt::Value* ConsoleTest::integer(int n) { return rt::temp_integer(n); }

rt::Value* ConsoleTest::number(double x, int decimals)
{
    rt::Value* v = rt::temp_new();
    v->set_number(x, decimals);
    return v;
}

rt::Value* ConsoleTest::logical(bool b) { return rt::value_temp_copy(&rt::logical_value(b)); }

// A fresh temporary with nothing stored in it serves as NIL.
rt::Value* ConsoleTest::nil() { return rt::temp_new(); }

}  // namespace testing_console
