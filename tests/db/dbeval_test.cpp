// dbeval: the block once per record in record order, its scopes, the release
// of the temporaries the block leaves, and an empty area.
#include <gtest/gtest.h>

#include <algorithm>

#include "db_fixture.h"

#include "core/containers.h"
#include "core/frame.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/workarea.h"

namespace testing_rt {
namespace {

using rt::Value;

// Record numbers the blocks saw, in visiting order; SetUp clears it, and every block here appends
// to it because plain functions cannot capture test state.
std::vector<int> visits;
// Greatest height of the temporaries stack seen inside note_record, which lets a test bound how
// many temporaries pile up before dbeval releases them.
uint32_t highest_temps = 0;
// What note_record hands back to dbeval; SetUp makes it false, and EveryRecordInOrderFromTheFirst
// swaps in an integer.
Value block_result;

// Read from the table itself, so that the block leaves one temporary only.
int current_recno() { return int(rt::current_table()->recno()); }

// Moves the current area to record n through the program's dbgoto, passing one integer argument;
// the argument lives on this stack frame only for the call.
void go_to(int n)
{
    Value record = Value::make_integer(n);
    Value* argv[] = {&record};
    rt::dbgoto(1, argv);
}

// The block: notes the record, leaves a temporary behind, returns its result.
Value* note_record(int argc, Value**)
{
    // dbeval calls the block with no arguments.
    EXPECT_EQ(argc, 0);
    visits.push_back(current_recno());
    // Deliberately left unreleased, so that releasing the block's temporaries is dbeval's job.
    rt::temp_integer(visits.back());
    highest_temps = std::max(highest_temps, rt::temps_height());
    return &block_result;
}

Value* closes_the_tables(int, Value**)
{
    visits.push_back(current_recno());
    // Closes every table from inside the block; the test expects the evaluation to stop after this
    // first record instead of reading from a closed area.
    rt::dbcloseall(0, nullptr);
    return &rt::nil_value();
}

// While-condition: true for records 1 and 2, so a while scope from the top stops on record 3.
Value* below_three(int, Value**) { return &rt::logical_value(current_recno() < 3); }
Value* odd_record(int, Value**) { return &rt::logical_value(current_recno() % 2 == 1); }

class DbevalTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        visits.clear();
        highest_temps = 0;
        block_result = Value::make_logical(false);  // no result stops dbeval
        rt::block_new(&block_, note_record, 1);
    }

    void write_records(int n, const char* name = "wc10.dbf")
    {
        DbfWriter w;
        w.field("NUMBER", 'N', 6);
        for (int i = 1; i <= n; ++i)
            w.record({std::to_string(i)}, i % 2 == 0);  // every second one deleted
        write_table(name, w);
    }

    // dbeval(block, for, while, next, record, rest) as the program calls it.
    Value* eval(Value for_block = Value(), Value while_block = Value(), Value next = Value(),
                Value record = Value(), Value rest = Value::make_logical(false))
    {
        // Argument order is block, for, while, next, record, rest; unset ones are nil, and rest
        // defaults to a false logical.
        return call(rt::dbeval, {block_, for_block, while_block, next, record, rest});
    }

    Value block_;
};

TEST_F(DbevalTest, EveryRecordInOrderFromTheFirst)
{
    write_records(3);
    ASSERT_TRUE(use("wc10"));
    // Starting on record 3 does not matter: with no scope the visits begin at record 1.
    go_to(3);
    block_result = Value::make_integer(0);
    EXPECT_TRUE(eval()->logical());
    EXPECT_EQ(visits, (std::vector<int>{1, 2, 3}));
    // One past the last record, the end-of-file position.
    EXPECT_EQ(current_recno(), 4);
    EXPECT_TRUE(rt::eof(0, nullptr)->logical());
    EXPECT_TRUE(errors().empty());
}

TEST_F(DbevalTest, NoRecordsNoEvaluation)
{
    write_records(0);
    ASSERT_TRUE(use("wc10"));
    EXPECT_TRUE(eval()->logical());
    EXPECT_TRUE(visits.empty());
    // An empty table leaves the area on record 1 at end of file.
    EXPECT_EQ(current_recno(), 1);
    EXPECT_TRUE(rt::eof(0, nullptr)->logical());
}

