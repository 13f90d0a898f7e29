// Runs the real velmoor executable as a child process, as studios and acceptance checks do.
#include "engine/store/SettingsStore.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct RunResult {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs velmoor with `args` (and `script`, written into `dir`); `shellPrefix` runs first in the same shell,
// for limits such as "ulimit -f".
RunResult RunVelmoor(const std::string& args, const std::string& script = "",
                     const testsupport::TempDir* dir = nullptr, const std::string& shellPrefix = "") {
    std::string command = shellPrefix + std::string(VELMOOR_BINARY_DIR) + "/app/velmoor " + args;
    if (!script.empty() && dir != nullptr) {
        std::ofstream(dir->File("script.txt"), std::ios::binary) << script;
        command += " --script " + dir->File("script.txt");
    }
    command += " 2>/dev/null";
    const testsupport::CommandResult run = testsupport::RunCommand(command);
    return {run.status, run.Lines()};
}

// One script command and what its answer must hold: every field of `fields` with that value, for a
// failed command an error that contains `error`, and whatever `check` asserts.
struct Step {
    std::string command;
    nlohmann::json fields;
    std::string error = "";
    std::function<void(const nlohmann::json&)> check = {};
};

// Runs the steps, which end in "quit", as one script and checks each answer against its step. A command
// after the quit must get no answer.
void RunSteps(const std::vector<Step>& steps, const testsupport::TempDir& data,
              const std::string& shellPrefix = "", const std::string& options = "") {
    std::string script;
    for (const Step& step : steps) {
        script += step.command + "\n";
    }
    script += "dump\n";
    RunResult r =
        RunVelmoor("--headless " + options + " --data-dir " + data.Str(), script, &data, shellPrefix);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), steps.size()) << "one answer a command, nothing after quit";
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.command.substr(0, 80));
        const nlohmann::json answer = nlohmann::json::parse(r.lines[i], nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << "not JSON: " << r.lines[i];
        for (const auto& [key, value] : step.fields.items()) {
            EXPECT_EQ(answer.value(key, nlohmann::json()), value) << key << " in " << r.lines[i];
        }
        if (!step.error.empty()) {
            EXPECT_NE(answer.value("error", std::string()).find(step.error), std::string::npos) << r.lines[i];
        }
        if (step.check) {
            step.check(answer);
        }
    }
}

const nlohmann::json kOk = {{"ok", true}};
const nlohmann::json kFailed = {{"ok", false}};

nlohmann::json Parse(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    return j;
}

} // namespace

TEST(AppScriptTest, EveryCommandIsAnsweredWithOneJsonLine) {
    testsupport::TempDir data;
    // clang-format off
    const std::vector<Step> steps = {
        {"tap 360 640", {{"ok", true}, {"hit", "table"}}}, // the loading screen catches no taps
        {"press 100 200", kOk},
        {"drag 150 200", kOk},
        {"release", kOk},
        {"swipe 600 640 100 640 0.2", kOk},
        {"wait 0.5", kOk},
        {"frames 3", kOk},
        // no such button in the loading scene: a clear error
        {"click btn_platformSwitch", kFailed, "btn_platformSwitch"},
        {"set coins int 42", kOk},
        {"set rate float 0.5", kOk},
        {"set motto string hello world \"quoted\"", kOk},
        {"get coins", {{"ok", true}, {"type", "int"}, {"value", 42}}},
        {"get rate", {{"ok", true}, {"value", 0.5}}},
        {"get motto", {{"ok", true}, {"value", "hello world \"quoted\""}}},
        {"get nothing", {{"ok", true}, {"type", "none"}}},
        {"del coins", {{"ok", true}, {"existed", true}}},
        {"find Main Camera", {{"ok", true}, {"exists", true}}, "", // names may hold spaces
         [](const nlohmann::json& a) { EXPECT_EQ(a["position"].size(), 3u); }},
        {"find Loading", kOk},
        {"find nobody", {{"ok", true}, {"exists", false}}},
        {"dump", {{"ok", true}, {"scene", "Loading"}}, "",
         [](const nlohmann::json& a) { EXPECT_GT(a["frame"].get<int>(), 40); }},
        {"tap one two", kFailed, "X must be a number"},
        {"bogus", kFailed, "unknown command"},
        {"set x int 1.5", kFailed, "32-bit integer"},
        {"quit", kOk},
    };
    // clang-format on
    RunSteps(steps, data);
}

