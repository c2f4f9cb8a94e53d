// Column counting and wrapping for the alert and the debugger, decoding as
// the screen does, so that every code point and every stray byte takes one
// column.
#include "error/screen_text.h"

#include "console/utf8.h"

namespace rt {

namespace {

// The bytes of the first `n` characters.
size_t prefix_size(std::string_view s, size_t n)
{
    size_t pos = 0;
    for (size_t seen = 0; seen < n && pos < s.size(); ++seen)
        console::utf8_next(s, pos);
    return pos;
}

std::string_view without_trailing_blanks(std::string_view s)
{
    const size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

std::string_view without_leading_blanks(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

}  // namespace

size_t utf8_length(std::string_view s)
{
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n)
        console::utf8_next(s, pos);
    return n;
}

std::string repeat(std::string_view piece, size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Cold, as the whole error road is: left to itself, the optimiser spends on
// it inlining that the pair walk then lacks (13 instructions a pair).
[[gnu::cold]] std::vector<std::string> wrap_text(std::string_view line, size_t width)
{
    if (width == 0)
        return {std::string()};
    std::vector<std::string> rows;
    std::string_view rest = line;
    // The bytes of a row's worth of characters: fewer than the rest while it
    // does not fit, found afresh for each row without counting all the rest.
    for (size_t fit; (fit = prefix_size(rest, width)) < rest.size();) {
        // A blank is one byte that no multi-byte character contains, so the
        // search may run over bytes; the one just past the row counts too.
        const size_t blank = rest.find_last_of(' ', fit);
        std::string_view row = blank == std::string_view::npos ? std::string_view{} : rest.substr(0, blank);
        row = without_trailing_blanks(row);
        if (row.empty())
            row = rest.substr(0, fit);  // no blank after the first word: break it
        rows.emplace_back(row);
        rest = without_leading_blanks(rest.substr(row.size()));
    }
    if (!rest.empty() || rows.empty())
        rows.emplace_back(rest);
    return rows;
}

}  // namespace rt
