// A fresh runtime for each test.
#include "runtime_fixture.h"

#include "core/containers.h"
#include "core/error.h"
#include "core/os.h"
#include "start/runtime.h"

namespace testing_rt {

namespace {

// Shared by the hooks below and the fixture's accessors; SetUp clears both so each test sees only
// its own.
std::vector<RecordedError> recorded;
std::vector<int> slept;

// Anything but an error object is ignored, and the procedure is empty and the line -1 when no
// program frame is open.
rt::Value* record_error(int argc, rt::Value** argv)
{
    rt::ErrorObject* e = argc > 0 ? rt::as_error(*argv[0]) : nullptr;
    if (!e)
        return &rt::nil_value();
    const rt::Frame* f = rt::innermost_program_frame();
    recorded.push_back({e->gencode, e->severity, e->descriptio, e->filename,
                        f && f->procedure ? f->procedure : "", f ? f->line : -1, e->oscode});
    return &rt::nil_value();
}

void record_sleep(int seconds) { slept.push_back(seconds); }
// Turns an exit into an exception a test can catch, so the test program keeps running.
void throw_exit(int status) { throw ProcessExit{status}; }

}  // namespace

void RuntimeTest::SetUp()
{
    recorded.clear();
    slept.clear();
    fresh_runtime();
}

// Resets the runtime so nothing from this test reaches the next.
void RuntimeTest::TearDown()
{
    rt::runtime_fresh();
}

void RuntimeTest::fresh_runtime()
{
    rt::runtime_fresh();
    rt::os_set_sleeper(record_sleep);
    rt::os_set_exiter(throw_exit);
    rt::block_new(&rt::error_block(), record_error, 1);
}

void RuntimeTest::enter_procedure(const char* name, int line)
{
    rt::frame_enter(frame_, "quarlen8", name, line, 0, nullptr);
}

std::vector<RecordedError>& RuntimeTest::errors() { return recorded; }
std::vector<int>& RuntimeTest::sleeps() { return slept; }

}  // namespace testing_rt
