// What a module hands the platform: its name, its procedure and variable
// tables, and the start-up procedures of its own.
#pragma once

#include <cstdint>

#include "core/value.h"

namespace rt {

// Read in order up to the first entry whose name is empty.
struct ProcEntry {
    const char* name;
    Proc proc;
};

// Read in order up to the first entry whose name is empty; that end entry
// carries the module's compatibility stamp in place of a slot.
struct VarEntry {
    const char* name;
    uint32_t* slot;
    const int* stamp = nullptr;
};

constexpr int compatibility_stamp = 500;

struct ModuleTables {
    const char* name;
    const ProcEntry* procs;
    const VarEntry* vars;
    const Proc* init_procs = nullptr;  // start-up procedures, null-terminated
};

}  // namespace rt
