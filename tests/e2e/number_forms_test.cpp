// Number forms of other writers through the real binary: a matrix whose
// numeric text has exponents, as JavaScript writes it, and counts in a
// currency field.
#include <gtest/gtest.h>

#include "program_run.h"
#include "support/dbf_writer.h"

namespace e2e {
namespace {

using testing_rt::DbfWriter;

// Counts 1, 0, 1, 2 (the second item passed over); the pairs (1,3), (1,4),
// (3,4) have similarities 5e-7, 0.25 and 1.2e-7, so the diversity is
// 2 * (1/4*1/4*(1 - 5e-7) + 1/4*2/4*(1 - 0.25) + 1/4*2/4*(1 - 1.2e-7))
// = 2 * (0.06249996875 + 0.09375 + 0.124999985) = 0.5624999075.
// Read as their longest decimal prefixes, "5e-7" and "1.2e-7" would be 5
// and 1.2, and the result negative.
TEST(NumberForms, ExponentTextInTheMatrixAndCurrencyCountsGiveTheExactResult) {
    ProgramFolder folder;
    DbfWriter cos;
    for (int j = 1; j <= 4; ++j) cos.field("C" + std::to_string(j), 'N', 12, 6);
    cos.record({"1", "3e-1", "5e-7", "2.5E-1"})
        .record({"3e-1", "1", "7.5E-01", "1e+0"})
        .record({"5e-7", "7.5E-01", "1", "1.2e-7"})
        .record({"2.5E-1", "1e+0", "1.2e-7", "1"});
    cos.write((folder.path() / "cos10.dbf").string());
    DbfWriter wc;
    wc.version(0x30).field("NUMBER", 'Y', 8, 4);
    for (int64_t ten_thousandths : {10000, 0, 10000, 20000}) wc.record({DbfWriter::le_int64(ten_thousandths)});
    wc.write((folder.path() / "wc10.dbf").string());

    PtySession s(folder.options());
    ASSERT_NO_FATAL_FAILURE(wait_for_prompt(s));
    EXPECT_EQ(trimmed_row(s.screen(), 11), std::string(result_literal) + "0.5624999075");
    ASSERT_NO_FATAL_FAILURE(end_wait(s));
}

}  // namespace
}  // namespace e2e
