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

namespace detail {
std::array<Value, SettingCount> settings;
}

namespace {

using detail::settings;
std::array<SettingHook, SettingCount> hooks{};

bool valid(int n) { return n >= 0 && n < SettingCount; }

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

void settings_init()
{
    // Setting 13 is the debugger setting that the module's start-up record
    // stores before the platform initialises: its defaults leave it alone.
    for (int n = 0; n < SettingCount; ++n)
        if (n != SetDebugger)
            settings[n].set_logical(false);
    settings[SetDecimals].set_integer(2);
    for (int n : {SetExclusive, SetConsole, SetKeyboard, SetConfirmIgnore, SetWaitSkipsFKeys, SetWaitEcho})
        settings[n].set_logical(true);
    settings[SetAltFile].set_text("");
}

void setting_hook(int n, SettingHook hook) { hooks[n] = hook; }

Value* setting_store(int n, const Value& v)
{
    Value* former = value_temp_copy(&settings[n]);
    settings[n].assign_content(v);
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
        return value_temp_copy(&settings[n]);
    if (hooks[n])
        return hooks[n](n, argv[1], argc > 2 ? argv[2] : &nil_value());
    const Value& now = settings[n];
    if (now.is(Kind::Logical))
        return setting_store(n, Value::make_logical(switch_from(*argv[1], now.logical())));
    if (now.is(Kind::Text) && !argv[1]->is(Kind::Text))
        return setting_store(n, now);
    if (now.is_integer_or_number() && !argv[1]->is_integer_or_number())
        return setting_store(n, now);
    return setting_store(n, *argv[1]);
}

bool glob_logical(int n, bool fallback)
{
    const Value* v = glob_entry(n);
    return v && v->is(Kind::Logical) ? v->logical() : fallback;
}

double glob_number(int n, double fallback)
{
    const Value* v = glob_entry(n);
    return v && v->is_integer_or_number() ? v->as_double() : fallback;
}

std::string_view glob_text(int n, std::string_view fallback)
{
    const Value* v = glob_entry(n);
    return v && v->is(Kind::Text) ? v->text() : fallback;
}

}  // namespace rt
