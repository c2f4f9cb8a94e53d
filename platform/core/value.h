// The tagged value at the centre of the runtime: every variable, field,
// argument and result is a Value.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// For the few small helpers on the pair walk's path whose call would cost
// more than their work.
#define RT_ALWAYS_INLINE [[gnu::always_inline]] inline

namespace rt {

// A number's count of decimals is 8 bits wide: it stops here instead of
// wrapping round.
inline constexpr int max_decimals = 255;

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
    // A shared constant with no characters or references of its own: nil, a
    // logical, the number 0, the empty text or the error result. Built at
    // compile time, so reading one costs no guard or call.
    struct ConstantOf {
        Kind kind;
        bool logical = false;
    };
    explicit constexpr Value(ConstantOf c) : kind_(c.kind), flags_(Constant)
    {
        if (c.kind == Kind::Logical)
            u_.logical = c.logical;
    }
    // A copy refers to the same literal; characters of its own are copied.
    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value&& other) noexcept;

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
    std::string_view text() const { return {chars_, length_}; }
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
        reset(Kind::Number, decimals, width);
        u_.number = x;
    }
    void set_date(int32_t day) { reset(Kind::Date); u_.day = day; }
    // Copies the characters into the Value's own buffer.
    void set_text(std::string_view s)
    {
        reset(Kind::Text);
        store_chars(s);
    }
    // Refers to a literal that outlives the Value, without copying it.
    void set_literal(const char* s, size_t len)
    {
        reset(Kind::Text);
        chars_ = s;
        length_ = len;
    }
    void set_shared(Kind k, std::shared_ptr<Shared> p)
    {
        assert(holds_content(k) && k != Kind::Text);
        reset(k);
        shared_ = std::move(p);
        note_shared();
    }
    void set_error() { reset(Kind::Error); }

    // A temporary's slot taken again, as nil. A release only lowers the
    // stack's height, so the slot still holds what its last user left, but
    // no shared reference: the release let those go. Its buffer stays. The
    // flags are written whole: a failed copy may have left NeverAssigned.
    void renew_temporary()
    {
        chars_ = nullptr;
        length_ = 0;
        kind_ = Kind::Nil;
        flags_ = Temporary;
        decimals_ = 0;
        width_ = -1;
    }
    // The same slot taken by a writer that sets kind, decimals, width and
    // content next (and lets a stale text go, as every writer does).
    void retake_temporary() { flags_ = Temporary; }
    // A released temporary lets its array, block or object go.
    void drop_shared() { shared_.reset(); }
    bool holds_shared() const { return shared_ != nullptr; }

    // Takes the content of another Value (type, value, width, decimals, text,
    // shared reference) and leaves flags and owner as they are. Most copies
    // are of numbers, so only a text or a shared reference leaves the line.
    RT_ALWAYS_INLINE void assign_content(const Value& src)
    {
        assert(!has(Constant) && "a shared constant is never written");
        if (holds_content(kind_) || holds_content(src.kind_)) {
            assign_content_slow(src);
            return;
        }
        kind_ = src.kind_;
        decimals_ = src.decimals_;
        width_ = src.width_;
        u_ = src.u_;
    }

