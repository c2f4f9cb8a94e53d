// Runs the whole program in this process.
#include "program_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "allocation_counter.h"
#include "console/screen.h"
#include "console/stdio.h"
#include "core/containers.h"
#include "core/error.h"
#include "core/frame.h"
#include "core/variables.h"
#include "module.h"
#include "start/start.h"

namespace testing_rt {

namespace {

// The Observed of the run in progress: run points it at its local result and clears it afterwards,
// and watch and record_error write through it without a check, so they must only be reached inside
// run.
Observed* watching = nullptr;
int pair_terms = 0;
std::optional<AllocationCounter> steady_pairs;
std::vector<int> queued_keys;
int screen_rows = 25, screen_cols = 80;

// Error block for the run: takes the error object from the first argument and records it with the
// innermost program frame's procedure and line, giving "" without a procedure and -1 without a
// frame. A non-error argument records nothing, and returning nil lets the program carry on.
rt::Value* record_error(int argc, rt::Value** argv)
{
    rt::ErrorObject* e = argc > 0 ? rt::as_error(*argv[0]) : nullptr;
    const rt::Frame* f = rt::innermost_program_frame();
    if (e)
        watching->errors.push_back({e->gencode, e->severity, e->descriptio, e->filename,
                                    f && f->procedure ? f->procedure : "", f ? f->line : -1, e->oscode});
    return &rt::nil_value();
}

// Debugger hook, reached at each line report while single-stepping is on; the line comes from the
// innermost frame.
void watch()
{
    const rt::Frame* f = rt::innermost_frame();
    watching->lines.push_back(f->line);
    if (f->line == 25) {
        if (++pair_terms == 100)
            steady_pairs.emplace();
        else if (pair_terms == 200)
            watching->steady_pair_allocations = long(steady_pairs->count());
    }
    if (f->line == 1)  // the start-up installed the real handler: record instead
        rt::block_new(&rt::error_block(), record_error, 1);
    if (f->line == 30)
        watching->pairs.emplace_back(static_cast<int>(app::own(app::VRecNo)->as_double()),
                                     static_cast<int>(app::own(app::VRecNo2)->as_double()));
    if (f->line == 38 && !watching->has_d) {
        const rt::Value* d = app::own(app::D);
        watching->has_d = true;
        watching->d = d->as_double();
        watching->d_decimals = d->decimals();
        watching->d_is_integer = d->is(rt::Kind::Integer);
    }
}

// _rt_data sets its own debugger hook, so the watch and single-stepping must be set after it, not
// before.
void watched_rt_data()
{
    app::_rt_data();
    rt::core_state.debugger_hook = watch;
    rt::core_state.single_step = true;
}

// Terminal hook that puts the console on a memory screen sized by run's arguments, reading the
// queued keys; returning 0 lets the start go on.
int memory_console(int argc, rt::Value** argv)
{
    auto backend = std::make_unique<rt::console::MemoryBackend>();
    backend->keys = queued_keys;
    rt::console::init_console(std::move(backend), screen_rows, screen_cols, false, argc > 0 ? argv[0] : nullptr);
    return 0;
}

}  // namespace

// Each test works in a fresh scratch folder made current; TearDown puts the previous directory
// back before removing the folder.
void ProgramTest::SetUp()
{
    RuntimeTest::SetUp();
    char tmpl[] = "/tmp/quarlen8-program-XXXXXX";
    folder_ = mkdtemp(tmpl);
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
}

void ProgramTest::TearDown()
{
    std::filesystem::current_path(previous_dir_);
    std::filesystem::remove_all(folder_);
    RuntimeTest::TearDown();
}

// One N field per row of the matrix, so a 3x3 matrix gives C1..C3 and three records; wc10 gets one
// record per count, and an empty list gives a table with no records.
void ProgramTest::write_tables(const std::vector<std::vector<std::string>>& matrix,
                               const std::vector<std::string>& counts, int field_length, int field_decimals)
{
    DbfWriter cos;
    for (size_t j = 0; j < matrix.size(); ++j)
        cos.field("C" + std::to_string(j + 1), 'N', field_length, field_decimals);
    for (const auto& row : matrix)
        cos.record(row);
    cos.write(path("cos10.dbf"));
    DbfWriter wc;
    wc.field("NUMBER", 'N', 8, 0);
    for (const auto& c : counts)
        wc.record({c});
    wc.write(path("wc10.dbf"));
}

// The status stays -1 if runtime_start returns without a ProcessExit. The screen rows are read
// after the end routine, when there may be no console left.
Observed ProgramTest::run(std::vector<int> keys, int rows, int cols)
{
    fresh_runtime();
    Observed seen;
    seen.lines.reserve(1 << 16);  // the watch itself must not allocate mid-walk
    seen.pairs.reserve(1 << 12);
    watching = &seen;
    pair_terms = 0;
    queued_keys = std::move(keys);
    screen_rows = rows;
    screen_cols = cols;
    rt::ProgramLink link = app::program_link();
    link.rt_data = watched_rt_data;
    link.io_mode_hook_term = memory_console;
    char name[] = "quarlen8";
    char* argv[] = {name, nullptr};
    try {
        rt::runtime_start(1, argv, link);
    } catch (const ProcessExit& e) {
        seen.status = e.status;
    }
    if (rt::console::Screen* s = rt::console::screen())
        for (int r = 0; r < s->rows(); ++r)
            seen.screen.push_back(s->row_text(r));
    watching = nullptr;
    steady_pairs.reset();
    return seen;
}

}  // namespace testing_rt
