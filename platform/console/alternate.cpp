// The alternate file and the hooks of settings 18 and 19. The switch only
// turns on while a file is open, so that printed text never goes nowhere.
#include "console/alternate.h"

#include <cstdio>
#include <string>

#include "console/state.h"
#include "core/frame.h"
#include "core/settings.h"

namespace rt::console {

namespace {

// With no file open, the switch keeps its former value and only a copy of it is returned, so it
// can never turn on. Turning it from on to off flushes the file first.
Value* alternate_switch_hook(int, Value* value, Value*)
{
    const bool former = setting_on(SetAlternate);
    if (!console_state.alternate)
        return value_temp_copy(&logical_value(former));
    const bool now = value ? switch_from(*value, former) : former;
    if (former && !now)
        alternate_flush();
    return setting_store(SetAlternate, logical_value(now));
}

// A value that is not text is a query and returns the current name. Otherwise any open file is
// closed first. A logical true in additive opens for append.
Value* alternate_file_hook(int, Value* value, Value* additive)
{
    if (!value || !value->is(Kind::Text))
        return value_temp_copy(setting(SetAltFile));
    alternate_close();
    std::string name(value->text());
    const bool append = additive && additive->is(Kind::Logical) && additive->logical();
    // An empty name closes the output and also turns the switch off.
    if (name.empty())
        setting_store(SetAlternate, false_value());
    else if (!(console_state.alternate = std::fopen(name.c_str(), append ? "a" : "w")))
        name.clear();
    return setting_store(SetAltFile, Value::make_text(name));
}

}  // namespace

void install_alternate_hooks()
{
    setting_hook(SetAlternate, alternate_switch_hook);
    setting_hook(SetAltFile, alternate_file_hook);
}

bool alternate_is_open() { return console_state.alternate != nullptr; }

void alternate_write(std::string_view text)
{
    if (console_state.alternate)
        std::fwrite(text.data(), 1, text.size(), console_state.alternate);
}

void alternate_flush()
{
    if (console_state.alternate)
        std::fflush(console_state.alternate);
}

void alternate_close()
{
    if (console_state.alternate)
        std::fclose(console_state.alternate);
    // The pointer is reset even when nothing was open, so alternate_is_open reports false
    // afterwards.
    console_state.alternate = nullptr;
}

}  // namespace rt::console
