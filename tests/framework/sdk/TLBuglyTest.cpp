/*
 * Checks that the crash reporter starts with the configured app id and its exception handler
 * enabled, and that a missing configuration leaves it uninitialised with a log entry.
 */
#include "framework/sdk/TLBugly.h"

#include "engine/base/Log.h"
#include "tests/framework/sdk/WrapperRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Corvane::TLBugly;

TEST(TLBuglyTest, StartsWithTheConfiguredAppIdAndTheExceptionHandler) {
    testsupport::WrapperRig rig;
    TLBugly::Init();
    EXPECT_EQ(rig.crashReports->AppId(), testsupport::WrapperRig::kCrashAppId);
    EXPECT_TRUE(rig.crashReports->ExceptionHandlerEnabled());
}

TEST(TLBuglyTest, AMissingSdkConfigurationIsLoggedNotThrown) {
    testsupport::TempDir emptyAssets;
    testsupport::WrapperRig rig(emptyAssets.Str());
    testsupport::LogCapture log;
    // Init must handle the failure itself, so that start-up can continue without crash reporting.
    EXPECT_NO_THROW(TLBugly::Init());
    EXPECT_FALSE(rig.crashReports->Initialised());
    EXPECT_TRUE(log.Contains("TLBugly.Init"));
    EXPECT_TRUE(log.Contains("TT_CorvaneMobile"));
}
