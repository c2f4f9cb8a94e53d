// The alternate file and the hooks of settings 18 and 19. The switch only
// turns on while a file is open, so that printed text never goes nowhere.
#include "console/alternate.h"

#include <cstdio>
#include <string>

#include "core/frame.h"
#include "core/settings.h"

namespace rt::console {

namespace {

std::FILE* file = nullptr;

Value* alternate_switch_hook(int, Value* value, Value*)
{
    const bool former = setting_on(SetAlternate);
    if (!file)
        return value_temp_copy(&logical_value(former));
    const bool now = value ? switch_from(*value, former) : former;
    if (former && !now)
        alternate_flush();
    return setting_store(SetAlternate, logical_value(now));
}

Value* alternate_file_hook(int, Value* value, Value* additive)
{
    if (!value || !value->is(Kind::Text))
        return value_temp_copy(setting(SetAltFile));
    alternate_close();
    std::string name(value->text());
    const bool append = additive && additive->is(Kind::Logical) && additive->logical();
    if (name.empty())
        setting_store(SetAlternate, false_value());
    else if (!(file = std::fopen(name.c_str(), append ? "a" : "w")))
        name.clear();
    return setting_store(SetAltFile, Value::make_text(name));
}

}  // namespace

void install_alternate_hooks()
{
    setting_hook(SetAlternate, alternate_switch_hook);
    setting_hook(SetAltFile, alternate_file_hook);
}

bool alternate_is_open() { return file != nullptr; }

void alternate_write(std::string_view text)
{
    if (file)
        std::fwrite(text.data(), 1, text.size(), file);
}

void alternate_flush()
{
    if (file)
        std::fflush(file);
}

void alternate_close()
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

}  // namespace rt::console
