// The terminal alert: a box of text lines with a row of choices, drawn over
// the screen and taken away again when a choice is made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The colours of the error alert and of the confirmation alert on a colour
// screen; a monochrome screen uses its own.
inline constexpr std::string_view error_alert_colours = "W+/R, W+/B";
inline constexpr std::string_view confirm_alert_colours = "W+/BG,W+/R";

// A further key that chooses, besides a choice's first letter.
struct AlertKey {
    int key;
    int answer;
};

// The text an alert can show on the current screen: its rows and the
// columns of each. A longer line wraps onto further rows; rows beyond these
// are not shown.
struct AlertRoom {
    size_t rows = 0;
    size_t cols = 0;
};
AlertRoom alert_room();

// Shows the lines and the choices and waits for an answer: the number of the
// chosen choice from 1, 0 when left with Escape, -1 when no key can come any
// more. The screen and the print position are as before when it returns.
int alert(const std::vector<std::string>& lines, const std::vector<std::string>& choices,
          std::string_view colours, const std::vector<AlertKey>& keys = {});

}  // namespace rt
