// The macro's compiler: parses an expression into stack code. Precedence,
// loosest first: .OR., .AND., .NOT., comparisons, + and -, * and /, signs.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/arith.h"
#include "macro/lexer.h"
#include "macro/program.h"

namespace rt::macro {
namespace {

// When the token is no comparison, *op is left untouched and the caller's loop ends.
bool comparison_of(Tok t, Comparison* op)
{
    switch (t) {
    case Tok::Equal: *op = Comparison::Equal; return true;
    case Tok::ExactEqual: *op = Comparison::ExactEqual; return true;
    case Tok::NotEqual: *op = Comparison::NotEqual; return true;
    case Tok::Less: *op = Comparison::Less; return true;
    case Tok::LessEqual: *op = Comparison::LessEqual; return true;
    case Tok::Greater: *op = Comparison::Greater; return true;
    case Tok::GreaterEqual: *op = Comparison::GreaterEqual; return true;
    default: return false;
    }
}

bool additive(Tok t, Op* op)
{
    if (t != Tok::Plus && t != Tok::Minus)
        return false;
    *op = t == Tok::Plus ? Op::Add : Op::Subtract;
    return true;
}

bool multiplicative(Tok t, Op* op)
{
    if (t != Tok::Star && t != Tok::Slash)
        return false;
    *op = t == Tok::Star ? Op::Multiply : Op::Divide;
    return true;
}

// Takes the same tokens as additive. signed_operand consults it only where an operand starts, so
// "+" there is a sign, not a sum.
bool sign_of(Tok t, Op* op)
{
    if (t != Tok::Plus && t != Tok::Minus)
        return false;
    *op = t == Tok::Plus ? Op::Affirm : Op::Negate;
    return true;
}

// A whole literal within 32 bits is an integer, a longer one a number with
// 0 decimals; a literal with a point has as many decimals as digits after it.
// False for a literal beyond the range of a double.
bool literal_number(const Token& t, Value* v)
{
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    // An integer token that overflows int32 falls through to the double parse, so "3000000000"
    // becomes a number with 0 decimals.
    if (t.kind == Tok::Integer) {
        int32_t n = 0;
        if (std::from_chars(first, last, n).ec == std::errc()) {
            *v = Value::make_integer(n);
            return true;
        }
    }
    double x = 0.0;
    if (std::from_chars(first, last, x).ec != std::errc())
        return false;
    const size_t point = t.text.find('.');
    // Decimals are counted from the token's text, so "2.50" gives 2, capped at max_decimals.
    const size_t decimals = point == std::string_view::npos ? 0 : t.text.size() - point - 1;
    *v = Value::make_number(x, static_cast<int>(std::min<size_t>(decimals, max_decimals)));
    return true;
}

// Recursive descent with one method per precedence level. Each level writes its code after its
// operands' code, so the program is postfix. current_ holds the one token of lookahead, depth_ the
// operand-stack height the code will reach, and nesting_ the depth of parentheses, signs and .NOT.
class Parser {
public:
    Parser(std::string_view chars, Program& out) : lexer_(chars), out_(out) { advance(); }

    // Fails unless the whole text is consumed: "1 2" parses 1, then meets an Integer instead of
    // End.
    bool parse() { return disjunction() && current_.kind == Tok::End; }

private:
    void advance() { current_ = lexer_.next(); }

    bool accept(Tok kind)
    {
        if (current_.kind != kind)
            return false;
        advance();
        return true;
    }

    // Keeps the operand stack within its fixed size.
    bool emit(Op op, int stack_change, uint8_t detail = 0, uint16_t arg = 0)
    {
        // The instruction is appended even when the depth check fails; the caller stops at the
        // false and compile discards the program.
        out_.code.push_back({op, detail, arg});
        depth_ += stack_change;
        return depth_ <= kMaxStack;
    }

    bool nest()
    {
        // Bounding the nesting keeps the recursion finite for texts such as "((((...". A failing
        // path skips unnest, but the parse is abandoned then anyway.
        return ++nesting_ <= kMaxNesting;
    }

    void unnest() { --nesting_; }

    // `which` is 1 for .OR. and 0 for .AND.; the evaluator uses it to pick its error text.
    bool disjunction() { return chain(Tok::Or, Op::OrElse, 1, &Parser::conjunction); }
    bool conjunction() { return chain(Tok::And, Op::AndElse, 0, &Parser::negation); }

