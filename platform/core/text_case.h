// Letter case and blanks of names: variables, procedures, drivers, aliases,
// switch words and the alerts' choice letters are compared in one letter
// case (ASCII only, whatever the locale: under a Turkish one the C library's
// lower case of 'I' is not 'i').
#pragma once

#include <string>
#include <string_view>

namespace rt {

namespace detail {
// The letters from `first` to `last` moved by `shift`, every other character kept.
inline std::string shifted_letters(std::string_view s, char first, char last, int shift)
{
    std::string out(s);
    for (char& c : out)
        if (c >= first && c <= last)
            c = static_cast<char>(c + shift);
    return out;
}
}  // namespace detail

// One character in lower case; any character but A..Z is kept.
constexpr char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

inline std::string ascii_upper(std::string_view s) { return detail::shifted_letters(s, 'a', 'z', 'A' - 'a'); }
inline std::string ascii_lower(std::string_view s) { return detail::shifted_letters(s, 'A', 'Z', 'a' - 'A'); }

inline std::string_view trim_blanks(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace rt
