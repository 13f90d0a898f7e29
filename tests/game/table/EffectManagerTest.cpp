/*
 * Drives the effect manager on a bare table of named objects and checks which lamps, glows,
 * particles and sounds are on at chosen moments. EffectTable writes the wanted settings, creates
 * the objects, adds the components and runs one frame, in that order, so the start-up code finds
 * both settings and objects. The tests then call the manager and advance the engine clock with
 * RunFor, sampling between two expected changes rather than on one. The audio names,
 * Velmoor::gameTest and the GameData counters outlive a single table, so the fixture's destructor
 * puts back the first two, while the tests seed the counters through the store.
 */
#include "game/table/EffectManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/AudioManager.h"
#include "game/table/AudioResource.h"
#include "game/table/GameTest.h"
#include "game/table/LightUp.h"
#include "game/table/PartTimeWheelLight.h"
#include "game/table/Velmoor.h"
#include "tests/game/table/DisplayFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using displaytest::DataDir;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Ladder numbers as WheelLightState takes them in its first argument. 0 moves the
// EF_light_lottery_ lamps, 1 the dollar lamps and 2 the paypal lamps; 3 is already out of range.
constexpr int kLottery = 0;

/// The boxes of the table the effects light.
int Boxes() {
    return static_cast<int>(Velmoor::boxTable.Count());
}
constexpr int kDollar = 1;
constexpr int kGc = 2;

/// The table's lamps, glows and effects under the names the effect manager looks for, with whatever the
/// store holds, and the effect manager (and the sound player) on the root object after its first frame.
class EffectTable {
public:
    explicit EffectTable(const std::map<std::string, int>& stored = {}) {
        // The sound list belongs to a shared instance. mSavedNames has copied the old list by now,
        // because member initializers run before this body.
        AudioResource::Instance().audioResource.assign(GameConstData::audioResource.begin(),
                                                       GameConstData::audioResource.end());
        // Settings go in before any component exists, since the manager restores its ladders and
        // lamp count during the first frame. A value written after that frame would not be seen by
        // the start-up code under test.
        for (const auto& [key, value] : stored) {
            engine.Settings().SetInt(key, value);
        }
        // A glow is a parent object with its particle effect as a child. "effect_vomit" gets the
        // child "Particle_EF_Vomit" and "effect_vomitblue" gets "Particle_EF_Vomitblue", so hiding
        // the parent and playing the child can be checked apart.
        for (const char* glow : {"effect_vomitblue", "effect_vomit"}) {
            engine::SceneObject* box = engine.CreateObject(glow);
            Particles(std::string("Particle_EF_") +
                          (glow == std::string("effect_vomit") ? "Vomit" : "Vomitblue"),
                      box);
        }
        for (const char* name :
             {"ballIntoParticle", "effectSlotsStart", "effectPartTimeLeft", "effectPartTimeRight",
              "EF_slot_award_effect1", "EF_slot_777_effect1", "EF_slot_777_effect2", "effect_scenelight"}) {
            Particles(name, nullptr);
        }
        engine.CreateObject("EF_scene");
        for (int i = 0; i < Boxes(); ++i) {
            engine.CreateObject("EF_dengpai" + std::to_string(i));
        }
        // Six lamps for each prefix: on a prize ladder, 0 to 4 are the steps and 5 is the separate
        // party-time lamp.
        for (int i = 0; i < 6; ++i) {
            for (const char* prefix :
                 {"EF_light_paypal_", "EF_light_dollar_", "EF_light_lottery_", "EF_light_blue_C"}) {
                engine.CreateObject(prefix + std::to_string(i));
            }
        }
        for (int card : {50, 100, 150, 200, 500, 999}) {
            engine.CreateObject("starcard_" + std::to_string(card));
        }
        // Nine lamp pairs, one more than the highest count that can be shown steadily. The ninth
        // lights only in the party-time blink.
        for (int j = 0; j < 9; ++j) {
            engine.CreateObject("nomalLight" + std::to_string(j));
            engine.CreateObject("lightUp" + std::to_string(j));
        }
        for (int i = 0; i < Boxes(); ++i) {
            engine.CreateObject("award" + std::to_string(i))->AddComponent<engine::Text>();
        }
        // PlayingSounds looks this object up by name to find the audio sources, so the name and
        // the place of AudioManager must stay in step with it.
        engine::SceneObject* root = engine.CreateObject("Velmoor");
        root->AddComponent<AudioManager>();
        effects = root->AddComponent<EffectManager>();
        Velmoor::gameTest = root->AddComponent<GameTest>();
        // Runs the start-up code of the components. It comes last because the objects must exist
        // before the manager looks for them, and the tests expect the restored state as soon as
        // the constructor returns.
        engine.RunFrame(kFrame);
    }
    // The body runs before the members are destroyed, so the static gameTest handle is cleared
    // while the engine and its objects still exist. The next test then begins with the sound names
    // it would have had without this table.
    ~EffectTable() {
        AudioResource::Instance().audioResource = mSavedNames;
        Velmoor::gameTest.Reset();
    }

