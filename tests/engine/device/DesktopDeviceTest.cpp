#include "engine/device/DesktopDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A version 4 UUID in lower case: the third group starts with 4 and the fourth with 8, 9, a or b.
// With regex_match the whole string has to fit, so a newline left over from the file would fail.
const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

} // namespace

TEST(DesktopDeviceTest, IdentifiersAreMadeOnceAndSurviveANewInstance) {
    testsupport::TempDir data;
    // The first option is the data folder, where device_id is found and damaged further down.
    Engine engine(EngineOptions{data.Str(), "", 1});
    std::string deviceId;
    std::string advertisingId;
    {
        // Gone before second is made, so the ids second returns cannot come from this object.
        DesktopDevice first(engine);
        deviceId = first.UniqueDeviceId();
        bool answered = false;
        // The locals are captured by reference, which works only because the frame that answers
        // runs while they still exist.
        first.RequestAdvertisingId([&](const std::string& id, bool tracking, const std::string& error) {
            answered = true;
            advertisingId = id;
            EXPECT_TRUE(tracking);
            EXPECT_EQ(error, "");
        });
        EXPECT_FALSE(answered) << "the answer comes in a later frame, not inside the request";
        engine.RunFrame(0.02f);
        EXPECT_TRUE(answered);
    }
    EXPECT_TRUE(std::regex_match(deviceId, kUuid)) << deviceId;
    EXPECT_TRUE(std::regex_match(advertisingId, kUuid)) << advertisingId;
    EXPECT_NE(deviceId, advertisingId);

    DesktopDevice second(engine);
    EXPECT_EQ(second.UniqueDeviceId(), deviceId);
    std::string again;
    second.RequestAdvertisingId([&](const std::string& id, bool, const std::string&) { again = id; });
    engine.RunFrame(0.02f);
    EXPECT_EQ(again, advertisingId);

    // A damaged file is replaced by a fresh id (and said so), not passed on as an identifier.
    std::ofstream(data.File("device_id"), std::ios::trunc) << "not-an-id\n";
    // Starts after the damage is done, so the list below must hold the one warning and nothing
    // from the earlier steps.
    testsupport::LogCapture log;
    DesktopDevice third(engine);
    const std::string fresh = third.UniqueDeviceId();
    EXPECT_TRUE(std::regex_match(fresh, kUuid));
    EXPECT_NE(fresh, deviceId);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"the kept device_id in " + data.File("device_id") +
                                                       " is damaged; making a new one"});
    EXPECT_TRUE(log.Errors().empty());
    // The replacement was written back: yet another instance returns it instead of making a third
    // id.
    EXPECT_EQ(DesktopDevice(engine).UniqueDeviceId(), fresh);
}

TEST(DesktopDeviceTest, OpensOnlyWebAddresses) {
    Engine engine;
    DesktopDevice device(engine);
    std::vector<std::string> launched;
    device.SetLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
        std::string shown; // how the log line quotes the address
    };
    // The query of an opened page carries the packed device id; the browser gets it, the log does not.
    const std::vector<Case> cases = {
        {"https://127.0.0.1:8765/redeem?value=1&total=2&device=aGVsbG8", true,
         "https://127.0.0.1:8765/redeem"},
        {"HTTP://example.test/page#id=7", true, "HTTP://example.test/page"},
        {"https://user:secret@example.test/a?b", true, "https://example.test/a"},
        {"file:///etc/passwd", false, "file:///etc/passwd"},
        {"market://details?id=device-id", false, "market://details"},
        {"javascript:alert(1)", false, "javascript:alert(1)"},
        {"--help", false, "--help"},
        {"http://", false, "http://"},
        {"http://host/a b", false, "http://host/a b"},
        // Outside text must not break the log line.
        {"http://host/\nsecond line", false, "http://host/?second line"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        launched.clear();
        testsupport::LogCapture log;
        EXPECT_EQ(device.OpenUrl(c.url), c.opens);
        EXPECT_EQ(launched, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(log.Of(LogLevel::Info),
                  c.opens ? std::vector<std::string>{"opening " + c.shown + " in the browser"}
                          : std::vector<std::string>{});
        const std::vector<std::string> refusals =
            c.opens ? std::vector<std::string>{}
                    : std::vector<std::string>{"not opening \"" + c.shown +
                                               "\": only http and https addresses are opened"};
        EXPECT_EQ(log.Warnings(), refusals);
        EXPECT_TRUE(log.Errors().empty());
    }
    EXPECT_EQ(device.OpenUrl("https://example.test/x"), true);
    device.SetLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(device.OpenUrl("https://example.test/x"));
}

TEST(DesktopDeviceTest, TheBrowserStandInKeepsEachAddressAsAJsonLine) {
    testsupport::TempDir dir;
    Engine engine(EngineOptions{dir.Str(), "", 1});
    DesktopDevice device(engine);
    const std::string file = dir.File("sdk/browser_opened.jsonl");
    device.SetLauncher(DesktopDevice::KeepInFile(file));
    EXPECT_TRUE(device.OpenUrl("http://127.0.0.1:8765/cash.html?value=1.00&total=50.00&dollar=5&type=1"));
    EXPECT_TRUE(device.OpenUrl("https://h.test/q?a=\"quoted\"&b=\\"));
    EXPECT_FALSE(device.OpenUrl("file:///etc/passwd")) << "still only web addresses";
    std::ifstream in(file);
    std::vector<std::string> urls;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        EXPECT_GT(entry.at("time").get<double>(), 1.6e9);
        urls.push_back(entry.at("url").get<std::string>());
    }
    EXPECT_EQ(urls, (std::vector<std::string>{
                        "http://127.0.0.1:8765/cash.html?value=1.00&total=50.00&dollar=5&type=1",
                        "https://h.test/q?a=\"quoted\"&b=\\"}));
    EXPECT_FALSE(
        DesktopDevice::KeepInFile(dir.File("sdk/browser_opened.jsonl/not-a-folder"))("http://h.test/"));
}

