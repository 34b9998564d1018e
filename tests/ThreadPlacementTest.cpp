// Moving a helper thread off its starter's processor: which processor is the one to go to, and that
// the thread goes there and is then free to be moved again.

#include "ThreadPlacement.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

TEST(ThreadPlacement, TheProcessorPlacesAfterIsCountedRoundTheAllowedOnes) {
    struct Case {
        std::vector<int> allowed;
        int processor;
        unsigned places;
        int expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 0, 1, 1},
        {{3, 4, 5, 6}, 3, 2, 5},
        {{3, 4, 5, 6}, 6, 1, 3},   // round past the last
        {{3, 4, 5, 6}, 5, 6, 3},   // more places than processors
        {{3, 4}, 3, 2, 3},         // all the way round: where it is
        {{3, 5, 9}, 4, 1, 5},      // from a processor not allowed
        {{3, 5, 9}, 12, 1, 3},
        {{3, 5, 9}, -1, 2, 5},     // from a processor not known
        {{7}, 7, 1, 7},
        {{2, 8}, 8, 0, 8},
        {{}, 0, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::processorAfter(c.allowed, c.processor, c.places), c.expected)
            << "from " << c.processor << ", " << c.places << " places, among " << c.allowed.size();
}

TEST(ThreadPlacement, AHelperMovesOffItsStartersProcessorAndKeepsTheProcessorsAllowed) {
#if defined(__linux__)
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "one processor allowed: no other to move to";
    const int starters = sys::currentProcessor();
    ASSERT_GE(starters, 0);
    int moved = -1;
    cpu_set_t after;
    CPU_ZERO(&after);
    std::thread([&] {
        sys::moveToProcessorAfter(starters, 1);
        moved = sys::currentProcessor();
        sched_getaffinity(0, sizeof after, &after);
    }).join();
    EXPECT_NE(moved, starters);
    EXPECT_TRUE(CPU_EQUAL(&before, &after)) << "the helper was left on fewer processors than the process may use";
#else
    // The system places threads itself: nothing is asked of it, and no processor is told.
    EXPECT_EQ(sys::currentProcessor(), -1);
    std::thread([] { sys::moveToProcessorAfter(0, 1); }).join();
#endif
}
