// The field-first rule as the tables feed it: each field bound to the
// variable of its name for the area it was opened in, read afresh at every
// record, unbound when its table closes.
#include <gtest/gtest.h>

#include <ostream>

#include "db_fixture.h"

#include "core/settings.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/workarea.h"
#include "macro/macro.h"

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

// A field the driver cannot use, as the writers that make one store it: it
// is bound like any other, so the macro finds it by name in the matrix and
// the count total reads it as `number`, and it reads as the blank value of
// its kind, on a record and at the end.
struct BlankFieldCase {
    const char* what;
    uint8_t version;
    char type;
    int length;
    int decimals;  // as the header declares them
    std::string stored;
    Kind kind;
    int blank_decimals;  // of a blank number
};

void PrintTo(const BlankFieldCase& c, std::ostream* out) { *out << c.what; }

class BlankField : public BindingTest, public ::testing::WithParamInterface<BlankFieldCase> {
protected:
    void expect_blank(const Value& v)
    {
        const BlankFieldCase& c = GetParam();
        ASSERT_EQ(v.kind(), c.kind);
        if (c.kind == Kind::Text) {
            EXPECT_EQ(v.text(), "");
        } else {
            EXPECT_EQ(v.as_double(), 0.0);
        }
        if (c.kind == Kind::Number) {
            EXPECT_EQ(v.decimals(), c.blank_decimals);
        }
    }

    // Only the warning at open, which names the field.
    void expect_one_warning(const char* field)
    {
        ASSERT_EQ(errors().size(), 1u) << (errors().empty() ? "" : errors().back().descriptio);
        EXPECT_EQ(errors()[0].code, 901);
        EXPECT_NE(errors()[0].descriptio.find(std::string("the first is ") + field + " of type " + GetParam().type),
                  std::string::npos)
            << errors()[0].descriptio;
    }
};

TEST_P(BlankField, InTheMatrixTheMacroReadsItByName)
{
    const BlankFieldCase& c = GetParam();
    DbfWriter w;
    w.version(c.version).field("C1", 'N', 6, 4).field("C2", c.type, c.length, c.decimals);
    w.record({"1.0000", c.stored}).record({"0.5000", c.stored});
    write_table("cos10.dbf", w);
    enter_procedure("quarlen8", 29);
    ASSERT_TRUE(use("cos10.dbf"));
    const std::string name = field_name(Value::make_integer(2));
    EXPECT_EQ(name, "C2");
    expect_blank(*rt::macro_eval(name));
    go_to(3);
    expect_blank(*rt::macro_eval(name));
    expect_one_warning("C2");
}

TEST_P(BlankField, AsTheCountFieldNumberReadsIt)
{
    const BlankFieldCase& c = GetParam();
    DbfWriter w;
    w.version(c.version).field("NUMBER", c.type, c.length, c.decimals).record({c.stored}).record({c.stored});
    write_table("wc10.dbf", w);
    select("2");
    ASSERT_TRUE(use("wc10"));
    expect_blank(read_var("number"));
    go_to(2);
    expect_blank(read_var("number"));
    go_to(3);
    expect_blank(read_var("number"));
    expect_one_warning("NUMBER");
}

INSTANTIATE_TEST_SUITE_P(
    Writers, BlankField,
    ::testing::Values(
        // Currency has four decimals whatever its descriptor says; only a
        // count of 8 bytes is one the driver can read.
        BlankFieldCase{"currency of 4 bytes", 0x30, 'Y', 4, 0, DbfWriter::le_int32(7), Kind::Number, 4},
        BlankFieldCase{"currency of 10 bytes", 0x30, 'Y', 10, 4, DbfWriter::le_int64(7), Kind::Number, 4},
        BlankFieldCase{"Visual FoxPro timestamp", 0x30, 'T', 8, 0, DbfWriter::le_int32(2440588), Kind::Date, 0},
        BlankFieldCase{"dBase timestamp", 0x03, '@', 8, 0, DbfWriter::le_double(1e11), Kind::Date, 0},
        BlankFieldCase{"autoincrement", 0x31, '+', 4, 0, DbfWriter::le_int32(3), Kind::Integer, 0},
        BlankFieldCase{"FoxPro general", 0xF5, 'G', 10, 0, "         1", Kind::Text, 0},
        BlankFieldCase{"an unknown letter", 0x03, 'X', 3, 0, "abc", Kind::Text, 0}));

// Currency is a number like any other: bound by name, the count of
// ten-thousandths with 4 decimals on each record, the blank record's 0 with
// 4 decimals at the end, and no warning.
TEST_F(BindingTest, CurrencyIsReadAsItsNumberInTheMatrixAndAsTheCount)
{
    DbfWriter cos;
    cos.version(0x30).field("C1", 'Y', 8, 4).field("C2", 'Y', 8, 0);
    cos.record({DbfWriter::le_int64(10000), DbfWriter::le_int64(5416)});
    cos.record({DbfWriter::le_int64(5416), DbfWriter::le_int64(10000)});
    write_table("cos10.dbf", cos);
    DbfWriter wc;
    wc.version(0x30).field("NUMBER", 'Y', 8, 4);
    wc.record({DbfWriter::le_int64(390000)}).record({DbfWriter::le_int64(-12345)});
    write_table("wc10.dbf", wc);

    const auto expect_number = [](const Value& v, double x) {
        ASSERT_EQ(v.kind(), Kind::Number);
        EXPECT_EQ(v.number(), x);
        EXPECT_EQ(v.decimals(), 4);
        EXPECT_EQ(v.width(), -1);
    };
    enter_procedure("quarlen8", 29);
    ASSERT_TRUE(use("cos10.dbf"));
    const std::string name = field_name(Value::make_integer(2));
    EXPECT_EQ(name, "C2");
    expect_number(*rt::macro_eval(name), 0.5416);
    go_to(2);
    expect_number(*rt::macro_eval(name), 1.0);
    go_to(3);
    expect_number(*rt::macro_eval(name), 0.0);

    select("2");
    ASSERT_TRUE(use("wc10"));
    expect_number(read_var("number"), 39.0);
    go_to(2);
    expect_number(read_var("number"), -1.2345);
    go_to(3);
    expect_number(read_var("number"), 0.0);
    EXPECT_TRUE(errors().empty()) << errors().front().descriptio;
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
