// Reading records and fields allocates nothing once each field's Value has
// been read: the pair walk reads millions of them.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "db_fixture.h"

#include "core/variables.h"
#include "db/areas.h"
#include "db/table.h"

namespace testing_rt {
namespace {

class NoAllocationTest : public DbTest {};

TEST_F(NoAllocationTest, MovingAndReadingFieldsAllocatesNothing)
{
    DbfWriter w;
    w.field("NUMBER", 'N', 8, 2).field("NAME", 'C', 12).field("OK", 'L', 1).field("DAY", 'D', 8);
    w.field("X", '8', 8).field("I", '4', 4);
    for (int i = 1; i <= 3; ++i)
        w.record({std::to_string(i) + ".25", "name " + std::to_string(i), "T", "20000101",
                  DbfWriter::le_double(i), DbfWriter::le_int32(i)});
    write_table("wc10.dbf", w);
    ASSERT_TRUE(use("wc10"));
    rt::Table* table = rt::current_table();
    const uint32_t number = rt::var_register("number");
    const uint32_t name = rt::var_register("name");

    // Reads two fields by variable name and every field of each record through `field_value`,
    // adding them up so the second walk can be checked against the first.
    auto walk = [&] {
        double sum = 0;
        for (table->go_top(false); !table->at_end(); table->skip(1, false)) {
            sum += rt::var_value(number)->number();
            sum += double(rt::var_value(name)->text().size());
            for (int f = 0; f < table->field_count(); ++f)
                sum += table->field_value(f)->as_double();
        }
        // Only three records are written, so record 7 is past them and reads as the blank record.
        table->go_to(7);  // the blank record too
        for (int f = 0; f < table->field_count(); ++f)
            sum += table->field_value(f)->as_double();
        return sum;
    };
    // The first walk makes each field's Value; only the second is counted, and its equal sum shows
    // the reused Values hold the same data.
    const double warm = walk();
    AllocationCounter counter;
    const double again = walk();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(again, warm);
}

}  // namespace
}  // namespace testing_rt