    // a .AND. b .AND. c: each operand is tested in turn and the first that
    // decides the outcome ends the chain.
    bool chain(Tok word, Op short_cut, uint8_t which, bool (Parser::*operand)())
    {
        if (!(this->*operand)())
            return false;
        // Every short-cut in one chain jumps to the same place, just past the chain. For example,
        // "a .AND. b .AND. c" emits a, AndElse, b, Truth, AndElse, c, Truth, and both AndElse args
        // become 7.
        std::vector<size_t> jumps;
        while (accept(word)) {
            jumps.push_back(out_.code.size());
            // The short-cut counts -1 because on fall-through the evaluator pops the tested value.
            // On the jump, a logical takes that value's place, which matches Truth's result.
            if (!emit(short_cut, -1) || !(this->*operand)() || !emit(Op::Truth, 0, which))
                return false;
        }
        for (size_t at : jumps)
            out_.code[at].arg = static_cast<uint16_t>(out_.code.size());
        return true;
    }

    bool negation()
    {
        if (!accept(Tok::Not))
            return comparison();
        // Recursion lets ".NOT. .NOT. x" nest. Since negation sits above comparison, ".NOT. a = b"
        // negates the whole comparison.
        if (!nest() || !negation())
            return false;
        unnest();
        return emit(Op::Not, 0);
    }

    bool comparison()
    {
        if (!sum())
            return false;
        Comparison op;
        // Comparisons chain left to right: "a < b = c" compares the result of a < b with c.
        while (comparison_of(current_.kind, &op)) {
            advance();
            if (!sum() || !emit(Op::Compare, -1, static_cast<uint8_t>(op)))
                return false;
        }
        return true;
    }

    bool sum() { return left_to_right(&Parser::product, additive); }
    bool product() { return left_to_right(&Parser::signed_operand, multiplicative); }

    // Left-associative: "8 - 3 - 2" emits 8, 3, Subtract, 2, Subtract, which gives 3.
    bool left_to_right(bool (Parser::*operand)(), bool (*op_of)(Tok, Op*))
    {
        if (!(this->*operand)())
            return false;
        Op op;
        while (op_of(current_.kind, &op)) {
            advance();
            if (!(this->*operand)() || !emit(op, -1))
                return false;
        }
        return true;
    }

    bool signed_operand()
    {
        Op sign;
        // Signs bind tighter than * and /, so "-2 * 3" is (-2) * 3.
        if (!sign_of(current_.kind, &sign))
            return operand();
        advance();
        if (!nest() || !signed_operand())
            return false;
        unnest();
        return emit(sign, 0);
    }

    bool operand()
    {
        // The token is consumed before it is examined, so current_ is already the following token
        // when a Name checks for "(".
        const Token t = current_;
        advance();
        switch (t.kind) {
        case Tok::Integer:
        case Tok::Number: {
            Value literal;
            return literal_number(t, &literal) && push_literal(std::move(literal));
        }
        case Tok::Text: return push_literal(Value::make_text(t.text));
        case Tok::True: return push_literal(Value::make_logical(true));
        case Tok::False: return push_literal(Value::make_logical(false));
        case Tok::Name:
            // A name before "(" would be a call, which a macro never makes.
            if (current_.kind == Tok::LeftParen)
                return false;
            // Each occurrence gets its own name entry, even a repeated name.
            out_.names.push_back({std::string(t.text)});
            return emit(Op::PushName, 1, 0, static_cast<uint16_t>(out_.names.size() - 1));
        case Tok::LeftParen:
            // Parentheses restart at the loosest level, so any expression may appear inside.
            if (!nest() || !disjunction() || !accept(Tok::RightParen))
                return false;
            unnest();
            return true;
        // End, Bad, a closing parenthesis or an operator where an operand belongs fails the parse.
        default: return false;
        }
    }

    bool push_literal(Value v)
    {
        // Marks the Value as the program's own literal.
        v.set_flag(Value::Constant);
        out_.literals.push_back(std::move(v));
        return emit(Op::PushLiteral, 1, 0, static_cast<uint16_t>(out_.literals.size() - 1));
    }

    Lexer lexer_;
    Program& out_;
    Token current_;
    int depth_ = 0;
    int nesting_ = 0;
};

}  // namespace

// Texts longer than kMaxChars, and texts that fail to parse, are replaced by a fresh default
// Program, so no partly written code or tables remain.
Program compile(std::string_view chars)
{
    Program program;
    if (chars.size() <= kMaxChars)
        program.valid = Parser(chars, program).parse();
    if (!program.valid)
        program = Program{};
    return program;
}

}  // namespace rt::macro
