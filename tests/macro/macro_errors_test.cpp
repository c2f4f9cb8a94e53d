// macro_eval's failures: undefined names (307), characters that form no
// expression (309), "&name" references that cannot be replaced (319), the
// limits, the refusal of calls and assignments; and macro_text.
#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "core/frame.h"
#include "core/variables.h"
#include "fake_table.h"
#include "macro/macro.h"
#include "macro_fixture.h"

namespace {

using testing_rt::FakeTable;
using rt::Kind;

class MacroErrorsTest : public macro_test::MacroTest {
protected:
    // Evaluates and expects exactly one error with that code and description.
    void expect_error(const std::string& chars, int code, const std::string& descriptio)
    {
        // Clearing first means only this evaluation's errors are counted, not earlier ones from
        // the same test.
        errors().clear();
        EXPECT_EQ(rt::macro_eval(chars), &rt::error_result()) << chars;
        ASSERT_EQ(errors().size(), 1u) << chars;
        EXPECT_EQ(errors()[0].code, code) << chars;
        EXPECT_EQ(errors()[0].descriptio, descriptio) << chars;
        // Every error carries the procedure and line that the fixture's SetUp entered.
        EXPECT_EQ(errors()[0].procedure, "quarlen8");
        EXPECT_EQ(errors()[0].line, 29);
    }
    // For characters too long for one line of the alert, which the error
    // road shortens: the code alone.
    void expect_code(const std::string& chars, int code)
    {
        errors().clear();
        EXPECT_EQ(rt::macro_eval(chars), &rt::error_result()) << chars;
        ASSERT_EQ(errors().size(), 1u) << chars;
        EXPECT_EQ(errors()[0].code, code) << chars;
    }
    void expect_syntax_error(const std::string& chars)
    {
        // A 309 description is the fixed text, then "evaluating expression:", then the characters
        // quoted exactly as given.
        expect_error(chars, 309, "Syntax error in expression;evaluating expression:;'" + chars + "'");
    }
};

TEST_F(MacroErrorsTest, AnUnknownNameRaises307WithTheNameInLowerCase)
{
    // The description names the unknown name in lower case, while the quoted expression keeps its
    // own spelling. In "1 + Missing" only the unknown name is named.
    expect_error("NOSUCHNAME", 307,
                 "undefined variable;access of undefined variable nosuchname;evaluating expression:;'NOSUCHNAME'");
    expect_error("1 + Missing", 307,
                 "undefined variable;access of undefined variable missing;evaluating expression:;'1 + Missing'");
}

TEST_F(MacroErrorsTest, AnUndefinedVariableWithoutAFieldHereRaises307)
{
    // Registering alone does not define vcos. NUMBER's field lives in area 2, which is not
    // current, so it is not found either.
    rt::var_register("vcos");
    expect_error("vcos", 307, "undefined variable;access of undefined variable vcos;evaluating expression:;'vcos'");
    FakeTable other_area(2, {"NUMBER"}, {rt::Value::make_integer(1)});
    expect_error("number", 307,
                 "undefined variable;access of undefined variable number;evaluating expression:;'number'");
}

TEST_F(MacroErrorsTest, CharactersThatFormNoExpressionRaise309)
{
    // These are incomplete or unbalanced texts, unterminated strings, and forms the macro grammar
    // refuses: alias arrows, subscripts, code blocks, "^" and "%". Blanks alone ("   ") raise 309,
    // unlike the empty text.
    for (const char* chars : {"1 +", "(1", "1)", "()", "1 2", "'abc", "\"abc", "12abc", "!x", "a.b", ".X.",
                              "1.", "a++", "* 2", "1 = ", ".AND.", "   ", "a->b", "x[1]", "{|| 1}", "1 ^ 2",
                              "1 % 2", "$", ";"})
        expect_syntax_error(chars);
}

TEST_F(MacroErrorsTest, CallsAndAssignmentsAreRefused)
{
    // x holds 5, and none of the refused texts may change it. Later, "x = 6" is read as a
    // comparison, giving false and leaving x at 5.
    rt::Value* x = assign("x", rt::Value::make_integer(5));
    for (const char* chars : {"f()", "upper('a')", "x(1)", "x (1)", "x := 1", "x = 1 .and. y := 2", "x += 1",
                              "x++", "x--"})
        expect_syntax_error(chars);
    EXPECT_EQ(x->integer(), 5);
    EXPECT_FALSE(rt::macro_eval("x = 6")->logical());
    EXPECT_EQ(x->integer(), 5);
}

TEST_F(MacroErrorsTest, LengthAndNestingHaveLimits)
{
    std::string sum = "1";
    // Adding "+1" while the size stays at most 1024 ends at 1023 characters, 512 ones summing to
    // 512. One more "+1" makes 1025 characters, which is refused.
    while (sum.size() + 2 <= 1024)
        sum += "+1";
    EXPECT_EQ(rt::macro_eval(sum)->integer(), static_cast<int>((sum.size() + 1) / 2));
    expect_code(sum + "+1", 309);
    // The bound holds before a reference is replaced, and again after.
    expect_code(std::string(1024, ' ') + "&missing", 309);
    // long holds the 1023-character sum. "&long+1" is short as written but becomes 1025 characters
    // once replaced, which is refused.
    assign("long", rt::Value::make_text(sum));
    expect_code("&long+1", 309);

    // A 400-digit numeral is refused with 309.
    expect_code(std::string(400, '9'), 309);

    // Sixty-four levels of parentheses, unary minus or .NOT. are accepted, and 65 are refused. The
    // 65 minuses plus "1" are short enough for the full description, while the 65 ".NOT. " repeats
    // (393 characters) are checked by code only.
    const std::string nested64 = std::string(64, '(') + "1" + std::string(64, ')');
    EXPECT_EQ(rt::macro_eval(nested64)->integer(), 1);
    expect_code(std::string(65, '(') + "1" + std::string(65, ')'), 309);
    EXPECT_EQ(rt::macro_eval(std::string(64, '-') + "1")->integer(), 1);
    expect_syntax_error(std::string(65, '-') + "1");
    std::string nots;
    for (int i = 0; i < 65; ++i)
        nots += ".NOT. ";
    expect_code(nots + ".T.", 309);
}

TEST_F(MacroErrorsTest, ErrorsAreRaisedAgainAtEveryEvaluation)
{
    // Each failing text raises again on every evaluation, so three rounds give six errors
    // alternating 309 and 307.
    for (int i = 0; i < 3; ++i) {
        rt::macro_eval("1 +");
        rt::macro_eval("nosuch");
    }
    ASSERT_EQ(errors().size(), 6u);
    for (size_t i = 0; i < errors().size(); ++i)
        EXPECT_EQ(errors()[i].code, i % 2 == 0 ? 309 : 307);
}

TEST_F(MacroErrorsTest, OperatorErrorsAreTheRuntimes)
{
    // Operator errors carry the runtime's own descriptions, without the "evaluating expression"
    // part, yet still name the fixture's procedure and line.
    expect_error("'a' + 1", 201, "data type mismatch;strings can only be concatenated to strings");
    expect_error("1 + 'a'", 201, "data type mismatch;only dates or numerics can be added to numerics");
    expect_error("'a' * 2", 202, "illegal operation on data type;only numerics can be multiplied");
    expect_error("-'a'", 202, "illegal operation on data type;subtraction only on numerics");
    expect_error(".NOT. 'a'", 202, "illegal operation on data type;.not. only on logicals");
    expect_error("'a' .AND. .T.", 202, "illegal operation on data type;.and. only on logicals");
    expect_error(".F. .OR. 'a'", 202, "illegal operation on data type;.or. only on logicals");
    expect_error("1 < 'a'", 201, "data type mismatch;in compare '<, <=, > or >=' operation");
}

TEST_F(MacroErrorsTest, ReferencesAreReplacedByTheVariablesText)
{
    FakeTable cos(1, {"COL1"}, {rt::Value::make_number(0.5, 2, 6)});
    assign("h", rt::Value::make_text("col1"));
    assign("op", rt::Value::make_text("*"));
    // "&h" is replaced by h's text "col1", a field in area 1. "2 &op &h" becomes "2 * col1", which
    // is 1.0. Inside quotes, "&h" stays literal.
    EXPECT_EQ(rt::macro_eval("&h")->number(), 0.5);
    EXPECT_EQ(rt::macro_eval("&h + 1")->number(), 1.5);
    EXPECT_EQ(rt::macro_eval("2 &op &h")->number(), 1.0);
    EXPECT_EQ(rt::macro_eval("'&h'")->text(), "&h");
    EXPECT_TRUE(errors().empty());
}

TEST_F(MacroErrorsTest, AReferenceThatCannotBeReplacedRaises319)
{
    // A non-text variable (n), a registered but unassigned one, "&" alone, "&" followed by a blank
    // and a trailing "&" all give 319 with the same fixed description.
    assign("n", rt::Value::make_integer(3));
    rt::var_register("undefinedv");
    const char* expected = "string too long;trying to macroexpand the expression";
    for (const char* chars : {"&missing", "&n", "&undefinedv", "&", "& h", "1 + &"})
        expect_error(chars, 319, expected);
}

TEST_F(MacroErrorsTest, AReplacementMayNotBringCallsIn)
{
    assign("h", rt::Value::make_text("f(1)"));
    expect_syntax_error("f(1)");
    assign("h", rt::Value::make_text("&h"));
    expect_syntax_error("&h");
}

TEST_F(MacroErrorsTest, MacroTextGivesTheCharactersOfAText)
{
    // The second argument is the expression named in any error, as the 312 description shows.
    rt::Value* h = assign("h", rt::Value::make_text("col1"));
    EXPECT_EQ(rt::macro_text(h, "&h"), "col1");

    // For a Field-flagged value, the returned characters stay "name" after the value is set to
    // "othr".
    rt::Value field = rt::Value::make_text("name");
    field.set_flag(rt::Value::Field);
    const std::string_view chars = rt::macro_text(&field, "&f");
    field.set_text("othr");
    EXPECT_EQ(chars, "name");
    EXPECT_TRUE(errors().empty());
}

TEST_F(MacroErrorsTest, MacroTextOfANonTextRaises312)
{
    // A non-text value gives an empty view and exactly one 312 error, whose description names the
    // "&h" passed in.
    rt::Value n = rt::Value::make_integer(3);
    EXPECT_TRUE(rt::macro_text(&n, "&h").empty());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 312);
    EXPECT_EQ(errors()[0].descriptio, "Wrong argument type;&h, should be character to evaluate");
}

}  // namespace
