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

// A fresh runtime with a 25 x 80 screen on a recording backend, the
// terminal mode and single-step off; the screen is gone afterwards.
class ErrorScreenTest : public testing_rt::RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void press(std::vector<int> keys) { backend->keys = std::move(keys); }
    // Every row of the screen, joined by line feeds.
    std::string screen_text() const;
    console::Screen& screen() { return *console::screen(); }

    RecordingBackend* backend = nullptr;
};

}  // namespace rt::test
