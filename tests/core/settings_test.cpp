// Numbered settings and `set`.
#include <gtest/gtest.h>

#include "core/frame.h"
#include "core/settings.h"
#include "runtime_fixture.h"

namespace {

using testing_rt::RuntimeTest;

class SettingsTest : public RuntimeTest {
protected:
    // Packs the vector into the count-and-pointer form every runtime operation takes; the vector
    // lives until op_set returns.
    rt::Value* set(std::vector<rt::Value*> args) { return rt::op_set(static_cast<int>(args.size()), args.data()); }
};

TEST_F(SettingsTest, DefaultsAreThePlatforms)
{
    EXPECT_EQ(rt::setting_int(rt::SetDecimals), 2);
    // Settings 8, 17, 62, 75, 78 and 79 start on; the next loop checks those that start off.
    for (int on : {8, 17, 62, 75, 78, 79})
        EXPECT_TRUE(rt::setting_on(on)) << on;
    for (int off : {11, 18, 21, 23, 80, 87, 98})
        EXPECT_FALSE(rt::setting_on(off)) << off;
    EXPECT_EQ(rt::setting(rt::SetAltFile)->text(), "");
}

TEST_F(SettingsTest, QueryReturnsTheValueAndChangesNothing)
{
    // With only a setting number, set returns the current value as a Logical; 87 starts off, so
    // the result is false.
    rt::Value* r = set({rt::temp_integer(87)});
    EXPECT_TRUE(r->is(rt::Kind::Logical));
    EXPECT_FALSE(r->logical());
}

TEST_F(SettingsTest, ChangeTakesOnOffByTheFirstFourCapitalsAndReturnsTheFormerValue)
{
    struct Case {
        const char* word;
        bool after;
    } cases[] = {{"on", true}, {"OFF", false}, {"On  ", true}, {"maybe", true}, {"off", false}};
    for (const Case& c : cases) {
        // The state is read before each change because the returned former value must equal it;
        // "maybe" follows "On  " and leaves 80 on.
        bool before = rt::setting_on(80);
        rt::Value* former = set({rt::temp_integer(80), rt::temp_string(c.word)});
        EXPECT_EQ(former->logical(), before) << c.word;
        EXPECT_EQ(rt::setting_on(80), c.after) << c.word;
    }
}

TEST_F(SettingsTest, ANonNumericFirstArgumentRaises311)
{
    // A text where the setting number belongs gives Nil and exactly one error with this
    // description.
    rt::Value* r = set({rt::temp_string("x")});
    EXPECT_TRUE(r->is(rt::Kind::Nil));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].descriptio, "Wrong argument count;int SET()");
}

TEST_F(SettingsTest, ASettingNumberOutOfRangeIsNoSetting)
{
    // 4294967299 is 2^32 + 3, so a number cut to 32 bits would land on 3; each must give Nil and
    // raise no error.
    for (double n : {1e300, -1e300, 4294967299.0}) {
        rt::Value number = rt::Value::make_number(n, 0);
        EXPECT_TRUE(set({&number})->is(rt::Kind::Nil)) << n;
    }
    EXPECT_TRUE(errors().empty());
}

}  // namespace
