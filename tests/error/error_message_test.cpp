// The default handler's message: every form the error object and the frame
// chain can give it.
#include <gtest/gtest.h>

#include "error/error_message.h"
#include "error_fixture.h"
#include "start/runtime.h"

namespace rt::test {
namespace {

struct MessageCase {
    const char* name;
    int severity;
    int code;
    const char* filename;
    const char* descriptio;
    int subcode;
    const char* subsystem;
    const char* expected;
};

// Severity picks the heading (1 I/O, 2 Run-time, 4 Fatal, 8 and any other Internal), codes are
// right-aligned in three places, a filename replaces the frame's place, and subcode -9999 drops
// the number after the subsystem.
const MessageCase cases[] = {
    {"RunTime", 2, 322, "", "No database opened;in work area 1", 0, "BASE",
     "Run-time error 322 in QUARLEN8(26);No database opened;in work area 1"},
    {"InputOutput", 1, 101, "", "file open error;x", 0, "BASE", "I/O error 101 in QUARLEN8(26);file open error;x"},
    {"Fatal", 4, 201, "", "data type mismatch;", 0, "BASE", "Fatal error 201 in QUARLEN8(26);data type mismatch;"},
    {"Internal", 8, 201, "", "d", 0, "BASE", "Internal error 201 in QUARLEN8(26);d"},
    {"OtherSeverityIsInternal", 3, 201, "", "d", 0, "BASE", "Internal error 201 in QUARLEN8(26);d"},
    {"CodeRightAlignedInThree", 2, 5, "", "d", 0, "BASE", "Run-time error   5 in QUARLEN8(26);d"},
    {"WideCodeKeptWhole", 2, 1101, "", "d", 0, "BASE", "Run-time error 1101 in QUARLEN8(26);d"},
    {"FilenameNamesThePlace", 1, 101, "quarlen8.CPP, module QUARLEN8 line 2", "DBFIDX:cos10.dbf;x", 0, "BASE",
     "I/O error 101 in quarlen8.CPP, module QUARLEN8 line 2;DBFIDX:cos10.dbf;x"},
    {"SubcodeWithNumber", 2, 201, "", "d", 7, "DBFIDX", "Run-time error 201 in QUARLEN8(26);d;DBFIDX (7)"},
    {"NegativeSubcode", 2, 201, "", "d", -3, "DBFIDX", "Run-time error 201 in QUARLEN8(26);d;DBFIDX (-3)"},
    {"SubcodeWithoutNumber", 2, 201, "", "d", -9999, "DBFIDX", "Run-time error 201 in QUARLEN8(26);d;DBFIDX"},
};

class MessageForm : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageForm, ReadsAsTheHandlerShowsIt)
{
    const MessageCase& c = GetParam();
    // The frame gives the place "QUARLEN8(26)", its name upper-cased and its line in brackets.
    ProgramFrame frame("quarlen8", 26);
    Value v = make_error(c.code, c.severity, c.descriptio);
    ErrorObject* e = as_error(v);
    // An empty filename leaves the place to the frame.
    e->filename = c.filename;
    e->subcode = c.subcode;
    e->subsystem = c.subsystem;
    EXPECT_EQ(error_message(e), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, MessageForm, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorMessage, NamesTheBlockWhileItRuns)
{
    ProgramFrame procedure("quarlen8", 6);
    // The block's frame, entered last, is the innermost, and the message names it and not the
    // procedure.
    ProgramFrame block("cb_1_6_21", 6);
    Value v = make_error(307, 2, "undefined variable;access of variable 'NUMBER' attempted");
    EXPECT_EQ(error_message(as_error(v)),
              "Run-time error 307 in CB_1_6_21(6);undefined variable;access of variable 'NUMBER' attempted");
}

TEST(ErrorMessage, PassesOverThePlatformsOwnFrames)
{
    ProgramFrame procedure("quarlen8", 26);
    // The innermost frame, dbgoto at line -1, is passed over, and the place comes from the
    // procedure beneath it.
    ProgramFrame platform("dbgoto", -1);
    Value v = make_error(322, 2, "No database opened;in work area 1");
    EXPECT_EQ(error_message(as_error(v)), "Run-time error 322 in QUARLEN8(26);No database opened;in work area 1");
}

TEST(ErrorMessage, WithoutAProgramFrameNamesNoPlace)
{
    Value v = make_error(308, 2, "undefined function;x");
    // With no frame entered, the " in ..." part is left out and the code follows the heading
    // directly.
    EXPECT_EQ(error_message(as_error(v)), "Run-time error 308;undefined function;x");
}

TEST(ErrorMessage, WithoutAnErrorObjectIsUnknown)
{
    // A null object gives this fixed text in place of a message.
    EXPECT_EQ(error_message(nullptr), "UNKNOWN ERROR");
}

struct SilenceCase {
    int code;
    int severity;
    bool developer;
    bool silent;
};

class Silence : public ::testing::TestWithParam<SilenceCase> {
protected:
    // Each case changes developer_mode, so the runtime is made fresh after every case.
    void TearDown() override { runtime_fresh(); }
};

TEST_P(Silence, OnlyWarning902OfSeverityOneOrTwoOutsideDeveloperMode)
{
    const SilenceCase& c = GetParam();
    core_state.developer_mode = c.developer;
    Value v = make_error(c.code, c.severity, "(warning);x");
    EXPECT_EQ(error_is_silent(as_error(v)), c.silent);
}

INSTANTIATE_TEST_SUITE_P(Codes, Silence,
                         ::testing::Values(SilenceCase{902, 2, false, true}, SilenceCase{902, 1, false, true},
                                           SilenceCase{902, 4, false, false}, SilenceCase{902, 8, false, false},
                                           SilenceCase{902, 2, true, false}, SilenceCase{901, 2, false, false},
                                           SilenceCase{322, 2, false, false}));

TEST(ErrorMessage, NoObjectIsNeverSilent) { EXPECT_FALSE(error_is_silent(nullptr)); }

TEST(SplitLines, OneLinePerPartBlanksKept)
{
    // Every ';' splits, blank parts are kept, a trailing ';' gives an empty last line, and a text
    // with no ';' stays one line.
    EXPECT_EQ(split_lines("a;b; ;c"), (std::vector<std::string>{"a", "b", " ", "c"}));
    EXPECT_EQ(split_lines("a;"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(split_lines("single"), (std::vector<std::string>{"single"}));
}

}  // namespace
}  // namespace rt::test
