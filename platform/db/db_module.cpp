// The table library's registered operations and its start-up procedure.
#include "db/db_module.h"

#include "db/driver.h"
#include "db/workarea.h"

namespace rt {

namespace {

// A copy with static storage, so that the vars entry below can hand out its address.
const int stamp = compatibility_stamp;

// Names are registered exactly as written, mixed case included; the list ends with an entry of
// empty name and null procedure.
const ProcEntry procs[] = {
    {"DbSelectArea", DbSelectArea},
    {"DbUseArea", DbUseArea},
    {"used", used},
    {"dbgotop", dbgotop},
    {"dbeval", dbeval},
    {"dbcloseall", dbcloseall},
    {"eof", eof},
    {"dbskip", dbskip},
    {"recno", recno},
    {"dbgoto", dbgoto},
    {"field", field},
    {"rddsetdefa", rddsetdefa},
    {"dbfidxnew", dbfidxnew},
    {"rddinit", rddinit},
    {"", nullptr},
};

const VarEntry vars[] = {
    {"", nullptr, &stamp},
};

// rddinit is the only start-up procedure; it makes DBFIDX the default driver.
const Proc init_procs[] = {rddinit, nullptr};

}  // namespace

// Ties the three lists to the module name "db".
const ModuleTables db_module = {"db", procs, vars, init_procs};

}  // namespace rt
