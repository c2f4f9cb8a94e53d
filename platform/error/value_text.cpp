// Short readable forms of Values for the debugger's variable list.
#include "error/value_text.h"

#include <cstdio>

#include "core/containers.h"

namespace rt {

namespace {

// Fixed notation with exactly `decimals` digits after the point: 3.14159 with 2 decimals gives
// "3.14".
std::string number_text(double x, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

}  // namespace

std::string value_text(const Value& v)
{
    switch (v.kind()) {
    case Kind::Nil: return "NIL";
    case Kind::Logical: return v.logical() ? ".T." : ".F.";
    case Kind::Integer: return std::to_string(v.integer());
    case Kind::Number: return number_text(v.number(), v.decimals());
    // Shows the raw number that day() gives, not a calendar form.
    case Kind::Date: return std::string("date ").append(std::to_string(v.day()));
    case Kind::Text: return std::string(1, '"').append(v.text()).append(1, '"');
    case Kind::Array: {
        const Array* a = as_array(v);
        // A null array pointer shows as "array of 0" rather than failing.
        return "array of " + std::to_string(a ? a->elements.size() : 0);
    }
    case Kind::Block: return "code block";
    case Kind::Object: {
        const Object* o = as_object(v);
        // A null object pointer shows as "object " with no class name.
        return "object " + (o ? o->class_name : std::string());
    }
    case Kind::Error: return "error result";
    }
    // Reached only for a kind that the switch does not list.
    return "";
}

}  // namespace rt
