// The runtime as a fuzz target needs it: set up once as the start routine
// would for the table library, with an error block that records the codes
// instead of alerting, and put back after every input so that nothing one
// input leaves behind (variables, tables, temporaries) reaches the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/value.h"

namespace fuzz {

// Once per process: a scratch folder that is removed at exit.
void runtime_once();

// Before each input: a fresh runtime (start/runtime.h) with the table
// library's procedures and start-up procedure, pauses that do not wait, an
// exit that is refused, the recording error block and the global settings
// array; no error recorded.
void runtime_fresh();

// Changes an entry of the global settings array for the rest of the input.
void glob_store(int entry, bool on);

// After each input: every table closed; the next input starts fresh.
void runtime_clean();

// Calls a registered operation with the arguments, as compiled code does.
template <typename... Args>
rt::Value* call(rt::Proc op, Args*... args)
{
    rt::Value* argv[] = {args..., nullptr};
    return op(int(sizeof...(args)), argv);
}

// Selects the work area and opens the table there as the program does;
// returns whether the area then holds a table.
bool use_table(const char* area, const std::string& path);

// The codes of the errors raised since runtime_fresh, in order.
const std::vector<int>& errors_raised();
bool error_raised(int code);

// A path in the process's scratch folder.
std::string scratch_path(const char* name);
// Replaces the file's contents with the bytes.
void write_file(const std::string& path, const uint8_t* data, size_t size);

// A broken promise of the runtime: says which and aborts, so that the
// fuzzer keeps the input.
[[noreturn]] void violated(const char* what);
inline void require(bool holds, const char* what)
{
    if (!holds)
        violated(what);
}

}  // namespace fuzz
