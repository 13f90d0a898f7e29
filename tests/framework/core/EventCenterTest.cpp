/*
 * Pins down how callbacks are added to, removed from and run by a table keyed by event id. The
 * fixture fetches the Default table after clearing all tables, and its recorders append their
 * names to one shared list, so a test can compare both which callbacks ran and in what order.
 * Further tests cover when two callbacks count as the same, what a dispatch returns, and what
 * happens when the list is edited while it is being run.
 */
#include "framework/core/EventCenter.h"

#include "framework/core/EventId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::ActionDo;
using Corvane::EventArgs;
using Corvane::EventCenter;
using Corvane::EventId;
using Corvane::GameElement;

namespace {

class EventCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: after ClearData, Get hands out a different table, so one fetched
        // earlier would no longer be the shared one.
        EventCenter::ClearData();
        mTable = EventCenter::Get(GameElement::Default);
    }
    void TearDown() override { EventCenter::ClearData(); }

    std::shared_ptr<EventCenter> mTable;
    std::vector<std::string> mCalls;

    // Each call wraps a new lambda, so two recorders with the same name are different callbacks. A
    // test that wants to remove one has to keep the returned object or a copy of it.
    ActionDo::EventCallback<> Recorder(const std::string& name) {
        return ActionDo::EventCallback<>([this, name] { mCalls.push_back(name); });
    }
};

// Counts per object, so that removing the callback of one instance can be told from removing that
// of the other.
struct Listener {
    int calls = 0;
    void OnEvent() { ++calls; }
};

int sFreeCalls = 0;
void FreeListener() {
    ++sFreeCalls;
}

TEST_F(EventCenterTest, AnIdKeepsTheShapeOfItsFirstCallbackUntilItsListIsEmpty) {
    auto plain = Recorder("plain");
    mTable->Add(EventId::kAppPause, plain);
    // The id already holds a callback without arguments, so this one and the int-returning one
    // below are not taken in, and the dispatch runs "plain" alone.
    mTable->Add(EventId::kAppPause,
                ActionDo::EventCallback<std::string>([&](std::string) { mCalls.push_back("string"); }));
    mTable->Add(EventId::kAppPause, ActionDo::FuncCallback<int>([] { return 1; }));
    mTable->Dispatch(EventId::kAppPause);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"plain"}));

    // Once the list is empty the id takes any shape again.
    mTable->Remove(EventId::kAppPause, plain);
    mTable->Add(EventId::kAppPause,
                ActionDo::EventCallback<std::string>([&](std::string text) { mCalls.push_back(text); }));
    mTable->Dispatch(EventId::kAppPause, {std::string("again")});
    EXPECT_EQ(mCalls, (std::vector<std::string>{"plain", "again"}));
}

TEST_F(EventCenterTest, RemoveTakesTheLastOccurrenceOfTheSameCallbackOnly) {
    auto a = Recorder("A");
    auto b = Recorder("B");
    mTable->Add(1, a);
    mTable->Add(1, b);
    mTable->Add(1, a);
    // The list is A, B, A and loses its last A. Taking the first A instead would leave B, A, which
    // the order check below would catch.
    mTable->Remove(1, a);
    mTable->Dispatch(1);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"A", "B"}));

    // A copy is the same callback; another wrap of equal code, or another shape, is not.
    mCalls.clear();
    mTable->Remove(1, Recorder("A"));
    mTable->Remove(1, ActionDo::EventCallback<int>([](int) {}));
    auto copyOfB = b;
    mTable->Remove(1, copyOfB);
    mTable->Dispatch(1);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"A"}));

    // Removes the one callback left, so the dispatch after it finds nothing to run and adds no
    // second "A".
    mTable->Remove(1, a);
    mTable->Dispatch(1);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"A"}));
}

