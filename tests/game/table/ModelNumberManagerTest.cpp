/*
 * Checks the table's digit displays, the counters behind them and the chase of small lights. The
 * fixture builds the displays and the lights first, then adds the display manager and runs one
 * frame, in which the manager finds them by name. A counter call clamps its value, keeps it in
 * GameData, shows it and in some cases stores it, and the tests follow one value through those
 * places. The blink and chase tests sample in the middle of a step, so that frame rounding cannot
 * decide the result.
 */
#include "game/table/ModelNumberManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameData.h"
#include "game/table/ModelNumberBase.h"
#include "game/table/NumTwinkle.h"
#include "tests/game/table/DisplayFixture.h"
#include "tests/game/table/TableModesFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using displaytest::DataDir;
using displaytest::MakeDisplay;
using displaytest::Shown;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The table's four displays (4, 2, 5 and 5 places, as in the game scene) and the light chase, with the
/// display manager on the root object after its first frame.
class ModelNumberManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The jackpot flag is static and freezes the ball display, so a value left over from
        // another test would spoil the digit checks.
        GameData::JackpotTigger = false;
        sphere = MakeDisplay(engine, "number_sphere", 4);
        partTime = MakeDisplay(engine, "number_partTime", 2);
        bonus = MakeDisplay(engine, "number_superBouns", 5);
        bonusRight = MakeDisplay(engine, "number_superBounsRight", 5);
        comma = engine.CreateObject("comma");
        // The four lights are made before NumTwinkle is added, so they are there when it begins.
        for (int i = 0; i < 4; ++i) {
            engine.CreateObject("number_comma" + std::to_string(i), comma);
        }
        twinkle = comma->AddComponent<NumTwinkle>();
        manager = engine.CreateObject("Velmoor")->AddComponent<ModelNumberManager>();
        // The first frame runs the start-up code, so the displays have to exist by now. It also
        // begins the chase, which is why the timing in the chase test counts from here.
        engine.RunFrame(kFrame);
    }
    void TearDown() override { GameData::JackpotTigger = false; }

    // The counters never hold a negative value, so the default -12345 marks a key that was not
    // written.
    int Stored(const char* key) { return engine.Settings().GetInt(key, -12345); }
    /// Index of the lit chase light, -1 when all four are dark.
    int LitLight() const {
        // Checks as it searches: lit must still be -1 when a lit light is found, so two lit lights
        // fail the test instead of hiding behind the later index.
        int lit = -1;
        for (int i = 0; i < 4; ++i) {
            if (comma->Child(static_cast<size_t>(i))->ActiveSelf()) {
                EXPECT_EQ(lit, -1) << "two chase lights lit at once";
                lit = i;
            }
        }
        return lit;
    }

    ModeStateGuard modes;
    testsupport::TempDir dir;
    // Comes after the directory it is built from, so it is destroyed first.
    engine::Engine engine{DataDir(dir.Str())};
    engine::SceneObject* sphere = nullptr;
    engine::SceneObject* partTime = nullptr;
    engine::SceneObject* bonus = nullptr;
    engine::SceneObject* bonusRight = nullptr;
    engine::SceneObject* comma = nullptr;
    NumTwinkle* twinkle = nullptr;
    ModelNumberManager* manager = nullptr;
};

TEST_F(ModelNumberManagerTest, FindsTheDisplaysAndHidesEveryPlaceAtStart) {
    EXPECT_EQ(manager->numberSphere.Get(), sphere->GetComponent<ModelNumberBase>());
    EXPECT_EQ(manager->numberPartTime.Get(), partTime->GetComponent<ModelNumberBase>());
    EXPECT_EQ(manager->numberSuperBouns.Get(), bonus->GetComponent<ModelNumberBase>());
    EXPECT_EQ(manager->numberSuperBounsRight.Get(), bonusRight->GetComponent<ModelNumberBase>());
    EXPECT_EQ(manager->numTwinkle.Get(), twinkle);
    EXPECT_EQ(manager->numberPartTimeObject.Get(), partTime);
    // MakeDisplay does not hide its places, so empty text here is the work of the start-up code.
    for (engine::SceneObject* display : {sphere, partTime, bonus, bonusRight}) {
        EXPECT_EQ(Shown(*display), "") << display->Name();
    }
}

