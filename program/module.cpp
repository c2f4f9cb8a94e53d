// The module's tables, its start-up record `_rt_data` and its console-mode
// hooks.
#include "module.h"

#include "console/stdio.h"
#include "core/frame.h"
#include "core/module.h"
#include "core/settings.h"
#include "error/debugger.h"

namespace app {

// The name that both the module tables and the start-up tables carry. The program name in
// `_rt_data` comes from `default_proc`, not from this array.
const char module_name[] = "quarlen8";
// One slot per `Var`, in the enum's order. `variable_table` hands the platform each slot's
// address, so the slots are filled by the platform, not here.
uint32_t slots[VarCount];

namespace {

// The terminating entry of both variable tables points at this value.
const int stamp = rt::compatibility_stamp;

// An entry with an empty name and a null procedure ends the table.
const rt::ProcEntry procedure_table[] = {
    {"quarlen8", quarlen8},
    {"", nullptr},
};

// The start-up part's table: its `quarlen8` is registered already, so it
// adds nothing.
const rt::ProcEntry startup_procedure_table[] = {
    {"quarlen8", quarlen8},
    {"", nullptr},
};

// The entries follow the order of `Var` and point into `slots`. The last entry has an empty name
// and a null slot, and carries the stamp.
const rt::VarEntry variable_table[] = {
    {"__subscarr", &slots[SubscArr]},
    {"number", &slots[Number]},
    {"nil", &slots[Nil]},
    {"vsum", &slots[VSum]},
    {"d", &slots[D]},
    {"vrecno", &slots[VRecNo]},
    {"vnumber", &slots[VNumber]},
    {"vrecno2", &slots[VRecNo2]},
    {"vnumber2", &slots[VNumber2]},
    {"vcos", &slots[VCos]},
    {"h", &slots[H]},
    {"getlist", &slots[GetList]},
    {"", nullptr, &stamp},
};

// The start-up part binds no variables; its table is only the terminating entry.
const rt::VarEntry no_variables[] = {{"", nullptr, &stamp}};

const rt::ModuleTables module_tables = {module_name, procedure_table, variable_table};
const rt::ModuleTables startup_tables = {module_name, startup_procedure_table, no_variables};
// The platform receives the module's tables first, then the start-up tables. A null pointer ends
// the list.
const rt::ModuleTables* const tables[] = {&module_tables, &startup_tables, nullptr};

}  // namespace

// Fills the platform's start-up record: which procedure starts, the debugger hooks, the mode, the
// home folder and the program name.
void _rt_data()
{
    rt::StartupRecord& s = rt::core_state.startup;
    s.override_proc = "";
    s.default_proc = "quarlen8";
    rt::setting(rt::SetDebugger)->set_logical(true);
    s.core = 0;
    s.debugger_on = 0;
    rt::core_state.debugger_hook = rt::_debugger;
    s.app_mode = 2;
    // substr caps the home folder at 255 characters; this shorter path is kept whole.
    s.home_dir = std::string("C:\\VELDMA~1").substr(0, 255);
    s.terminal_debugger = rt::_tdebugger;
    // `override_proc` was just set empty, so the default "quarlen8" is taken, cut to 10
    // characters. At 8 characters it stays whole.
    s.program_name = (s.override_proc.empty() ? s.default_proc : s.override_proc).substr(0, 10);
}

int io_mode_hook_all(int, rt::Value**) { return -1; }
int io_mode_hook_gui(int, rt::Value**) { return -1; }
int io_mode_hook_basic(int, rt::Value**) { return -1; }

// The terminal hook starts console input and output with the program's arguments, then answers 0.
int io_mode_hook_term(int argc, rt::Value** argv)
{
    rt::_tinitio(argc, argv);
    return 0;
}

const rt::ProgramLink& program_link()
{
    // A function-local static, built on the first call, so every caller gets the same record. The
    // hooks are ordered all, gui, term, basic, followed by the table list.
    static const rt::ProgramLink link = {
        _rt_data, io_mode_hook_all, io_mode_hook_gui, io_mode_hook_term, io_mode_hook_basic, tables,
    };
    return link;
}

}  // namespace app