TEST(DesktopDeviceTest, RunsProgramsWithoutAShell) {
    testsupport::TempDir dir;
    // Through a shell this would make "a" and run "b"; run directly it makes one file named "a;b".
    const std::string target = dir.File("a;b");
    ASSERT_TRUE(DesktopDevice::RunDetached("touch", target));
    // RunDetached does not wait for the program to finish, so the file may appear a little after
    // the call returns.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(target); }));
    // Means something only after the wait, since before it touch might not have run yet.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a")));

    testsupport::LogCapture log;
    // Although the program would run detached, a failure to start is reported by the call itself,
    // with the system's text for ENOENT.
    EXPECT_FALSE(DesktopDevice::RunDetached("velmoor-no-such-program", "x"));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string("cannot start velmoor-no-such-program: ") +
                                                     std::strerror(ENOENT)});
    EXPECT_TRUE(log.Warnings().empty());
}

TEST(DesktopDeviceTest, ReachabilityAndSleepTimeoutAreKept) {
    Engine engine;
    DesktopDevice device(engine);
    // The value of a fresh device; afterwards the getter returns what was set last.
    EXPECT_EQ(device.NetworkReachability(), Reachability::ReachableViaLocalAreaNetwork);
    device.SetNetworkReachability(Reachability::NotReachable);
    EXPECT_EQ(device.NetworkReachability(), Reachability::NotReachable);
    device.SetNetworkReachability(Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(device.NetworkReachability(), Reachability::ReachableViaCarrierDataNetwork);
    device.SetSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(device.SleepTimeout(), Device::kNeverSleep);
    // There is nothing to read back, so this shows only that the call returns.
    device.Vibrate(40);
}

TEST(RecordingDeviceTest, RecordsActionsAndGivesItsAnswersInALaterFrame) {
    Engine engine;
    RecordingDevice device(engine);
    // The two setters that prepare answers do not appear in the expected calls below.
    device.SetAdvertisingAnswer("", false, "not supported");
    device.SetUniqueDeviceId("fixed-id");
    device.Vibrate(25);
    device.SetSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(device.UniqueDeviceId(), "fixed-id");
    // Refused, yet recorded all the same: the list holds what was asked for, not what succeeded.
    EXPECT_FALSE(device.OpenUrl("market://details?id=x"));
    EXPECT_TRUE(device.OpenUrl("https://example.test/"));
    std::string error;
    int answers = 0;
    device.RequestAdvertisingId([&](const std::string& id, bool tracking, const std::string& e) {
        ++answers;
        EXPECT_EQ(id, "");
        EXPECT_FALSE(tracking);
        error = e;
    });
    EXPECT_EQ(answers, 0);
    // Two frames, so that an answer given twice would show in the count.
    engine.RunFrames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(error, "not supported");

    // Compared as a whole and in order. Numbers are recorded as text, kNeverSleep as "-1", and
    // calls without a value to note carry an empty string.
    const std::vector<DeviceCall> expected = {{"Vibrate", "25"},
                                              {"SetSleepTimeout", "-1"},
                                              {"UniqueDeviceId", ""},
                                              {"OpenUrl", "market://details?id=x"},
                                              {"OpenUrl", "https://example.test/"},
                                              {"RequestAdvertisingId", ""}};
    EXPECT_EQ(device.Calls(), expected);
    EXPECT_EQ(device.CountCalls("OpenUrl"), 2u);
}

TEST(DeviceServicesTest, DefaultsToTheDesktopDeviceAndCanBeReplaced) {
    Engine engine;
    DeviceServices& services = engine.Service<DeviceServices>();
    EXPECT_NE(dynamic_cast<DesktopDevice*>(&services.Get()), nullptr);
    auto recording = std::make_unique<RecordingDevice>(engine);
    // Taken before the move, because the unique_ptr is null afterwards and the service owns the
    // device.
    RecordingDevice* raw = recording.get();
    services.Set(std::move(recording));
    // Asking the engine again must lead to the same service, or the replacement would be lost.
    EXPECT_EQ(&engine.Service<DeviceServices>().Get(), raw);
    engine.Service<DeviceServices>().Get().Vibrate(10);
    EXPECT_EQ(raw->CountCalls("Vibrate"), 1u);
}
