/*
 * Logs errors before, during and after the time a crash reporter listens, then reads its JSON
 * lines file back to see that only the one in between was written.
 */
#include "engine/sdk/CrashReportsStandIn.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

TEST(CrashReportsStandInTest, LoggedErrorsAreReportedOnceTheHandlerIsOn) {
    testsupport::TempDir data;
    testsupport::LogCapture log;
    const auto file = data.Path() / "sdk" / "crash_reports.jsonl";
    engine::Engine engine(engine::EngineOptions{data.Str(), "", 1});
    {
        engine::CrashReportsStandIn reports(engine);
        reports.EnableExceptionHandler();
        // Enabling before initialisation has no lasting effect, so the handler must be enabled
        // again once an app id has been accepted.
        EXPECT_FALSE(reports.ExceptionHandlerEnabled()) << "needs a started service";
        reports.InitWithAppId("");
        EXPECT_FALSE(reports.Initialised());
        engine::Log::Error("before the handler");

        reports.InitWithAppId("crash-app");
        reports.EnableExceptionHandler();
        ASSERT_TRUE(reports.ExceptionHandlerEnabled());
        engine::Log::Warning("only a warning");
        engine::Log::Error("the pusher jammed");
    }
    // The inner scope has destroyed the reporter by now, so this error must reach neither the file
    // nor a dangling handler.
    engine::Log::Error("after the stand-in is gone");

    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // Three errors and a warning were logged, and one line remains.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["appId"], "crash-app");
    EXPECT_EQ(lines[0]["error"], "the pusher jammed");
}
