// The bytes an xterm sends for function keys and arrows.
#include "xterm_keys.h"

#include <stdexcept>

namespace e2e::keys {

std::string function_key(int n, unsigned modifiers) {
    if (n < 1 || n > 12) throw std::invalid_argument("function keys are F1 to F12");
    const std::string mod = modifiers == none ? "" : ";" + std::to_string(1 + modifiers);
    if (n <= 4) {
        const char final = static_cast<char>('P' + n - 1);
        if (modifiers == none) return std::string("\x1bO") + final;
        return "\x1b[1" + mod + final;
    }
    // F5..F12 skip the numbers 16 and 22, as the VT220 did.
    static const int codes[] = {15, 17, 18, 19, 20, 21, 23, 24};
    return "\x1b[" + std::to_string(codes[n - 5]) + mod + "~";
}

std::string arrow(Arrow a, bool application_mode, unsigned modifiers) {
    static const char finals[] = {'A', 'B', 'C', 'D'};
    const char final = finals[static_cast<int>(a)];
    if (modifiers != none) return "\x1b[1;" + std::to_string(1 + modifiers) + final;
    return std::string(application_mode ? "\x1bO" : "\x1b[") + final;
}

}  // namespace e2e::keys