TEST_F(ModelNumberManagerTest, CountersClampShowAndStoreTheirValues) {
    struct Case {
        const char* what;
        std::function<void(int)> set;
        int value;
        // The value after clamping, which the getter, GameData and the store must agree on. For
        // 12000 balls it is 9999, the most that four places can show; -3 becomes 0.
        int held;
        // The bonus counter drives two displays, and both must change with one call.
        std::vector<engine::SceneObject*> displays;
        const char* storedKey; // nullptr: not stored
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"balls",
         [&](int v) { manager->NormalBallCount(v); },
         12000,
         9999,
         {sphere},
         "SurlusNormalBall",
         "9999"},
        {"balls", [&](int v) { manager->NormalBallCount(v); }, -3, 0, {sphere}, "SurlusNormalBall", "0"},
        {"balls", [&](int v) { manager->NormalBallCount(v); }, 250, 250, {sphere}, "SurlusNormalBall", "250"},
        {"bonus",
         [&](int v) { manager->SuperBounsCount(v); },
         123456,
         99999,
         {bonus, bonusRight},
         "SuperBouns",
         "99999"},
        {"bonus", [&](int v) { manager->SuperBounsCount(v); }, -1, 0, {bonus, bonusRight}, "SuperBouns", "0"},
        {"party", [&](int v) { manager->NnumberPartTime(v); }, 150, 99, {partTime}, nullptr, "99"},
        {"party", [&](int v) { manager->NnumberPartTime(v); }, 30, 30, {partTime}, nullptr, "30"},
    };
    // The cases share one manager and run in order, so the GameData checks after the loop expect
    // the last value of each counter: 250, 0 and 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        c.set(c.value);
        // Setter and getter share a name and differ only in the argument, so the getter is chosen
        // here by the label of the case.
        EXPECT_EQ(c.what == std::string("balls")   ? manager->NormalBallCount()
                  : c.what == std::string("bonus") ? manager->SuperBounsCount()
                                                   : manager->NnumberPartTime(),
                  c.held);
        for (engine::SceneObject* display : c.displays) {
            EXPECT_EQ(Shown(*display), c.shown) << display->Name();
        }
        if (c.storedKey != nullptr) {
            EXPECT_EQ(Stored(c.storedKey), c.held);
        }
    }
    EXPECT_EQ(GameData::SurlusNormalBall, 250);
    EXPECT_EQ(GameData::SuperBouns, 0);
    EXPECT_EQ(GameData::SurlusPartyTime, 30);
    // The party-time seconds live only as long as the party.
    EXPECT_EQ(engine.Settings().GetInt("SurlusPartyTime", -1), -1);
}

TEST_F(ModelNumberManagerTest, DuringJackpotTheBallDisplayKeepsItsNineThousandsWhileTheCountIsStored) {
    manager->NormalBallCount(40);
    GameData::JackpotTigger = true;
    // Writes to the display directly and leaves the count at 40. The next call changes the count
    // to 39 and stores it, but during the jackpot must not touch these digits.
    manager->numberSphere->SetCurrentNumber(9999);
    manager->NormalBallCount(39);
    EXPECT_EQ(Shown(*sphere), "9999");
    EXPECT_EQ(Stored("SurlusNormalBall"), 39);

    // The jackpot's end sets the count to itself to put the real count back.
    GameData::JackpotTigger = false;
    // Passing the same value must still redraw. A shortcut for unchanged counts would leave 9999
    // on the display.
    manager->NormalBallCount(manager->NormalBallCount());
    EXPECT_EQ(Shown(*sphere), "39");
}

