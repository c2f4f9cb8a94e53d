// The default error handler driven by keys: the alert, each choice and what
// it leads to.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "core/settings.h"
#include "error/deferror.h"
#include "error_fixture.h"
#include "start/start.h"

namespace rt::test {
namespace {

namespace keys = console::keys;
using testing_rt::ProcessExit;

// The three lines the alert for error 322 shows: the heading with the procedure and line, then the
// description split at each semicolon.
const char* const message_lines[] = {"Run-time error 322 in QUARLEN8(26)", "No database opened", "in work area 1"};
// The confirmation's lines, asked before an Ignore goes through.
const char* const confirm_lines[] = {
    "Warning: Ignoring an error may cause subsequent",
    "follow-up errors or an unpredictable behaviour !",
    "Are you sure, you want to ignore this error ?",
};
const char* const stack_line = "quarlen8.cpp      26: QUARLEN8()  ";
const std::vector<std::string> error_choices{"Abort", "Ignore", "Callstack", "Debug", "Print"};
// The call-stack view offers Errormessage where the alert offers Callstack; the other four choices
// stay.
const std::vector<std::string> stack_choices{"Abort", "Ignore", "Errormessage", "Debug", "Print"};
const std::vector<std::string> confirm_choices{"No,error message", "Yes,ignore error"};

class DefError : public ErrorScreenTest {
protected:
    void SetUp() override
    {
        ErrorScreenTest::SetUp();
        enter_procedure("quarlen8", 26);
    }
    // Queues the keys, builds an error object from code and severity with the fixed two-part
    // description, and calls `_deferror` with the error, a nil and a false logical; the object is
    // kept in `error` for the test.
    Value* handle(std::vector<int> k, int code = 322, int severity = 2)
    {
        press(std::move(k));
        error = make_error(code, severity, "No database opened;in work area 1");
        Value flag = Value::make_logical(false);
        Value* args[] = {&error, &nil_value(), &flag};
        return _deferror(3, args);
    }
    // The table driver's call with its error object alone, answered with
    // "Ignore" and "Yes"; the filename names line 2.
    void handle_driver_error(int code, int severity, const std::string& descriptio)
    {
        press({'i', 'y'});
        Value object = make_error(code, severity, descriptio);
        as_error(object)->filename = "quarlen8.CPP, module QUARLEN8 line 2";
        Value* args[] = {&object};
        _deferror(1, args);
    }
    // True only when all three message lines and all five choices are on the snapshot.
    bool is_error_alert(const Snapshot& s)
    {
        for (const char* line : message_lines)
            if (!s.shows(line))
                return false;
        return s.shows(" Abort ") && s.shows(" Ignore ") && s.shows(" Callstack ") && s.shows(" Debug ") &&
               s.shows(" Print ");
    }
    // Requires the description to be absent, so an alert still showing under the confirmation does
    // not count as one.
    bool is_confirmation(const Snapshot& s)
    {
        for (const char* line : confirm_lines)
            if (!s.shows(line))
                return false;
        return s.shows(" No,error message ") && s.shows(" Yes,ignore error ") && !s.shows("No database opened");
    }
    std::vector<Snapshot>& seen() { return backend->seen; }

