// Arrays and code blocks: array_new, array_get, array_resize, block_new and
// block_eval.
#include <gtest/gtest.h>

#include <vector>

#include "core/containers.h"
#include "core/error.h"
#include "core/variables.h"
#include "operands.h"

namespace {

using namespace operands;
using rt::Kind;
using testing_rt::RuntimeTest;

class ContainersTest : public RuntimeTest {};

// The value list ends at nullptr. With count 4 and two values, elements 2 and 3 stay Nil. Each
// element is a copy: the Field flag is dropped, the width 8 is kept, and later changes to the
// sources do not show.
TEST_F(ContainersTest, ArrayNewCopiesTheValuesUntilTheListEnds)
{
    rt::Value count = field(number(3, 0, 8));
    rt::Value name = text("abc");
    rt::Value* values[] = {&count, &name, nullptr};
    rt::Value* a = rt::array_new(rt::temp_new(), 4, 1, values);
    rt::Array* array = rt::as_array(*a);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->elements.size(), 4u);
    EXPECT_EQ(array->elements[0].number(), 3);
    EXPECT_EQ(array->elements[0].width(), 8);
    EXPECT_FALSE(array->elements[0].has(rt::Value::Field));
    EXPECT_EQ(array->elements[1].text(), "abc");
    EXPECT_TRUE(array->elements[2].is(Kind::Nil));
    EXPECT_TRUE(array->elements[3].is(Kind::Nil));

    // These changes to the sources after construction check that the elements were copied, not
    // referenced.
    count.set_number(9, 0, 8);
    name.set_text("xyz");
    EXPECT_EQ(array->elements[0].number(), 3);
    EXPECT_EQ(array->elements[1].text(), "abc");
}

// With count 0 the list pointer may be nullptr, because no value is read.
TEST_F(ContainersTest, ArrayNewWithCountZeroIsEmptyAndReadsNoValues)
{
    rt::Value* a = rt::array_new(rt::temp_new(), 0, 1, nullptr);
    ASSERT_NE(rt::as_array(*a), nullptr);
    EXPECT_TRUE(rt::as_array(*a)->elements.empty());
}

// Copying an undefined variable raises 307, with the name upper-cased in the text. The array is
// still built, and that element is left Nil.
TEST_F(ContainersTest, CopyingAnUndefinedVariableIntoAnArrayRaises307)
{
    enter_procedure("cb_1_6_21", 6);
    rt::Value* values[] = {rt::var_value(rt::var_register("number")), nullptr};
    rt::Value* a = rt::array_new(rt::temp_new(), 1, 1, values);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 307);
    EXPECT_EQ(raised_text(errors()[0]), "access of variable 'NUMBER' attempted");
    EXPECT_TRUE(rt::as_array(*a)->elements[0].is(Kind::Nil));
}

TEST_F(ContainersTest, ArrayGetReturnsTheElementItselfForEachKindOfIndex)
{
    rt::Value one = integer(10), two = integer(20);
    rt::Value* values[] = {&one, &two, nullptr};
    rt::Value* a = rt::array_new(rt::temp_new(), 2, 1, values);
    rt::Value* first = &rt::as_array(*a)->elements[0];
    rt::Value* second = &rt::as_array(*a)->elements[1];

    const struct {
        rt::Value index;
        rt::Value* element;
    } cases[] = {
        {integer(1), first}, {integer(2), second}, {number(2.9, 1), second},
        {number(1.0, 0), first}, {logical(true), first},
    };
    for (const auto& c : cases) {
        rt::Value index = c.index;
        // A copy of the index, because array_get takes a non-const pointer.
        EXPECT_EQ(rt::array_get(a, &index), c.element);
    }
    EXPECT_TRUE(errors().empty());
}

// An index outside 1..size raises 409 and gives the shared nil. 0.9 cuts to 0, and false or a text
// both read as 0. The text ends in a space.
TEST_F(ContainersTest, AnIndexOutsideTheLimitsRaises409AndGivesNil)
{
    rt::Value one = integer(10);
    rt::Value* values[] = {&one, nullptr};
    rt::Value* a = rt::array_new(rt::temp_new(), 1, 1, values);
    const struct {
        rt::Value index;
        const char* text;
    } cases[] = {
        {integer(2), "array index 2 not in limits (1..1) "},
        {integer(0), "array index 0 not in limits (1..1) "},
        {integer(-4), "array index -4 not in limits (1..1) "},
        {number(0.9, 1), "array index 0 not in limits (1..1) "},
        {logical(false), "array index 0 not in limits (1..1) "},
        {text("1"), "array index 0 not in limits (1..1) "},
    };
    for (const auto& c : cases) {
        errors().clear();
        rt::Value index = c.index;
        EXPECT_EQ(rt::array_get(a, &index), &rt::nil_value());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 409);
        EXPECT_EQ(raised_text(errors()[0]), c.text);
    }
    // A value that is not an array reads as one with limits 1..0, so every index is out of limits.
    rt::Value not_an_array = integer(5), index = integer(1);
    EXPECT_EQ(rt::array_get(&not_an_array, &index), &rt::nil_value());
    EXPECT_EQ(raised_text(errors().back()), "array index 1 not in limits (1..0) ");
}

