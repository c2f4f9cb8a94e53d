// What the "Print" printout and the error log keep of an error: texts from
// the tables written as the screen shows them, so that showing either file
// on a terminal replays no control sequence, and the operating system's
// error code of a table that could not be opened.
#include <gtest/gtest.h>

#include "control_bytes.h"
#include "program_run.h"
#include "support/dbf_writer.h"

namespace e2e {
namespace {

// A field name that would switch a terminal to reverse video and ring its bell.
const std::string hostile_name = "C\x1b[7m\x07";
const std::string hostile_shown = "C?[7m?";

class ErrorFiles : public ::testing::Test {
protected:
    LaunchOptions options() const {
        LaunchOptions o = folder.options();
        o.env.emplace_back("QUARLEN8_ERRORLOG", log.file("errors.log"));
        return o;
    }

    ProgramFolder folder;
    ScratchDir log;
};

TEST_F(ErrorFiles, AFieldNameWithControlBytesReachesNeitherFileRaw) {
    // The broken header's report names the field.
    testing_rt::DbfWriter matrix;
    matrix.field("C1", 'N', 8, 6).field(hostile_name, 'N', 8, 6).record_length(12);
    matrix.record({"1.000000", "0.500000"}).record({"0.500000", "1.000000"});
    matrix.write((folder.path() / "cos10.dbf").string());
    folder.write_counts({1, 1});

    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(hostile_shown)) << s.screen().dump();
    const std::string spool = ProgramFolder::spool_name(s.pid());
    s.type("p");
    s.pump(300ms);
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));

    const std::string printout = folder.contents().at(spool);
    EXPECT_NE(printout.find(hostile_shown), std::string::npos) << printout;
    EXPECT_EQ(testing_rt::control_bytes(printout), "") << printout;
    const std::string logged = log.bytes("errors.log");
    EXPECT_NE(logged.find(hostile_shown), std::string::npos) << logged;
    EXPECT_EQ(testing_rt::control_bytes(logged), "") << logged;
}

TEST_F(ErrorFiles, TheLogOfAMissingTableHoldsItsOperatingSystemErrorCode) {
    folder.write_counts(four_items().counts);  // "cos10.dbf" is missing
    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    const std::string logged = log.bytes("errors.log");
    EXPECT_NE(logged.find(matrix_missing + "\nNo database opened\nin work area 1\nOS error code: 2\n"),
              std::string::npos)
        << logged;
}

}  // namespace
}  // namespace e2e