TEST_F(DbevalTest, AnEmptyAreaRaises322AndEvaluatesNothing)
{
    // Area 2 has no table open.
    call(rt::DbSelectArea, {Value::make_text("2")});
    // The shared false value is returned, and error 322 names the area in its description.
    EXPECT_EQ(eval(), &rt::false_value());
    EXPECT_TRUE(visits.empty());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 322);
    EXPECT_EQ(errors()[0].descriptio, "No database opened;in work area 2");
}

TEST_F(DbevalTest, TemporariesAreReleasedAsItGoes)
{
    write_records(250);
    ASSERT_TRUE(use("wc10"));
    const uint32_t before = rt::temps_height();
    EXPECT_TRUE(eval()->logical());
    EXPECT_EQ(visits.size(), 250u);
    EXPECT_EQ(rt::temps_height(), before);
    // Never more than a hundred records' worth at once.
    EXPECT_LE(highest_temps, before + 100);
    // The lower bound shows the temporaries are not released after every single record; 250
    // records with one each would otherwise keep the height near before.
    EXPECT_GE(highest_temps, before + 50);
}

TEST_F(DbevalTest, Scopes)
{
    write_records(5);
    ASSERT_TRUE(use("wc10"));
    Value for_block, while_block;
    rt::block_new(&for_block, odd_record, 1);
    rt::block_new(&while_block, below_three, 1);
    struct Case {
        const char* what;
        int start;
        Value for_block, while_block, next, record, rest;
        std::vector<int> visits;
        int end;
    } cases[] = {
        {"rest", 2, Value(), Value(), Value(), Value(), Value::make_logical(true), {2, 3, 4, 5}, 6},
        {"next 2", 2, Value(), Value(), Value::make_integer(2), Value(), Value(), {2, 3}, 4},
        {"next 0", 2, Value(), Value(), Value::make_integer(0), Value(), Value(), {}, 2},
        {"record 4", 1, Value(), Value(), Value(), Value::make_number(4.5, 1), Value(), {4}, 5},
        {"record beyond", 1, Value(), Value(), Value(), Value::make_integer(9), Value(), {}, 6},
        {"for", 3, for_block, Value(), Value(), Value(), Value(), {1, 3, 5}, 6},
        {"while", 3, Value(), while_block, Value(), Value(), Value(), {1, 2}, 3},
    };
    for (Case& c : cases) {
        visits.clear();
        // Every case uses the same open table, so the start position is set afresh; with for or
        // while alone the visits still begin at record 1.
        go_to(c.start);
        // The record case passes 4.5 and visits record 4 only, then ends on 5; a record past the
        // last, 9, visits nothing and ends at end of file (6).
        EXPECT_TRUE(eval(c.for_block, c.while_block, c.next, c.record, c.rest)->logical()) << c.what;
        EXPECT_EQ(visits, c.visits) << c.what;
        EXPECT_EQ(current_recno(), c.end) << c.what;
    }
}

TEST_F(DbevalTest, ABlockThatClosesTheTableEndsTheEvaluation)
{
    write_records(3);
    ASSERT_TRUE(use("wc10"));
    rt::block_new(&block_, closes_the_tables, 1);
    EXPECT_TRUE(eval()->logical());
    EXPECT_EQ(visits, (std::vector<int>{1}));
    EXPECT_FALSE(rt::used(0, nullptr)->logical());
}

TEST_F(DbevalTest, WithNoTableTheScopeIsNotUsed)
{
    write_records(0);
    ASSERT_TRUE(use("wc10"));
    // A record scope on an empty table visits nothing and still reports true.
    EXPECT_TRUE(eval(Value(), Value(), Value(), Value::make_integer(1))->logical());
    EXPECT_TRUE(visits.empty());
}

TEST_F(DbevalTest, TheBlockReadsTheCurrentRecordsField)
{
    write_records(4);
    ASSERT_TRUE(use("wc10"));
    // Static so the captureless lambda below, which converts to a plain function pointer, can add
    // to it.
    static double sum;
    sum = 0;
    Value adds;
    rt::block_new(&adds, [](int, Value**) -> Value* {
        // The name resolves to the NUMBER field of the current record; 1 + 2 + 3 + 4 = 10, so
        // deleted records are summed too.
        sum += rt::var_value(rt::var_register("number"))->number();
        return &rt::nil_value();
    }, 1);
    EXPECT_TRUE(call(rt::dbeval, {adds, Value(), Value(), Value(), Value(), Value::make_logical(false)})->logical());
    EXPECT_EQ(sum, 10.0);
}

}  // namespace
}  // namespace testing_rt
