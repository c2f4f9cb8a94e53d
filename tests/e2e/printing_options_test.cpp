// The options that print and end (-VERSION, -DIAG): what they print reaches
// standard output and the status is 0, or, when it cannot be written, a
// line on standard error says so and the status is 74.
#include <gtest/gtest.h>

#include "program_run.h"

namespace e2e {
namespace {

class PrintingOption : public ::testing::TestWithParam<const char*> {
protected:
    LaunchOptions options(Stream out) const {
        LaunchOptions o = folder.options();
        o.args = {GetParam()};
        o.stdout_to = out;
        o.stderr_to = Stream::pipe;
        return o;
    }
    ProgramFolder folder;
};

TEST_P(PrintingOption, PrintsAndEndsWithZero) {
    PtySession s(options(Stream::pipe));
    const auto ended = s.wait_exit();
    ASSERT_TRUE(ended);
    EXPECT_EQ(describe(*ended), "exit status 0") << s.stderr_text();
    EXPECT_EQ(s.stdout_text().rfind("quarlen8 1.0 (runtime compatibility 500)\n", 0), 0u) << s.stdout_text();
    EXPECT_EQ(s.stderr_text(), "");
}

// A full disk, and a pipe that nobody reads (`quarlen8 -VERSION | true`),
// whose SIGPIPE is the program's own write's and is passed over.
TEST_P(PrintingOption, OutputThatCannotBeWrittenIsSaidAndEndsWith74) {
    const struct {
        Stream out;
        std::string reason;
    } cases[] = {{Stream::full, "No space left on device"}, {Stream::closed_pipe, "Broken pipe"}};
    for (const auto& c : cases) {
        PtySession s(options(c.out));
        const auto ended = s.wait_exit();
        ASSERT_TRUE(ended) << c.reason;
        EXPECT_EQ(describe(*ended), "exit status 74") << c.reason;
        EXPECT_EQ(s.stderr_text(), "quarlen8: the output could not be written: " + c.reason + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PrintingOption, ::testing::Values("-VERSION", "-DIAG"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace e2e
