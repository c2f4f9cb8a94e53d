// The macro's entry points: the text to evaluate, the replacement of "&name"
// references, and the bound on the cache of compiled texts that makes a
// repeated macro cost a lookup and an evaluation.
#include "macro/macro.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/error.h"
#include "core/frame.h"
#include "core/variables.h"
#include "macro/lexer.h"
#include "macro/program.h"
#include "macro/program_cache.h"
#include "macro/state.h"

namespace rt {
namespace {

// Beyond this many texts the cache starts again: a program that builds a
// new text for every evaluation must not grow memory without end.
constexpr size_t kMaxCachedTexts = 8192;

// An error handler may evaluate a macro of its own: the cache is never
// emptied under a running evaluation.
struct Running {
    Running() { ++macro_state.running; }
    ~Running() { --macro_state.running; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

macro::Program& compiled(std::string_view chars)
{
    const uint64_t hash = macro::ProgramCache::hash(chars);
    if (macro::Program* found = macro_state.programs.find(chars, hash))
        return *found;
    if (macro_state.programs.size() >= kMaxCachedTexts && macro_state.running == 0)
        macro_state.programs.clear();
    return macro_state.programs.add(chars, hash, macro::compile(chars));
}

Value* syntax_error(std::string_view chars)
{
    std::string text = "evaluating expression:;'";
    text.append(chars).append("'");
    return runtime_error(309, text);
}

// Replaces each "&name" outside quotes with the text of that variable;
// false when a name is missing, unknown or not a text.
bool expand(std::string_view chars, std::string& out)
{
    char quote = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char c = chars[i];
        if (quote != 0 || c != '&') {
            if (quote == 0 && (c == '"' || c == '\''))
                quote = c;
            else if (c == quote)
                quote = 0;
            out += c;
            continue;
        }
        size_t end = i + 1;
        while (end < chars.size() && macro::is_name_char(chars[end]))
            ++end;
        const std::string_view name = chars.substr(i + 1, end - i - 1);
        if (name.empty() || !macro::is_name_start(name[0]))
            return false;
        const int32_t index = var_find(name);
        if (index < 0)
            return false;
        const Value* v = var_value(static_cast<uint32_t>(index));
        if (!v->is(Kind::Text))
            return false;
        out.append(v->text());
        i = end - 1;
    }
    return true;
}

Value* evaluate(std::string_view chars)
{
    if (chars.empty())
        return &shared_empty_text();
    if (chars.size() > macro::kMaxChars)
        return syntax_error(chars);
    macro::Program& program = compiled(chars);
    if (!program.valid)
        return syntax_error(chars);
    const Running guard;
    Value* result = macro::run(program, chars);
    if (result == &error_result())
        return result;
    // Never a variable's or a field's own Value: the caller may change it.
    return value_temp_copy(result);
}

}  // namespace

std::string_view macro_text(Value* v, const char* name)
{
    if (!v->is(Kind::Text)) {
        std::string text = name != nullptr ? name : "";
        text += ", should be character to evaluate";
        runtime_error(312, text);
        return {};
    }
    if (!v->has(Value::Field))
        return v->text();
    // A field's Value changes with the record; its characters are kept in the
    // macro's state.
    macro_state.field_text.assign(v->text());
    return macro_state.field_text;
}

Value* macro_eval(std::string_view chars)
{
    if (Value* field = var_field_named(chars))
        return value_temp_copy(field);
    // Macros are short: a loop in line costs less than the library's search.
    if (std::find(chars.begin(), chars.end(), '&') == chars.end())
        return evaluate(chars);
    // evaluate bounds the text it is given; this bounds the expanding.
    if (chars.size() > macro::kMaxChars)
        return syntax_error(chars);
    std::string expanded;
    if (!expand(chars, expanded))
        return runtime_error(319, "trying to macroexpand the expression");
    return evaluate(expanded);
}

}  // namespace rt
