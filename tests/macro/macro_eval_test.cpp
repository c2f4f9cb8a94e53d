// macro_eval on well-formed expressions: names by the field-first rule,
// literals, operators and their precedence, and the result's temporary.
#include <gtest/gtest.h>

#include <string>

#include "core/frame.h"
#include "core/variables.h"
#include "fake_table.h"
#include "macro/macro.h"
#include "macro_fixture.h"

namespace {

using testing_rt::FakeTable;
using rt::Kind;

class MacroEvalTest : public macro_test::MacroTest {};

TEST_F(MacroEvalTest, AFieldNameYieldsACopyOfTheFieldInTheCurrentArea)
{
    // The second field is spelled "col2" yet is found as "COL2", so case is ignored on both sides.
    FakeTable cos(1, {"COL1", "col2"}, {rt::Value::make_number(0.5, 2, 6), rt::Value::make_integer(3)});
    // Case and surrounding blanks differ across these spellings; all of them read the same field.
    for (const char* spelling : {"COL1", "col1", "Col1", "  col1  "}) {
        rt::Value* r = rt::macro_eval(spelling);
        ASSERT_TRUE(r->is(Kind::Number)) << spelling;
        EXPECT_EQ(r->number(), 0.5);
        EXPECT_EQ(r->decimals(), 2);
        EXPECT_EQ(r->width(), 6);
        // The result is a new temporary, not the field's own value, and has no Field flag, while
        // its decimals and width are copied from the field.
        EXPECT_NE(r, &cos[0]);
        EXPECT_TRUE(r->has(rt::Value::Temporary));
        EXPECT_FALSE(r->has(rt::Value::Field));
    }
    EXPECT_EQ(rt::macro_eval("COL2")->integer(), 3);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MacroEvalTest, AFieldIsReadAtTheCurrentRecordOnEveryEvaluation)
{
    FakeTable cos(1, {"C1"}, {rt::Value::make_number(0.25, 2, 6)});
    EXPECT_EQ(rt::macro_eval("c1")->number(), 0.25);
    // The field changes between evaluations and the second read sees 0.75, so the value is not
    // kept with the cached text.
    cos[0].set_number(0.75, 2, 6);
    EXPECT_EQ(rt::macro_eval("c1")->number(), 0.75);
}

TEST_F(MacroEvalTest, AFieldOfTheCurrentTableComesBeforeTheVariable)
{
    // The variable and a field of area 1 share a name, and the field wins. In area 2, which has no
    // table, the variable is found and returned as a temporary copy, not as its own storage.
    rt::Value* own = assign("vrecno", rt::Value::make_integer(7));
    FakeTable cos(1, {"VRECNO"}, {rt::Value::make_number(0.5, 2, 6)});
    EXPECT_EQ(rt::macro_eval("vrecno")->number(), 0.5);
    rt::core_state.current_area = 2;
    rt::Value* r = rt::macro_eval("vrecno");
    EXPECT_EQ(r->integer(), 7);
    EXPECT_NE(r, own);
    EXPECT_TRUE(r->has(rt::Value::Temporary));
}

TEST_F(MacroEvalTest, TheLastBoundFieldOfTheCurrentAreaWins)
{
    // Two tables in area 1 both bind DUP, and the later one gives 2. Area 2's own DUP gives 3.
    FakeTable first(1, {"DUP"}, {rt::Value::make_integer(1)});
    FakeTable second(1, {"DUP"}, {rt::Value::make_integer(2)});
    FakeTable elsewhere(2, {"DUP"}, {rt::Value::make_integer(3)});
    EXPECT_EQ(rt::macro_eval("dup")->integer(), 2);
    rt::core_state.current_area = 2;
    EXPECT_EQ(rt::macro_eval("dup")->integer(), 3);
}

TEST_F(MacroEvalTest, NamesCountOnTheirFirstTenCharacters)
{
    // "abcdefghijklm" matches ABCDEFGHIJ by its first ten characters. "ABCDEFGHIJ_X + 1" also
    // reads it, giving 10 + 1 = 11.
    FakeTable t(1, {"ABCDEFGHIJ"}, {rt::Value::make_integer(10)});
    EXPECT_EQ(rt::macro_eval("abcdefghijklm")->integer(), 10);
    EXPECT_EQ(rt::macro_eval("ABCDEFGHIJ_X + 1")->integer(), 11);
}

TEST_F(MacroEvalTest, AVariableOwnValueIsCopiedNeverHandedOut)
{
    rt::Value* h = assign("h", rt::Value::make_text("col1"));
    rt::Value* r = rt::macro_eval("h");
    EXPECT_NE(r, h);
    EXPECT_EQ(r->text(), "col1");
    // Changing the returned copy leaves h's text at "col1".
    r->set_text("changed");
    EXPECT_EQ(h->text(), "col1");
}

// One expected result: kind, value read through as_double, and decimals.
struct Case {
    const char* chars;
    Kind kind;
    double value;
    int decimals;
};

void expect_cases(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        rt::Value* r = rt::macro_eval(c->chars);
        ASSERT_EQ(r->kind(), c->kind) << c->chars;
        // Exact equality holds because each expected value here is exactly representable as a
        // double.
        EXPECT_EQ(r->as_double(), c->value) << c->chars;
        EXPECT_EQ(r->decimals(), c->decimals) << c->chars;
        EXPECT_TRUE(r->has(rt::Value::Temporary)) << c->chars;
    }
}

