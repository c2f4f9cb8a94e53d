// Counts allocations by replacing the global operator new of every test
// program that uses a counter.
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

size_t allocations = 0;
int counters = 0;

}  // namespace

void* operator new(std::size_t size)
{
    if (counters > 0)
        ++allocations;
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace testing_rt {

AllocationCounter::AllocationCounter() : start_(allocations) { ++counters; }
AllocationCounter::~AllocationCounter() { --counters; }
size_t AllocationCounter::count() const { return allocations - start_; }

}  // namespace testing_rt
