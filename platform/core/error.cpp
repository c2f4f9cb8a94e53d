// The error road: the error-text table, error objects and runtime_error.
#include "core/error.h"

#include <array>
#include <string>

#include "core/containers.h"
#include "core/os.h"
#include "core/registry.h"

namespace rt {


namespace {

struct Entry {
    int code;
    ErrorText text;
};

constexpr Entry table[] = {
    {101, {"file open error", 1000}},
    {201, {"data type mismatch", 1000}},
    {202, {"illegal operation on data type", 1000}},
    {307, {"undefined variable", 1000}},
    {308, {"undefined function", 1000}},
    {309, {"Syntax error in expression", 1000}},
    {311, {"Wrong argument count", 1000}},
    {312, {"Wrong argument type", 1000}},
    {319, {"string too long", 1000}},
    {320, {"Illegal value", 1000}},
    {322, {"No database opened", 1000}},
    {326, {"Wrong version of DBF file", 1000}},
    {348, {"Illegal database operation", 1000}},
    {403, {"too little args", 1000}},
    {409, {"arg out of range", 1000}},
    {501, {"unable to open file", 1000}},
    {901, {"(warning)", 1000}},
    {902, {"(warning)", 700}},
};

constexpr size_t max_line = 76;

// Line feeds become line breaks of the alert; an over-long line is cut.
std::string prepare_text(std::string_view text)
{
    std::string out;
    size_t line_length = 0;
    for (char c : text) {
        if (c == '\n')
            c = ';';
        if (c == ';') {
            line_length = 0;
        } else if (++line_length > max_line) {
            continue;
        }
        out += c;
    }
    return out;
}

// The error block, or the built-in one when it is not a block: both end in
// `_deferror`.
void evaluate_error_block(int argc, Value** argv)
{
    if (error_block().is(Kind::Block)) {
        block_eval(&error_block(), argc, argv);
        return;
    }
    if (Proc deferror = proc_find("_deferror"))
        deferror(argc, argv);
}

void errcaller(int code, int severity, std::string_view text)
{
    // The silent road first: a warning below the threshold would discard
    // its error object unseen, so none is made for it.
    ErrorText entry = error_text(code);
    if (entry.level < error_threshold())
        return;
    Value object = errornew();
    ErrorObject* e = as_error(object);
    e->descriptio = std::string(entry.text) + ";" + prepare_text(text);
    e->gencode = code;
    e->oscode = core_state.last_os_error;
    e->severity = severity;
    Value flag = Value::make_logical(core_state.no_console());
    Value* args[] = {&object, &nil_value(), &flag};
    evaluate_error_block(3, args);
}

}  // namespace


ErrorText error_text(int code)
{
    for (const Entry& e : table)
        if (e.code == code)
            return e.text;
    return {"???", 700};
}

int error_threshold() { return core_state.developer_mode ? 700 : 800; }

Value errornew()
{
    auto object = std::make_shared<ErrorObject>();
    object->args.set_shared(Kind::Array, std::make_shared<Array>());
    Value v;
    v.set_shared(Kind::Object, std::move(object));
    return v;
}

ErrorObject* as_error(const Value& v)
{
    return v.is(Kind::Object) ? dynamic_cast<ErrorObject*>(v.shared()) : nullptr;
}

Value& error_block()
{
    return core_state.error_block;
}

Value* runtime_error(int code, std::string_view text)
{
    if (core_state.errors_in_handling >= 5)
        os_exit(3);  // the exit handlers give the console back first
    ++core_state.errors_in_handling;
    core_state.last_error_code = code;
    errcaller(code, 2, text);
    --core_state.errors_in_handling;
    return &error_result();
}

void error_block_call(Value* error_object)
{
    Value* args[] = {error_object};
    evaluate_error_block(1, args);
}

}  // namespace rt