TEST(AppScriptTest, TapsAndClicksReachOnlyWhatAPlayerCanReachInTheFrame) {
    testsupport::TempDir data;
    // A first start: the redemption guide covers the table about 3 s into the game scene, which follows the
    // loading scene's 100 frames; its button leads to the redemption popup.
    // clang-format off
    const std::vector<Step> steps = {
        {"wait 6", kOk},
        {"tap 360 560", {{"ok", true}, {"hit", "GameCanvas/guide_redeem"}}},
        {"click btn_zodiac", kFailed, "a tap at its centre (60, 1120) lands on \"GameCanvas/guide_redeem\""},
        {"click GameCanvas/zodiac/noThanks", kFailed, "no part on screen"},        // a closed popup: scale 0
        {"click btn_guide_give", kFailed, "is not active"},                         // shown after the popup
        {"click btn_guid_redeem", kOk},
        {"wait 1", kOk},
        {"click btn_zodiac", kFailed, "lands on \"GameCanvas/pop_redeem_bg\""},      // under the open popup
        {"tree GameCanvas/btn_zodiac", kOk, "", [](const nlohmann::json& a) {
             ASSERT_GE(a["objects"].size(), 2u);
             EXPECT_EQ(a["objects"][0], nlohmann::json({{"path", "GameCanvas/btn_zodiac"}, {"active", true},
                                                        {"rect", {10.0, 1070.0, 100.0, 100.0}}}));
             EXPECT_EQ(a["objects"][1]["path"].get<std::string>().rfind("GameCanvas/btn_zodiac/", 0), 0u);
         }},
        {"tree", kOk, "", [](const nlohmann::json& a) {
             bool camera = false;
             bool giveButton = false;
             for (const auto& o : a["objects"]) {
                 if (o["path"] == "Main Camera") {
                     camera = !o.contains("rect"); // not part of the interface
                 }
                 if (o["path"] == "GameCanvas/guide_give/gift/btn_guide_give") {
                     giveButton = o["active"] == false && o["rect"].size() == 4u;
                 }
             }
             EXPECT_TRUE(camera);
             EXPECT_TRUE(giveButton);
         }},
        {"tree nobody", kFailed, "no object"},
        {"tap 720 1280", kOk},                                                      // the edges are inside
        {"tap 720.5 3", kFailed, "X 720.5 is outside the 720 x 1280 frame"},
        {"press 3 -1", kFailed, "Y -1 is outside"},
        {"drag 3 1281", kFailed, "Y 1281 is outside"},
        {"swipe 0 0 10 -3 0.1", kFailed, "Y2 -3 is outside"},
        {"quit", kOk},
    };
    // clang-format on
    RunSteps(steps, data);
}

TEST(AppScriptTest, TextThatIsNotUtf8AndHugeCountsAreAnsweredNotFatal) {
    testsupport::TempDir data;
    {
        // Game code may store any bytes under a key; a later "get" must still answer.
        auto store = engine::SettingsStore::Open(data.File("settings.db"));
        ASSERT_NE(store, nullptr);
        store->SetString("raw", "a\xff\xfe"
                                "b");
        ASSERT_TRUE(store->Commit());
    }
    // clang-format off
    const std::vector<Step> steps = {
        {"set name string caf\xe9", kFailed, "UTF-8"},
        {"get name", {{"ok", true}, {"type", "none"}}},
        {"set \xc0\xaf int 1", kFailed, "UTF-8"},        // an overlong "/"
        {"find \xed\xa0\x80", kFailed, "UTF-8"},        // a lone surrogate
        {"get raw", {{"ok", true}, {"type", "string"}, {"utf8", false}, {"value", "a\xef\xbf\xbd\xef\xbf\xbd" "b"}}},
        {"get raw", {{"ok", true}, {"utf8", false}}},
        {"set fine string \xe2\x82\xac 10", kOk},
        {"get fine", {{"ok", true}, {"value", "\xe2\x82\xac 10"}}},
        {"frames 1e10", kFailed, "frames"},
        {"wait 1e300", kFailed, "frames"},
        {"swipe 0 0 1 1 1e300", kFailed, "frames"},
        {"tap 1e300 5", kFailed, "X 1e300 is outside the 720 x 1280 frame"},
        {"frames 2", kOk},
        {"quit", kOk},
    };
    // clang-format on
    RunSteps(steps, data);
}

