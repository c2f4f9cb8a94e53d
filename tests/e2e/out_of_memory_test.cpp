// Memory run out at any point of the run: under a sweep of address-space
// limits the program ends with the result, or with "out of memory" and
// status 71, or in one of the ways that lie beyond it (the dynamic loader,
// ncurses' own end); never with another status, and always with the
// terminal given back and no spool file left.
#include <gtest/gtest.h>

#include "program_run.h"
#include "xterm_keys.h"

namespace e2e {
namespace {

constexpr rlim_t KiB = 1024;

// The ends that lie beyond the program, each with its own text on standard
// error: the loader cannot map a library, the kernel cannot start the
// program, ncurses ends the process when its terminal description finds no
// memory.
bool beyond_the_program(const ExitStatus& e, const std::string& error_text) {
    const auto says = [&](std::string_view text) { return error_text.find(text) != std::string::npos; };
    if (e.exited && e.code == 127)
        return says("error while loading shared libraries") || says("exec failed");
    return e.exited && e.code == 1 && says(": Out of memory\n");
}

TEST(OutOfMemory, EveryLimitEndsWithTheResultOrOutOfMemory) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit of this sweep";
#endif
    ProgramFolder folder;
    folder.write_tables(four_items());
    const std::vector<std::string> tables = folder.names();
    int results = 0, out_of_memory = 0;
    for (rlim_t limit = 4096 * KiB; limit <= 12288 * KiB; limit += 64 * KiB) {
        SCOPED_TRACE("address-space limit " + std::to_string(limit / KiB) + " KiB");
        LaunchOptions o = folder.options();
        o.stderr_to = Stream::pipe;
        o.limits.push_back({RLIMIT_AS, limit});
        PtySession s(o);
        ASSERT_TRUE(s.wait_until([&] { return s.screen().shows(wait_prompt) || !s.running(); }))
            << s.screen().dump();
        if (s.screen().shows(wait_prompt)) {
            s.pump(50ms);
            s.type(keys::enter);
        }
        const auto ended = s.wait_exit();
        ASSERT_TRUE(ended) << s.screen().dump();
        EXPECT_EQ(s.terminal_differences(), "");
        EXPECT_EQ(folder.names(), tables);  // no spool file left
        if (ended->exited && ended->code == 0) {
            ++results;
            EXPECT_TRUE(s.screen().shows(std::string(result_literal) + "0.3125000000")) << s.screen().dump();
        } else if (ended->exited && ended->code == 71) {
            ++out_of_memory;
            EXPECT_EQ(s.stderr_text(), "quarlen8: out of memory\n");
        } else {
            EXPECT_TRUE(beyond_the_program(*ended, s.stderr_text()))
                << describe(*ended) << "\n" << s.stderr_text() << s.screen().dump();
        }
    }
    // The sweep reaches both sides of what the program needs.
    EXPECT_GT(out_of_memory, 0);
    EXPECT_GT(results, 0);
}

}  // namespace
}  // namespace e2e