TEST_F(MacroEvalTest, Literals)
{
    // 2147483647 stays Integer and one more becomes Number. Decimals follow the digits after the
    // point: "1.50" has 2, ".5" has 1, "0.000" has 3. .T./.Y. are true and .F./.N. false, in
    // either case.
    const Case cases[] = {
        {"12", Kind::Integer, 12, 0},
        {"2147483647", Kind::Integer, 2147483647.0, 0},
        {"2147483648", Kind::Number, 2147483648.0, 0},
        {"12345678901234567890", Kind::Number, 12345678901234567890.0, 0},
        {"1.50", Kind::Number, 1.5, 2},
        {".5", Kind::Number, 0.5, 1},
        {"0.000", Kind::Number, 0, 3},
        {".T.", Kind::Logical, 1, 0},
        {".y.", Kind::Logical, 1, 0},
        {".f.", Kind::Logical, 0, 0},
        {".N.", Kind::Logical, 0, 0},
    };
    expect_cases(std::begin(cases), std::end(cases));
    EXPECT_EQ(rt::macro_eval("'a b'")->text(), "a b");
    // Either quote character delimits a string, and the other may appear inside it.
    EXPECT_EQ(rt::macro_eval("\"it's\"")->text(), "it's");
    EXPECT_EQ(rt::macro_eval("''")->text(), "");
    EXPECT_TRUE(errors().empty());
}

TEST_F(MacroEvalTest, ArithmeticWithTheRuntimesRules)
{
    FakeTable cos(1, {"COL1"}, {rt::Value::make_number(0.5, 2, 6)});
    // In these cases, division gives a Number with 2 decimals. "2147483647 + 1" moves to Number,
    // while "-2147483647 - 1" stays Integer at -2147483648. Product decimals add: col1 (2) × col1
    // (2) × 1.5 (1) gives 5. "1 - col1" keeps 2. "1/0" gives 0 with 0 decimals and raises no
    // error.
    const Case cases[] = {
        {"1+2*3", Kind::Integer, 7, 0},
        {"(1+2)*3", Kind::Integer, 9, 0},
        {"1-2-3", Kind::Integer, -4, 0},
        {"12/3/2", Kind::Number, 2, 2},
        {"7/2", Kind::Number, 3.5, 2},
        {"2*-3", Kind::Integer, -6, 0},
        {"-(1.5)", Kind::Number, -1.5, 1},
        {"--2", Kind::Integer, 2, 0},
        {"+2.25", Kind::Number, 2.25, 2},
        {"-2147483647 - 1", Kind::Integer, -2147483648.0, 0},
        {"2147483647 + 1", Kind::Number, 2147483648.0, 0},
        {"col1 * 2", Kind::Number, 1, 2},
        {"1 - col1", Kind::Number, 0.5, 2},
        {"col1 * col1 * 1.5", Kind::Number, 0.375, 5},
        {"1/0", Kind::Number, 0, 0},
    };
    expect_cases(std::begin(cases), std::end(cases));
    EXPECT_EQ(rt::macro_eval("'ab' + \"cd\"")->text(), "abcd");
    EXPECT_TRUE(errors().empty());
}

