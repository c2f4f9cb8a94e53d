// A table that another program cuts short while it is open: no crash, and
// every read from then on reports error 348 and gives the field's blank.
#include <gtest/gtest.h>

#include <string>

#include "db_fixture.h"
#include "support/bus_errors.h"

#include "db/workarea.h"

namespace testing_rt {
namespace {

using rt::Value;

constexpr int records = 2000;  // records of 9 bytes: a few pages

class CutTableTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (int i = 1; i <= records; ++i)
            table_.record({std::to_string(i)});
        write_table("wc10.dbf", table_);
    }

    // Another program cuts the file to its first `kept` bytes.
    void cut_to(size_t kept) { write_table("wc10.dbf", table_, kept); }

    Value number_at(int n)
    {
        call(rt::dbgoto, {Value::make_integer(n)});
        return read_var("number");
    }

    DbfWriter table_ = DbfWriter().field("NUMBER", 'N', 8, 0);
    const BusErrorsMended mended_;
};

const char cut_report[] =
    "DBFIDX:wc10.dbf;wc10.dbf: cut short by another program while in use;RTE 348 (Illegal database operation)";

TEST_F(CutTableTest, EveryReadAfterTheCutReports348AndGivesTheBlank)
{
    ASSERT_TRUE(use("wc10"));
    EXPECT_EQ(number_at(records).number(), records);
    cut_to(100);
    EXPECT_TRUE(errors().empty()) << "nothing was read yet";

    for (int n : {records - 1, 1, records}) {
        errors().clear();
        const Value v = number_at(n);
        ASSERT_EQ(errors().size(), 1u) << "record " << n;
        EXPECT_EQ(errors()[0].code, 348);
        EXPECT_EQ(errors()[0].descriptio, cut_report);
        EXPECT_TRUE(v.is(rt::Kind::Number));
        EXPECT_EQ(v.number(), 0.0) << "record " << n;
        EXPECT_EQ(v.width(), 8);
    }
    // The table moves on as before.
    EXPECT_EQ(recno_now(), records);
    EXPECT_FALSE(at_eof());
}

// A cut is its table's own: another table read after it reports nothing.
TEST_F(CutTableTest, AnotherTablesCutIsNotReportedByThisOne)
{
    write_table("other.dbf", table_);
    ASSERT_TRUE(select("1"));
    ASSERT_TRUE(use("wc10"));
    cut_to(100);
    number_at(records);
    ASSERT_EQ(errors().size(), 1u) << "the cut table reports its cut";
    errors().clear();

    ASSERT_TRUE(select("2"));
    ASSERT_TRUE(use("other"));
    for (int n : {1, records / 2, records})
        EXPECT_EQ(number_at(n).number(), n);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace testing_rt
