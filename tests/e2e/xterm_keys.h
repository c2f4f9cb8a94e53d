// The bytes an xterm sends for the keys a person presses.
#pragma once

#include <string>

namespace e2e::keys {

// Modifier bits as xterm counts them (the parameter sent is 1 + the bits).
enum Modifier : unsigned { none = 0, shift = 1, alt = 2, ctrl = 4 };

inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string space = " ";
inline const std::string ctrl_c = "\x03";

// F1 to F12, alone or with modifiers: F1 "\x1bOP", F5 "\x1b[15~",
// Shift+F1 "\x1b[1;2P", Alt+F2 "\x1b[1;3Q", Ctrl+F5 "\x1b[15;5~".
std::string function_key(int n, unsigned modifiers = none);

enum class Arrow { up, down, right, left };
// Arrows follow the cursor-key mode the program set (CSI ? 1 h).
std::string arrow(Arrow a, bool application_mode, unsigned modifiers = none);

}  // namespace e2e::keys