TEST_F(MacroEvalTest, ComparisonsAndLogicWithTheirPrecedence)
{
    // Comparison binds tighter than .NOT. (".not. 1 = 2" is true). .NOT. binds tighter than .AND.
    // (".NOT. .F. .AND. .F." is false), and .AND. tighter than .OR. (".T. .OR. .T. .AND. .F." is
    // true). Arithmetic comes before comparison.
    const struct {
        const char* chars;
        bool result;
    } cases[] = {
        {"1 = 1", true},        {"1 == 1.0", true},   {"1 != 2", true},
        {"1 <> 1", false},      {"1 # 2", true},      {"1 < 2", true},
        {"2 <= 1", false},      {"3 > 2", true},      {"3 >= 3", true},
        {"'ab' = 'ab'", true},  {"1 + 1 = 2", true},  {".T. .AND. .F.", false},
        {".F. .OR. .T.", true}, {".NOT. .T.", false}, {".not. 1 = 2", true},
        {".T. .OR. .T. .AND. .F.", true},             {"(.T. .OR. .T.) .AND. .F.", false},
        {".NOT. .F. .AND. .F.", false},               {"1 < 2 .and. 2 < 3 .and. 3 < 4", true},
        {".F. .or. .F. .or. 1 = 1", true},
    };
    for (const auto& c : cases) {
        rt::Value* r = rt::macro_eval(c.chars);
        ASSERT_TRUE(r->is(Kind::Logical)) << c.chars;
        EXPECT_EQ(r->logical(), c.result) << c.chars;
        EXPECT_TRUE(r->has(rt::Value::Temporary)) << c.chars;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(MacroEvalTest, AndAndOrStopAtTheOperandThatDecides)
{
    // When the left operand decides, nosuchname is never evaluated and raises nothing. With ".T.
    // .AND." it is evaluated, giving the error result and one error.
    EXPECT_FALSE(rt::macro_eval(".F. .AND. nosuchname")->logical());
    EXPECT_TRUE(rt::macro_eval(".T. .OR. nosuchname")->logical());
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(rt::macro_eval(".T. .AND. nosuchname"), &rt::error_result());
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(MacroEvalTest, EmptyCharactersGiveTheSharedEmptyText)
{
    // The empty text and a default string_view both return the one shared empty text, not a
    // temporary.
    EXPECT_EQ(rt::macro_eval(""), &rt::shared_empty_text());
    EXPECT_EQ(rt::macro_eval(std::string_view()), &rt::shared_empty_text());
    EXPECT_TRUE(errors().empty());
}

TEST_F(MacroEvalTest, ResultsAreTemporariesOfTheCallingFrame)
{
    FakeTable cos(1, {"COL1"}, {rt::Value::make_number(0.5, 2, 6)});
    // Results are pushed onto the caller's temporaries, so the height rises and releasing to the
    // mark restores it.
    const uint32_t mark = rt::temps_height();
    rt::macro_eval("col1");
    rt::macro_eval("col1 + 1");
    EXPECT_GT(rt::temps_height(), mark);
    rt::temps_release(mark);
    EXPECT_EQ(rt::temps_height(), mark);
}

}  // namespace
