// A memory backend that keeps what the terminal would have shown: the
// screen's text at every draw made before the console was given back.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace testing_rt {

class ShownBackend : public rt::console::MemoryBackend {
public:
    std::vector<std::string> shown;  // all rows, each ended by a line feed

    void draw(const rt::console::Screen& s) override
    {
        MemoryBackend::draw(s);
        if (ended)
            return;
        std::string text;
        for (int r = 0; r < s.rows(); ++r)
            text += s.row_text(r) + "\n";
        shown.push_back(std::move(text));
    }
    // What the terminal showed last before it was given back.
    std::string last_shown() const { return shown.empty() ? std::string() : shown.back(); }
};

}  // namespace testing_rt
