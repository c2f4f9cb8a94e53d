// Letter case and blanks of names: variables, procedures, drivers, aliases
// and switch words are compared in one letter case (ASCII only).
#pragma once

#include <string>
#include <string_view>

namespace rt {

inline std::string ascii_upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

inline std::string ascii_lower(std::string_view s)
{
    std::string l(s);
    for (char& c : l)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return l;
}

inline std::string_view trim_blanks(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace rt
