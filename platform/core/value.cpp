// The parts of a Value that deal with characters and shared references,
// kept out of line so the numeric paths stay short, and its copies and moves.
#include "core/value.h"

#include <algorithm>
#include <utility>

#include "core/state.h"

namespace rt {

// Copies kind, decimals, flags, width, owner and payload, but neither characters nor shared
// reference: the copy and move constructors and operators each handle those after calling it.
void Value::take_scalars(const Value& other)
{
    kind_ = other.kind_;
    decimals_ = other.decimals_;
    flags_ = other.flags_;
    width_ = other.width_;
    owner_ = other.owner_;
    u_ = other.u_;
}

Value::Value(const Value& other) : shared_(other.shared_)
{
    take_scalars(other);
    // A literal stays shared by pointer; own characters go into a fresh buffer, since the buffer
    // is not copied and capacity_ starts at 0. An empty text leaves chars_ null.
    if (other.refers_to_literal()) {
        chars_ = other.chars_;
        length_ = other.length_;
    } else if (other.length_ != 0) {
        store_chars(other.text());
    }
}

Value& Value::operator=(const Value& other)
{
    // Builds a full copy and move-assigns it, so the other Value's flags and owner replace this
    // one's.
    if (this != &other)
        *this = Value(other);
    return *this;
}

Value::Value(Value&& other) noexcept
    : chars_(other.chars_),
      length_(other.length_),
      capacity_(other.capacity_),
      buffer_(std::move(other.buffer_)),
      shared_(std::move(other.shared_))
{
    take_scalars(other);
    other.chars_ = nullptr;
    other.length_ = 0;
    other.capacity_ = 0;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        take_scalars(other);
        chars_ = std::exchange(other.chars_, nullptr);
        length_ = std::exchange(other.length_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        buffer_ = std::move(other.buffer_);
        shared_ = std::move(other.shared_);
        // The flags are the other Value's now, so a Temporary that arrives holding a reference
        // still marks the stack of temporaries.
        note_shared();
    }
    return *this;
}

void Value::assign_content_slow(const Value& src)
{
    // Without this, reset would empty the text before copy_content reads it.
    if (&src == this)
        return;
    reset(src.kind_, src.decimals_, src.width_);
    u_ = src.u_;
    // Only a text or a shared reference needs more than the payload just taken.
    if (holds_content(src.kind_))
        copy_content(src);
}

void Value::release_shared() { shared_.reset(); }

void Value::copy_content(const Value& src)
{
    // Always into this Value's own buffer, even when src refers to a literal.
    if (src.kind_ == Kind::Text)
        store_chars(src.text());
    else {
        shared_ = src.shared_;
        note_shared();
    }
}

void Value::note_shared()
{
    if (has(Temporary) && shared_)
        core_state.temps.shared_taken = true;
}

void Value::grow_buffer(size_t size)
{
    // Doubles at least: capacity 10 asked for 12 gives 20, asked for 30 gives 30. The old
    // characters are not kept, which is sound since store_chars grows only when the text is longer
    // than the old buffer.
    capacity_ = std::max(size, 2 * capacity_);
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
}

}  // namespace rt
