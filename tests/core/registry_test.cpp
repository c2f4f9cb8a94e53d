// The table of callable procedures.
#include <gtest/gtest.h>

#include "core/registry.h"
#include "runtime_fixture.h"

namespace {

using testing_rt::RuntimeTest;

// Every test runs inside the shared runtime fixture, which supplies the procedure table and the
// error list.
class RegistryTest : public RuntimeTest {};

// The two procedures differ only in what they return, so a lookup's result shows which
// registration was kept.
rt::Value* first(int, rt::Value**) { return &rt::true_value(); }
rt::Value* second(int, rt::Value**) { return &rt::false_value(); }

TEST_F(RegistryTest, TheFirstEntryOfANameWins)
{
    EXPECT_TRUE(rt::proc_register("quarlen8", first));
    // A second registration under a taken name returns false and does not replace the first
    // procedure.
    EXPECT_FALSE(rt::proc_register("quarlen8", second));
    EXPECT_EQ(rt::proc_find("quarlen8"), first);
}

TEST_F(RegistryTest, LookupLowersSkipsBlanksEndsAtABlankAndComparesTenCharacters)
{
    rt::proc_register("verylongprocname", first);
    rt::proc_register("dbfidxnew", second);
    struct Case {
        const char* wanted;
        rt::Proc found;
    } cases[] = {
        {"DBFIDXNEW", second},     {" \tdbfidxnew", second}, {"dbfidxnew args", second},
        {"VERYLONGPROCxyz", first}, {"verylongpr", first},   {"dbfidx", nullptr},
        {"", nullptr},
    };
    // "VERYLONGPROCxyz" finds the first procedure because only "verylongpr" is compared, while
    // "dbfidx" is too short to match "dbfidxnew".
    for (const Case& c : cases)
        EXPECT_EQ(rt::proc_find(c.wanted), c.found) << c.wanted;
}

}  // namespace