    bool Active(const std::string& name) const {
        // The lookup also finds hidden objects, which the checks for dark lamps depend on. A
        // missing object fails the test and reads as inactive, so a misspelt name cannot pass as a
        // lamp that is merely off.
        engine::SceneObject* object = engine.FindAny(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr && object->ActiveSelf();
    }
    engine::ParticleSystem& Effect(const std::string& name) const {
        // There is no null check here: the name must be that of an object made by Particles.
        return *engine.FindAny(name)->GetComponent<engine::ParticleSystem>();
    }
    /// The lit lamps of a prize ladder, as a string of lamp indices ("0123").
    std::string Ladder(const char* prefix) const {
        std::string lit;
        for (int i = 0; i < 6; ++i) {
            if (Active(prefix + std::to_string(i))) {
                // One character stands for one lamp, which works because the indices stay below
                // ten. With lamps 0, 1 and 5 on, the result is "015", so gaps in a ladder are
                // visible too.
                lit += static_cast<char>('0' + i);
            }
        }
        return lit;
    }
    /// The party-time lamps whose lit face shows; every unlit face must show too.
    std::string LitLamps() const {
        std::string lit;
        for (int j = 0; j < 9; ++j) {
            EXPECT_TRUE(Active("nomalLight" + std::to_string(j))) << j;
            if (Active("lightUp" + std::to_string(j))) {
                lit += static_cast<char>('0' + j);
            }
        }
        return lit;
    }
    std::string Text(const std::string& name) const {
        return engine.FindAny(name)->GetComponent<engine::Text>()->GetText();
    }
    int PlayingSounds(const std::string& clip) const {
        int playing = 0;
        for (engine::AudioSource* source : engine.FindAny("Velmoor")->GetComponents<engine::AudioSource>()) {
            // Counts sources rather than answering yes or no, so that the same clip started twice
            // on two sources gives 2 and is caught.
            playing += source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip ? 1 : 0;
        }
        return playing;
    }

    // Must be declared before the engine: the engine is built from this path, and members are
    // destroyed in reverse order, so the directory outlasts the engine that stores its settings
    // there.
    testsupport::TempDir dir;
    // Mutable gives the const reading helpers a non-const engine for their lookups.
    mutable engine::Engine engine{DataDir(dir.Str())};
    // Not owned: the component lives on the root object inside the engine and is valid as long as
    // this table is.
    EffectManager* effects = nullptr;

private:
    void Particles(const std::string& name, engine::SceneObject* parent) {
        auto* particles = engine.CreateObject(name, parent)->AddComponent<engine::ParticleSystem>();
        // Added to a live object, the effect has already begun its play on awake: start from rest instead.
        particles->SetPlayOnAwake(false);
        // One pass of one second gives the tests a known end: an effect is still playing after 0.5
        // s and has finished after 1.1 s.
        particles->SetLoop(false);
        particles->SetDuration(1.0f);
        particles->Stop();
    }

    // Copied when the member is initialized, before the constructor body replaces the list.
    const std::vector<std::string> mSavedNames = AudioResource::Instance().audioResource;
};

TEST(EffectManagerTest, StartHidesGlowsAndLightsAndRestoresTheLaddersFromTheStore) {
    EffectTable table({{"wheelLotterCurrentLightUPCount", 2},
                       {"wheelDollarCurrentLightUPCount", 0},
                       {"wheelPaypalCurrentLightUPCount", 4}});
    // A stored level is the number of lit lamps, not the index of the last one: 2 lights lamps 0
    // and 1.
    EXPECT_EQ(table.Ladder("EF_light_lottery_"), "01");
    EXPECT_EQ(table.Ladder("EF_light_dollar_"), "");
    EXPECT_EQ(table.Ladder("EF_light_paypal_"), "0123");
    EXPECT_EQ(GameData::wheelLotterCurrentLightUPCount, 2);
    EXPECT_EQ(GameData::wheelDollarCurrentLightUPCount, 0);
    EXPECT_EQ(GameData::wheelPaypalCurrentLightUPCount, 4);

    EXPECT_FALSE(table.Active("effect_vomitblue"));
    EXPECT_FALSE(table.Active("effect_vomit"));
    for (int i = 0; i < Boxes(); ++i) {
        EXPECT_FALSE(table.Active("EF_dengpai" + std::to_string(i)));
        // The box lights are hidden, yet the manager must hold a handle to each, or LightUpBox
        // would have nothing to switch on.
        EXPECT_NE(table.effects->lightCollideList[static_cast<size_t>(i)].Get(), nullptr);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(table.Active("EF_light_blue_C" + std::to_string(i)));
        // The fixture adds no such component to the lamps, so finding one shows that start-up
        // attached it.
        EXPECT_NE(
            table.engine.FindAny("EF_light_dollar_" + std::to_string(i))->GetComponent<PartTimeWheelLight>(),
            nullptr);
    }
    for (int card : {50, 100, 150, 200, 500, 999}) {
        EXPECT_FALSE(table.Active("starcard_" + std::to_string(card)));
    }
    EXPECT_EQ(table.LitLamps(), "");
}

TEST(EffectManagerTest, AStoredLampCountAboveEightStartsDarkAndIsStoredAsZero) {
    struct Case {
        int stored;
        int count;
        const char* lit;
    };
    // Each case needs its own table because the count is read from the store only at start-up. 8
    // is the last value kept; 9 and the negative -2 both fall back to 0.
    for (Case c :
         {Case{5, 5, "01234"}, Case{8, 8, "01234567"}, Case{9, 0, ""}, Case{12, 0, ""}, Case{-2, 0, ""}}) {
        SCOPED_TRACE(c.stored);
        EffectTable table({{"PartyTimeLightCount", c.stored}});
        EXPECT_EQ(GameData::PartyTimeLightCount, c.count);
        // The default of -100 tells a count written back as 0 from a key that is absent.
        EXPECT_EQ(table.engine.Settings().GetInt("PartyTimeLightCount", -100), c.count);
        EXPECT_EQ(table.LitLamps(), c.lit);
    }
}

TEST(EffectManagerTest, PartyTimeLampsShowTheCountAndMinusOneEndsTheBlink) {
    EffectTable table;
    struct Case {
        int showIndex;
        const char* lit;
    };
    // The calls follow each other on one table, so going from 8 to 1 also proves that lamps above
    // the new count are switched off. 9 is beyond the range and lights none.
    for (Case c : {Case{3, "012"}, Case{8, "01234567"}, Case{1, "0"}, Case{0, ""}, Case{9, ""}}) {
        table.effects->PartTimeLightState(c.showIndex);
        EXPECT_EQ(table.LitLamps(), c.lit) << c.showIndex;
    }

    // Party time: all nine lamps flip together every 0.5 s and the party particles play.
    table.effects->TiggerPartTimeLightState();
    // Samples at 0.25, 0.75 and 1.25 s fall midway between the flips at 0, 0.5 and 1.0 s, so a
    // frame of rounding cannot change the answer.
    table.engine.RunFor(0.25);
    EXPECT_EQ(table.LitLamps(), "012345678");
    EXPECT_TRUE(table.Effect("effectPartTimeLeft").IsPlaying());
    EXPECT_TRUE(table.Effect("effectPartTimeRight").IsPlaying());
    table.engine.RunFor(0.5);
    EXPECT_EQ(table.LitLamps(), "");
    table.engine.RunFor(0.5);
    EXPECT_EQ(table.LitLamps(), "012345678");

    table.effects->PartTimeLightState(-1);
    EXPECT_EQ(table.LitLamps(), "");
    EXPECT_FALSE(table.Effect("effectPartTimeLeft").IsPlaying());
    EXPECT_FALSE(table.Effect("effectPartTimeRight").IsPlaying());
    // Long enough for three more flips, so a blink that was still running would show.
    table.engine.RunFor(1.5);
    EXPECT_EQ(table.LitLamps(), "");
}

TEST(EffectManagerTest, TwoScoringBallsInOneInstantPlayTheBurstAndItsSoundOnce) {
    EffectTable table;
    // No frame runs between the two calls, which makes them the same instant for the engine.
    table.effects->BallIntoParticlePlay();
    table.effects->BallIntoParticlePlay();
    EXPECT_TRUE(table.Effect("ballIntoParticle").IsPlaying());
    EXPECT_EQ(table.PlayingSounds("dropIn"), 1);
    // Counted again after a frame, in case the second sound would only start with the next update.
    table.engine.RunFrame(kFrame);
    EXPECT_EQ(table.PlayingSounds("dropIn"), 1);

    // Once the burst has played out, the next ball plays it again.
    table.engine.RunFor(1.1);
    EXPECT_FALSE(table.Effect("ballIntoParticle").IsPlaying());
    table.effects->BallIntoParticlePlay();
    EXPECT_TRUE(table.Effect("ballIntoParticle").IsPlaying());
}

TEST(EffectManagerTest, TheFifthPrizeOfALadderFillsItStoresLevelZeroAndGoesDark) {
    EffectTable table({{"wheelDollarCurrentLightUPCount", 4}});
    EXPECT_EQ(table.Ladder("EF_light_dollar_"), "0123");
    table.effects->WheelLightState(kDollar, 4);
    // The level drops to 0 at once, while the lamps are still lit. The store is therefore already
    // right if the game ends during the blink.
    EXPECT_EQ(GameData::wheelDollarCurrentLightUPCount, 0);
    EXPECT_EQ(table.engine.Settings().GetInt("wheelDollarCurrentLightUPCount", -1), 0);
    // The new lamp blinks on, off, on (0, 0.3, 0.6 s); the pause before the reset is 0.7 s.
    table.engine.RunFor(0.65);
    EXPECT_EQ(table.Ladder("EF_light_dollar_"), "01234");
    table.engine.RunFor(0.1);
    EXPECT_EQ(table.Ladder("EF_light_dollar_"), "");

    // The next prizes climb the ladder from its first step again, one lamp each.
    for (int prize = 1; prize <= 3; ++prize) {
        // The second argument is the zero-based step, so the first prize passes 0 and leaves the
        // level at 1. One second lets the blink finish before the lamps are read.
        table.effects->WheelLightState(kDollar, prize - 1);
        table.engine.RunFor(1.0);
        EXPECT_EQ(GameData::wheelDollarCurrentLightUPCount, prize);
        EXPECT_EQ(table.engine.Settings().GetInt("wheelDollarCurrentLightUPCount"), prize);
        EXPECT_EQ(table.Ladder("EF_light_dollar_"),
                  std::string("0123").substr(0, static_cast<size_t>(prize)));
    }
    // The other ladders never moved.
    EXPECT_EQ(table.Ladder("EF_light_lottery_"), "");
    EXPECT_EQ(table.Ladder("EF_light_paypal_"), "");
}

TEST(EffectManagerTest, TheGcLadderWaitsASecondBeforeItGoesDark) {
    EffectTable table({{"wheelPaypalCurrentLightUPCount", 4}});
    table.effects->WheelLightState(kGc, 4);
    // 0.9 s and then 1.1 s bracket the one-second pause. On the dollar ladder, with its 0.7 s
    // pause, the first sample would already be dark.
    table.engine.RunFor(0.9);
    EXPECT_EQ(table.Ladder("EF_light_paypal_"), "01234");
    table.engine.RunFor(0.2);
    EXPECT_EQ(table.Ladder("EF_light_paypal_"), "");
}

TEST(EffectManagerTest, APartyTimePrizeLightsTheTopLampForASecondAndLeavesTheLevel) {
    EffectTable table({{"wheelPaypalCurrentLightUPCount", 3}});
    // Step 5 is not a rung: it lights lamp 5 beside the three already lit, giving "0125", and
    // neither the counter nor the store changes.
    table.effects->WheelLightState(kGc, 5);
    table.engine.RunFor(0.9);
    EXPECT_EQ(table.Ladder("EF_light_paypal_"), "0125");
    table.engine.RunFor(0.2);
    EXPECT_EQ(table.Ladder("EF_light_paypal_"), "012");
    EXPECT_EQ(GameData::wheelPaypalCurrentLightUPCount, 3);
    EXPECT_EQ(table.engine.Settings().GetInt("wheelPaypalCurrentLightUPCount"), 3);

    // A reset leaves the party-time lamp alone.
    table.effects->WheelLightState(kLottery, 5);
    // -1 asks for a reset. No time passes after the prize, so lamp 5 is still within its second
    // and must survive.
    table.effects->WheelLightState(kLottery, -1);
    EXPECT_EQ(table.Ladder("EF_light_lottery_"), "5");
}

TEST(EffectManagerTest, BadLadderInputIsLoggedAndChangesNothing) {
    // Created before the table, because the warnings are logged while the table starts up.
    testsupport::LogCapture log;
    EffectTable table({{"wheelLotterCurrentLightUPCount", 17}, {"wheelDollarCurrentLightUPCount", -3}});
    EXPECT_EQ(table.Ladder("EF_light_lottery_"), "");
    EXPECT_EQ(table.Ladder("EF_light_dollar_"), "");
    EXPECT_EQ(GameData::wheelLotterCurrentLightUPCount, 0);
    EXPECT_EQ(GameData::wheelDollarCurrentLightUPCount, 0);
    EXPECT_FALSE(log.Of(engine::LogLevel::Warning).empty());

    // The broken ladder climbs from its first step.
    table.effects->WheelLightState(kLottery, 0);
    // The new lamp blinks on, off, on at 0, 0.3 and 0.6 s, so by 0.7 s it has settled on.
    table.engine.RunFor(0.7);
    EXPECT_EQ(table.Ladder("EF_light_lottery_"), "0");

    // 3 is one past the last ladder, and the box numbers lie just outside each end of the valid
    // range 0 to Boxes() - 1.
    table.effects->WheelLightState(3, 0);
    table.effects->LightUpBox(Boxes());
    table.effects->LightUpBox(-1);
    EXPECT_EQ(table.Ladder("EF_light_paypal_"), "");
}

TEST(EffectManagerTest, ABoxLightStaysOnHalfASecondAfterTheLatestBallAndItsCounterCounts) {
    EffectTable table;
    for (int i = 0; i < Boxes(); ++i) {
        EXPECT_EQ(table.Text("award" + std::to_string(i)), "0");
    }
    table.effects->LightUpBox(2);
    EXPECT_TRUE(table.Active("EF_dengpai2"));
    // The hits come at 0 and 0.3 s. At 0.6 s the first half second is over but the second hit
    // keeps the light on; at 0.9 s, 0.6 s after that hit, it must be off.
    table.engine.RunFor(0.3);
    table.effects->LightUpBox(2);
    table.engine.RunFor(0.3);
    EXPECT_TRUE(table.Active("EF_dengpai2"));
    table.engine.RunFor(0.3);
    EXPECT_FALSE(table.Active("EF_dengpai2"));
    for (int i = 0; i < Boxes(); ++i) {
        if (i == 2) {
            continue;
        }
        EXPECT_FALSE(table.Active("EF_dengpai" + std::to_string(i)));
        EXPECT_EQ(table.Text("award" + std::to_string(i)), "0");
    }
    // Both hits count, even though the second found the light already on.
    EXPECT_EQ(table.Text("award2"), "2");
}

TEST(EffectManagerTest, ASprayGlowShowsUntilItsBurstHasPlayedOut) {
    EffectTable table;
    table.effects->CreateBallLight(0);
    EXPECT_TRUE(table.Active("effect_vomitblue"));
    EXPECT_FALSE(table.Active("effect_vomit"));
    table.engine.RunFor(0.5);
    EXPECT_TRUE(table.Effect("Particle_EF_Vomitblue").IsPlaying());
    EXPECT_TRUE(table.Active("effect_vomitblue"));
    // Brings the total to 1.2 s, past the one-second burst; the glow has to hide itself without
    // another call.
    table.engine.RunFor(0.7);
    EXPECT_FALSE(table.Active("effect_vomitblue"));

    table.effects->CreateBallLight(1);
    EXPECT_TRUE(table.Active("effect_vomit"));
    table.engine.RunFor(1.2);
    EXPECT_FALSE(table.Active("effect_vomit"));
}

TEST(EffectManagerTest, WinEffectsSwapWithTheAmbientGroup) {
    EffectTable table;
    table.effects->PlaySlotsJackpotEffect();
    EXPECT_FALSE(table.Active("EF_scene"));
    for (const char* name :
         {"effect_scenelight", "EF_slot_777_effect1", "EF_slot_777_effect2", "EF_slot_award_effect1"}) {
        EXPECT_TRUE(table.Effect(name).IsPlaying()) << name;
    }
    // The award burst is left out of the stopped effects checked below; it is a single pass that
    // ends by itself.
    table.effects->StopSlotsJackpotEffect();
    EXPECT_TRUE(table.Active("EF_scene"));
    for (const char* name : {"effect_scenelight", "EF_slot_777_effect1", "EF_slot_777_effect2"}) {
        EXPECT_FALSE(table.Effect(name).IsPlaying()) << name;
    }

    // Lets the jackpot's award burst run out first. Otherwise it could still be playing when the
    // party-time effect is checked for not starting it.
    table.engine.RunFor(1.1);
    table.effects->PlaySlotsPartyTimeEffect();
    EXPECT_FALSE(table.Active("EF_scene"));
    EXPECT_TRUE(table.Effect("EF_slot_777_effect1").IsPlaying());
    EXPECT_FALSE(table.Effect("EF_slot_award_effect1").IsPlaying());
    table.effects->StopSlotsPartyTimeEffect();
    EXPECT_TRUE(table.Active("EF_scene"));
    EXPECT_FALSE(table.Effect("effect_scenelight").IsPlaying());

    table.effects->PlayAwardEffect();
    EXPECT_TRUE(table.Effect("EF_slot_award_effect1").IsPlaying());
}

} // namespace
