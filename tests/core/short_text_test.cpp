// Short texts handled a word at a time: the copy into a Value's buffer and
// the equality test, at every length round the word sizes and with a
// difference at every position.
#include <gtest/gtest.h>

#include <string>

#include "core/text_equal.h"
#include "core/value.h"

namespace {

const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";

TEST(ShortTextTest, EqualityFindsADifferenceAtEveryPosition)
{
    for (size_t n = 0; n <= 24; ++n) {
        const std::string a = alphabet.substr(0, n);
        std::string b = a;
        EXPECT_TRUE(rt::same_text(a, b)) << n;
        for (size_t i = 0; i < n; ++i) {
            std::string c = a;
            c[i] = '_';
            EXPECT_FALSE(rt::same_text(a, c)) << n << " at " << i;
            EXPECT_FALSE(rt::same_text(c, a)) << n << " at " << i;
        }
        EXPECT_FALSE(rt::same_text(a, a + "X")) << n;
        EXPECT_FALSE(rt::same_text(a + "X", a)) << n;
    }
}

TEST(ShortTextTest, CopyKeepsEveryCharacterAtEveryLength)
{
    for (size_t n = 0; n <= 24; ++n) {
        rt::Value v;
        v.set_text("longer text that fills the buffer first");
        const std::string s = alphabet.substr(0, n);
        v.set_text(s);
        EXPECT_EQ(v.text(), s) << n;
    }
}

// A text taken from the Value's own buffer: every word is read before any is
// written.
TEST(ShortTextTest, CopyFromTheValuesOwnCharacters)
{
    for (size_t n = 1; n <= 24; ++n)
        for (size_t from = 0; from + n <= alphabet.size(); ++from) {
            rt::Value v;
            v.set_text(alphabet);
            v.set_text(v.text().substr(from, n));
            EXPECT_EQ(v.text(), alphabet.substr(from, n)) << n << " from " << from;
        }
}

}  // namespace
