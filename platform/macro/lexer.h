// The macro's tokens: names, literals, operators and the dotted words.
#pragma once

#include <cstdint>
#include <string_view>

namespace rt::macro {

enum class Tok : uint8_t {
    End,
    Bad,  // characters that form no token
    Name,
    Integer,  // digits only
    Number,   // digits with a decimal point
    Text,     // the characters between the quotes
    True,
    False,
    Plus,
    Minus,
    Star,
    Slash,
    LeftParen,
    RightParen,
    Equal,
    ExactEqual,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    And,
    Or,
    Not,
};

struct Token {
    Tok kind = Tok::End;
    std::string_view text;
};

bool is_name_start(char c);
bool is_name_char(char c);

class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}
    Token next();

private:
    Token number();
    Token quoted(char quote);
    Token dotted();
    Token operator_token();
    Token take(Tok kind, size_t length);

    std::string_view source_;
    size_t pos_ = 0;
};

}  // namespace rt::macro
