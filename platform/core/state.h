// The core's part of the runtime state: everything the core changes while a
// program runs, in one place.
//
// The runtime's mutable state is held as Lua holds it, in parts, one for each
// area of platform/ that changes anything: CoreState here, then DbState,
// MacroState, ConsoleState and StartState, each in its area's state.h with
// one static instance, so that a read on the pair walk is a fixed address
// and an offset, as a plain global is. (The error road changes nothing of
// its own: its tables are constants.) A lower area cannot know a higher
// one's types, so each area owns its part; `runtime_fresh`
// (start/runtime.h) puts every part back at its start-of-run values, lowest
// first, and is the only caller of the parts' own `fresh` functions. A new
// process starts with every part fresh. Beside the parts stay only true
// constants and the signal handlers' emergency data, which are plain
// globals next to their handlers, since a handler may read only what is
// safe to read at any instant.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/setting_numbers.h"
#include "core/startup.h"
#include "core/value.h"

namespace rt {

class FieldSource;
struct Frame;

// A field bound to a variable's name, for one work area.
struct FieldBinding {
    int area;
    FieldSource* source;
    int field;
};

// The name that `field` gave last, and the field at whose position it
// stands. The name is the table's own, good while no binding changes.
struct GivenFieldName {
    FieldBinding position{0, nullptr, 0};  // a null source: no table's name given
    std::string_view name;
    uint64_t bindings_version = 0;  // when the name was given
};

namespace detail {
struct Variable {
    std::string name;
    std::vector<FieldBinding> bindings;  // in the order they were bound
    Value own;
    bool kept = false;  // `__mclear` leaves it alone
};

// The slots made so far and how many are live. A slot that is not live
// carries the Temporary flag and holds no shared reference; it is made nil
// again when it is taken.
struct TempStack {
    Value** slots = nullptr;
    uint32_t height = 0;
    uint32_t made = 0;
    bool shared_taken = false;  // a live slot may hold an array, block or object
};

// `str` shows the same number again and again (a result line redrawn, a
// column of equal values): the last rounding is kept, and a call with the
// same decimals and either the same value or that result gives it back.
struct RoundingMemo {
    bool valid = false;
    int decimals = 0;
    double value = 0.0;
    double result = 0.0;
};
}  // namespace detail

using SettingHook = Value* (*)(int n, Value* value, Value* additive);

// Every numbered setting at its default; setting 13 (the debugger) is left
// nil, for the module's start-up record stores it.
std::array<Value, SettingCount> settings_at_defaults();

struct CoreState {
    // Frames and temporaries.
    Frame* innermost = nullptr;                  // the frame now running
    detail::TempStack temps;                     // the live temporaries, read by every statement
    std::deque<Value> temp_storage;              // each temporary's slot where it was made
    std::vector<Value*> temp_pool;               // the slots' addresses in a row
    bool single_step = false;                    // a line report calls the debugger hook
    void (*debugger_hook)() = nullptr;           // what a single-step line report calls

    // Variables.
    int current_area = 1;                               // the work area that the field-first rule reads from
    std::vector<detail::Variable*> variables;           // each variable by index
    std::deque<detail::Variable> variable_storage;      // each variable where it was made
    std::unordered_map<std::string, uint32_t> by_name;  // variable indexes by name
    std::vector<uint32_t> owned;                        // procedure-owned variables, by index
    uint64_t bindings_version = 0;                      // changes at every bind and unbind
    uint32_t generation = 0;                            // changes at every fresh variable table
    GivenFieldName given_field_name;                    // the name `field` gave last

    // Settings.
    std::array<Value, SettingCount> settings = settings_at_defaults();  // the numbered settings
    std::array<SettingHook, SettingCount> setting_hooks{};            // a library's hook on a setting

    // Procedures, start-up record and end routine.
    std::unordered_map<std::string, Proc> procedures;  // the callable procedures by lower-case name
    StartupRecord startup;                             // what the module's start-up record stored
    void (*end_routine)() = nullptr;                   // the normal end's close-down
    uint32_t nil_slot = 0, subscarr_slot = 0;          // the core module's variables

    // The error road.
    bool developer_mode = false;                      // warnings reach the error alert
    int last_os_error = 0;                            // the operating system's code of the last failure
    int last_error_code = 0;                          // the code of the last runtime error raised
    int errors_in_handling = 0;                       // runtime errors nested in handling
    Value error_block;                                // the block that handles runtime errors
    bool (*no_console)() = [] { return true; };       // whether the console is not there yet
    void (*array_access_hook)(int32_t index) = nullptr;  // the debugger's watch on array reads

    // The process: pauses, exit handlers, end.
    void (*sleeper)(int seconds) = nullptr;  // a pause; null sleeps for real
    void (*exiter)(int status) = nullptr;    // the process's end; null ends it for real
    std::vector<void (*)()> exit_handlers;   // run once each at the end, newest first

    detail::RoundingMemo rounding;  // the last rounding `str` made
};
extern CoreState core_state;

// Puts the core's part at its start-of-run values; only runtime_fresh calls it.
void core_state_fresh();

}  // namespace rt
