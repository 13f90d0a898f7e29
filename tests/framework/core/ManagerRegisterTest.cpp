/*
 * Checks that a process-wide registry keeps its managers sorted by ascending priority, refuses one
 * that is already in it, and passes a clear message on in that order. The fixture owns three
 * managers that write to one shared list when cleared, so the list shows who was reached, in what
 * order and with which state.
 */
#include "framework/core/ManagerRegister.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::ClearState;
using Corvane::IManager;
using Corvane::ManagerRegister;

namespace {

class PriorityManager : public IManager {
public:
    PriorityManager(int priority, std::vector<std::string>& cleared)
        : mPriority(priority), mCleared(cleared) {}
    int priority() const override { return mPriority; }
    void ClearData(ClearState pState) override {
        // Writes priority and state as one text, such as "5:4" for priority 5 and a state whose
        // value is 4.
        mCleared.push_back(std::to_string(mPriority) + ":" + std::to_string(static_cast<int>(pState)));
    }

private:
    int mPriority;
    std::vector<std::string>& mCleared;
};

class ManagerRegisterTest : public ::testing::Test {
protected:
    // The registry holds plain pointers to members of this fixture, which would dangle once the
    // test object is destroyed.
    void TearDown() override {
        for (IManager* manager : {&mTen, &mFive, &mTwenty}) {
            ManagerRegister::Remove(manager);
        }
    }

    // Ours only: other managers of the process may be registered too.
    std::vector<IManager*> Registered() const {
        std::vector<IManager*> ours;
        for (IManager* manager : ManagerRegister::GetAll()) {
            if (manager == &mTen || manager == &mFive || manager == &mTwenty) {
                ours.push_back(manager);
            }
        }
        return ours;
    }

    // Declared before the managers, which keep a reference to it, so it is built before them and
    // destroyed after them.
    std::vector<std::string> mCleared;
    testsupport::LogCapture mLog;
    PriorityManager mTen{10, mCleared};
    PriorityManager mFive{5, mCleared};
    PriorityManager mTwenty{20, mCleared};
};

TEST_F(ManagerRegisterTest, KeepsManagersInPriorityOrderAndRefusesDuplicates) {
    ManagerRegister::Add(&mTen);
    // Added after the 10 but expected in front of it, so the order cannot come from the calls.
    ManagerRegister::Add(&mFive);
    ManagerRegister::Add(&mTwenty);
    const std::vector<IManager*> expected{&mFive, &mTen, &mTwenty};
    EXPECT_EQ(Registered(), expected);
    EXPECT_TRUE(mLog.Errors().empty());

    ManagerRegister::Add(&mTen);
    EXPECT_EQ(Registered(), expected);
    // The line names the refused manager by its class; the call stack follows.
    const std::vector<std::string> errors = mLog.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Corvane] -->重复添加Manager (anonymous namespace)::PriorityManager "),
              std::string::npos)
        << errors[0];

    ManagerRegister::SendClearMessage(ClearState::Restart);
    // A single "10:4" shows that the refused second Add left no extra entry behind.
    EXPECT_EQ(mCleared, (std::vector<std::string>{"5:4", "10:4", "20:4"}));
}

} // namespace
