/*
 * Runs particle systems on the engine's game clock and checks when they stop, when the stopped
 * call-back fires and which particles are alive at a given moment. Play starts a timeline that
 * RunFor advances; it ends by Stop, by deactivating the object, or at the end of a cycle when
 * looping is off. The fixture counts call-backs, so a test can tell a silent end from a reported
 * one.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The object is active, so the component wakes inside AddComponent and, by default, plays at
    // once. SetPlayOnAwake(false) comes after that, so a test that needs a fresh timeline has to
    // call Stop before Play.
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
    // The clock is at 1.1, past the duration of 1. Had the second Play restarted the timeline,
    // only 0.2 would have passed and the effect would still run.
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
    // Half way through the third cycle, which ends at 3.0. With looping off, the system still
    // plays at 2.9 and has stopped at 3.1.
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

// Particle i leaves at i / rate after Play and flies for its lifetime at the set speed into the cone
// around the object's up axis, fading as it ages.
TEST_F(ParticleSystemTest, LiveParticlesFlyFromTheObjectIntoTheConeAndFade) {
    for (const float spread : {0.0f, 30.0f}) {
        SCOPED_TRACE(spread);
        ParticleSystem& p = AddSystem(true, 5.0f);
        Transform& transform = p.GetTransform();
        transform.SetPosition({1, 2, 3});
        // Turned away from the world's up axis and moved off the origin, so that particles
        // ignoring the object's transform would fail the checks.
        transform.SetEulerAngles({90, 0, 0});
        p.SetRate(10.0f);
        p.SetLifetime(1.0f);
        p.SetSpeed(2.0f);
        p.SetSpread(spread);
        p.SetStartColor({1, 0.5f, 0, 0.8f});
        p.Stop();
        EXPECT_TRUE(p.LiveParticles().empty()) << "nothing while stopped";
        p.Play();
        // At rate 10, particles have left at 0, 0.1 and so on up to 1.5. With a lifetime of 1,
        // those that left by 0.5 are gone, which leaves 0.6 to 1.5, ten in all. The odd 0.05 keeps
        // departures and deaths off the moment of the check.
        engine.RunFor(1.55);
        const std::vector<ParticleSystem::Particle> live = p.LiveParticles();
        ASSERT_EQ(live.size(), 10u) << "the ones that left in the last second";
        for (size_t i = 0; i < live.size(); ++i) {
            const ParticleSystem::Particle& particle = live[i];
            EXPECT_NEAR(particle.age, 0.95f - 0.1f * static_cast<float>(i), 1e-3f) << "oldest first";
            const Vector3 offset = particle.position - transform.Position();
            EXPECT_NEAR(offset.Length(), 2.0f * particle.age, 1e-3f);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp.
            const float angle =
                std::acos(Mathf::Clamp(Vector3::Dot(offset.Normalized(), transform.Up()), -1.0f, 1.0f));
            // The spread is measured from the axis to the cone's edge, so the full opening is
            // twice as wide.
            EXPECT_LE(angle * Mathf::kRad2Deg, spread + 0.1f);
            EXPECT_NEAR(particle.color.a, 0.8f * (1.0f - particle.age), 1e-3f);
            EXPECT_EQ(particle.color.g, 0.5f);
        }
        p.Stop();
        EXPECT_TRUE(p.LiveParticles().empty()) << "a stopped system has none";
    }
}