TEST(AppScriptTest, AWriteTheDiskRefusesIsAnErrorAnswer) {
    testsupport::TempDir data;
    // Files of the run may not pass 2 MB (1 kB blocks in bash, 512 B in other shells: at least 1 MB), and
    // a write past that fails as on a full disk instead of raising SIGXFSZ (ignored signals stay ignored
    // across exec). The value is bigger than either limit.
    const std::string big(3 * 1024 * 1024, 'b');
    // clang-format off
    const std::vector<Step> steps = {
        {"set small int 1", kOk},
        {"set big string " + big, kFailed, "not stored"},
        {"get big", {{"ok", true}, {"type", "string"}}}, // the change stays pending, readable
        {"set later int 2", kFailed, "not stored"},
        {"quit", kOk},
    };
    // clang-format on
    RunSteps(steps, data, "trap '' XFSZ; ulimit -f 2048; ");
    RunSteps({{"get small", {{"ok", true}, {"value", 1}}}, {"quit", kOk}}, data);
}

TEST(AppScriptTest, StoredValuesPersistAcrossRunsInOneDataDirectory) {
    testsupport::TempDir data;
    RunResult first = RunVelmoor("--headless --data-dir " + data.Str(),
                                 "set SurlusNormalBall int 77\nset name string Ari\nquit\n", &data);
    ASSERT_EQ(first.status, 0);
    RunResult second =
        RunVelmoor("--headless --data-dir " + data.Str(), "get SurlusNormalBall\nget name\nquit\n", &data);
    ASSERT_EQ(second.lines.size(), 3u);
    EXPECT_EQ(Parse(second.lines[0])["value"], 77);
    EXPECT_EQ(Parse(second.lines[1])["value"], "Ari");
}

TEST(AppScriptTest, CommandLineBasics) {
    testsupport::TempDir data;
    RunResult help = RunVelmoor("--help");
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_NE(help.lines[0].find("usage: velmoor"), std::string::npos);

    RunResult version = RunVelmoor("--version");
    EXPECT_EQ(version.status, 0);
    ASSERT_EQ(version.lines.size(), 1u);
    EXPECT_EQ(version.lines[0].rfind("velmoor ", 0), 0u);

    EXPECT_EQ(RunVelmoor("--bogus").status, 2);
    EXPECT_EQ(RunVelmoor("--seconds -1").status, 2);

    RunResult bounded = RunVelmoor("--headless --seconds 2 --dt 0.05 --seed 7 --data-dir " + data.Str());
    EXPECT_EQ(bounded.status, 0);
    ASSERT_EQ(bounded.lines.size(), 1u);
    EXPECT_NE(bounded.lines[0].find("after 40 frames"), std::string::npos) << bounded.lines[0];
}

TEST(AppScriptTest, TheFpsFlagShowsTheFrameRateReadoutThroughTheSceneChange) {
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "--fps" : "without --fps");
        testsupport::TempDir data;
        const nlohmann::json shown = {{"exists", flag}};
        RunSteps({{"frames 3", kOk},
                  {"find FpsText", flag ? nlohmann::json{{"exists", true}, {"active", true}} : shown},
                  {"wait 8", kOk},
                  {"find Velmoor", {{"exists", true}}},
                  {"find FpsText", flag ? nlohmann::json{{"exists", true}, {"active", true}} : shown},
                  {"quit", kOk}},
                 data, "", flag ? "--fps" : "");
    }
}
