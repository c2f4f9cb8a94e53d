// Moving through a table and reading its position: dbgotop, dbskip, dbgoto,
// eof, recno, field, DbSelectArea, and the operations on an empty area.
#include <gtest/gtest.h>

#include "db_fixture.h"

#include "core/settings.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/workarea.h"

namespace testing_rt {
namespace {

using rt::Value;

// Each test starts from two tables written in SetUp: wc10 with three records, the second deleted,
// and empty with a NUMBER field and no records.
class WalkTest : public DbTest {
protected:
    // Records 1 to 3; record 2 is marked deleted.
    void SetUp() override
    {
        DbTest::SetUp();
        DbfWriter w;
        // The header keeps the names' case, which FieldNamesByPosition reads back; PRICE is of
        // type Y.
        w.field("number", 'N', 8, 0).field("Name", 'C', 5).field("PRICE", 'Y', 8, 4).field("FLAG", 'L', 1);
        // True as the second argument marks record 2 deleted; PRICE gets an empty value in every
        // row.
        w.record({"1", "one", "", "T"}).record({"2", "two", "", "F"}, true).record({"3", "three", "", "T"});
        write_table("wc10.dbf", w);
        DbfWriter empty;
        empty.field("NUMBER", 'N', 8, 0);
        write_table("empty.dbf", empty);
        // Entry 261 off silences the warning about fields the driver cannot use, so tests here may
        // expect no errors at all.
        set_glob(261, Value::make_logical(false));
    }

