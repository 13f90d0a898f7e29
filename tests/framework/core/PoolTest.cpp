/*
 * Checks how three pools recycle what they hand out, mostly by comparing addresses: the same
 * pointer after a release means reuse, a different one means a fresh object or buffer. The object
 * pool tests also follow its counters through double releases, foreign pointers and Clear. The
 * list pool and the string builder cache are static, so their tests must return what they took or
 * work on a thread of their own.
 */
#include "framework/core/ListPool.h"
#include "framework/core/ObjectPool.h"
#include "framework/core/StringBuilderPool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

using Corvane::ExList;
using Corvane::ListPool;
using Corvane::ObjectPool;
using Corvane::StringBuilderPool;

namespace {

struct Item {
    int gets = 0;
    int releases = 0;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // The two callbacks run on Get and on Release and count into the item itself, so a test can
    // tell an accepted release from an ignored one.
    ObjectPool<Item> mPool{[](Item& item) { ++item.gets; }, [](Item& item) { ++item.releases; }};
};

TEST_F(ObjectPoolTest, ReusesReleasedObjectsAndCountsThem) {
    Item* a = mPool.Get();
    Item* b = mPool.Get();
    EXPECT_NE(a, b);
    mPool.Release(a);
    EXPECT_EQ(mPool.countAll(), 2);
    EXPECT_EQ(mPool.countInactive(), 1);
    EXPECT_EQ(mPool.countActive(), 1);

    EXPECT_EQ(mPool.Get(), a);
    EXPECT_EQ(a->gets, 2);
    EXPECT_EQ(a->releases, 1);
    EXPECT_EQ(mPool.countAll(), 2);
}

TEST_F(ObjectPoolTest, AnObjectReleasedTwiceIdlesOnce) {
    Item* a = mPool.Get();
    Item* b = mPool.Get();
    mPool.Release(a);
    mPool.Release(a);
    EXPECT_EQ(mPool.countInactive(), 1);
    EXPECT_EQ(a->releases, 1);

    // Not only straight after: a repeat behind another object must not hand `a` out twice either.
    mPool.Release(b);
    // The idle objects are now a and b, with b released last, so comparing with the latest release
    // alone would miss this repeat.
    mPool.Release(a);
    EXPECT_EQ(mPool.countInactive(), 2);
    // Two idle objects and one new one make three addresses; had a been listed twice, the set
    // would hold two.
    std::set<Item*> handedOut{mPool.Get(), mPool.Get(), mPool.Get()};
    EXPECT_EQ(handedOut.size(), 3u);
}

TEST_F(ObjectPoolTest, RefusesObjectsItDidNotMake) {
    Item foreign;
    // With assertions on, the statement dies in a child process; in a release build it runs right
    // here, so the checks below must hold either way.
    EXPECT_DEBUG_DEATH(mPool.Release(&foreign), "");
    EXPECT_DEBUG_DEATH(mPool.Release(nullptr), "");
    EXPECT_EQ(mPool.countInactive(), 0);
    EXPECT_NE(mPool.Get(), &foreign);
}

TEST_F(ObjectPoolTest, ClearDropsIdleObjectsAndKeepsHandedOutOnesUsable) {
    Item* kept = mPool.Get();
    mPool.Release(mPool.Get());
    mPool.Clear();
    EXPECT_EQ(mPool.countAll(), 0);
    EXPECT_EQ(mPool.countInactive(), 0);

    mPool.Release(kept);
    // Clear set the total to 0 while kept was still out, so its return leaves 0 made minus 1 idle,
    // which is -1 active.
    EXPECT_EQ(mPool.countActive(), -1);
    EXPECT_EQ(mPool.Get(), kept);
}

TEST(ListPoolTest, HandsOutEmptyListsAndReusesThem) {
    ExList<int>* list = ListPool<int>::Get();
    list->Add(1);
    list->Add(2);
    ListPool<int>::Release(list);
    ExList<int>* again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->Count(), 0u);
    ListPool<int>::Release(again);
}

TEST(StringBuilderPoolTest, ReusesOneSmallBufferPerThread) {
    std::thread([] { // a fresh thread starts with an empty cache
        constexpr std::size_t kMax = StringBuilderPool::kMaxCachedCapacity;
        std::string builder = StringBuilderPool::Aquire(100);
        builder += "hello";
        // A capacity of 100 puts the text on the heap, so the address survives moves and
        // identifies the buffer.
        const char* buffer = builder.data();
        EXPECT_EQ(StringBuilderPool::GetString(std::move(builder)), "hello");

        std::string reused = StringBuilderPool::Aquire(50);
        EXPECT_EQ(reused.data(), buffer);
        EXPECT_TRUE(reused.empty());
        // While one is acquired the cache is empty, so a nested builder has a buffer of its own.
        EXPECT_NE(StringBuilderPool::Aquire(50).data(), buffer);
        const std::size_t capacity = reused.capacity();
        StringBuilderPool::Release(std::move(reused));
        std::thread([&] { EXPECT_NE(StringBuilderPool::Aquire(50).data(), buffer); }).join();

        // Only a request below the cached capacity is served from the cache.
        EXPECT_NE(StringBuilderPool::Aquire(capacity).data(), buffer);
        EXPECT_EQ(StringBuilderPool::Aquire(capacity - 1).data(), buffer);

        // The line above took the cached buffer and let it go, so the cache is empty here and an
        // oversized builder would show up in the next request if it were kept.
        StringBuilderPool::Release(StringBuilderPool::Aquire(kMax + 1));
        EXPECT_LE(StringBuilderPool::Aquire(10).capacity(), kMax);
    })
        .join();
}

} // namespace
