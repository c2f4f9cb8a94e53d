// Whole numbers as the table and memo files store them: least significant
// byte first, whatever the machine.
#pragma once

#include <cstdint>

namespace rt {

inline uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace rt
