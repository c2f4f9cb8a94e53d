// What the "Print" printout and the error log keep of an error: texts from
// the tables written as the screen shows them, so that showing either file
// on a terminal replays no control sequence, and the operating system's
// error code of a table that could not be opened.
#include <gtest/gtest.h>

#include "control_bytes.h"
#include "program_run.h"
#include "support/dbf_writer.h"
#include "xterm_keys.h"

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

// Under a file-size limit a write past it fails, and the run goes on: the
// log is passed over, a printout cut short is said in an alert of its own.
class FileSizeLimit : public ErrorFiles {
protected:
    static constexpr rlim_t limit = 100;  // less than one logged report or printout

    LaunchOptions limited(bool logged) const {
        LaunchOptions o = logged ? options() : folder.options();
        o.limits.push_back({RLIMIT_FSIZE, limit});
        return o;
    }
    void SetUp() override { folder.write_counts(four_items().counts); }  // "cos10.dbf" is missing
};

TEST_F(FileSizeLimit, TheLogIsCutAndTheAlertShown) {
    PtySession s(limited(true));
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    const std::string logged = log.bytes("errors.log");
    EXPECT_EQ(logged.size(), limit);
    EXPECT_EQ(logged.substr(0, 4), "--- ") << logged;
}

TEST_F(FileSizeLimit, APrintoutCutShortIsSaidAndTheAlertComesBack) {
    PtySession s(limited(false));
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    const std::string spool = ProgramFolder::spool_name(s.pid());
    s.type("p");
    ASSERT_TRUE(s.wait_for_text("Warning: the printout could not be written whole")) << s.screen().dump();
    EXPECT_TRUE(s.screen().shows("File too large")) << s.screen().dump();
    EXPECT_FALSE(s.screen().shows(matrix_missing)) << s.screen().dump();
    s.type(keys::enter);
    ASSERT_TRUE(s.wait_for_text(matrix_missing)) << s.screen().dump();
    EXPECT_FALSE(s.screen().shows("could not be written")) << s.screen().dump();
    ASSERT_NO_FATAL_FAILURE(abort_alert(s));
    const std::string printout = folder.contents().at(spool);
    EXPECT_EQ(printout.size(), limit);
    EXPECT_EQ(printout.substr(0, 39), "\n---Error Callstack and Print screen---") << printout;
}

}  // namespace
}  // namespace e2e
