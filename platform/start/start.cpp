// The start routine: the command line, the module's start-up record, the
// platform's initialisation, the console-mode dispatch and the call of the
// start procedure.
#include "start/start.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_module.h"
#include "core/containers.h"
#include "core/core_module.h"
#include "core/error.h"
#include "core/frame.h"
#include "core/os.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/variables.h"
#include "db/db_module.h"
#include "db/file_bytes.h"
#include "error/error_module.h"
#include "start/options.h"
#include "start/signals.h"
#include "start/state.h"

namespace rt {

namespace {

bool is_utf8_codeset()
{
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// Characters are UTF-8, as the terminal speaks them, from the first thing
// the run writes: the screen, the error log and the printout show the same
// characters whether the console is set up yet or not. Only the character
// class is touched, never the way numbers are read and written.
void use_utf8_characters()
{
    // The environment's locale is kept when it is UTF-8; when it fails to load or names another
    // codeset, C.UTF-8 takes its place.
    if (!std::setlocale(LC_CTYPE, "") || !is_utf8_codeset())
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The platform's own modules, registered after the program's.
const ModuleTables* const platform_modules[] = {&core_module, &db_module, &console_module, &error_module};

[[noreturn]] void fatal_stamp(int found)
{
    std::fprintf(stderr,
                 "\r\nFATAL: this code was compiled for an incompatible version of the runtime (%d/%d)\n\r",
                 found, compatibility_stamp);
    std::fflush(stderr);
    os_sleep(10);
    os_exit(1);
}

void register_module(const ModuleTables& m)
{
    // Each table ends at an entry whose name is empty; a null table registers nothing.
    for (const ProcEntry* p = m.procs; p && p->name[0]; ++p)
        proc_register(p->name, p->proc);
    const VarEntry* v = m.vars;
    for (; v && v->name[0]; ++v)
        *v->slot = var_register(v->name);
    // The entry that ends the variable table may carry the stamp the module was compiled against;
    // a differing one ends the process before the start procedures run.
    if (v && v->stamp && *v->stamp != compatibility_stamp)
        fatal_stamp(*v->stamp);
}

template <typename Visit>
void each_module(const ProgramLink& program, Visit visit)
{
    for (const ModuleTables* const* m = program.tables; m && *m; ++m)
        visit(**m);
    for (const ModuleTables* m : platform_modules)
        visit(*m);
}

void register_all(const ProgramLink& program)
{
    each_module(program, register_module);
    // Each variable is set up only when some module registered it; getlist starts as a new array,
    // nil as nil.
    if (int32_t getlist = var_find("getlist"); getlist >= 0)
        array_new(var_public(static_cast<uint32_t>(getlist)), 0, 1, nullptr);
    if (int32_t nil = var_find("nil"); nil >= 0)
        var_public(static_cast<uint32_t>(nil))->set_nil();
}

// The dispatch failures end the start before the end routine can run.
[[noreturn]] void start_failure(const char* message, int status)
{
    std::fprintf(stderr, "\r\n%s\n\r", message);
    std::fflush(stderr);
    os_sleep(3);
    os_exit(status);
}

char mode_letter(int mode)
{
    // The low three bits choose the hook: all three give 'a', else the lowest set bit wins, so 3
    // gives 'g', 6 gives 't', and 0 gives '?', which has no hook and ends the start with 1102.
    if ((mode & 7) == 7)
        return 'a';
    if (mode & 1)
        return 'g';
    if (mode & 2)
        return 't';
    if (mode & 4)
        return 'b';
    return '?';
}

using IoModeHook = int (*)(int argc, Value** argv);

IoModeHook mode_hook(const ProgramLink& program, char letter)
{
    switch (letter) {
    case 'a': return program.io_mode_hook_all;
    case 'g': return program.io_mode_hook_gui;
    case 't': return program.io_mode_hook_term;
    case 'b': return program.io_mode_hook_basic;
    default: return nullptr;
    }
}

void console_dispatch(const ProgramLink& program, const std::vector<std::string>& args)
{
    Value command_line;
    auto array = std::make_shared<Array>();
    for (const std::string& a : args)
        array->elements.push_back(Value::make_text(a));
    command_line.set_shared(Kind::Array, std::move(array));
    Value* hook_args[] = {&command_line};

    const char mode = mode_letter(core_state.startup.app_mode);
    const IoModeHook hook = mode_hook(program, mode);
    if (!hook)
        start_failure("ERROR 1102 unknown -io= compilation mode", 1102);
    if (hook(1, hook_args) != 0) {
        char message[64];
        std::snprintf(message, sizeof message, "ERROR 1103 -io=%c switch of main/link does not match", mode);
        start_failure(message, 1103);
    }
    // Both objects must exist once the hook returns; a missing one ends the start with its own
    // message and status.
    if (!var_holds("oApplic", Kind::Object))
        start_failure("ERROR 1101 in IoInit(), oApplic constant is not initialized!", 1101);
    // Making the application object makes the terminal debugger the active one.
    start_state.active_debugger = core_state.startup.terminal_debugger;
    if (!var_holds("_oStdIO", Kind::Object))
        start_failure("ERROR 1102 in IoInit(), _oStdIO constant is not initialized!", 1102);
}

void run_start_procedures(const ProgramLink& program)
{
    each_module(program, [](const ModuleTables& m) {
        for (const Proc* p = m.init_procs; p && *p; ++p)
            (*p)(0, nullptr);
    });
}

std::string cut10(const std::string& name) { return name.substr(0, 10); }

std::string choose_start_procedure()
{
    // A chosen name is cut to its first ten characters; main and start are taken as they are, the
    // program name uncut.
    if (!core_state.startup.override_proc.empty())
        return cut10(core_state.startup.override_proc);
    if (proc_find("main"))
        return "main";
    if (proc_find("start"))
        return "start";
    if (!core_state.startup.default_proc.empty())
        return cut10(core_state.startup.default_proc);
    // When every other choice is empty the program name decides, and it may be empty too, which
    // runtime_start reports.
    return core_state.startup.program_name;
}

void call_start_procedure(const std::string& name, std::vector<std::string>& args)
{
    Proc proc = proc_find(name);
    if (!proc) {
        std::string text = "access of undefined function '" + name + "';(" + name + ") via macro or indexkey";
        // An unknown name raises error 308 and returns; runtime_start then goes on to the end
        // routine.
        runtime_error(308, text);
        return;
    }
    std::vector<Value> values;
    values.reserve(args.size());
    for (const std::string& a : args)
        values.push_back(Value::make_text(a));
    // Every text is in place before any address is taken, so no later push can move a Value that
    // argv points at.
    std::vector<Value*> argv;
    for (Value& v : values)
        argv.push_back(&v);
    // The debugger option turns single stepping on just before the start procedure is called.
    if (core_state.startup.debugger_on)
        core_state.single_step = true;
    proc(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

void _debugger()
{
    // Both must hold: the debugger setting read at start and a debugger chosen by the console
    // dispatch.
    if (start_state.debugger_state && start_state.active_debugger)
        start_state.active_debugger();
}

int runtime_start(int argc, char** argv, const ProgramLink& program)
{
    // Installed first, so a -VERSION or -DIAG whose output goes to a closed pipe fails its write
    // instead of being ended by the signal.
    install_write_signal_handlers();
    use_utf8_characters();
    set_end_routine(runtime_quit);
    std::vector<std::string> args(argv + 1, argv + argc);
    LeadingOptions options = take_leading_options(args);
    // -VERSION needs neither the module's record nor any registration, so it answers before
    // rt_data.
    if (options.version) {
        print_version();
        return printed_status();
    }
    program.rt_data();
    // After rt_data, so the command line overrides what the record stored.
    apply_debug_options(options);

    start_state.debugger_state = setting_on(SetDebugger);
    register_all(program);
    if (options.diagnose) {
        print_diagnosis();
        return printed_status();
    }
    // The fault report depends on the record's core value, so it waits until the record and the
    // options are applied.
    install_signal_handlers(core_state.startup.core == 0, mend_lost_page);
    console_dispatch(program, args);

    // Only after the dispatch, since the console initialiser reads these options from the
    // arguments.
    skip_platform_options(args);
    run_start_procedures(program);
    std::string start = choose_start_procedure();
    if (start.empty()) {
        std::fputs("\n\rStart procedure not available, exiting...\n\r", stderr);
        std::fflush(stderr);
        os_sleep(3);
    } else {
        call_start_procedure(start, args);
    }
    // runtime_quit ends the process, which is why no return follows.
    runtime_quit();
}

}  // namespace rt
