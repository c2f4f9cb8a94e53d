// A column read through the name that `field` gave for its position: the
// column at that position, whatever its writer called it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db_fixture.h"

#include "core/frame.h"
#include "core/variables.h"
#include "db/workarea.h"
#include "macro/macro.h"

namespace {

using rt::Value;
using testing_rt::DbfWriter;

class FieldPositionTest : public testing_rt::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        enter_procedure("quarlen8", 29);
    }

    // As the program's line 28 and 29: the name of field n into `h`, then
    // the macro of `h`'s text.
    Value* read_through_name(int n)
    {
        Value* h = rt::var_own(rt::var_register("h"));
        rt::value_copy(h, call(rt::field, {Value::make_integer(n)}));
        return rt::macro_eval(rt::macro_text(h, "&h"));
    }
};

// Names that real writers put in headers. Each field holds its position.
const std::vector<std::string> awkward_names = {
    "1",           "2",           ".T.",        "new york",    "3rd",         "a.b",
    "e-mail",      "x+y",         "c&d",        "th\xe9",      "th\xc3\xa9",  "VCOS",
    "vrecno2",     "document_0",  "document_0", "ABCDEFGHIJK", "ABCDEFGHIJL", "",
    "  pad  ",     "\"q\"",       "(",          "number",      "h",           "&h",
};

TEST_F(FieldPositionTest, EveryNameReadsTheColumnAtItsPosition)
{
    // Variables of some of the names, so that a name read as an expression
    // would find them.
    Value minus_one = Value::make_integer(-1);
    for (const char* name : {"vcos", "x", "th", "new", "e"})
        rt::value_copy(rt::var_own(rt::var_register(name)), &minus_one);
    DbfWriter w;
    std::vector<std::string> row;
    for (size_t i = 0; i < awkward_names.size(); ++i) {
        w.field(awkward_names[i], 'N', 4, 1);
        row.push_back(std::to_string(i + 1) + ".5");
    }
    w.record(row);
    write_table("cos10.dbf", w);
    ASSERT_TRUE(select("1"));
    ASSERT_TRUE(use("cos10.dbf"));
    for (int n = 1; n <= int(awkward_names.size()); ++n) {
        Value* v = read_through_name(n);
        ASSERT_TRUE(v->is(rt::Kind::Number)) << n << " '" << awkward_names[n - 1] << "'";
        EXPECT_EQ(v->number(), n + 0.5) << n << " '" << awkward_names[n - 1] << "'";
        EXPECT_EQ(v->decimals(), 1);
        EXPECT_TRUE(v->has(Value::Temporary));
        EXPECT_FALSE(v->has(Value::Field));
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(FieldPositionTest, OnlyTheNameJustGivenInItsTablesAreaReadsByPosition)
{
    DbfWriter matrix;
    matrix.field("2", 'N', 4, 1).field("C2", 'N', 4, 1).record({"0.5", "0.7"});
    write_table("cos10.dbf", matrix);
    DbfWriter counts;
    counts.field("NUMBER", 'N', 4, 0).record({"3"});
    write_table("wc10.dbf", counts);
    ASSERT_TRUE(select("1"));
    ASSERT_TRUE(use("cos10.dbf"));
    ASSERT_TRUE(select("2"));
    ASSERT_TRUE(use("wc10"));
    ASSERT_TRUE(select("1"));

    struct Case {
        const char* what;
        std::function<void()> between;  // after `field`, before the macro
        double expected;                // "2" as an expression is 2
    };
    const Case cases[] = {
        {"nothing between", [] {}, 0.5},
        {"another area current", [this] { select("2"); }, 2},
        {"a position past the last field", [this] { call(rt::field, {Value::make_integer(3)}); }, 2},
        {"another field's name given", [this] { call(rt::field, {Value::make_integer(2)}); }, 2},
        {"the table opened again", [this] { use("cos10.dbf"); }, 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(select("1"));
        Value* h = rt::var_own(rt::var_register("h"));
        rt::value_copy(h, call(rt::field, {Value::make_integer(1)}));
        ASSERT_EQ(h->text(), "2");
        c.between();
        Value* v = rt::macro_eval(rt::macro_text(h, "&h"));
        EXPECT_EQ(v->as_double(), c.expected) << c.what;
    }
    // Other characters than the name given are an expression.
    ASSERT_TRUE(select("1"));
    call(rt::field, {Value::make_integer(1)});
    EXPECT_EQ(rt::macro_eval("2 ")->as_double(), 2);
    EXPECT_EQ(rt::macro_eval("c2")->as_double(), 0.7);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
