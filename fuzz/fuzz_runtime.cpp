// The runtime as a fuzz target needs it: set up once, put back after every
// input.
#include "fuzz_runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "console/stdio.h"
#include "core/containers.h"
#include "core/error.h"
#include "core/frame.h"
#include "core/os.h"
#include "core/registry.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/db_module.h"
#include "db/workarea.h"
#include "start/runtime.h"

namespace fuzz {

namespace {

// Error codes in the order they were raised. An argument that is not an error object is recorded
// as -1.
std::vector<int> raised;
std::string scratch;

// Installed as the error block, so an error is recorded and nil is returned instead of an alert
// being shown.
rt::Value* record_error(int argc, rt::Value** argv)
{
    const rt::ErrorObject* e = argc > 0 ? rt::as_error(*argv[0]) : nullptr;
    raised.push_back(e ? e->gencode : -1);
    return &rt::nil_value();
}

// Used as the sleeper so that waits return at once during fuzzing.
void no_pause(int) {}

// Nothing a table or an expression holds may end the process.
void refuse_exit(int) { violated("the runtime tried to end the process"); }

// Registered with atexit. Errors are collected into a code instead of being thrown, so a failed
// removal cannot throw at exit.
void remove_scratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

void violated(const char* what)
{
    std::fprintf(stderr, "runtime promise broken: %s\n", what);
    std::abort();
}

void runtime_once()
{
    // mkdtemp fills in the XXXXXX in the string's own buffer.
    std::string dir = (std::filesystem::temp_directory_path() / "quarlen8-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        violated("no scratch folder");
    scratch = dir;
    std::atexit(remove_scratch);
}

void runtime_fresh()
{
    rt::runtime_fresh();
    // First, so that its variable index is the one the settings look up.
    rt::console::make_glob_settings();
    // The procedure table ends with an entry whose name is empty.
    for (const rt::ProcEntry* p = rt::db_module.procs; p->name[0]; ++p)
        rt::proc_register(p->name, p->proc);
    // The list of start-up procedures ends with a null pointer.
    for (const rt::Proc* init = rt::db_module.init_procs; *init; ++init)
        (*init)(0, nullptr);
    rt::os_set_sleeper(no_pause);
    rt::os_set_exiter(refuse_exit);
    // The list is cleared after setup, so each input starts with no recorded codes.
    rt::block_new(&rt::error_block(), record_error, 1);
    raised.clear();
}

bool use_table(const char* area, const std::string& path)
{
    call(rt::DbSelectArea, rt::temp_string(area));
    rt::Value* file = rt::temp_new();
    file->set_text(path);
    // The path goes in as the third of four arguments, in the same way the program passes them.
    call(rt::DbUseArea, rt::value_temp_copy(&rt::false_value()), rt::temp_new(), file, rt::temp_new());
    // Success is judged by whether the area holds a table afterwards, not by what DbUseArea
    // returned.
    return rt::used(0, nullptr)->logical();
}

void glob_store(int entry, bool on)
{
    // The entry number counts from 1.
    rt::as_array(*rt::var_own(uint32_t(rt::var_find("_aGlobSetting"))))->elements[entry - 1].set_logical(on);
}

void runtime_clean() { rt::areas_close_all(); }

const std::vector<int>& errors_raised() { return raised; }

bool error_raised(int code)
{
    for (int c : raised)
        if (c == code)
            return true;
    return false;
}

std::string scratch_path(const char* name) { return scratch + "/" + name; }

void write_file(const std::string& path, const uint8_t* data, size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        violated("the scratch file cannot be written");
    // A write may take only part of the bytes, so the loop continues until all are written. A zero
    // or negative result counts as failure.
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            violated("the scratch file cannot be written");
        done += size_t(n);
    }
    ::close(fd);
}

}  // namespace fuzz
