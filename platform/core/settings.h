// The numbered settings and the global settings array `_aGlobSetting`.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/setting_numbers.h"
#include "core/state.h"
#include "core/value.h"
#include "core/whole.h"

namespace rt {

// The settings are read by the table walk and the arithmetic at every step,
// so the reads below stand in line.

inline Value* setting(int n) { return &core_state.settings[n]; }
// A switch: a logical means itself, a numeric is on when it is not 0.
inline bool setting_on(int n)
{
    const Value& v = core_state.settings[n];
    return v.is(Kind::Logical) ? v.logical() : v.is_numeric() && v.as_double() != 0;
}
inline int setting_int(int n) { return whole_int(core_state.settings[n]); }

// A library may take over how a setting changes (the alternate file, the
// keyboard): the hook (a SettingHook) receives the new Value and returns
// the former one.
void setting_hook(int n, SettingHook hook);
// Changes a setting without a hook; returns the former value as a temporary.
Value* setting_store(int n, const Value& v);
// A switch's new state from a `set` value: a logical means itself, a text
// "ON" or "OFF" by its first four characters in capitals; else `current`.
bool switch_from(const Value& v, bool current);

// `set`(number [, value [, additive]]): the query and the change.
Value* op_set(int argc, Value** argv);

// The entries of the global settings array `_aGlobSetting` that the
// platform reads, by their numbers (from 1). What the console initialiser
// puts in each, and what a read falls back on, are in one table in
// settings.cpp.
enum GlobSetting : int {
    GlobWaitPrompt = 1,            // the wait's prompt when it is given none
    GlobClosingPause = 105,        // seconds of the pause before a console of our own closes
    GlobReportFailedOpen = 223,    // a table that cannot be opened raises error 501
    GlobNormalExitStatus = 230,    // the exit status of a normal end
    GlobAbortStatus = 232,         // the exit status of "Abort"
    GlobWaitShowsPrompt = 243,     // the wait switches console output on while it waits
    GlobSizeWarningMargin = 248,   // records to spare below 2 GB that warrant warning 901
    GlobAcceptAnyVersion = 260,    // a table of an unknown version code is opened, not refused
    GlobWarnForeign = 261,         // warning 901 for what another product wrote
    GlobSettingCount = 264,
};

// The entries as the console initialiser fills them: those above at their
// values, the rest nil.
std::vector<Value> glob_settings_filled();

// An entry read as its kind, or its fallback when the array is missing or
// the entry is of another kind.
bool glob_logical(GlobSetting n);
int glob_int(GlobSetting n);
std::string_view glob_text(GlobSetting n);

}  // namespace rt
