// The numbered settings and the global settings array `_aGlobSetting`.
#pragma once

#include <array>
#include <string_view>

#include "core/value.h"
#include "core/whole.h"

namespace rt {

// The numbers the platform gives its settings.
enum Setting : int {
    SetDecimals = 3,
    SetExclusive = 8,
    SetDeleted = 11,
    SetDebugger = 13,
    SetConsole = 17,
    SetAlternate = 18,
    SetAltFile = 19,
    SetExtra = 21,
    SetPrinter = 23,
    SetKeyboard = 62,
    SetConfirmIgnore = 75,
    SetWaitSkipsFKeys = 78,
    SetWaitEcho = 79,
    SetOpenReport = 80,
    SetAutoTop = 87,
    SetLargeFiles = 98,
    SettingCount = 128,
};

// Puts every numbered setting at its default.
void settings_init();
namespace detail {
// Read by the table walk and the arithmetic at every step, so the reads
// below stand in line.
extern std::array<Value, SettingCount> settings;
}  // namespace detail

inline Value* setting(int n) { return &detail::settings[n]; }
// A switch: a logical means itself, a numeric is on when it is not 0.
inline bool setting_on(int n)
{
    const Value& v = detail::settings[n];
    return v.is(Kind::Logical) ? v.logical() : v.is_numeric() && v.as_double() != 0;
}
inline int setting_int(int n) { return whole_int(detail::settings[n]); }

// A library may take over how a setting changes (the alternate file, the
// keyboard): the hook receives the new Value and returns the former one.
using SettingHook = Value* (*)(int n, Value* value, Value* additive);
void setting_hook(int n, SettingHook hook);
// Changes a setting without a hook; returns the former value as a temporary.
Value* setting_store(int n, const Value& v);
// A switch's new state from a `set` value: a logical means itself, a text
// "ON" or "OFF" by its first four characters in capitals; else `current`.
bool switch_from(const Value& v, bool current);

// `set`(number [, value [, additive]]): the query and the change.
Value* op_set(int argc, Value** argv);

// `_aGlobSetting` entries, each read with a fallback for a missing array, an
// index out of range or an entry of another type.
bool glob_logical(int n, bool fallback);
double glob_number(int n, double fallback);
std::string_view glob_text(int n, std::string_view fallback);

}  // namespace rt
