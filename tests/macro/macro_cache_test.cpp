// The cache of compiled macros: a name that had no variable is found once a
// table makes one, names are read by the field-first rule at every
// evaluation, and a repeated macro allocates nothing in the steady state.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "allocation_counter.h"
#include "core/frame.h"
#include "core/variables.h"
#include "fake_table.h"
#include "macro/macro.h"
#include "runtime_fixture.h"

namespace {

using testing_rt::FakeTable;
using testing_rt::RuntimeTest;

class MacroCacheTest : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        enter_procedure("quarlen8", 29);
    }

    // Allocations made by `evaluations` evaluations of chars after a first
    // one, releasing temporaries as a loop head does.
    size_t allocations_of(const char* chars, int evaluations)
    {
        // The mark is taken before the first evaluation, so each release returns the temporaries
        // to the same height. That first evaluation sits outside the counter, so compiling and
        // caching the text is not counted, only the repeats.
        const uint32_t mark = rt::temps_height();
        rt::macro_eval(chars);
        rt::temps_release(mark);
        // The counter starts after the warm-up evaluation, so its count covers only the loop.
        testing_rt::AllocationCounter counter;
        for (int i = 0; i < evaluations; ++i) {
            rt::macro_eval(chars);
            rt::temps_release(mark);
        }
        return counter.count();
    }
};

TEST_F(MacroCacheTest, ANameWithoutAVariableIsFoundOnceATableMakesOne)
{
    // Both texts fail before any table exists. They must then succeed once FakeTable binds LATER
    // in area 1, so a failed lookup is not kept as a final answer.
    EXPECT_EQ(rt::macro_eval("later"), &rt::error_result());
    EXPECT_EQ(rt::macro_eval("later + 1"), &rt::error_result());
    FakeTable opened_later(1, {"LATER"}, {rt::Value::make_integer(41)});
    EXPECT_EQ(rt::macro_eval("later")->integer(), 41);
    EXPECT_EQ(rt::macro_eval("later + 1")->integer(), 42);
    // Only the two early failures were reported; the later evaluations raise nothing.
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(MacroCacheTest, AVariableAssignedAfterAFailureIsFound)
{
    // A name that is registered but never stored to counts as undefined. The same text must then
    // find it once store_integer gives it a value.
    const uint32_t v = rt::var_register("vnew");
    EXPECT_EQ(rt::macro_eval("vnew"), &rt::error_result());
    rt::store_integer(rt::var_own(v), 5);
    EXPECT_EQ(rt::macro_eval("vnew")->integer(), 5);
}

TEST_F(MacroCacheTest, TheWorkAreaIsConsultedAtEveryEvaluation)
{
    FakeTable one(1, {"COL"}, {rt::Value::make_integer(1)});
    FakeTable two(2, {"COL"}, {rt::Value::make_integer(2)});
    EXPECT_EQ(rt::macro_eval("col")->integer(), 1);
    // current_area is switched between evaluations of the one text "col". It gives area 2's field,
    // fails in area 3 (which has no table), and gives 1 again back in area 1, so the area is read
    // at evaluation time.
    rt::core_state.current_area = 2;
    EXPECT_EQ(rt::macro_eval("col")->integer(), 2);
    rt::core_state.current_area = 3;
    EXPECT_EQ(rt::macro_eval("col"), &rt::error_result());
    rt::core_state.current_area = 1;
    EXPECT_EQ(rt::macro_eval("col")->integer(), 1);
}

TEST_F(MacroCacheTest, AClosedTableIsNoLongerRead)
{
    {
        // Leaving this block destroys the table, after which its field must no longer be found.
        FakeTable closed(1, {"GONE"}, {rt::Value::make_integer(1)});
        EXPECT_EQ(rt::macro_eval("gone")->integer(), 1);
    }
    EXPECT_EQ(rt::macro_eval("gone"), &rt::error_result());
}

TEST_F(MacroCacheTest, AFieldBoundLaterInTheSameAreaIsReadWhileItIsBound)
{
    FakeTable first(1, {"COL"}, {rt::Value::make_integer(1)});
    EXPECT_EQ(rt::macro_eval("col")->integer(), 1);
    {
        FakeTable second(1, {"COL"}, {rt::Value::make_integer(2)});
        EXPECT_EQ(rt::macro_eval("col")->integer(), 2);
        // The first table's field changes while the second is bound, yet the result stays 2
        // because the later binding shadows it. Once the second table is gone, the first shows its
        // new value, 10.
        first[0].set_integer(10);
        EXPECT_EQ(rt::macro_eval("col")->integer(), 2);
    }
    EXPECT_EQ(rt::macro_eval("col")->integer(), 10);
}

TEST_F(MacroCacheTest, AFreshVariableTableIsNotConfusedWithTheOldOne)
{
    rt::store_integer(rt::var_own(rt::var_register("aaa")), 1);
    rt::store_integer(rt::var_own(rt::var_register("bbb")), 2);
    EXPECT_EQ(rt::macro_eval("bbb")->integer(), 2);
    // The runtime is torn down and set up again. Two other names are registered before bbb, so the
    // new variable table differs from the old one. The text "bbb", cached against the old table,
    // must fail and then read the fresh variable's 3, not the old 2.
    RuntimeTest::TearDown();
    SetUp();
    rt::store_integer(rt::var_own(rt::var_register("zzz")), 8);
    rt::store_integer(rt::var_own(rt::var_register("yyy")), 9);
    EXPECT_EQ(rt::macro_eval("bbb"), &rt::error_result());
    rt::store_integer(rt::var_own(rt::var_register("bbb")), 3);
    EXPECT_EQ(rt::macro_eval("bbb")->integer(), 3);
}

TEST_F(MacroCacheTest, ARepeatedMacroAllocatesNothing)
{
    // make_number's arguments are value, decimals and width, so F1 and F2 have 2 and 4 decimals.
    FakeTable cos(1, {"F1", "F2"}, {rt::Value::make_number(0.5, 2, 6), rt::Value::make_number(0.25, 4, 6)});
    rt::store_integer(rt::var_own(rt::var_register("vcos")), 0);
    // Each text runs 1001 times with the last 1000 counted. Together they cover a field, an
    // uppercase spelling, a variable, arithmetic, comparison and logic.
    EXPECT_EQ(allocations_of("f1", 1000), 0u);
    EXPECT_EQ(allocations_of("F2", 1000), 0u);
    EXPECT_EQ(allocations_of("vcos + f1 * (1 - f2)", 1000), 0u);
    EXPECT_EQ(allocations_of("f1 > f2 .and. .not. vcos = 1", 1000), 0u);
}

TEST_F(MacroCacheTest, MoreTextsThanTheCacheKeepsStillEvaluateRight)
{
    // Past its bound the cache starts again; every text, new or seen before
    // the restart, still gives its own value.
    const uint32_t mark = rt::temps_height();
    // Two rounds over 10000 distinct texts. In the second round, texts seen before the cache
    // restarted must still evaluate right; for example, "9999 + 1" gives 10000.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10000; ++i) {
            const std::string chars = std::to_string(i) + " + 1";
            // ASSERT stops at the first wrong text, and the streamed text names it.
            ASSERT_EQ(rt::macro_eval(chars)->integer(), i + 1) << chars;
            rt::temps_release(mark);
        }
    }
    // None of the 20000 evaluations may raise an error.
    EXPECT_TRUE(errors().empty());
}

