// The Value's writers and the shared constants.
#include "core/value.h"

#include <cassert>

namespace rt {

void Value::assign_content(const Value& src)
{
    if (&src == this)
        return;
    reset(src.kind_);
    decimals_ = src.decimals_;
    width_ = src.width_;
    u_ = src.u_;
    if (src.kind_ == Kind::Text)
        text_.assign(src.text());
    else if (src.shared_)
        shared_ = src.shared_;
}

namespace {

Value make_constant(void (*fill)(Value&))
{
    Value v;
    fill(v);
    v.set_flag(Value::Constant);
    return v;
}

}  // namespace

Value& nil_value()
{
    static Value v = make_constant([](Value&) {});
    return v;
}

Value& true_value()
{
    static Value v = make_constant([](Value& x) { x.set_logical(true); });
    return v;
}

Value& false_value()
{
    static Value v = make_constant([](Value& x) { x.set_logical(false); });
    return v;
}

Value& shared_zero()
{
    static Value v = make_constant([](Value& x) { x.set_number(0.0, 0); });
    return v;
}

Value& shared_empty_text()
{
    static Value v = make_constant([](Value& x) { x.set_literal("", 0); });
    return v;
}

Value& error_result()
{
    static Value v = make_constant([](Value& x) { x.set_error(); });
    return v;
}

}  // namespace rt
