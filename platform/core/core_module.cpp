// The core's own registered operations and shared variables.
#include "core/core_module.h"

#include "core/format.h"
#include "core/settings.h"
#include "core/variables.h"

namespace rt {

namespace {

const int stamp = compatibility_stamp;
uint32_t nil_slot, subscarr_slot;

const ProcEntry procs[] = {
    {"set", op_set},
    {"__mclear", op_mclear},
    {"str", str},
    {"", nullptr},
};

const VarEntry vars[] = {
    {"nil", &nil_slot},
    {"__subscarr", &subscarr_slot},
    {"", nullptr, &stamp},
};

}  // namespace

const ModuleTables core_module = {"core", procs, vars};

}  // namespace rt
