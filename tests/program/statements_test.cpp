// The program's statements: the lines it reports, the screen it leaves, its
// close-down and the errors its roads raise.
#include <gtest/gtest.h>

#include "core/containers.h"
#include "core/variables.h"
#include "module.h"
#include "program_fixture.h"

namespace {

using testing_rt::Observed;
using testing_rt::ProgramTest;

class StatementsTest : public ProgramTest {};

// Drops trailing spaces; an all-space row gives "" because npos + 1 wraps to 0.
std::string trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

TEST_F(StatementsTest, LinesAreReportedInTheProceduresOrder)
{
    // Counts 1, 0 and 2: item 2 has no share, so only the pair (1, 3) runs the pair lines.
    write_tables({{"1", "0.5", "0.5"}, {"0.5", "1", "0.5"}, {"0.5", "0.5", "1"}}, {"1", "0", "2"});
    Observed r = run();
    // The lines of one pair term, appended once for that single pair.
    std::vector<int> pair = {23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    std::vector<int> expected = {1, 2, 2, 4, 5, 5, 6, 6, 8, 9,
                                 10, 10, 11, 15, 16, 17,       // item 1
                                 18, 18, 19, 20, 21,          // record 2 passed over
                                 18, 19};
    expected.insert(expected.end(), pair.begin(), pair.end());
    for (int line : {18, 34, 35,                    // inner loop ends
                     10, 11, 12, 13,                // record 2 passed over
                     10, 11, 15, 16, 17, 18, 18, 34, 35,  // item 3 pairs with nothing
                     10, 37, 38, 38, 39, 39, 40, 41, 42, 43, 45, 45, 45, 45, 45, 45, 45, 46})
        expected.push_back(line);
    // Compared whole, so a line reported more often, less often or in another order fails the
    // test.
    EXPECT_EQ(r.lines, expected);
}

TEST_F(StatementsTest, TheScreenShowsTheResultOnRow11AndThePromptOnRow14WithTheKeysRead)
{
    // Counts 1 and 3 with similarity 0.5: total 4, so d = 2 * (1/4) * (3/4) * (1 - 0.5) = 0.1875,
    // shown with six decimals right-aligned in ten as "  0.187500".
    write_tables({{"1", "0.5"}, {"0.5", "1"}}, {"1", "3"}, 4, 2);
    // The three queued keys appear after the prompt by name, ending with Return.
    Observed r = run({28, -1, 13});
    for (int row : {0, 9, 10, 12, 13, 15})
        EXPECT_EQ(trimmed(r.screen[row]), "") << row;
    EXPECT_EQ(trimmed(r.screen[11]), "The Stirling-Rao diversity (over the full matrix) is   0.187500");
    EXPECT_EQ(trimmed(r.screen[14]), "Press any key to continue ... F1F2Return");
    EXPECT_EQ(r.status, 0);
}

TEST_F(StatementsTest, CloseDownReleasesTheVariablesAndEmptiesGetlist)
{
    write_tables({{"1", "0.5"}, {"0.5", "1"}}, {"1", "3"});
    Observed r = run();
    EXPECT_EQ(r.status, 0);
    // After the end, none of the working variables is still defined.
    for (app::Var v : {app::VSum, app::D, app::VRecNo, app::VNumber, app::VRecNo2, app::VNumber2, app::VCos, app::H})
        EXPECT_FALSE(rt::var_defined(app::slots[v])) << v;
    rt::Array* getlist = rt::as_array(*app::own(app::GetList));
    ASSERT_NE(getlist, nullptr);
    EXPECT_TRUE(getlist->elements.empty());
    EXPECT_TRUE(app::own(app::Nil)->is(rt::Kind::Nil));
}

TEST_F(StatementsTest, TheTablesAreLeftByteForByteAsTheyWere)
{
    write_tables({{"1", "0.5"}, {"0.5", "1"}}, {"1", "3"});
    // Read before the run, so the bytes can be compared with those after it.
    auto cos = testing_rt::file_bytes(path("cos10.dbf"));
    auto wc = testing_rt::file_bytes(path("wc10.dbf"));
    run();
    EXPECT_EQ(testing_rt::file_bytes(path("cos10.dbf")), cos);
    EXPECT_EQ(testing_rt::file_bytes(path("wc10.dbf")), wc);
}

TEST_F(StatementsTest, AMissingMatrixRaises322AtLine26ForEveryPair)
{
    testing_rt::DbfWriter wc;
    wc.field("NUMBER", 'N', 8, 0).record({"1"}).record({"2"}).record({"3"});
    wc.write(path("wc10.dbf"));
    Observed r = run();
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].code, 322);
    EXPECT_EQ(r.errors[0].descriptio, "No database opened;in work area 1");
    EXPECT_EQ(r.errors[0].procedure, "quarlen8");
    EXPECT_EQ(r.errors[0].line, 26);
    // Every pair then fails again at 26 and at 29, where the empty name adds a text.
    int at26 = 0, at29 = 0;
    for (const auto& e : r.errors) {
        at26 += e.line == 26 && e.code == 322;
        at29 += e.line == 29 && e.code == 201;
    }
    EXPECT_EQ(at26, 3);
    EXPECT_EQ(at29, 3);
    // record_error returns instead of ending the run, so the program reaches its normal end with
    // status 0.
    EXPECT_EQ(r.status, 0);
}

