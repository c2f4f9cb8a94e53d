// The console library's module tables.
#include "console/console_module.h"

#include "console/stdio.h"

namespace rt {

namespace {

const ProcEntry procs[] = {
    {"scroll", scroll},
    {"setpos", setpos},
    {"_stdunitpi", _stdunitpi},
    {"qout6", qout6},
    {"__wait", op_wait},
    {"__setforma", op_setforma},
    {"readkill", readkill},
    {"", nullptr},
};

uint32_t slot_getlist, slot_oapplic, slot_stdio, slot_glob_setting, slot_nil, slot_subscarr;
const int stamp = compatibility_stamp;

const VarEntry vars[] = {
    {"getlist", &slot_getlist},
    {"oApplic", &slot_oapplic},
    {"_oStdIO", &slot_stdio},
    {"_aGlobSetting", &slot_glob_setting},
    {"nil", &slot_nil},
    {"__subscarr", &slot_subscarr},
    {"", nullptr, &stamp},
};

}  // namespace

const ModuleTables console_module{"console", procs, vars};

}  // namespace rt
