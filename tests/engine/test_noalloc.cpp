// A calculation allocates nothing: the global allocation functions of the test program count
// their calls while a run is measured. (Declared weak, so that another counting replacement in
// the same program takes over without a clash; the test then checks that counting works.)
#include "casefixture.h"
#include "engine/economics.h"
#include "engine/performance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<long> gAllocations{0};
} // namespace

__attribute__((weak)) void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void* operator new[](std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace pvz;

TEST(CalcAllocation, RunsAllocateNothing) {
    // counting must work here, or the test proves nothing
    const long probe = gAllocations.load();
    void* volatile p = ::operator new(16);
    ::operator delete(p);
    if (gAllocations.load() == probe) GTEST_SKIP() << "allocations are not counted in this build";

    for (int sys = 1; sys <= 3; ++sys)
        for (int kind = 1; kind <= 4; ++kind) {
            auto st = testfix::makeCase(sys, kind, true);
            testfix::setMonthly(*st, 1, 1, sys, 8, {0, 10, 10, 15, 20, 25, 30, 30, 25, 20, 15, 10, 10});
            testfix::setMonthly(*st, 2, 2, 1, 21, {0, .1, .1, .1, .1, .1, .2, .2, .2, .1, .1, .1, .1});
            std::string error;
            error.reserve(256);
            const long before = gAllocations.load();
            const bool ok = runPerformanceCalculation(*st, error) && runEconomicsCalculation(*st, error);
            const long during = gAllocations.load() - before;
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(during, 0) << "system " << sys << ", array " << kind;
        }
    // a refused run builds its message: the count sees allocations inside the engine
    auto st = testfix::makeCase(1, 1, false);
    st->loc.weather.latitude = 90;
    std::string error;
    const long before = gAllocations.load();
    EXPECT_FALSE(runPerformanceCalculation(*st, error));
    EXPECT_GT(gAllocations.load(), before);
}
#endif