TEST_F(StatementsTest, AMissingCountTableMakesTheTotalFailAtLine6And8)
{
    // The count table is removed after it is written, leaving only the matrix.
    write_tables({{"1"}}, {"1"});
    std::remove(path("wc10.dbf").c_str());
    Observed r = run();
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].line, 6);
    EXPECT_EQ(r.errors[0].descriptio, "No database opened;in work area 2");
    EXPECT_EQ(r.errors[1].line, 8);
    // The total fails, so no pair term runs and d stays an integer.
    EXPECT_TRUE(r.pairs.empty());
    EXPECT_TRUE(r.d_is_integer);
}

TEST_F(StatementsTest, ACountTableWithoutTheNumberFieldRaises307ThenForEachRecord)
{
    // Written with no counts, then replaced by a count table whose only field is AMOUNT.
    write_tables({{"1", "0.5"}, {"0.5", "1"}}, {});
    testing_rt::DbfWriter wc;
    wc.field("AMOUNT", 'N', 8, 0).record({"1"}).record({"2"});
    wc.write(path("wc10.dbf"));
    Observed r = run();
    ASSERT_GE(r.errors.size(), 4u);
    EXPECT_EQ(r.errors[0].code, 307);
    EXPECT_EQ(r.errors[0].descriptio, "undefined variable;access of variable 'NUMBER' attempted");
    EXPECT_EQ(r.errors[0].procedure, "cb_1_6_21");
    EXPECT_EQ(r.errors[0].line, 6);
    EXPECT_EQ(r.errors[1].code, 201);
    EXPECT_EQ(r.errors[1].descriptio, "data type mismatch;only dates or numerics can be added to numerics");
    EXPECT_EQ(r.errors[2].code, 307);
    EXPECT_EQ(r.errors[3].code, 201);
}

TEST_F(StatementsTest, AMatrixWithFewerFieldsThanItemsFailsAtLine29)
{
    testing_rt::DbfWriter cos;
    // Two records of counts, but the matrix has only the field C1.
    cos.field("C1", 'N', 4, 2).record({"1"}).record({"0.5"});
    cos.write(path("cos10.dbf"));
    testing_rt::DbfWriter wc;
    wc.field("NUMBER", 'N', 8, 0).record({"1"}).record({"1"});
    wc.write(path("wc10.dbf"));
    Observed r = run();
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].line, 29);
    EXPECT_EQ(r.errors[0].descriptio, "data type mismatch;only dates or numerics can be added to numerics");
}

TEST_F(StatementsTest, AMatrixWithFewerRecordsCountsThosePairsAsFullyDissimilar)
{
    testing_rt::DbfWriter cos;
    cos.field("C1", 'N', 4, 2).field("C2", 'N', 4, 2).field("C3", 'N', 4, 2);
    // A single record: pairs (1, 2) and (1, 3) read similarity 1 from it and add nothing.
    cos.record({"1", "1", "1"});
    cos.write(path("cos10.dbf"));
    testing_rt::DbfWriter wc;
    wc.field("NUMBER", 'N', 8, 0).record({"1"}).record({"1"}).record({"2"});
    wc.write(path("wc10.dbf"));
    Observed r = run();
    EXPECT_TRUE(r.errors.empty());
    // Only the pair (2, 3) reads past the last record: 2 * (1/4) * (2/4) * 1.
    volatile double total = 4;
    EXPECT_EQ(r.d, (1 / total) * (2 / total) * (1.0 - 0.0) * 2);
}

TEST_F(StatementsTest, AColumnNamedLikeAWorkingVariableNeverStandsInForIt)
{
    // Each working variable has a column of its name in the table that is
    // current where the program reads it; none of them is read.
    testing_rt::DbfWriter cos;
    // Field names in mixed case, matching the working variables vcos, vrecno and vrecno2.
    cos.field("VCOS", 'N', 4, 2).field("vrecno", 'N', 4, 2).field("VRecNo2", 'N', 4, 2);
    // The similarity 9 for items 1 and 3 makes that pair's term negative.
    cos.record({"1", "0.25", "9"}).record({"0.25", "1", "0.5"}).record({"9", "0.5", "1"});
    cos.write(path("cos10.dbf"));
    testing_rt::DbfWriter wc;
    wc.field("number", 'N', 8, 0).field("d", 'N', 4, 0).field("VSUM", 'N', 4, 0).field("vnumber", 'N', 4, 0);
    wc.field("vnumber2", 'N', 4, 0).field("vcos", 'N', 4, 2);
    for (const char* count : {"1", "1", "2"})
        wc.record({count, "7", "7", "7", "7", "0.5"});
    wc.write(path("wc10.dbf"));
    Observed r = run();
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.pairs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
    volatile double total = 4;
    // (1/16)(0.75) + (2/16)(-8) + (2/16)(0.5) = 0.046875 - 1 + 0.0625 = -0.890625, which doubles
    // to -1.78125.
    const double d = (1 / total) * (1 / total) * (1 - 0.25) + (1 / total) * (2 / total) * (1 - 9.0) +
                     (1 / total) * (2 / total) * (1 - 0.5);
    EXPECT_EQ(r.d, d * 2);
    EXPECT_EQ(r.d_decimals, 6);
    EXPECT_EQ(trimmed(r.screen[11]), "The Stirling-Rao diversity (over the full matrix) is  -1.781250");
}

}  // namespace
