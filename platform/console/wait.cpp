// `__wait`: the prompt on a new line, then keys until one that is not a
// function key; each key read is echoed by its name or character.
#include <chrono>
#include <string>

#include "console/keys.h"
#include "console/stdio.h"
#include "console/utf8.h"
#include "core/frame.h"
#include "core/settings.h"

namespace rt {

namespace {

using console::Screen;

// The help key's procedure: outside a memo edit it does nothing, but it
// keeps F1 from ending the wait even while setting 78 is off.
void help() {}

using KeyProcedure = void (*)();
KeyProcedure key_procedure(int code) { return code == console::keys::F1 ? help : nullptr; }

void echo(Screen& s, int code)
{
    const std::string_view name = console::keys::key_name(code);
    if (!name.empty()) {
        s.write(name);
        return;
    }
    // A key without a name echoes as its character for codes 1 to 254 (the
    // control characters among them have names or show nothing); a key
    // above that shows nothing.
    if (code >= 0x20 && code <= 254 && !(code >= 0x7F && code <= 0x9F)) {
        std::string text;
        console::utf8_append(text, static_cast<char32_t>(code));
        s.write(text);
    }
}

Value* one_char_text(int code)
{
    if (code < 1 || code > 255)
        return &shared_empty_text();
    std::string text;
    console::utf8_append(text, static_cast<char32_t>(code));
    Value* result = temp_new();
    result->set_text(text);
    return result;
}

// Settings 17 and 79 and the colour, as they were before the wait.
struct WaitState {
    Value console, echo;
    console::Attr colour;
};

WaitState prepare(Screen& s, int argc, Value** argv)
{
    WaitState before{*setting(SetConsole), *setting(SetWaitEcho), s.colour()};
    if (glob_logical(GlobWaitShowsPrompt))
        setting_store(SetConsole, true_value());
    if (argc > 3 && argv[3]->is(Kind::Text) && !argv[3]->text().empty())
        s.set_colour(console::parse_colour(argv[3]->text()));
    if (argc > 5 && argv[5]->is(Kind::Logical))
        setting_store(SetWaitEcho, *argv[5]);
    return before;
}

void put_back(Screen& s, const WaitState& before)
{
    setting_store(SetConsole, before.console);
    setting_store(SetWaitEcho, before.echo);
    s.set_colour(before.colour);
    s.refresh();
}

// The key that ends the wait, or 0 when the time limit passed first.
int read_keys(Screen& s, double seconds)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int timeout_ms = -1;
        if (seconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            timeout_ms = left > 0 ? static_cast<int>(left) : 0;
        }
        const int code = s.read_key(timeout_ms);
        if (setting_on(SetWaitEcho) && setting_on(SetConsole))
            echo(s, code);
        if (code == 0)
            return 0;
        if (KeyProcedure p = key_procedure(code)) {
            p();
            continue;
        }
        if (setting_on(SetWaitSkipsFKeys) && (code == console::keys::F1 || code < 0))
            continue;
        return code;
    }
}

}  // namespace

Value* op_wait(int argc, Value** argv)
{
    Screen* s = console::screen();
    if (!s)
        return &shared_empty_text();
    if (!setting_on(SetKeyboard))
        return one_char_text(console::preset_key);
    const WaitState before = prepare(*s, argc, argv);
    const std::string_view prompt =
        argc > 0 && argv[0]->is(Kind::Text) ? argv[0]->text() : glob_text(GlobWaitPrompt);
    if (setting_on(SetConsole)) {
        s->new_line();
        s->write(prompt);
    }
    const double seconds = argc > 1 && argv[1]->is_integer_or_number() ? argv[1]->as_double() : 0;
    const int code = read_keys(*s, seconds);
    put_back(*s, before);
    return one_char_text(code);
}

}  // namespace rt
