// Counts the allocations a test program makes while a counter is alive: the
// hot paths (a field read, a macro, a pair of items) must make none.
#pragma once

#include <cstddef>

namespace testing_rt {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this counter began.
    size_t count() const;

private:
    size_t start_;
};

}  // namespace testing_rt
