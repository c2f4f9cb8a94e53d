// The variable table: names, ownership, assignment and the field-first read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/variables.h"
#include "fake_table.h"
#include "runtime_fixture.h"

namespace {

using testing_rt::RuntimeTest;

class VariablesTest : public RuntimeTest {};

using testing_rt::FakeTable;

TEST_F(VariablesTest, NamesMatchWithoutCaseOnTenCharactersAfterTrimming)
{
    // Names are trimmed and compared without case, so "  GETLIST " returns the same index as
    // "getlist".
    uint32_t a = rt::var_register("getlist");
    EXPECT_EQ(rt::var_register("  GETLIST "), a);
    // Only the first ten characters count, so "abcdefghijXYZ" and "ABCDEFGHIJ" share one index.
    EXPECT_EQ(rt::var_register("abcdefghijXYZ"), rt::var_register("ABCDEFGHIJ"));
    // var_name returns the name in capitals, and var_find returns -1 for a name never registered.
    EXPECT_EQ(rt::var_name(a), "GETLIST");
    EXPECT_EQ(rt::var_find("nothere"), -1);
}

TEST_F(VariablesTest, AVariableIsUndefinedUntilAssignedAndAgainAfterItsFrameEnds)
{
    uint32_t v = rt::var_register("vsum");
    EXPECT_FALSE(rt::var_defined(v));
    rt::Frame f;
    // A variable stored through var_own while the frame is active counts toward owned_depth;
    // frame_leave makes it undefined again.
    rt::frame_enter(f, "quarlen8", "quarlen8", 1, 0, nullptr);
    rt::store_integer(rt::var_own(v), 0);
    EXPECT_TRUE(rt::var_defined(v));
    EXPECT_EQ(rt::owned_depth(), 1u);
    rt::frame_leave(f, 'U', "");
    EXPECT_FALSE(rt::var_defined(v));
}

TEST_F(VariablesTest, CopyOfAnUndefinedVariableRaises307NamingItInCapitals)
{
    // The procedure entered here is the one the raised error must name.
    enter_procedure("cb_1_6_21", 6);
    uint32_t number = rt::var_register("number");
    rt::Value* target = rt::temp_new();
    // Copying an undefined variable raises exactly one error, 307, naming it in capitals, and
    // leaves the target Nil.
    rt::value_copy(target, rt::var_own(number));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 307);
    EXPECT_EQ(errors()[0].descriptio, "undefined variable;access of variable 'NUMBER' attempted");
    EXPECT_EQ(errors()[0].procedure, "cb_1_6_21");
    EXPECT_TRUE(target->is(rt::Kind::Nil));
}

TEST_F(VariablesTest, CopyKeepsANumbersWidthAndDecimalsAndCopiesText)
{
    // The field has value 0.5, 2 decimals and width 8; value_copy must keep both the width and the
    // decimals.
    rt::Value field = rt::Value::make_number(0.5, 2, 8);
    rt::Value* target = rt::temp_new();
    rt::value_copy(target, &field);
    EXPECT_EQ(target->width(), 8);
    EXPECT_EQ(target->decimals(), 2);
    rt::Value text = rt::Value::make_text("abc");
    rt::value_copy(target, &text);
    // Changing the source after the copy must not reach the target, because the characters were
    // copied.
    text.set_text("xyz");
    EXPECT_EQ(target->text(), "abc");
}

TEST_F(VariablesTest, FieldFirstReadTakesTheLastBindingOfTheCurrentArea)
{
    uint32_t number = rt::var_register("number");
    // Both fake tables are built with 2 and bind a field named number in a different case. With
    // current_area 2, the one built last wins and gives 9.
    FakeTable wc10(2, {"NUMBER"}, {rt::Value::make_integer(5)});
    auto other = std::make_unique<FakeTable>(2, std::vector<std::string>{"Number"},
                                             std::vector<rt::Value>{rt::Value::make_integer(9)});
    rt::core_state.current_area = 1;
    // Area 1 has no binding, so var_value falls back to the variable's own Value.
    EXPECT_EQ(rt::var_value(number), rt::var_own(number));
    rt::core_state.current_area = 2;
    EXPECT_EQ(rt::var_value(number)->integer(), 9);
    other.reset();  // closing a table unbinds its fields
    EXPECT_EQ(rt::var_value(number)->integer(), 5);
}

TEST_F(VariablesTest, AssignmentNeverWritesAField)
{
    FakeTable t(1, {"N"}, {rt::Value::make_integer(5)});
    rt::Value* field = t.field_value(0);
    rt::Value seven = rt::Value::make_integer(7);
    // Neither value_copy nor store_integer may change a field's Value, so it stays 5.
    rt::value_copy(field, &seven);
    rt::store_integer(field, 8);
    EXPECT_EQ(field->integer(), 5);
}

TEST_F(VariablesTest, MclearReleasesAssignedVariablesButKeepsProtectedOnes)
{
    uint32_t d = rt::var_register("d");
    uint32_t getlist = rt::var_register("getlist");
    uint32_t untouched = rt::var_register("number");
    rt::store_integer(rt::var_own(d), 1);
    rt::store_integer(rt::var_public(getlist), 2);
    // d was stored through var_own and is released. getlist was stored through var_public and
    // stays defined. number was never assigned and stays undefined.
    rt::op_mclear(0, nullptr);
    EXPECT_FALSE(rt::var_defined(d));
    EXPECT_TRUE(rt::var_defined(getlist));
    EXPECT_FALSE(rt::var_defined(untouched));
}

}  // namespace