    Value error;
};

// The choices stand in their given order, and the message's last line comes before the first
// choice.
TEST_F(DefError, ShowsTheThreeLinesAndTheFiveChoices)
{
    EXPECT_EQ(handle({'i', 'y'}), &nil_value());
    ASSERT_GE(seen().size(), 1u);
    EXPECT_TRUE(is_error_alert(seen()[0]));
    const std::string shown = seen()[0].text();
    const size_t abort = shown.find(" Abort ");
    EXPECT_LT(abort, shown.find(" Ignore "));
    EXPECT_LT(shown.find(" Ignore "), shown.find(" Callstack "));
    EXPECT_LT(shown.find(" Callstack "), shown.find(" Debug "));
    EXPECT_LT(shown.find(" Debug "), shown.find(" Print "));
    EXPECT_LT(shown.find(message_lines[2]), abort);
}

// Ignore, then Yes in the confirmation: two snapshots, nil returned, single stepping left off.
TEST_F(DefError, IgnoreThenYesReturns)
{
    EXPECT_EQ(handle({'i', 'y'}), &nil_value());
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_TRUE(is_confirmation(seen()[1]));
    EXPECT_FALSE(core_state.single_step);
}

// The confirmation has its own colour pair: the text takes the first colour, the selected No
// button the second.
TEST_F(DefError, ConfirmationColoursAndBlankThirdLine)
{
    handle({'i', 'y'});
    const Snapshot& confirm = seen()[1];
    EXPECT_EQ(confirm.colour_of(confirm_lines[0]), console::parse_colour("W+/BG,W+/R", 0));
    EXPECT_EQ(confirm.colour_of(" No,error message "), console::parse_colour("W+/BG,W+/R", 1));
    // The blank third line stands between the second and the question.
    size_t second = 0, question = 0;
    // Finds the rows of the second warning line and of the question; the question must be two rows
    // down.
    for (size_t r = 0; r < confirm.rows.size(); ++r) {
        if (confirm.rows[r].find(confirm_lines[1]) != std::string::npos)
            second = r;
        if (confirm.rows[r].find(confirm_lines[2]) != std::string::npos)
            question = r;
    }
    EXPECT_EQ(question, second + 2);
}

// No in the confirmation brings back the alert with the very same text; Ignore and Yes then end
// it: four snapshots.
TEST_F(DefError, IgnoreThenNoShowsTheAlertAgainUnchanged)
{
    handle({'i', 'n', 'i', 'y'});
    ASSERT_EQ(seen().size(), 4u);
    EXPECT_TRUE(is_confirmation(seen()[1]));
    EXPECT_EQ(seen()[2].text(), seen()[0].text());
    EXPECT_TRUE(is_confirmation(seen()[3]));
}

// Escape in the confirmation acts as No: the third snapshot is the alert again.
TEST_F(DefError, EscapeInTheConfirmationShowsTheAlertAgain)
{
    handle({'i', keys::Escape, 'i', 'y'});
    ASSERT_EQ(seen().size(), 4u);
    EXPECT_TRUE(is_error_alert(seen()[2]));
}

// Escape in the alert does what Ignore does: the confirmation follows.
TEST_F(DefError, EscapeTakesTheIgnoreRoad)
{
    handle({keys::Escape, 'y'});
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_TRUE(is_confirmation(seen()[1]));
}

// With the confirmation switched off, 'i' returns at once and the 'y' stays unread in the queue.
TEST_F(DefError, IgnoreWithoutConfirmationReturnsAtOnce)
{
    setting_store(SetConfirmIgnore, Value::make_logical(false));
    EXPECT_EQ(handle({'i', 'y'}), &nil_value());
    EXPECT_EQ(seen().size(), 1u);
    EXPECT_EQ(backend->keys, (std::vector<int>{'y'}));
}

TEST_F(DefError, EscapeWithoutConfirmationReturnsAtOnce)
{
    setting_store(SetConfirmIgnore, Value::make_logical(false));
    handle({keys::Escape});
    EXPECT_EQ(seen().size(), 1u);
}

// Callstack, Errormessage, Ignore, Yes: the alert, the stack view without the description, the
// alert again, then the confirmation.
TEST_F(DefError, CallstackListsTheFramesAndTheErrormessageButton)
{
    handle({'c', 'e', 'i', 'y'});
    ASSERT_EQ(seen().size(), 4u);
    const Snapshot& stack = seen()[1];
    EXPECT_TRUE(stack.shows(stack_line));
    EXPECT_TRUE(stack.shows(" Errormessage "));
    EXPECT_FALSE(stack.shows(" Callstack "));
    EXPECT_FALSE(stack.shows("No database opened"));
    EXPECT_TRUE(stack.shows(" Abort ") && stack.shows(" Ignore ") && stack.shows(" Debug ") && stack.shows(" Print "));
    EXPECT_TRUE(is_error_alert(seen()[2]));
}

TEST_F(DefError, CallstackOfTheBlockNamesBothFrames)
{
    Frame block;
    frame_.line = 6;
    frame_enter(block, "quarlen8", "cb_1_6_21", 6, 0, nullptr);
    handle({'c', 'i', 'y'});
    frame_leave(block, 'U', "");
    ASSERT_GE(seen().size(), 2u);
    EXPECT_TRUE(seen()[0].shows("Run-time error 322 in CB_1_6_21(6)"));
    const std::string shown = seen()[1].text();
    const size_t inner = shown.find("quarlen8.cpp       6: CB_1_6_21() ");
    const size_t outer = shown.find("quarlen8.cpp       6: QUARLEN8()  ");
    ASSERT_NE(inner, std::string::npos);
    ASSERT_NE(outer, std::string::npos);
    EXPECT_LT(inner, outer);
}

// Ignore from the stack view also asks first: alert, stack, confirmation.
TEST_F(DefError, IgnoreFromTheCallstackViewAsks)
{
    handle({'c', 'i', 'y'});
    ASSERT_EQ(seen().size(), 3u);
    EXPECT_TRUE(is_confirmation(seen()[2]));
}

// Abort ends the process with status 2 and ends the console first.
TEST_F(DefError, AbortEndsWithTheStatusOfEntry232)
{
    try {
        handle({'a'});
        FAIL() << "Abort returned";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.status, 2);
    }
    EXPECT_TRUE(backend->ended);
}

// Enter with nothing moved takes the first choice, Abort.
TEST_F(DefError, EnterOnTheFirstChoiceIsAbort)
{
    EXPECT_THROW(handle({keys::Enter}), ProcessExit);
}

// Debug turns single stepping on and returns after the one alert, without asking.
TEST_F(DefError, DebugTurnsSingleStepOnAndReturns)
{
    EXPECT_EQ(handle({'d'}), &nil_value());
    EXPECT_TRUE(core_state.single_step);
    EXPECT_EQ(seen().size(), 1u);
}

// Walks through alert, stack view, confirmation, No, alert and confirmation again; the screen and
// cursor must still be restored.
TEST_F(DefError, WhatTheAlertCoveredAndTheCursorComeBack)
{
    for (int r = 0; r < screen().rows(); ++r)
        screen().put(r, 0, std::string(80, static_cast<char>('A' + r % 26)), {});
    screen().set_pos(11, 53);
    const std::string before = screen_text();
    handle({'c', 'i', 'n', 'i', 'y'});
    EXPECT_EQ(screen_text(), before);
    EXPECT_EQ(screen().row(), 11);
    EXPECT_EQ(screen().col(), 53);
}

// Code 902 shows nothing: the queued 'a' is never read as Abort, nothing is drawn and nil comes
// back.
TEST_F(DefError, Warning902IsSilent)
{
    const std::string before = screen_text();
    const int draws = backend->draws;
    EXPECT_EQ(handle({'a'}, 902, 2), &nil_value());
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(backend->draws, draws);
    EXPECT_EQ(screen_text(), before);
}

TEST_F(DefError, Warning902OfTheDriverWithSeverityOneIsSilent)
{
    handle({'a'}, 902, 1);
    EXPECT_TRUE(seen().empty());
}

// Severity 4 makes the heading "Fatal error" and leaves only Abort, Callstack and Print.
TEST_F(DefError, FatalOffersAbortCallstackAndPrint)
{
    handle({keys::Escape, 'y'}, 322, 4);
    ASSERT_GE(seen().size(), 1u);
    const Snapshot& s = seen()[0];
    EXPECT_TRUE(s.shows("Fatal error 322 in QUARLEN8(26)"));
    EXPECT_TRUE(s.shows(" Abort    Callstack    Print "));
    EXPECT_FALSE(s.shows(" Ignore "));
    EXPECT_FALSE(s.shows(" Debug "));
}

// With `app_mode` set to 1 the Print choice is not offered.
TEST_F(DefError, PrintIsOfferedOnlyInTheTerminalMode)
{
    core_state.startup.app_mode = 1;
    handle({'i', 'y'});
    ASSERT_GE(seen().size(), 1u);
    EXPECT_TRUE(seen()[0].shows(" Abort    Ignore    Callstack    Debug "));
    EXPECT_FALSE(seen()[0].shows(" Print "));
}

// A nil error argument still shows an alert, with "UNKNOWN ERROR".
TEST_F(DefError, WithoutAnErrorObjectTheMessageIsUnknown)
{
    press({'i', 'y'});
    Value* args[] = {&nil_value()};
    _deferror(1, args);
    ASSERT_GE(seen().size(), 1u);
    EXPECT_TRUE(seen()[0].shows("UNKNOWN ERROR"));
}

// With a single argument the heading names the object's filename instead of the procedure; code
// 101 at severity 1 reads "I/O error".
TEST_F(DefError, TheDriversOneArgumentCallShowsItsFilename)
{
    handle_driver_error(101, 1, "DBFIDX:cos10.dbf;cannot open;RTE 101 (file open error)");
    ASSERT_GE(seen().size(), 1u);
    EXPECT_TRUE(seen()[0].shows("I/O error 101 in quarlen8.CPP, module QUARLEN8 line 2"));
    EXPECT_TRUE(seen()[0].shows("DBFIDX:cos10.dbf"));
    EXPECT_TRUE(seen()[0].shows("RTE 101 (file open error)"));
}

// The smallest console the program starts on: every word stays on the
// screen, the line that the driver's error names included.
class DefErrorOnTheSmallestConsole : public DefError {
protected:
    void SetUp() override
    {
        DefError::SetUp();
        use_screen(15, 56);
    }
};

// Code 326 at severity 2 reads "Run-time error"; the heading and the three description parts must
// all stay in the box.
TEST_F(DefErrorOnTheSmallestConsole, TheDriversErrorKeepsItsLine)
{
    handle_driver_error(326, 2,
                        "DBFIDX:cos10.dbf;the file has 0x4c as version code;RTE 326 (Wrong version of DBF file)");
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0].box_text(),
              words_of({"Run-time error 326 in quarlen8.CPP, module QUARLEN8 line 2", "DBFIDX:cos10.dbf",
                        "the file has 0x4c as version code", "RTE 326 (Wrong version of DBF file)"},
                       error_choices))
        << seen()[0].text();
}

