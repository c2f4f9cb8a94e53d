// The key codes of what ncurses reports as a key (KEY_UP, KEY_F(13), and
// the extended names such as "kUP5" that a terminal description adds).
#pragma once

namespace rt::console {

// 0 for what is no key of the runtime (a mouse report, a resize).
int key_from_curses(int curses_key);

}  // namespace rt::console
