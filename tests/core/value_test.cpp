// The Value's own characters: copies, moves, reuse of its buffer, and texts
// taken from its own characters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "allocation_counter.h"
#include "core/containers.h"
#include "core/value.h"

namespace {

using rt::Kind;
using rt::Value;

// The copy and the assignment must each hold their own characters, so changing the original leaves
// both at "cos10".
TEST(ValueText, CopiesOwnTheirCharacters)
{
    Value original = Value::make_text("cos10");
    Value copy(original);
    Value assigned;
    assigned = original;
    original.set_text("changed");
    EXPECT_EQ(copy.text(), "cos10");
    EXPECT_EQ(assigned.text(), "cos10");
    EXPECT_NE(copy.text().data(), original.text().data());
}

TEST(ValueText, AssignedContentCopiesALiteralsCharacters)
{
    static const char literal[] = "wc10";
    Value source;
    // set_literal makes text() point straight at the literal; assign_content must still copy the
    // characters into the target.
    source.set_literal(literal, 4);
    Value target;
    target.assign_content(source);
    EXPECT_EQ(target.text(), "wc10");
    EXPECT_NE(target.text().data(), literal);
    EXPECT_EQ(source.text().data(), literal);
}

// The text is longer than a small buffer, so the move hands over storage and the source must read
// empty.
TEST(ValueText, MovesLeaveTheSourceEmptyAndTheTargetWhole)
{
    Value source = Value::make_text("a longer text than any small buffer would hold");
    Value moved(std::move(source));
    EXPECT_EQ(moved.text(), "a longer text than any small buffer would hold");
    EXPECT_TRUE(source.text().empty());

    Value assigned = Value::make_text("old");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.text(), "a longer text than any small buffer would hold");
    EXPECT_TRUE(moved.text().empty());
}

TEST(ValueText, ARowOfValuesKeepsItsTextsWhenItGrows)
{
    std::vector<Value> row;
    // Growing the vector to 100 elements relocates the Values, and each text must survive its
    // move.
    for (int i = 0; i < 100; ++i)
        row.push_back(Value::make_text("C" + std::to_string(i)));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(row[i].text(), "C" + std::to_string(i));
}

TEST(ValueText, ATextTakenFromItsOwnCharactersComesOutWhole)
{
    Value v = Value::make_text("  NUMBER");
    // text() returns a view into v's own buffer, so set_text must read those characters before
    // overwriting them.
    v.set_text(v.text().substr(2));
    EXPECT_EQ(v.text(), "NUMBER");
    // Assigning a Value's content to itself must leave the text unchanged.
    v.assign_content(v);
    EXPECT_EQ(v.text(), "NUMBER");
}

TEST(ValueText, TextsOfEveryLengthAreCopiedWhole)
{
    for (size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += char('A' + i % 26);
        Value source = Value::make_text(text);
        Value copy;
        copy.assign_content(source);
        EXPECT_EQ(copy.text(), text) << n;
        // From its own characters, one place further on.
        copy.set_text(copy.text().substr(n > 0 ? 1 : 0));
        EXPECT_EQ(copy.text(), text.substr(n > 0 ? 1 : 0)) << n;
    }
}

TEST(ValueText, OtherKindsShowNoCharacters)
{
    Value v = Value::make_text("C12");
    // Once the Value holds a number, text() is empty; setting "" afterwards makes it a Text again.
    v.set_number(1.5, 1);
    EXPECT_TRUE(v.text().empty());
    v.set_text("");
    EXPECT_TRUE(v.is(Kind::Text));
    EXPECT_TRUE(v.text().empty());
}

TEST(ValueText, AValueReusedForTextsOfTheSameLengthAllocatesOnce)
{
    Value field_name;
    Value variable;
    field_name.set_text("C1000");
    variable.assign_content(field_name);
    // From here on, no allocation may happen. Every name is "C" plus four digits, five characters
    // like "C1000", so the buffers first sized stay big enough.
    const testing_rt::AllocationCounter counter;
    for (int i = 1000; i < 2000; ++i) {
        field_name.set_number(0, 0);  // a temporary released between texts
        field_name.set_text("C" + std::to_string(i).substr(0, 4));
        variable.assign_content(field_name);
    }
    EXPECT_EQ(variable.text(), "C1999");
    EXPECT_EQ(counter.count(), 0u);
}

TEST(ValueShared, CopiesShareAnArrayAndMovesHandItOver)
{
    Value array;
    Value* elements[] = {nullptr};
    rt::array_new(&array, 0, 1, elements);
    ASSERT_TRUE(array.is(Kind::Array));
    Value copy(array);
    // Copies point at the same shared array; the move leaves the moved-from copy's shared() null.
    EXPECT_EQ(copy.shared(), array.shared());
    Value moved(std::move(copy));
    EXPECT_EQ(moved.shared(), array.shared());
    EXPECT_EQ(copy.shared(), nullptr);
}

}  // namespace