// The 38-letter procedure makes both the heading and its call-stack line wider than the box; both
// views must keep every word.
TEST_F(DefErrorOnTheSmallestConsole, ALongProcedureNameWrapsInTheMessageAndTheCallStack)
{
    {
        ProgramFrame inner("a_procedure_with_a_name_of_38_letters", 7);
        handle({'c', 'i', 'y'});
    }
    ASSERT_EQ(seen().size(), 3u);
    EXPECT_EQ(seen()[0].box_text(),
              words_of({"Run-time error 322 in A_PROCEDURE_WITH_A_NAME_OF_38_LETTERS(7)", "No database opened",
                        "in work area 1"},
                       error_choices))
        << seen()[0].text();
    EXPECT_EQ(seen()[1].box_text(),
              words_of({"quarlen8.cpp       7: A_PROCEDURE_WITH_A_NAME_OF_38_LETTERS()", stack_line}, stack_choices))
        << seen()[1].text();
}

// The confirmation fits the smallest console; on a narrower one (the
// small-screen switch) it wraps and keeps every word.
class ConfirmationWidth : public DefError, public ::testing::WithParamInterface<int> {};

// A narrower screen is set before the handler runs; the confirmation must keep all three lines and
// both buttons.
TEST_P(ConfirmationWidth, ShowsEveryWord)
{
    use_screen(15, GetParam());
    handle({'i', 'y'});
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[1].box_text(), words_of({confirm_lines[0], confirm_lines[1], confirm_lines[2]}, confirm_choices))
        << seen()[1].text();
}

INSTANTIATE_TEST_SUITE_P(Columns, ConfirmationWidth, ::testing::Values(56, 44));

// With no keys left the handler returns nil after one alert instead of waiting.
TEST_F(DefError, NoKeysLeftReturnsInsteadOfWaitingForever)
{
    EXPECT_EQ(handle({}), &nil_value());
    EXPECT_EQ(seen().size(), 1u);
}

// Without a screen the three message lines go to standard error, each ended by a line feed, and
// nil is returned.
TEST_F(DefError, WithoutAConsoleTheMessageGoesToStandardError)
{
    console::set_screen(nullptr);
    testing::internal::CaptureStderr();
    error = make_error(322, 2, "No database opened;in work area 1");
    Value flag = Value::make_logical(true);
    Value* args[] = {&error, &nil_value(), &flag};
    EXPECT_EQ(_deferror(3, args), &nil_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Run-time error 322 in QUARLEN8(26)\nNo database opened\nin work area 1\n");
}

}  // namespace
}  // namespace rt::test
