// The numbered settings, `set`, and reads of the global settings array.
#include "core/settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/containers.h"
#include "core/error.h"
#include "core/frame.h"
#include "core/text_case.h"
#include "core/variables.h"

namespace rt {

namespace {

bool valid(int n) { return n >= 0 && n < SettingCount; }

// The entries of `_aGlobSetting` that the platform reads: what the console
// initialiser puts there, and what a read gives when the array is missing
// or the entry is of another kind.
struct GlobDefault {
    GlobSetting n;
    Value filled;
    Value fallback;
};
const GlobDefault glob_defaults[] = {
    {GlobWaitPrompt, Value::make_text("Press any key to continue ... "), Value::make_text("... ")},
    {GlobClosingPause, Value::make_integer(5), Value::make_integer(10)},
    {GlobReportFailedOpen, Value::make_logical(false), Value::make_logical(false)},
    {GlobNormalExitStatus, Value::make_integer(0), Value::make_integer(0)},
    {GlobAbortStatus, Value::make_integer(2), Value::make_integer(2)},
    {GlobWaitShowsPrompt, Value::make_logical(true), Value::make_logical(true)},
    {GlobSizeWarningMargin, Value::make_integer(100), Value::make_integer(100)},
    {GlobAcceptAnyVersion, Value::make_logical(false), Value::make_logical(false)},
    {GlobWarnForeign, Value::make_logical(true), Value::make_logical(true)},
};

const Value& glob_fallback(GlobSetting n)
{
    for (const GlobDefault& d : glob_defaults)
        if (d.n == n)
            return d.fallback;
    return nil_value();
}

}  // namespace

// "ON" and "OFF" by their first four characters in capitals; a logical means
// itself. Anything else leaves the switch as it was.
bool switch_from(const Value& v, bool current)
{
    if (v.is(Kind::Logical))
        return v.logical();
    if (!v.is(Kind::Text))
        return current;
    std::string word = ascii_upper(v.text().substr(0, 4));
    while (!word.empty() && word.back() == ' ')
        word.pop_back();
    if (word == "ON")
        return true;
    if (word == "OFF")
        return false;
    return current;
}

namespace {

const Value* glob_entry(int n)
{
    const int32_t index = var_find("_aGlobSetting");
    if (index < 0)
        return nullptr;
    Array* a = as_array(*var_own(static_cast<uint32_t>(index)));
    if (!a || n < 1 || n > static_cast<int>(a->elements.size()))
        return nullptr;
    return &a->elements[n - 1];
}

}  // namespace

std::array<Value, SettingCount> settings_at_defaults()
{
    // The numbered settings that do not start as false; a local table, so
    // that it is made before the first state that asks for it. Setting 13 is
    // the debugger setting, which the module's start-up record stores: it
    // stays nil.
    struct SettingDefault {
        Setting n;
        Value value;
    };
    const SettingDefault setting_defaults[] = {
        {SetDecimals, Value::make_integer(2)},          {SetExclusive, Value::make_logical(true)},
        {SetConsole, Value::make_logical(true)},        {SetAltFile, Value::make_text("")},
        {SetKeyboard, Value::make_logical(true)},       {SetConfirmIgnore, Value::make_logical(true)},
        {SetWaitSkipsFKeys, Value::make_logical(true)}, {SetWaitEcho, Value::make_logical(true)},
    };

    std::array<Value, SettingCount> settings;
    for (int n = 0; n < SettingCount; ++n)
        if (n != SetDebugger)
            settings[n].set_logical(false);
    for (const SettingDefault& d : setting_defaults)
        settings[d.n].assign_content(d.value);
    return settings;
}

void setting_hook(int n, SettingHook hook) { core_state.setting_hooks[n] = hook; }

Value* setting_store(int n, const Value& v)
{
    Value* former = value_temp_copy(&core_state.settings[n]);
    core_state.settings[n].assign_content(v);
    return former;
}

Value* op_set(int argc, Value** argv)
{
    if (argc < 1 || !argv[0]->is_integer_or_number()) {
        runtime_error(311, "int SET()");
        return &nil_value();
    }
    const int n = whole_int(*argv[0]);
    if (!valid(n))
        return &nil_value();
    if (argc < 2)
        return value_temp_copy(&core_state.settings[n]);
    if (core_state.setting_hooks[n])
        return core_state.setting_hooks[n](n, argv[1], argc > 2 ? argv[2] : &nil_value());
    const Value& now = core_state.settings[n];
    if (now.is(Kind::Logical))
        return setting_store(n, Value::make_logical(switch_from(*argv[1], now.logical())));
    if (now.is(Kind::Text) && !argv[1]->is(Kind::Text))
        return setting_store(n, now);
    if (now.is_integer_or_number() && !argv[1]->is_integer_or_number())
        return setting_store(n, now);
    return setting_store(n, *argv[1]);
}

std::vector<Value> glob_settings_filled()
{
    std::vector<Value> entries(GlobSettingCount);
    for (const GlobDefault& d : glob_defaults)
        entries[d.n - 1].assign_content(d.filled);
    return entries;
}

bool glob_logical(GlobSetting n)
{
    const Value* v = glob_entry(n);
    return (v && v->is(Kind::Logical) ? *v : glob_fallback(n)).logical();
}

int glob_int(GlobSetting n)
{
    const Value* v = glob_entry(n);
    return whole_int(v && v->is_integer_or_number() ? *v : glob_fallback(n));
}

std::string_view glob_text(GlobSetting n)
{
    const Value* v = glob_entry(n);
    return (v && v->is(Kind::Text) ? *v : glob_fallback(n)).text();
}

}  // namespace rt
