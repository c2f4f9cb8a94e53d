// The field-first rule as the tables feed it: each readable field bound to
// the variable of its name for the area it was opened in, read afresh at
// every record, unbound when its table closes.
#include <gtest/gtest.h>

#include "db_fixture.h"

#include "core/settings.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/workarea.h"

namespace testing_rt {
namespace {

using rt::Kind;
using rt::Value;

class BindingTest : public DbTest {
protected:
    void go_to(int n)
    {
        Value record = Value::make_integer(n);
        Value* argv[] = {&record};
        rt::dbgoto(1, argv);
    }
};

class FieldNameCase : public BindingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FieldNameCase, NumberReadsTheFieldWhateverItsCase)
{
    DbfWriter w;
    w.field(GetParam(), 'N', 8, 0).record({"5"}).record({"7"});
    write_table("wc10.dbf", w);
    ASSERT_TRUE(use("wc10"));
    Value v = read_var("number");
    ASSERT_EQ(v.kind(), Kind::Number);
    EXPECT_EQ(v.number(), 5.0);
    EXPECT_EQ(v.width(), 8);
    EXPECT_EQ(v.decimals(), 0);
    go_to(2);
    EXPECT_EQ(read_var("NUMBER").number(), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldNameCase, ::testing::Values("NUMBER", "number", "NuMbEr"));

TEST_F(BindingTest, TheFieldsValueIsTheTablesOwnAndFlaggedAsAField)
{
    DbfWriter w;
    w.field("NUMBER", 'N', 8, 2).record({"1.25"}).record({"2.50"});
    write_table("wc10.dbf", w);
    ASSERT_TRUE(use("wc10"));
    const uint32_t index = rt::var_register("number");
    Value* first = rt::var_value(index);
    EXPECT_TRUE(first->has(Value::Field));
    EXPECT_EQ(first->number(), 1.25);
    go_to(2);
    Value* second = rt::var_value(index);
    EXPECT_EQ(second, first);  // the same Value, refreshed
    EXPECT_EQ(second->number(), 2.5);
    go_to(3);
    EXPECT_EQ(rt::var_value(index)->number(), 0.0);  // the blank record at the end
    EXPECT_EQ(rt::var_value(index)->decimals(), 2);
}

TEST_F(BindingTest, AFieldIsReadOnlyWhileItsAreaIsCurrent)
{
    DbfWriter w;
    w.field("NUMBER", 'N', 8, 0).record({"5"});
    write_table("wc10.dbf", w);
    select("2");
    ASSERT_TRUE(use("wc10"));
    EXPECT_EQ(read_var("number").number(), 5.0);
    select("1");
    EXPECT_EQ(read_var("number").kind(), Kind::Nil);
}

TEST_F(BindingTest, ClosingTheTableUnbindsItsFields)
{
    DbfWriter w;
    w.field("NUMBER", 'N', 8, 0).record({"5"});
    write_table("wc10.dbf", w);
    DbfWriter other;
    other.field("OTHER", 'C', 3).record({"abc"});
    write_table("other.dbf", other);
    ASSERT_TRUE(use("wc10"));
    rt::dbcloseall(0, nullptr);
    EXPECT_EQ(read_var("number").kind(), Kind::Nil);
    ASSERT_TRUE(use("wc10"));
    ASSERT_TRUE(use("other"));  // closes wc10 in the same area
    EXPECT_EQ(read_var("number").kind(), Kind::Nil);
    EXPECT_EQ(read_var("other").text(), "abc");
}

TEST_F(BindingTest, FieldsTheDriverCannotUseAreNotBound)
{
    DbfWriter w;
    w.field("PRICE", 'Y', 8, 4).field("NUMBER", 'N', 3).record({DbfWriter::le_int32(1), "4"});
    write_table("wc10.dbf", w);
    set_glob(261, Value::make_logical(false));
    ASSERT_TRUE(use("wc10"));
    EXPECT_EQ(read_var("price").kind(), Kind::Nil);
    EXPECT_EQ(read_var("number").number(), 4.0);
}

TEST_F(BindingTest, OfTwoFieldsOfOneNameTheLastBoundIsRead)
{
    DbfWriter w;
    w.field("A", 'N', 3).field("a", 'N', 3).record({"1", "2"});
    write_table("dup.dbf", w);
    ASSERT_TRUE(use("dup"));
    EXPECT_EQ(read_var("A").number(), 2.0);
}

TEST_F(BindingTest, NamesCompareOnTheirFirstTenCharacters)
{
    DbfWriter w;
    w.field("NUMBERSLONG", 'N', 3).record({"9"});
    write_table("long.dbf", w);
    ASSERT_TRUE(use("long"));
    EXPECT_EQ(read_var("numberslon").number(), 9.0);
}

TEST_F(BindingTest, EveryKindReadsThroughItsVariable)
{
    DbfWriter w;
    w.field("N", 'N', 6, 2).field("C", 'C', 4).field("L", 'L', 1).field("D", 'D', 8);
    w.field("S", '2', 2).field("I", 'I', 4).field("X", '8', 8);
    w.record({"-1.50", "ab", "T", "19700101", DbfWriter::le_int16(-3), DbfWriter::le_int32(40000),
              DbfWriter::le_double(0.5)});
    write_table("kinds.dbf", w);
    ASSERT_TRUE(use("kinds"));
    EXPECT_EQ(read_var("n").number(), -1.5);
    EXPECT_EQ(read_var("c").text(), "ab  ");
    EXPECT_TRUE(read_var("l").logical());
    EXPECT_EQ(read_var("d").day(), 2440588);
    EXPECT_EQ(read_var("s").integer(), -3);
    EXPECT_EQ(read_var("i").integer(), 40000);
    EXPECT_EQ(read_var("x").number(), 0.5);
    EXPECT_EQ(read_var("x").decimals(), 2);  // the decimals setting at open
}

TEST_F(BindingTest, DoublesTakeTheDecimalsSettingOfTheirOpen)
{
    DbfWriter w;
    w.field("X", '8', 8).record({DbfWriter::le_double(0.125)});
    write_table("x.dbf", w);
    set_setting(rt::SetDecimals, Value::make_integer(5));
    ASSERT_TRUE(use("x"));
    set_setting(rt::SetDecimals, Value::make_integer(1));
    EXPECT_EQ(read_var("x").decimals(), 5);
    EXPECT_EQ(read_var("x").number(), 0.125);
}

}  // namespace
}  // namespace testing_rt
