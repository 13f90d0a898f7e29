#include "engine/render/ParticleSystem.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& AddSystem(bool loop, float duration) {
        auto* p = engine.CreateObject("effect")->AddComponent<ParticleSystem>();
        p->SetPlayOnAwake(false);
        p->SetLoop(loop);
        p->SetDuration(duration);
        p->SetStoppedCallback([this] { ++stops; });
        return *p;
    }

    Engine engine;
    int stops = 0;
};

} // namespace

TEST_F(ParticleSystemTest, OneShotStopsByItselfAndCallsBackOnce) {
    ParticleSystem& p = AddSystem(false, 1.0f);
    p.Play();
    engine.RunFor(0.9);
    p.Play(); // already playing: keeps its timeline
    EXPECT_TRUE(p.IsPlaying());
    engine.RunFor(0.2);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(stops, 1);
    engine.RunFor(3.0);
    p.Stop();
    EXPECT_EQ(stops, 1) << "stopping a stopped system calls nobody";

    // Game time: a paused game holds the effect.
    p.Play();
    engine.GetClock().SetTimeScale(0.0f);
    engine.RunFor(5.0);
    EXPECT_TRUE(p.IsPlaying());
}

TEST_F(ParticleSystemTest, LoopRunsUntilStoppedOrUntilItsCycleEndsOnceLoopingIsOff) {
    ParticleSystem& p = AddSystem(true, 1.0f);
    p.Play();
    engine.RunFor(10.0);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(stops, 0);
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(stops, 1);

    p.Play();
    engine.RunFor(2.5);
    p.SetLoop(false);
    engine.RunFor(0.4);
    EXPECT_TRUE(p.IsPlaying()) << "the running cycle plays out";
    engine.RunFor(0.2);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(stops, 2);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndCopies) {
    auto* p = engine.CreateObject("burst")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(p->IsPlaying()) << "plays on awake by default";
    p->SetStoppedCallback([this] { ++stops; });
    SceneObject* copy = engine.Instantiate(p->Object());
    auto* copied = copy->GetComponent<ParticleSystem>();
    copied->Stop();
    EXPECT_EQ(stops, 0) << "a copy does not call the original's call-back";
    // Deactivating cuts the effect off silently.
    p->Object().SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(stops, 0);
}
