// The standard console object: `_tinitio` sets up the console, the global
// settings array, the application and console objects, the spool file and
// `getlist`; the end routine's restore and every other way out give the
// terminal back.
#include "console/stdio.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/alternate.h"
#include "console/console_end.h"
#include "console/ncurses_backend.h"
#include "console/spool.h"
#include "console/state.h"
#include "core/containers.h"
#include "core/error.h"
#include "core/os.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/text_case.h"
#include "core/variables.h"

namespace rt::console {

namespace {

constexpr int min_cols = 56;
constexpr int min_rows = 15;

void make_public(const char* name, Kind kind, std::shared_ptr<Shared> content)
{
    var_public(var_register(name))->set_shared(kind, std::move(content));
}

// Letters in any case, as the platform's other start-up options.
bool has_option(const Value* command_line, std::string_view option)
{
    const Array* args = command_line ? as_array(*command_line) : nullptr;
    if (!args)
        return false;
    for (const Value& v : args->elements)
        if (v.is(Kind::Text) && ascii_upper(v.text()) == option)
            return true;
    return false;
}

bool small_screens_allowed()
{
    const char* s = std::getenv("QUARLEN8_SMALLSCREEN");
    return s && std::atof(s) > 0;
}

// The message goes to the console through the screen before it is given
// back, and to standard output after, when the terminal is in its own modes
// again.
void check_console_size(int rows, int cols)
{
    if ((cols >= min_cols && rows >= min_rows) || small_screens_allowed())
        return;
    os_begin_way_out();
    char message[128];
    std::snprintf(message, sizeof message,
                  "\r\nThe console needs at least %dx%d (columns x rows); this one is %dx%d.\r\n", min_cols,
                  min_rows, cols, rows);
    echo_on_console(message);
    windowend();
    std::fputs(message, stdout);
    std::fflush(stdout);
    os_sleep(3);
    os_exit(5);
}

std::string current_folder()
{
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// Every way out of the process: an empty spool file removed, the alternate
// file written out, the terminal given back.
void give_back()
{
    console_state.exit_handler_pending = false;
    close_printer();
    alternate_close();
    windowend();
}

}  // namespace

void init_console(std::unique_ptr<Backend> backend, int rows, int cols, bool own, const Value* command_line)
{
    rt::core_state.no_console = console::no_console;
    console_state.init_io_done = false;
    console_state.objects_made = false;
    make_glob_settings();
    console_state.own = own;
    set_screen(std::make_unique<Screen>(rows, cols, std::move(backend)));
    if (!console_state.exit_handler_pending) {
        console_state.exit_handler_pending = true;
        os_on_exit(give_back);
    }
    check_console_size(rows, cols);
    make_public("_oStdIO", Kind::Object, std::make_shared<Object>("_tstdio"));
    make_public("oApplic", Kind::Object, std::make_shared<Object>("_tAppWindow"));
    console_state.objects_made = true;
    if (!has_option(command_line, "-NOSPOOL"))
        spool_open(current_folder(), core_state.startup.program_name);
    make_public("getlist", Kind::Array, std::make_shared<Array>());
    install_alternate_hooks();
    setting_store(SetKeyboard, true_value());
    console_state.init_io_done = true;
}

void make_glob_settings()
{
    auto a = std::make_shared<Array>();
    a->elements = glob_settings_filled();
    make_public("_aGlobSetting", Kind::Array, std::move(a));
}

bool no_console() { return !console_state.objects_made && !console_state.init_io_done; }

bool init_io_done() { return console_state.init_io_done; }

bool console_is_own() { return console_state.own; }

void windowend()
{
    if (Screen* s = screen()) {
        s->refresh();
        s->backend().end();
    }
}

void echo_on_console(std::string_view text)
{
    Screen* s = screen();
    if (!s || isatty(STDOUT_FILENO))
        return;
    s->write(text);
    s->refresh();
}

void flush_outputs() { alternate_flush(); }

void close_printer() { spool_close(); }

void console_restore()
{
    Screen* s = screen();
    if (!s)
        return;
    s->set_colour(s->standard_colour());
    // The cursor ends on the last row, below what the program showed.
    if (!setting_on(SetPrinter) && s->row() > 1) {
        s->set_pos(s->rows() - 1, 0);
        s->write(" ");
    }
    windowend();
    std::fputs("\r", stdout);
    std::fflush(stdout);
}

}  // namespace rt::console

namespace rt {

Value* _tinitio(int argc, Value** argv)
{
    std::string why;
    auto backend = console::NcursesBackend::open(why);
    if (!backend) {
        // oApplic stays unset: the start routine takes its road from here.
        std::fprintf(stderr, "%s\n", why.c_str());
        std::fflush(stderr);
        return &nil_value();
    }
    const int rows = backend->rows(), cols = backend->cols();
    const bool own = backend->own_console();
    console::init_console(std::move(backend), rows, cols, own, argc > 0 ? argv[0] : nullptr);
    return &nil_value();
}

}  // namespace rt
