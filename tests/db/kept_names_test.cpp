// Field names kept for the life of the process: one copy per name, a bound
// on how many, and a name that `field` gave still readable after its table
// is closed, within the bound and beyond it.
#include <gtest/gtest.h>

#include <string>

#include "db_fixture.h"

#include "db/areas.h"
#include "db/kept_names.h"
#include "db/workarea.h"

namespace {

using rt::KeptNames;
using rt::Value;
using testing_rt::DbfWriter;

TEST(KeptNames, OneCopyPerNameWithinTheBound)
{
    KeptNames names(2);
    const std::string* number = names.keep("NUMBER");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(*number, "NUMBER");
    EXPECT_EQ(names.keep(std::string("NUMBER")), number);
    const std::string* name = names.keep("name");
    ASSERT_NE(name, nullptr);
    EXPECT_NE(name, number);
    EXPECT_EQ(names.keep("NAME"), nullptr);  // letter case counts: a third name
    EXPECT_EQ(names.keep("name"), name);     // names kept before stay kept
    EXPECT_EQ(*number, "NUMBER");
}

using KeptFieldNameTest = testing_rt::DbTest;

TEST_F(KeptFieldNameTest, AFieldNameOutlivesItsTable)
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

TEST_F(KeptFieldNameTest, NamesBeyondTheBoundAreStillRight)
{
    // Nine tables of 2000 fields each name more fields than are kept; the
    // last table's names, kept or not, come out as its header has them and
    // stay readable after it is closed.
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
    ASSERT_EQ(rt::current_table()->kept_name(fields - 1), nullptr) << "the bound of kept names was not passed";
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