TEST_F(ModelNumberManagerTest, ANumberTooWideForItsDisplayIsRefusedAndTheOldDigitsStay) {
    ModelNumberBase& display = *manager->numberSphere;
    display.SetCurrentNumber(1234);
    EXPECT_EQ(Shown(*sphere), "1234");

    testsupport::LogCapture log;
    // Five digits for four places: the number is refused as a whole, not cut to fit, and logs
    // exactly one error.
    display.SetCurrentNumber(12345);
    EXPECT_EQ(Shown(*sphere), "1234");
    const std::vector<std::string> errors = log.Of(engine::LogLevel::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "电子数字显示面板长度超长"), 1);

    // A short number shows only its own places: no leading zeros.
    display.SetCurrentNumber(7);
    EXPECT_EQ(Shown(*sphere), "7");
    // Child 0 is the units place, so a one-digit number uses it and hides the other three.
    EXPECT_TRUE(sphere->Child(0)->ActiveSelf());
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(sphere->Child(i)->ActiveSelf());
    }
    // Zero still needs one digit; hiding every place would look like a display that is off.
    display.SetCurrentNumber(0);
    EXPECT_EQ(Shown(*sphere), "0");
}

TEST(ModelNumberBaseTest, ReverseAndToIntReadTextAsTheDisplaysDo) {
    EXPECT_EQ(ModelNumberBase::Reverse("1203"), "3021");
    EXPECT_EQ(ModelNumberBase::Reverse(""), "");
    struct Case {
        const char* text;
        int value;
    };
    // The whole text must be a number that fits an int. "12a" gives 0 and not 12, and 99999999999
    // gives 0 because it is too large.
    for (Case c : {Case{"42", 42}, Case{"-7", -7}, Case{"", 0}, Case{"12a", 0}, Case{"abc", 0},
                   Case{"99999999999", 0}}) {
        EXPECT_EQ(ModelNumberBase::ToInt(c.text), c.value) << c.text;
    }
}

TEST_F(ModelNumberManagerTest, TheBallDisplayBlinksEveryThreeTenthsUntilStopped) {
    manager->NormalBallCount(12);
    manager->PlayNumberSphereStateAnim();
    std::vector<bool> shown;
    // Sample in the middle of each 0.3 s step.
    engine.RunFor(0.15);
    for (int step = 0; step < 4; ++step) {
        shown.push_back(sphere->ActiveSelf());
        engine.RunFor(0.3);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));

    manager->StopNumberSphereStateAnim();
    EXPECT_TRUE(sphere->ActiveSelf());
    // Longer than three blink steps, so a blink that was still running would hide the display at
    // some point.
    engine.RunFor(1.0);
    EXPECT_TRUE(sphere->ActiveSelf());
    EXPECT_EQ(Shown(*sphere), "12");
}

TEST_F(ModelNumberManagerTest, TheChaseLightsFourStepsThenStaysDarkForThree) {
    // The chase began at the first frame: one step at once, then one every 0.4 s. Sample mid-step.
    engine.RunFor(0.2);
    std::vector<int> lit;
    for (int step = 0; step < 14; ++step) {
        lit.push_back(LitLight());
        engine.RunFor(0.4);
    }
    // One round has seven steps: four lights in turn, then three dark. The first step lights index
    // 1, so index 0 comes at the end of each round, and fourteen samples cover exactly two rounds.
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 3, -1, -1, -1, 0, 1, 2, 3, -1, -1, -1, 0}));
}

TEST_F(ModelNumberManagerTest, TheChaseAndThePartyTimeSecondsTakeTurns) {
    // One call switches both objects: false hides the chase and shows the seconds, true does the
    // reverse.
    twinkle->Show(false);
    EXPECT_FALSE(comma->ActiveSelf());
    EXPECT_TRUE(partTime->ActiveSelf());
    twinkle->Show(true);
    EXPECT_TRUE(comma->ActiveSelf());
    EXPECT_FALSE(partTime->ActiveSelf());
    // The seconds display was found even though it is hidden now.
    twinkle->Show(false);
    EXPECT_TRUE(partTime->ActiveSelf());
}

} // namespace