TEST_F(EventCenterTest, BoundMethodsAndFunctionsAreTheSameCallbackWhenMadeAgain) {
    Listener first;
    Listener second;
    using Callback = ActionDo::EventCallback<>;
    mTable->Add(2, Callback::Bind<&Listener::OnEvent>(&first));
    mTable->Add(2, Callback::Bind<&Listener::OnEvent>(&second));
    mTable->Add(2, Callback(&FreeListener));
    // The callback is built anew here, so it has to be matched by method and object together: the
    // one bound to first goes, the one bound to second stays.
    mTable->Remove(2, Callback::Bind<&Listener::OnEvent>(&first));
    mTable->Remove(2, Callback(&FreeListener));
    // The counter is a global and outlives the test, so a repeated run in the same process would
    // otherwise start from an old count.
    sFreeCalls = 0;
    mTable->Dispatch(2);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(sFreeCalls, 0);
}

TEST_F(EventCenterTest, DispatchPassesTheArgumentsAndReturnsTheLastResult) {
    auto sdk = EventCenter::Get(GameElement::SDK);
    std::vector<std::string> seen;
    sdk->Add(EventId::kMobileMsg, ActionDo::EventCallback<int, std::string>([&](int cmd, std::string text) {
                 seen.push_back(std::to_string(cmd) + text);
             }));
    sdk->Dispatch(EventId::kMobileMsg, {7, std::string("ok")});
    EXPECT_EQ(seen, (std::vector<std::string>{"7ok"}));

    mTable->Add(3, ActionDo::FuncCallback<int, int>([](int x) { return x + 1; }));
    mTable->Add(3, ActionDo::FuncCallback<int, int>([](int x) { return x * 10; }));
    // Both callbacks receive the 4: the first gives 5, the second 40, and the later one counts.
    // Passing one result on to the next would give 50.
    EXPECT_EQ(mTable->Dispatch<int>(3, {4}), 40);
    EXPECT_EQ(mTable->Dispatch<int>(99), std::nullopt);
    mTable->Add(4, Recorder("void"));
    // A callback does run here but yields no value, so nullopt does not tell whether anything was
    // listed under the id.
    EXPECT_EQ(mTable->Dispatch<int>(4), std::nullopt);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"void"}));
}

TEST_F(EventCenterTest, ArgumentsOfAnotherShapeRunNothing) {
    mTable->Add(5, ActionDo::EventCallback<std::string>([&](std::string) { mCalls.push_back("ran"); }));
    // A literal is a const char*, not the std::string the callback takes.
    EXPECT_DEBUG_DEATH(mTable->Dispatch(5, {"text"}), "");
    EXPECT_DEBUG_DEATH(mTable->Dispatch(5), "");
    // With NDEBUG defined, the two death checks just run their statements in this process, and
    // then this line shows that the callback was not called. In debug builds they run in a child
    // process, which has to die.
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(EventCenterTest, ADispatchRunsTheCallbacksListedWhenItStarted) {
    auto late = Recorder("late");
    auto second = Recorder("second");
    mTable->Add(6, ActionDo::EventCallback<>([&] {
                    mCalls.push_back("first");
                    mTable->Add(6, late);
                    // Although "second" is off the list by the time its turn comes, the running
                    // dispatch still calls it, and "late" has to wait.
                    mTable->Remove(6, second);
                }));
    mTable->Add(6, second);
    mTable->Dispatch(6);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "second"}));
    mCalls.clear();
    // This run adds "late" once more, which does not show, because the dispatch again goes by the
    // list as it stood at its start.
    mTable->Dispatch(6);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventCenterTest, TablesAreSharedPerElementUntilClearData) {
    auto sdk = EventCenter::Get(GameElement::SDK);
    EXPECT_EQ(EventCenter::Get(GameElement::SDK), sdk);
    EXPECT_NE(EventCenter::Get(GameElement::UI), sdk);
    sdk->Add(1, Recorder("old"));
    mTable->Add(1, Recorder("default"));
    mTable->Delete(1);
    mTable->Dispatch(1);

    EventCenter::ClearData();
    auto fresh = EventCenter::Get(GameElement::SDK);
    EXPECT_NE(fresh, sdk);
    fresh->Dispatch(1);
    // The old table is still alive because sdk shares its ownership, but ClearData has emptied it
    // as well, so "old" does not run through either table.
    sdk->Dispatch(1);
    EXPECT_TRUE(mCalls.empty());
}

} // namespace