private:
    // Only a text holds characters and only an array, block or object a
    // shared reference; every other kind is its payload alone.
    static bool holds_content(Kind k) { return k >= Kind::Text && k <= Kind::Object; }

    // Every writer starts here: a number written over a number touches
    // neither characters nor references. The kind, decimals and width are
    // written once each, together, so that a copy that reads them next reads
    // what a single store left.
    void reset(Kind k, int decimals = 0, int width = -1)
    {
        assert(!has(Constant) && "a shared constant is never written");
        if (holds_content(kind_))
            release_content();
        kind_ = k;
        decimals_ = static_cast<uint8_t>(decimals);
        width_ = static_cast<int16_t>(width);
    }
    // A temporary that takes a shared reference tells the stack of
    // temporaries, whose release then lets it go.
    void note_shared();
    // A copy from or over a text or a shared reference.
    void assign_content_slow(const Value& src);
    // Drops the characters (keeping the buffer) or the shared reference. A
    // text, which a temporary taken again or a variable given a new name
    // lets go at every pair, goes in line: -30 instructions a pair (2.0%).
    void release_content()
    {
        chars_ = nullptr;
        length_ = 0;
        if (shared_) [[unlikely]]
            release_shared();
    }
    [[gnu::noinline]] void release_shared();
    // The characters or the shared reference of a Value of the same kind.
    void copy_content(const Value& src);
    // The buffer is only ever grown, so a Value that takes texts of similar
    // lengths again and again (a temporary, a loop's variable) allocates
    // once. The characters may lie in the buffer already.
    // A text of up to 16 characters, as a field's name or a short value,
    // is copied in two words with no library call, both read before either
    // is written since the characters may lie in the buffer: -17
    // instructions a pair (1.1%).
    void store_chars(std::string_view s)
    {
        const size_t n = s.size();
        if (n > capacity_)
            grow_buffer(n);
        char* const to = buffer_.get();
        if (n >= 8 && n <= 16) {
            copy_first_and_last_word<uint64_t>(to, s.data(), n);
        } else if (n >= 4 && n < 8) {
            copy_first_and_last_word<uint32_t>(to, s.data(), n);
        } else if (n >= 1 && n < 4) {
            const char first = s[0], middle = s[n / 2], last = s[n - 1];
            to[0] = first;
            to[n / 2] = middle;
            to[n - 1] = last;
        } else if (n > 16) {
            std::memmove(to, s.data(), n);
        }
        chars_ = to;
        length_ = n;
    }
    // Copies n characters (one to two words of type Word) as the first and
    // the last word, both read before either is written.
    template <typename Word>
    static void copy_first_and_last_word(char* to, const char* from, size_t n)
    {
        Word first, last;
        std::memcpy(&first, from, sizeof(Word));
        std::memcpy(&last, from + n - sizeof(Word), sizeof(Word));
        std::memcpy(to, &first, sizeof(Word));
        std::memcpy(to + n - sizeof(Word), &last, sizeof(Word));
    }
    void grow_buffer(size_t size);
    // Content, flags and owner from another Value, for copies and moves.
    void take_scalars(const Value& other);
    bool refers_to_literal() const { return chars_ != nullptr && chars_ != buffer_.get(); }

    // The flags stand between the kind and the decimals, which writers store
    // one byte at a time: a copy then reads each byte on its own, as the
    // processor can hand a byte just stored straight to a load of that byte.
    Kind kind_ = Kind::Nil;
    uint8_t flags_ = 0;
    uint8_t decimals_ = 0;
    int16_t width_ = -1;
    uint32_t owner_ = 0;
    union Payload {
        bool logical;
        int32_t integer;
        double number;
        int32_t day;
    } u_{.number = 0};
    // A text's characters: a literal's or those in the buffer.
    const char* chars_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::shared_ptr<Shared> shared_;
};

// The platform's shared constants. None of them is ever written.
namespace detail {
inline constinit Value nil_constant{Value::ConstantOf{Kind::Nil}};
inline constinit Value true_constant{Value::ConstantOf{Kind::Logical, true}};
inline constinit Value false_constant{Value::ConstantOf{Kind::Logical, false}};
inline constinit Value zero_constant{Value::ConstantOf{Kind::Number}};
inline constinit Value empty_text_constant{Value::ConstantOf{Kind::Text}};
inline constinit Value error_constant{Value::ConstantOf{Kind::Error}};
}  // namespace detail

inline Value& nil_value() { return detail::nil_constant; }
inline Value& true_value() { return detail::true_constant; }
inline Value& false_value() { return detail::false_constant; }
// The number 0 with 0 decimals and no width.
inline Value& shared_zero() { return detail::zero_constant; }
inline Value& shared_empty_text() { return detail::empty_text_constant; }
// What an operation gives after a runtime error.
inline Value& error_result() { return detail::error_constant; }

inline Value& logical_value(bool b) { return b ? true_value() : false_value(); }

// Every registered platform operation and every module procedure takes an
// argument count and a row of Values and returns a Value.
using Proc = Value* (*)(int argc, Value** argv);

}  // namespace rt
