// Runs the whole program in this process: the real start routine, module
// and libraries, with the console on a screen in memory, tables written to a
// scratch folder, and a watch on every line report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbf_writer.h"
#include "runtime_fixture.h"

namespace testing_rt {

// What the watch saw while the program ran.
struct Observed {
    std::vector<int> lines;                // every line report, in order
    std::vector<std::pair<int, int>> pairs;  // (vrecno, vrecno2) after each pair term
    bool has_d = false;
    double d = 0;                          // `d` after the doubling
    int d_decimals = -1;
    bool d_is_integer = false;
    std::vector<std::string> screen;       // the rows when the run ended
    std::vector<RecordedError> errors;     // errors raised during the run
    int status = -1;
    // Allocations made by pair terms 100 to 199, once every column has been
    // read once (the macro cache then holds every field name).
    long steady_pair_allocations = -1;
};

class ProgramTest : public RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A matrix of `n` items with fields "C1".."Cn" of the given type, length
    // and decimals, and "wc10" with the counts in a field NUMBER N 8 0.
    void write_tables(const std::vector<std::vector<std::string>>& matrix, const std::vector<std::string>& counts,
                      int field_length = 8, int field_decimals = 2);
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // Runs the program to its end; keys are what the wait reads.
    Observed run(std::vector<int> keys = {13}, int rows = 25, int cols = 80);

    std::string folder_;
    std::string previous_dir_;
};

}  // namespace testing_rt