// Filled by record_index while it is installed as the access hook. It is cleared at the start of
// the test that uses it.
std::vector<int32_t> hooked;
void record_index(int32_t i) { hooked.push_back(i); }

// The hook runs only for in-limits reads made while it is installed. Index 3 is out of limits, and
// the last read happens after the reset, so just the first index is recorded.
TEST_F(ContainersTest, TheAccessHookSeesEveryIndexRead)
{
    rt::Value one = integer(10);
    rt::Value* values[] = {&one, nullptr};
    rt::Value* a = rt::array_new(rt::temp_new(), 1, 1, values);
    rt::Value index = integer(1), beyond = integer(3);
    hooked.clear();
    rt::core_state.array_access_hook = record_index;
    rt::array_get(a, &index);
    rt::array_get(a, &beyond);
    rt::core_state.array_access_hook = nullptr;
    rt::array_get(a, &index);
    EXPECT_EQ(hooked, std::vector<int32_t>{1});
}

// Resizing keeps the same Array object, so a holder that shares it sees the new size. Resizing a
// non-array value gives it a new array filled from the list.
TEST_F(ContainersTest, ArrayResizeKeepsTheArraySharedByItsHolders)
{
    rt::Value one = integer(1), two = integer(2);
    rt::Value* values[] = {&one, &two, nullptr};
    rt::Value* a = rt::array_new(rt::temp_new(), 2, 1, values);
    rt::Value* holder = rt::temp_new();
    // assign_content leaves both Values on the one Array, as the pointer check after the resize
    // shows.
    holder->assign_content(*a);

    rt::array_resize(a, 0, 0, nullptr);
    EXPECT_EQ(rt::as_array(*a), rt::as_array(*holder));
    EXPECT_TRUE(rt::as_array(*holder)->elements.empty());

    rt::Value* plain = rt::temp_new();
    // Count 3 with a two-value list: element 1 is copied from two, and element 2 stays Nil.
    rt::array_resize(plain, 3, 1, values);
    ASSERT_NE(rt::as_array(*plain), nullptr);
    ASSERT_EQ(rt::as_array(*plain)->elements.size(), 3u);
    EXPECT_EQ(rt::as_array(*plain)->elements[1].integer(), 2);
}

// A count above 65535 is clamped to 65535, and a negative count gives an empty array.
TEST_F(ContainersTest, ArrayCountStopsAt65535)
{
    rt::Value* a = rt::array_new(rt::temp_new(), 70000, 0, nullptr);
    EXPECT_EQ(rt::as_array(*a)->elements.size(), 65535u);
    a = rt::array_new(rt::temp_new(), -1, 0, nullptr);
    EXPECT_TRUE(rt::as_array(*a)->elements.empty());
}

int block_calls = 0;
// Gives argv[0] plus argc, or 0 with no arguments. For example, 7 with argc 1 gives 8. block_calls
// counts the calls.
rt::Value* count_arguments(int argc, rt::Value** argv)
{
    ++block_calls;
    rt::Value* r = rt::temp_new();
    r->set_integer(argc > 0 ? argv[0]->integer() + argc : argc);
    return r;
}

// block_eval passes argc and argv on to the block's function. On a value that is not a block it
// gives the shared nil without calling anything, so block_calls stays 2.
TEST_F(ContainersTest, BlocksCallTheirCodeWithTheArguments)
{
    rt::Value* b = rt::block_new(rt::temp_new(), count_arguments, 1);
    ASSERT_TRUE(b->is(Kind::Block));
    block_calls = 0;
    rt::Value seven = integer(7);
    rt::Value* args[] = {&seven};
    EXPECT_EQ(rt::block_eval(b, 1, args)->integer(), 8);
    EXPECT_EQ(rt::block_eval(b, 0, nullptr)->integer(), 0);
    EXPECT_EQ(block_calls, 2);

    rt::Value not_a_block = integer(1);
    EXPECT_EQ(rt::block_eval(&not_a_block, 0, nullptr), &rt::nil_value());
    EXPECT_EQ(block_calls, 2);
}

}  // namespace
