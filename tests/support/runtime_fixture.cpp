// A fresh runtime for each test.
#include "runtime_fixture.h"

#include "core/containers.h"
#include "core/error.h"
#include "core/os.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/variables.h"

namespace testing_rt {

namespace {

std::vector<RecordedError> recorded;
std::vector<int> slept;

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
void throw_exit(int status) { throw ProcessExit{status}; }

}  // namespace

void RuntimeTest::SetUp()
{
    rt::frames_reset();
    rt::variables_reset();
    rt::proc_clear();
    rt::settings_init();
    rt::errors_in_handling = 0;
    rt::last_error_code = 0;
    rt::last_os_error = 0;
    recorded.clear();
    slept.clear();
    rt::os_set_sleeper(record_sleep);
    rt::os_set_exiter(throw_exit);
    rt::set_end_routine(nullptr);
    rt::block_new(&rt::error_block(), record_error, 1);
}

void RuntimeTest::TearDown()
{
    rt::frames_reset();
    rt::error_block().set_nil();
    rt::os_set_sleeper(nullptr);
    rt::os_set_exiter(nullptr);
}

void RuntimeTest::enter_procedure(const char* name, int line)
{
    rt::frame_enter(frame_, "quarlen8", name, line, 0, nullptr);
}

std::vector<RecordedError>& RuntimeTest::errors() { return recorded; }
std::vector<int>& RuntimeTest::sleeps() { return slept; }

}  // namespace testing_rt