    // Returns how many records dbskip really moved, which is fewer than asked when the walk meets
    // either end.
    int skip(Value n) { return call(rt::dbskip, {n})->integer(); }
    // Returns dbgoto's logical result, false when it gets no number.
    bool go(Value n) { return call(rt::dbgoto, {n})->logical(); }
};

TEST_F(WalkTest, SkipVisitsEveryRecordThenStaysAtTheEnd)
{
    ASSERT_TRUE(use("wc10"));
    std::vector<int> seen;
    // The loop ends at eof, reached after record 3 at recno 4, one past the record count.
    while (!at_eof()) {
        seen.push_back(recno_now());
        skip(Value::make_integer(1));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));  // the deleted record 2 too
    EXPECT_EQ(recno_now(), 4);
    // A skip at the end moves nothing, returns 0 and raises no error.
    EXPECT_EQ(skip(Value::make_integer(1)), 0);
    EXPECT_EQ(recno_now(), 4);
    EXPECT_TRUE(at_eof());
    EXPECT_TRUE(errors().empty());
}

TEST_F(WalkTest, SkipGivesAnIntegerAndTakesOneByDefault)
{
    ASSERT_TRUE(use("wc10"));
    Value* r = rt::dbskip(0, nullptr);
    EXPECT_EQ(r->kind(), rt::Kind::Integer);
    EXPECT_EQ(recno_now(), 2);
    // 1.9 is cut to 1, not rounded to 2.
    EXPECT_EQ(skip(Value::make_number(1.9, 1)), 1);
    EXPECT_EQ(recno_now(), 3);
    EXPECT_EQ(skip(Value::make_integer(-2)), -2);
    EXPECT_EQ(recno_now(), 1);
    // At record 1 a skip back moves nothing and returns 0.
    EXPECT_EQ(skip(Value::make_integer(-1)), 0);
    EXPECT_EQ(recno_now(), 1);
    // From record 1, five forward moves only 3, past records 2 and 3 to the end at 4; from there
    // one back returns -1 and reaches record 3.
    EXPECT_EQ(skip(Value::make_integer(5)), 3);
    EXPECT_TRUE(at_eof());
    EXPECT_EQ(skip(Value::make_integer(-1)), -1);
    EXPECT_EQ(recno_now(), 3);
}

TEST_F(WalkTest, GotoARecordOrTheEnd)
{
    ASSERT_TRUE(use("wc10"));
    // After its fraction is cut, any number outside 1 to 3 goes to the end at recno 4 with eof
    // set: 2.9 gives 2, while -0.5 gives 0 and the end; dbgoto returns true for each.
    struct Case {
        Value n;
        int recno;
        bool eof;
    } cases[] = {
        {Value::make_integer(2), 2, false},  {Value::make_integer(3), 3, false},
        {Value::make_integer(0), 4, true},   {Value::make_integer(-1), 4, true},
        {Value::make_integer(4), 4, true},   {Value::make_integer(99), 4, true},
        {Value::make_number(2.9, 1), 2, false}, {Value::make_number(-0.5, 1), 4, true},
        {Value::make_number(1e30, 0), 4, true}, {Value::make_integer(1), 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(go(c.n));
        EXPECT_EQ(recno_now(), c.recno) << c.n.as_double();
        EXPECT_EQ(at_eof(), c.eof) << c.n.as_double();
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(WalkTest, GotoWithoutANumberMovesNothing)
{
    ASSERT_TRUE(use("wc10"));
    go(Value::make_integer(2));
    // Text, nil and no argument each return false with no error, and record 2 stays current.
    EXPECT_FALSE(go(Value::make_text("3")));
    EXPECT_FALSE(go(Value()));
    EXPECT_FALSE(rt::dbgoto(0, nullptr)->logical());
    EXPECT_EQ(recno_now(), 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(WalkTest, RecnoIsAnIntegerOfWidthSeven)
{
    ASSERT_TRUE(use("wc10"));
    Value* r = rt::recno(0, nullptr);
    EXPECT_EQ(r->kind(), rt::Kind::Integer);
    EXPECT_EQ(r->integer(), 1);
    EXPECT_EQ(r->width(), 7);
    EXPECT_TRUE(r->has(Value::Temporary));
}

TEST_F(WalkTest, ATableWithoutRecordsIsAlwaysAtItsEnd)
{
    // With no records, eof holds and recno is 1, one past a count of 0, from the open on; dbgotop
    // still returns true, and skip and goto leave it there.
    ASSERT_TRUE(use("empty"));
    EXPECT_TRUE(at_eof());
    EXPECT_EQ(recno_now(), 1);
    EXPECT_TRUE(rt::dbgotop(0, nullptr)->logical());
    EXPECT_TRUE(at_eof());
    EXPECT_EQ(recno_now(), 1);
    skip(Value::make_integer(1));
    go(Value::make_integer(1));
    EXPECT_EQ(recno_now(), 1);
    EXPECT_TRUE(at_eof());
    // At that end NUMBER reads as 0.
    EXPECT_EQ(read_var("NUMBER").number(), 0.0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(WalkTest, GotopGoesBackToRecordOne)
{
    ASSERT_TRUE(use("wc10"));
    skip(Value::make_integer(5));
    EXPECT_TRUE(rt::dbgotop(0, nullptr)->logical());
    EXPECT_EQ(recno_now(), 1);
    EXPECT_FALSE(at_eof());
}

TEST_F(WalkTest, WithSetting11DeletedRecordsArePassedOver)
{
    DbfWriter w;
    w.field("N", 'N', 2).record({"1"}, true).record({"2"}).record({"3"}, true).record({"4"}).record({"5"}, true);
    write_table("del.dbf", w);
    ASSERT_TRUE(use("del"));
    // SetDeleted on, set after the open: dbgotop and dbskip pass over records 1, 3 and 5.
    set_setting(rt::SetDeleted, Value::make_logical(true));
    rt::dbgotop(0, nullptr);
    EXPECT_EQ(recno_now(), 2);
    skip(Value::make_integer(1));
    EXPECT_EQ(recno_now(), 4);
    skip(Value::make_integer(1));
    EXPECT_TRUE(at_eof());
    // eof puts recno at 6, one past all five records, not at the deleted record 5.
    EXPECT_EQ(recno_now(), 6);
    skip(Value::make_integer(-1));
    EXPECT_EQ(recno_now(), 4);
    skip(Value::make_integer(-1));
    EXPECT_EQ(recno_now(), 2);
    // No live record lies before record 2, so a skip back returns 0 and stays there.
    EXPECT_EQ(skip(Value::make_integer(-1)), 0);
    EXPECT_EQ(recno_now(), 2);
    // dbgoto goes to a deleted record all the same.
    go(Value::make_integer(3));
    EXPECT_EQ(recno_now(), 3);
    EXPECT_FALSE(at_eof());
    EXPECT_TRUE(rt::current_table()->deleted());
    go(Value::make_integer(4));
    EXPECT_FALSE(rt::current_table()->deleted());
    // At the end, recno 6, deleted() is false.
    go(Value::make_integer(6));
    EXPECT_FALSE(rt::current_table()->deleted());
}

TEST_F(WalkTest, AllDeletedWithSetting11IsTheEnd)
{
    DbfWriter w;
    w.field("N", 'N', 2).record({"1"}, true).record({"2"}, true);
    write_table("del.dbf", w);
    ASSERT_TRUE(use("del"));
    set_setting(rt::SetDeleted, Value::make_logical(true));
    // With every record deleted dbgotop finds none and lands at the end, recno 3.
    rt::dbgotop(0, nullptr);
    EXPECT_TRUE(at_eof());
    EXPECT_EQ(recno_now(), 3);
}

TEST_F(WalkTest, FieldNamesByPosition)
{
    ASSERT_TRUE(use("wc10"));
    EXPECT_EQ(field_name(Value::make_integer(1)), "number");
    EXPECT_EQ(field_name(Value::make_integer(2)), "Name");
    // 3.7 is cut to 3.
    EXPECT_EQ(field_name(Value::make_number(3.7, 1)), "PRICE");  // a field the driver cannot read counts
    EXPECT_EQ(field_name(Value::make_integer(4)), "FLAG");
    Value* name = call(rt::field, {Value::make_integer(2)});
    EXPECT_TRUE(name->has(Value::Temporary));
}

TEST_F(WalkTest, FieldGivesTheSharedEmptyTextOtherwise)
{
    ASSERT_TRUE(use("wc10"));
    // Position 0, one past the last field, a negative, 0.9 which cuts to 0, text and nil all give
    // the one shared empty text, compared here by address.
    const Value cases[] = {Value::make_integer(0), Value::make_integer(5), Value::make_integer(-1),
                           Value::make_number(0.9, 1), Value::make_text("1"), Value()};
    for (const Value& c : cases)
        EXPECT_EQ(call(rt::field, {c}), &rt::shared_empty_text());
    EXPECT_EQ(rt::field(0, nullptr), &rt::shared_empty_text());
    select("2");
    // Area 2 holds no table, so even position 1 gives the shared empty text.
    EXPECT_EQ(call(rt::field, {Value::make_integer(1)}), &rt::shared_empty_text());
    EXPECT_TRUE(errors().empty());
}

TEST_F(WalkTest, AnEmptyAreaIsAtItsEndWithoutAnError)
{
    select("2");
    EXPECT_TRUE(at_eof());
    EXPECT_FALSE(used_now());
    Value* r = rt::recno(0, nullptr);
    EXPECT_EQ(r->kind(), rt::Kind::Integer);
    // An empty area gives recno 0, where an open table with no records gives 1.
    EXPECT_EQ(r->integer(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(WalkTest, MovingInAnEmptyAreaRaises322)
{
    select("2");
    using Op = rt::Value* (*)(int, rt::Value**);
    // Each operation gets argument 1, returns the shared false value and raises 322 naming the
    // area.
    for (Op op : {Op(rt::dbgotop), Op(rt::dbskip), Op(rt::dbgoto)}) {
        errors().clear();
        EXPECT_EQ(call(op, {Value::make_integer(1)}), &rt::false_value());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 322);
        EXPECT_EQ(errors()[0].descriptio, "No database opened;in work area 2");
    }
}

TEST_F(WalkTest, SelectingAreas)
{
    // A refused argument leaves the previous area current: digit texts up to 65535 pass, leading
    // zeros included, while 0, 65536, a leading blank, letters, empty text, nil and 20 digits
    // fail; 4.8 is cut to 4.
    struct Case {
        Value area;
        bool ok;
        int current;
    } cases[] = {
        {Value::make_text("2"), true, 2},       {Value::make_text("65535"), true, 65535},
        {Value::make_text("65536"), false, 65535}, {Value::make_text("0"), false, 65535},
        {Value::make_text("007"), true, 7},     {Value::make_text("a1"), false, 7},
        {Value::make_text(" 1"), false, 7},     {Value::make_text(""), false, 7},
        {Value::make_integer(3), true, 3},      {Value::make_number(4.8, 1), true, 4},
        {Value(), false, 4},                    {Value::make_text("99999999999999999999"), false, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(rt::DbSelectArea, {c.area})->logical(), c.ok);
        EXPECT_EQ(rt::core_state.current_area, c.current);
    }
}

// A name of one character: a digit from 1 to 9 is that area; any other
// character, the neighbours of the digits among them, names none.
TEST_F(WalkTest, SelectingAreasByOneCharacter)
{
    struct Case {
        const char* area;
        bool ok;
        int current;
    } cases[] = {
        {"1", true, 1}, {"9", true, 9},  {"0", false, 9}, {"/", false, 9}, {":", false, 9},
        {"5", true, 5}, {" ", false, 5}, {"a", false, 5}, {"\xB9", false, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(rt::DbSelectArea, {Value::make_text(c.area)})->logical(), c.ok) << c.area;
        EXPECT_EQ(rt::core_state.current_area, c.current) << c.area;
    }
}

TEST_F(WalkTest, EachAreaKeepsItsTableAndPosition)
{
    ASSERT_TRUE(use("wc10"));
    // Area 1 is left on record 3, which it must still show after area 2 opens another table.
    go(Value::make_integer(3));
    select("2");
    ASSERT_TRUE(use("empty"));
    select("1");
    EXPECT_EQ(recno_now(), 3);
    EXPECT_EQ(rt::current_table()->path(), "wc10.dbf");
    select("2");
    EXPECT_EQ(rt::current_table()->path(), "empty.dbf");
}

TEST_F(WalkTest, DbcloseallEmptiesEveryArea)
{
    ASSERT_TRUE(use("wc10"));
    select("9");
    ASSERT_TRUE(use("empty"));
    // From area 9 dbcloseall also empties area 1, and it returns true.
    EXPECT_TRUE(rt::dbcloseall(0, nullptr)->logical());
    EXPECT_FALSE(used_now());
    select("1");
    EXPECT_FALSE(used_now());
    EXPECT_TRUE(rt::dbcloseall(0, nullptr)->logical());  // over empty areas, no error
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace testing_rt
