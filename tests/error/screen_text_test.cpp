// Wrapping a line into the rows of a given width, as the alert and the
// debugger lay their text out.
#include <gtest/gtest.h>

#include "error/screen_text.h"

namespace rt::test {
namespace {

// Each case gives an input line, a row width and the exact rows wrap_text must return; name only
// labels the case in test output.
struct WrapCase {
    const char* name;
    std::string line;
    size_t width;
    std::vector<std::string> rows;
};

// gtest finds this overload by argument-dependent lookup and prints just the case name in failure
// messages, not the struct's contents.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

// Comparing whole vectors checks both how many rows there are and what each row holds, blanks
// included.
TEST_P(Wrap, GivesTheRows) { EXPECT_EQ(wrap_text(GetParam().line, GetParam().width), GetParam().rows); }

// Worked case: "one two three four five" at width 9 gives "one two" (7 characters), since adding "
// three" would make 13; "three four" would be 10, so "three" stands alone; "four five" is exactly
// 9. The name lambda turns each case name into the test name, so names must stay unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(
        WrapCase{"FitsAsItIs", "first line", 10, {"first line"}},
        WrapCase{"FitsWithItsBlanksKept", "  26: QUARLEN8()  ", 18, {"  26: QUARLEN8()  "}},
        WrapCase{"ASingleBlank", " ", 52, {" "}},
        WrapCase{"Empty", "", 52, {""}},
        WrapCase{"WrapsAtTheLastBlankThatFits", "Run-time error 326 in quarlen8.CPP, module QUARLEN8 line 2", 52,
                 {"Run-time error 326 in quarlen8.CPP, module QUARLEN8", "line 2"}},
        WrapCase{"WrapsOverSeveralRows", "one two three four five", 9, {"one two", "three", "four five"}},
        WrapCase{"ABlankJustPastTheRowBreaksThere", "abcde fgh", 5, {"abcde", "fgh"}},
        WrapCase{"TheBlanksAtABreakAreDropped", "ab    cd", 3, {"ab", "cd"}},
        WrapCase{"BlanksAloneDoNotMakeARow", "abc      ", 5, {"abc"}},
        WrapCase{"AWordLongerThanARowIsBroken", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        WrapCase{"ALongWordAfterAShortOne", "ab cdefghij", 4, {"ab", "cdef", "ghij"}},
        WrapCase{"LeadingBlanksBeforeALongWord", "   abcdefg", 5, {"   ab", "cdefg"}},
        WrapCase{"CountsCharactersNotBytes", "äöü äöü", 5, {"äöü", "äöü"}},
        WrapCase{"BreaksALongWordBetweenCharacters", "€€€€€€", 4, {"€€€€", "€€"}},
        WrapCase{"NoColumnsLeaveAnEmptyRow", "abc", 0, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rt::test