// Random token soup: every evaluation gives a Value, and the error result
// exactly when an error reached the error block.
TEST_F(MacroCacheTest, RandomExpressionsNeverBreakTheEvaluator)
{
    // T1 holds "abc" and h gets a copy of it. "&h" therefore expands to a name that is neither a
    // field nor a variable here.
    FakeTable cos(1, {"F1", "T1"}, {rt::Value::make_number(0.5, 2, 6), rt::Value::make_text("abc")});
    rt::value_copy(rt::var_own(rt::var_register("h")), &cos[1]);
    // The pieces mix whole tokens with fragments: lone quotes, brackets, "f(", ":=" and "&". They
    // are joined without separators, so pieces can merge into new tokens such as "12" or "f1t1".
    const char* pieces[] = {"f1", "t1", "h", "&h", "nosuch", "1", "2.50", ".5", "'x'", "\"y\"", ".T.", ".f.",
                            "+",  "-",  "*", "/",  "=",      "==", "<>",  "#",  "<",   ">=",   ".AND.", ".OR.",
                            ".NOT.", "(", ")", " ", ":=", "f(", "&", "'", "0", "[", "."};
    // The fixed seed makes the 5000 texts the same on every run, so a failure can be reproduced
    // from its streamed text.
    std::mt19937 random(12345);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), length(1, 12);
    const uint32_t mark = rt::temps_height();
    for (int i = 0; i < 5000; ++i) {
        std::string chars;
        for (size_t n = length(random); n > 0; --n)
            chars += pieces[piece(random)];
        // The error count taken before each evaluation lets the next checks tie the error result
        // to exactly one newly raised error.
        const size_t before = errors().size();
        rt::Value* r = rt::macro_eval(chars);
        ASSERT_NE(r, nullptr) << chars;
        EXPECT_EQ(r == &rt::error_result(), errors().size() > before) << chars;
        // Any result other than the error result must be a temporary, which the release at the
        // mark frees each iteration.
        EXPECT_TRUE(r->has(rt::Value::Temporary) || r == &rt::error_result()) << chars;
        rt::temps_release(mark);
    }
}

}  // namespace
