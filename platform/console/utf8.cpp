// UTF-8 to code points and back: malformed input never stops the screen.
#include "console/utf8.h"

namespace rt::console {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Continuation bytes have the form 10xxxxxx.
bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// A continuation byte or a lead of 0xF8 or more gives 1, which utf8_next turns into a replacement.
size_t utf8_sequence_length(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

char32_t utf8_next(std::string_view s, size_t& pos)
{
    // pos must be below s.size().
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const size_t length = utf8_sequence_length(lead);
    if (length == 1) {
        ++pos;
        return replacement;
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const int extra = static_cast<int>(length) - 1;
    // The lead's payload bits: 0x7F >> 2 keeps 5 bits for 2-byte leads, 0x7F >> 4 keeps 3 bits for
    // 4-byte ones.
    char32_t cp = lead & (0x7F >> length);
    const char32_t min = smallest[length];
    // Fewer than extra bytes after the lead means a truncated sequence.
    if (s.size() - pos <= static_cast<size_t>(extra)) {
        ++pos;
        return replacement;
    }
    // On any failure pos moves by one byte only, so the bytes after a bad lead are read again,
    // each stray continuation byte giving its own replacement.
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (!continuation(b)) {
            ++pos;
            return replacement;
        }
        // Example: C3 A9 gives 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return replacement;
    }
    pos += extra + 1;
    return cp;
}

void utf8_append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace rt::console
