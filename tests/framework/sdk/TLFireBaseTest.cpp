/*
 * Checks that analytics events reach the SDK once the dependency check has answered well, and not
 * before it or after a bad answer. Both tests call the static TLFireBase and read the calls
 * recorded by the rig's analytics object.
 */
#include "framework/sdk/TLFireBase.h"

#include "tests/framework/sdk/WrapperRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::TLFireBase;

TEST(TLFireBaseTest, EventsBeforeTheDependencyAnswerAreDropped) {
    testsupport::WrapperRig rig;
    TLFireBase::Init();
    TLFireBase::TrackEvent("game_start");
    // Init merely starts the check; its answer arrives while frames run.
    EXPECT_FALSE(TLFireBase::isInitOk);
    rig.engine.RunFor(1.0);
    EXPECT_TRUE(TLFireBase::isInitOk);
    TLFireBase::TrackEvent("into_game_successed");
    EXPECT_EQ(rig.analytics->CountCalls("LogEvent"), 1u) << "the early event never reached the SDK";
    EXPECT_EQ(rig.analytics->LoggedEvents(), (std::vector<std::string>{"into_game_successed"}));
}

TEST(TLFireBaseTest, UnavailableDependenciesKeepAnalyticsOff) {
    testsupport::WrapperRig rig;
    rig.analytics->SetDependencyStatus(engine::DependencyStatus::UnavailableUpdateRequired);
    TLFireBase::Init();
    rig.engine.RunFor(1.0);
    EXPECT_FALSE(TLFireBase::isInitOk);
    TLFireBase::TrackEvent("game_start");
    EXPECT_EQ(rig.analytics->CountCalls("LogEvent"), 0u);
}
