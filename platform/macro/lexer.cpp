// The macro's lexer: cuts an expression's characters into tokens.
#include "macro/lexer.h"

#include <cctype>

namespace rt::macro {
namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Compares a's characters, upper-cased, with b, which must already be upper case: ".and." matches
// ".AND.".
bool same_letters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

struct Word {
    std::string_view spelling;
    Tok kind;
};

// The words between dots, upper case.
constexpr Word kDottedWords[] = {
    {".T.", Tok::True},  {".Y.", Tok::True}, {".F.", Tok::False},   {".N.", Tok::False},
    {".AND.", Tok::And}, {".OR.", Tok::Or},  {".NOT.", Tok::Not},
};

// The first match wins, so two-character operators come before their one-character prefixes: "<="
// and "<>" before "<", and "==" before "=".
constexpr Word kOperators[] = {
    {"==", Tok::ExactEqual}, {"!=", Tok::NotEqual}, {"<>", Tok::NotEqual}, {"<=", Tok::LessEqual},
    {">=", Tok::GreaterEqual}, {"+", Tok::Plus},    {"-", Tok::Minus},     {"*", Tok::Star},
    {"/", Tok::Slash},         {"(", Tok::LeftParen}, {")", Tok::RightParen}, {"=", Tok::Equal},
    {"#", Tok::NotEqual},      {"<", Tok::Less},    {">", Tok::Greater},
};

}  // namespace

// ASCII letters and "_" only; a byte of 0x80 or above never starts a name.
bool is_name_start(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_name_char(char c)
{
    return is_name_start(c) || is_digit(c);
}

// The token's text is a view into source_, valid only while the source characters live.
Token Lexer::take(Tok kind, size_t length)
{
    const Token t{kind, source_.substr(pos_, length)};
    pos_ += length;
    return t;
}

Token Lexer::next()
{
    // Only spaces and tabs are skipped.
    while (pos_ < source_.size() && is_blank(source_[pos_]))
        ++pos_;
    if (pos_ >= source_.size())
        return {Tok::End, {}};
    const char c = source_[pos_];
    if (is_name_start(c)) {
        size_t end = pos_ + 1;
        while (end < source_.size() && is_name_char(source_[end]))
            ++end;
        return take(Tok::Name, end - pos_);
    }
    // ".5" starts a number, whereas "." followed by a letter goes to the dotted words.
    if (is_digit(c) || (c == '.' && pos_ + 1 < source_.size() && is_digit(source_[pos_ + 1])))
        return number();
    if (c == '"' || c == '\'')
        return quoted(c);
    if (c == '.')
        return dotted();
    return operator_token();
}

// Digits, then a point only when a digit follows it, so that "1.AND." is the
// number 1 and a dotted word. A letter right after the digits is no token.
Token Lexer::number()
{
    size_t end = pos_;
    while (end < source_.size() && is_digit(source_[end]))
        ++end;
    Tok kind = Tok::Integer;
    // In "1." the point has no digit after it, so the number ends at "1" and the "." is left for
    // dotted.
    if (end + 1 < source_.size() && source_[end] == '.' && is_digit(source_[end + 1])) {
        kind = Tok::Number;
        ++end;
        while (end < source_.size() && is_digit(source_[end]))
            ++end;
    }
    // The Bad token swallows the rest of the text, so "12abc" yields Bad and then End, and the
    // parser fails.
    if (end < source_.size() && is_name_char(source_[end]))
        return take(Tok::Bad, source_.size() - pos_);
    return take(kind, end - pos_);
}

Token Lexer::quoted(char quote)
{
    // There is no escape inside quotes. The text ends at the next quote of the same kind, so the
    // other kind may appear inside.
    const size_t close = source_.find(quote, pos_ + 1);
    if (close == std::string_view::npos)
        return take(Tok::Bad, source_.size() - pos_);
    const Token t{Tok::Text, source_.substr(pos_ + 1, close - pos_ - 1)};
    pos_ = close + 1;
    return t;
}

Token Lexer::dotted()
{
    // ".T.x" matches ".T." and leaves "x" as the next name.
    for (const Word& w : kDottedWords)
        if (same_letters(source_.substr(pos_, w.spelling.size()), w.spelling))
            return take(w.kind, w.spelling.size());
    return take(Tok::Bad, source_.size() - pos_);
}

Token Lexer::operator_token()
{
    for (const Word& w : kOperators)
        if (source_.substr(pos_, w.spelling.size()) == w.spelling)
            return take(w.kind, w.spelling.size());
    // A character that starts no operator, such as "$", turns the whole rest into one Bad token.
    return take(Tok::Bad, source_.size() - pos_);
}

}  // namespace rt::macro
