// The core's own registered operations and shared variables.
#include "core/core_module.h"

#include "core/format.h"
#include "core/settings.h"
#include "core/variables.h"

namespace rt {

namespace {

const int stamp = compatibility_stamp;

const ProcEntry procs[] = {
    {"set", op_set},
    {"__mclear", op_mclear},
    {"str", str},
    {"", nullptr},
};

const VarEntry vars[] = {
    {"nil", &core_state.nil_slot},
    {"__subscarr", &core_state.subscarr_slot},
    {"", nullptr, &stamp},
};

}  // namespace

const ModuleTables core_module = {"core", procs, vars};

}  // namespace rt
