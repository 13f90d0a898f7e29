/*
 * Builds a column reel in an engine, sends it spin and stop requests, and checks its items,
 * pictures, state and the (mode, code) pairs it reports. MakeReel sets up the scene, points the
 * reel's callback at mCalls and runs one frame; after that the tests call Run and Stop and step
 * the frames themselves, with Settle stepping until the state is Suspend. A stop is accepted only
 * while the reel is running with no other stop pending, so Run has to come before it.
 */
#include "game/slots/SlotMachine.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using Corvane::Kit::SlotMachine;
using Corvane::Kit::SlotsState;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDistance = 100.0f;

class SlotMachineTest : public ::testing::Test {
protected:
    /// A reel of `items` items over pictures "p0" … "p{pictures-1}", filled in order unless `random`.
    SlotMachine& MakeReel(int items, int pictures, bool random = false) {
        engine::SceneObject* canvas = mEngine.CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* column = mEngine.CreateObject("column", canvas);
        // The reel takes this object as its template and destroys it once its own items exist, so
        // it can't be looked up after MakeReel.
        engine::SceneObject* item = mEngine.CreateObject("item", column);
        engine::RectTransform::Of(*item).SetSizeDelta({90.0f, 90.0f});
        item->AddComponent<engine::Image>();
        engine::SceneObject* reel = mEngine.CreateObject("reel", canvas);
        // Configured before it first becomes active, as a screen's file would be.
        reel->SetActive(false);
        SlotMachine* machine = reel->AddComponent<SlotMachine>();
        machine->mItemCount = items;
        machine->mItemDistance = kDistance;
        machine->mIsRandom = random;
        for (int i = 0; i < pictures; ++i) {
            machine->mShowSprites.push_back("p" + std::to_string(i));
        }
        machine->mItemParent.Set(column);
        machine->mDefaultItem.Set(item);
        machine->SetCallback([this](int mode, int code) { mCalls.emplace_back(mode, code); });
        reel->SetActive(true);
        mEngine.RunFrame(kFrame);
        return *machine;
    }

    static std::vector<std::string> Pictures(const SlotMachine& machine) {
        std::vector<std::string> pictures;
        for (const auto& item : machine.Items()) {
            pictures.push_back(item->Object().GetComponent<engine::Image>()->Picture());
        }
        return pictures;
    }

    /// Runs frames until the reel is idle again.
    void Settle(SlotMachine& machine) {
        // The frame runs before the state is read, so at least one step passes. A failed ASSERT
        // leaves only this helper, and the calling test carries on with its own checks.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            mEngine.RunFrame(kFrame);
            return machine.State() == SlotsState::Suspend;
        }));
    }

    engine::Engine mEngine;
    // Calls in order of arrival: first 0 for a run or 1 for a stop, then 0 for success or -1 for a
    // refusal.
    std::vector<std::pair<int, int>> mCalls;
};

} // namespace

TEST_F(SlotMachineTest, ItemsStackUpFromTheTemplateAndFillInOrder) {
    SlotMachine& machine = MakeReel(5, 3);
    ASSERT_EQ(machine.Items().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(machine.Items()[i]->Object().Name(), "SlotsItem" + std::to_string(i + 1));
        EXPECT_EQ(machine.Items()[i]->AnchoredPosition().y, static_cast<float>(i) * kDistance);
    }
    EXPECT_EQ(mEngine.Find("canvas/column/item"), nullptr) << "the template is destroyed";
    EXPECT_EQ(Pictures(machine), (std::vector<std::string>{"p0", "p1", "p2", "p0", "p1"}));
    machine.Run();
    // Item i first shows picture i mod 3, so the five items end on p1. Run deals again and carries
    // on from there, which puts p2 at the bottom instead of p0.
    EXPECT_EQ(Pictures(machine), (std::vector<std::string>{"p2", "p0", "p1", "p2", "p0"}));
    EXPECT_EQ(machine.State(), SlotsState::Running);
}

// Stopped after runs of different lengths (so the column has wrapped to different places), the item that
// lands on the line sits exactly on it and shows the requested picture, and the reel reports both steps.
TEST_F(SlotMachineTest, StopsOnTheRequestedPicture) {
    struct Case {
        int frames;
        int result;
    };
    for (const Case c : {Case{1, 0}, Case{7, 4}, Case{13, 2}, Case{40, 3}, Case{101, 1}}) {
        mCalls.clear();
        SlotMachine& machine = MakeReel(5, 5, true);
        machine.Run();
        for (int i = 0; i < c.frames; ++i) {
            mEngine.RunFrame(kFrame);
        }
        machine.Stop(c.result);
        Settle(machine);
        int onLine = 0;
        for (const auto& item : machine.Items()) {
            if (item->AnchoredPosition().y == 0.0f) {
                ++onLine;
                EXPECT_EQ(item->Object().GetComponent<engine::Image>()->Picture(),
                          "p" + std::to_string(c.result))
                    << c.frames << " frames";
            }
        }
        EXPECT_EQ(onLine, 1) << c.frames << " frames";
        EXPECT_EQ(mCalls, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}})) << c.frames << " frames";
        // A leftover canvas would share its name with the next round's, so it goes now, with a
        // frame run before another reel is made.
        mEngine.Destroy(mEngine.Find("canvas"));
        mEngine.RunFrame(kFrame);
    }
}

TEST_F(SlotMachineTest, RequestsOutOfTurnAreRefusedAndChangeNothing) {
    SlotMachine& machine = MakeReel(5, 5);
    machine.Stop(0);
    EXPECT_EQ(machine.State(), SlotsState::Suspend);
    machine.Run();
    machine.Run();
    machine.Stop(7);
    machine.Stop(-1);
    EXPECT_EQ(machine.State(), SlotsState::Running);
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(machine.State(), SlotsState::Running);
    // In order: the stop while idle is refused, the first run succeeds, the second is refused, and
    // so are stops 7 and -1, which lie outside the five pictures 0 to 4.
    EXPECT_EQ(mCalls, (std::vector<std::pair<int, int>>{{1, -1}, {0, 0}, {0, -1}, {1, -1}, {1, -1}}));
    machine.Stop(2);
    machine.Stop(2);
    EXPECT_EQ(mCalls.back(), std::make_pair(1, -1)) << "a second stop while one is pending";
    // Success of the accepted stop is reported after the refusal above, by the time the reel has
    // come to rest.
    Settle(machine);
    EXPECT_EQ(mCalls.back(), std::make_pair(1, 0));
}

TEST_F(SlotMachineTest, AFailingCallbackIsLoggedAndTheReelRunsOn) {
    SlotMachine& machine = MakeReel(4, 3);
    machine.SetCallback([](int, int) { throw std::runtime_error("owner broke"); });
    testsupport::LogCapture log;
    machine.Run();
    EXPECT_TRUE(log.Contains("owner broke"));
    // The exception stays inside Run and does not undo the change of state. The same callback is
    // still set for the stop below, which must also reach Suspend.
    EXPECT_EQ(machine.State(), SlotsState::Running);
    machine.Stop(1);
    Settle(machine);
}
