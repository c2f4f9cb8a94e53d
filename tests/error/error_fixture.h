// What the error handler tests share: program frames that stand for the
// program's procedure and block, and a screen whose keys come from a queue
// and whose every waited-on state is recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/error.h"
#include "core/frame.h"
#include "support/runtime_fixture.h"

namespace rt::test {

// A frame of the program's module, entered for the life of the object.
class ProgramFrame {
public:
    ProgramFrame(const char* procedure, int line);
    ~ProgramFrame();
    Frame& frame() { return frame_; }

private:
    Frame frame_;
};

// The screen as it stood when a key was read.
struct Snapshot {
    std::vector<std::string> rows;
    std::vector<console::Cell> cells;
    int cols = 0;
    // All rows, each ended by a line feed.
    std::string text() const;
    bool shows(const std::string& s) const { return text().find(s) != std::string::npos; }
    // What stands inside the alert's frame, row after row, each run of
    // blanks one blank and rows without text left out: the words as a
    // reader would take them in.
    std::string box_text() const;
    // The rows of the frame, top and bottom; -1 when there is none.
    int box_top() const;
    int box_bottom() const;
    // The colour of the first cell of the first place where `s` stands.
    console::Attr colour_of(const std::string& s) const;
};

// Hands out queued keys (0 once they are used up) and keeps the screen as it
// stood at every key read.
class RecordingBackend : public console::MemoryBackend {
public:
    std::vector<Snapshot> seen;
    int read_key(int timeout_ms) override;
};

// An error object as `runtime_error` fills it.
Value make_error(int code, int severity, const std::string& descriptio);

// The words of alert lines and choices as `Snapshot::box_text` gives them
// back when every word is shown.
std::string words_of(const std::vector<std::string>& lines, const std::vector<std::string>& choices);

// A fresh runtime with a 25 x 80 screen on a recording backend, the
// terminal mode and single-step off; the screen is gone afterwards.
class ErrorScreenTest : public testing_rt::RuntimeTest {
protected:
    void SetUp() override;
    void press(std::vector<int> keys) { backend->keys = std::move(keys); }
    // A fresh screen of that size on a new recording backend.
    void use_screen(int rows, int cols);
    // Every row of the screen, joined by line feeds.
    std::string screen_text() const;
    console::Screen& screen() { return *console::screen(); }

    RecordingBackend* backend = nullptr;
};

}  // namespace rt::test
