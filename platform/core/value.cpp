// The Value's copy of another's content.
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

}  // namespace rt
