// The standard console object and the console operations that programs
// call: set-up, clearing and scrolling, the print position, printing a
// line, the wait for a key, the current format and the field-input switch.
#pragma once

#include <memory>

#include "console/screen.h"
#include "core/value.h"

namespace rt {

// `_tinitio`(command-line array): makes `_aGlobSetting`, the console with
// `_oStdIO` and `oApplic`, the printer's spool file and `getlist`. When no
// console can be opened it says why on standard error and leaves `oApplic`
// unset. Its result is nil.
Value* _tinitio(int argc, Value** argv);

Value* scroll(int argc, Value** argv);
Value* setpos(int argc, Value** argv);
Value* _stdunitpi(int argc, Value** argv);
Value* qout6(int argc, Value** argv);
// `__wait`(prompt, seconds, third, colour, gui colour, echo, seventh).
Value* op_wait(int argc, Value** argv);
// `__setforma`(format).
Value* op_setforma(int argc, Value** argv);
Value* readkill(int argc, Value** argv);

}  // namespace rt

namespace rt::console {

// The set-up of `_tinitio` on a given backend: `own` tells whether the
// console is the platform's own; `command_line` is the command-line array
// (or null). Ends the process with status 5 on a console smaller than
// 56x15 unless the environment switch QUARLEN8_SMALLSCREEN holds a number
// greater than 0.
void init_console(std::unique_ptr<Backend> backend, int rows, int cols, bool own, const Value* command_line);

// `_aGlobSetting`: 264 entries, those the platform reads filled.
void make_glob_settings();

// True while neither `oApplic` nor `_oStdIO` is made and `_InitIoDone` is
// false: what the error block is told as its third argument.
bool no_console();
bool init_io_done();

// The standard console object's windowend: the terminal given back (used by
// "Abort" and the sixth nested error).
void windowend();

// The key that `__wait` returns at once while keyboard input (setting 62)
// is off: Enter.
constexpr int preset_key = 13;

// What `__setforma` and `readkill` keep.
const Value& current_format();
bool read_kill_switch();

}  // namespace rt::console
