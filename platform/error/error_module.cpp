// The error handler library's tables: its procedures and its start-up
// procedure.
#include "error/error_module.h"

#include "error/deferror.h"
#include "error/errinit.h"

namespace rt {

namespace {

const ProcEntry procs[] = {
    {"_deferror", _deferror},
    {"errinit", errinit},
    {"_errinit", _errinit},
    {"", nullptr},
};
const VarEntry vars[] = {{"", nullptr, &compatibility_stamp}};
const Proc init_procs[] = {errinit, nullptr};

}  // namespace

const ModuleTables error_module{"error", procs, vars, init_procs};

}  // namespace rt
