// The names that `field` gives: as the header has them, for tables with
// many fields, and still readable after their table is closed.
#include <gtest/gtest.h>

#include <string>

#include "db_fixture.h"

#include "db/areas.h"
#include "db/workarea.h"

namespace {

using rt::Value;
using testing_rt::DbfWriter;

using FieldNameTest = testing_rt::DbTest;

TEST_F(FieldNameTest, AFieldNameOutlivesItsTable)
{
    DbfWriter w;
    w.field("number", 'N', 8).field("Name", 'C', 10).record({"1", "a"});
    write_table("names.dbf", w);
    ASSERT_TRUE(use("names"));
    Value* first = call(rt::field, {Value::make_integer(1)});
    Value* second = call(rt::field, {Value::make_integer(2)});
    rt::dbcloseall(0, nullptr);
    EXPECT_EQ(first->text(), "number");
    EXPECT_EQ(second->text(), "Name");
    EXPECT_TRUE(second->has(Value::Temporary));
}

TEST_F(FieldNameTest, NamesOfManyWideTablesAreRight)
{
    // Nine tables of 2000 fields each: the last table's names come out as
    // its header has them and stay readable after it is closed.
    constexpr int tables = 9, fields = 2000;
    for (int t = 0; t < tables; ++t) {
        DbfWriter w;
        std::vector<std::string> values;
        for (int f = 1; f <= fields; ++f) {
            w.field("T" + std::to_string(t) + "F" + std::to_string(f), 'C', 1);
            values.push_back("x");
        }
        w.record(values);
        const std::string file = "wide" + std::to_string(t) + ".dbf";
        write_table(file, w);
        ASSERT_TRUE(use(file));
    }
    Value* first = call(rt::field, {Value::make_integer(1)});
    Value* last = call(rt::field, {Value::make_integer(fields)});
    for (int f : {1, 500, 1999, fields})
        EXPECT_EQ(field_name(Value::make_integer(f)), "T8F" + std::to_string(f));
    rt::dbcloseall(0, nullptr);
    EXPECT_EQ(first->text(), "T8F1");
    EXPECT_EQ(last->text(), "T8F2000");
    EXPECT_TRUE(errors().empty());
}

}  // namespace
