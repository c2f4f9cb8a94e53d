// A fresh runtime for each test (start/runtime.h), with an error block that
// records what it is handed, pauses recorded instead of slept, and an exit
// that throws.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame.h"
#include "core/value.h"

namespace testing_rt {

struct RecordedError {
    int code;
    int severity;
    std::string descriptio;
    std::string filename;
    std::string procedure;  // the innermost program frame's, at the raise
    int line;
    int oscode;
};

// What os_exit threw in a test.
struct ProcessExit {
    int status;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The runtime fresh again, with this fixture's error block, pauses and
    // exit: what a second run in one test starts from.
    void fresh_runtime();

    // Opens a program frame as a procedure would, so errors name it.
    void enter_procedure(const char* name = "quarlen8", int line = 1);

    std::vector<RecordedError>& errors();
    std::vector<int>& sleeps();

    rt::Frame frame_{};
};

}  // namespace testing_rt
