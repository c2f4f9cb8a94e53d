// The tagged value at the centre of the runtime: every variable, field,
// argument and result is a Value.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

enum class Kind : uint8_t {
    Nil,
    Logical,
    Integer,  // signed 32-bit whole number, 0 decimals
    Number,   // double with a count of decimals and maybe a width
    Date,     // a day number
    Text,
    Array,
    Block,
    Object,
    Error,    // the shared error result only
};

// Content that Values share by reference: arrays, code blocks, objects.
struct Shared {
    virtual ~Shared() = default;
};

class Value {
public:
    enum Flag : uint8_t {
        Constant = 1,       // a shared constant: no operation may write it
        Field = 2,          // a table field's view of the current record
        NeverAssigned = 4,  // an undefined variable, or a failed copy
        Temporary = 8,      // lives on the stack of temporaries
    };

    Value() = default;
    Value(const Value&) = default;
    Value& operator=(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;

    static Value make_logical(bool b) { Value v; v.set_logical(b); return v; }
    static Value make_integer(int32_t n) { Value v; v.set_integer(n); return v; }
    static Value make_number(double x, int decimals, int width = -1)
    {
        Value v;
        v.set_number(x, decimals, width);
        return v;
    }
    static Value make_text(std::string_view s) { Value v; v.set_text(s); return v; }

    Kind kind() const { return kind_; }
    bool is(Kind k) const { return kind_ == k; }
    bool is_numeric() const
    {
        return kind_ == Kind::Integer || kind_ == Kind::Number || kind_ == Kind::Logical;
    }
    bool is_integer_or_number() const { return kind_ == Kind::Integer || kind_ == Kind::Number; }

    // -1 when the value has no width of its own.
    int width() const { return width_; }
    int decimals() const { return decimals_; }
    void set_width(int w) { width_ = static_cast<int16_t>(w); }

    bool logical() const { return u_.logical; }
    int32_t integer() const { return u_.integer; }
    double number() const { return u_.number; }
    int32_t day() const { return u_.day; }
    // Integers, numbers and logicals as a double; the day number for a date.
    double as_double() const
    {
        switch (kind_) {
        case Kind::Integer: return u_.integer;
        case Kind::Number: return u_.number;
        case Kind::Logical: return u_.logical ? 1.0 : 0.0;
        case Kind::Date: return u_.day;
        default: return 0.0;
        }
    }
    std::string_view text() const
    {
        return literal_ ? std::string_view(literal_, literal_len_) : std::string_view(text_);
    }
    Shared* shared() const { return shared_.get(); }
    const std::shared_ptr<Shared>& shared_ref() const { return shared_; }

    bool has(Flag f) const { return (flags_ & f) != 0; }
    void set_flag(Flag f) { flags_ |= f; }
    void clear_flag(Flag f) { flags_ &= static_cast<uint8_t>(~f); }
    uint8_t flags() const { return flags_; }

    // Index + 1 of the variable whose own Value this is; 0 for any other Value.
    uint32_t owner() const { return owner_; }
    void set_owner(uint32_t o) { owner_ = o; }

    // Writers. Each keeps flags and owner; each refuses a constant.
    void set_nil() { reset(Kind::Nil); }
    void set_logical(bool b) { reset(Kind::Logical); u_.logical = b; }
    void set_integer(int32_t n) { reset(Kind::Integer); u_.integer = n; }
    void set_number(double x, int decimals, int width = -1)
    {
        reset(Kind::Number);
        u_.number = x;
        decimals_ = static_cast<uint8_t>(decimals);
        width_ = static_cast<int16_t>(width);
    }
    void set_date(int32_t day) { reset(Kind::Date); u_.day = day; }
    // Copies the characters; the Value's own buffer keeps its capacity.
    void set_text(std::string_view s)
    {
        reset(Kind::Text);
        text_.assign(s.data(), s.size());
    }
    // Refers to a literal that outlives the Value, without copying it.
    void set_literal(const char* s, size_t len)
    {
        reset(Kind::Text);
        literal_ = s;
        literal_len_ = len;
    }
    void set_shared(Kind k, std::shared_ptr<Shared> p)
    {
        reset(k);
        shared_ = std::move(p);
    }
    void set_error() { reset(Kind::Error); }

    // Takes the content of another Value (type, value, width, decimals, text,
    // shared reference) and leaves flags and owner as they are.
    void assign_content(const Value& src);

private:
    // Every writer starts here. Only a text holds characters and only an
    // array, block or object a shared reference: a number written over a
    // number touches neither.
    void reset(Kind k)
    {
        assert(!has(Constant) && "a shared constant is never written");
        if (kind_ == Kind::Text) {
            literal_ = nullptr;
            literal_len_ = 0;
            text_.clear();
        } else if (shared_) {
            shared_.reset();
        }
        kind_ = k;
        decimals_ = 0;
        width_ = -1;
    }

    Kind kind_ = Kind::Nil;
    uint8_t decimals_ = 0;
    uint8_t flags_ = 0;
    int16_t width_ = -1;
    uint32_t owner_ = 0;
    union Payload {
        bool logical;
        int32_t integer;
        double number;
        int32_t day;
    } u_{.number = 0};
    const char* literal_ = nullptr;
    size_t literal_len_ = 0;
    std::string text_;
    std::shared_ptr<Shared> shared_;
};

// The platform's shared constants. None of them is ever written. They are
// read on every statement, so each is a function-local static in line.
namespace detail {
template <typename Fill>
Value make_constant(Fill fill)
{
    Value v;
    fill(v);
    v.set_flag(Value::Constant);
    return v;
}
}  // namespace detail

inline Value& nil_value()
{
    static Value v = detail::make_constant([](Value&) {});
    return v;
}
inline Value& true_value()
{
    static Value v = detail::make_constant([](Value& x) { x.set_logical(true); });
    return v;
}
inline Value& false_value()
{
    static Value v = detail::make_constant([](Value& x) { x.set_logical(false); });
    return v;
}
// The number 0 with 0 decimals and no width.
inline Value& shared_zero()
{
    static Value v = detail::make_constant([](Value& x) { x.set_number(0.0, 0); });
    return v;
}
inline Value& shared_empty_text()
{
    static Value v = detail::make_constant([](Value& x) { x.set_literal("", 0); });
    return v;
}
// What an operation gives after a runtime error.
inline Value& error_result()
{
    static Value v = detail::make_constant([](Value& x) { x.set_error(); });
    return v;
}

inline Value& logical_value(bool b) { return b ? true_value() : false_value(); }

// Every registered platform operation and every module procedure takes an
// argument count and a row of Values and returns a Value.
using Proc = Value* (*)(int argc, Value** argv);

}  // namespace rt
