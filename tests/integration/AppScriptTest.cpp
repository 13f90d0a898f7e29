// Runs the real velmoor executable as a child process, as studios and acceptance checks do.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct RunResult {
    int status = -1;
    std::vector<std::string> lines;
};

RunResult RunVelmoor(const std::string& args, const std::string& script = "", const testsupport::TempDir* dir = nullptr) {
    std::string command = std::string(VELMOOR_BINARY_DIR) + "/app/velmoor " + args;
    if (!script.empty() && dir != nullptr) {
        std::ofstream(dir->File("script.txt")) << script;
        command += " --script " + dir->File("script.txt");
    }
    command += " 2>/dev/null";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::string current;
    char buffer[4096];
    size_t n;
    std::string all;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        all.append(buffer, n);
    }
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) {
        result.lines.push_back(line);
    }
    return result;
}

nlohmann::json Parse(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    return j;
}

} // namespace

TEST(AppScriptTest, EveryCommandIsAnsweredWithOneJsonLine) {
    testsupport::TempDir data;
    const std::string script = "tap 360 640\n"
                               "press 100 200\n"
                               "drag 150 200\n"
                               "release\n"
                               "swipe 600 640 100 640 0.2\n"
                               "wait 0.5\n"
                               "frames 3\n"
                               "click btn_platformSwitch\n"
                               "set coins int 42\n"
                               "set rate float 0.5\n"
                               "set motto string hello world \"quoted\"\n"
                               "get coins\n"
                               "get rate\n"
                               "get motto\n"
                               "get nothing\n"
                               "del coins\n"
                               "find Main Camera\n"
                               "find Loading\n"
                               "find nobody\n"
                               "dump\n"
                               "tap one two\n"
                               "bogus\n"
                               "set x int 1.5\n"
                               "quit\n"
                               "dump\n";
    RunResult r = RunVelmoor("--headless --data-dir " + data.Str(), script, &data);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 24u) << "one answer a command, nothing after quit";
    std::vector<nlohmann::json> a;
    for (const auto& line : r.lines) {
        a.push_back(Parse(line));
    }
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23}) {
        EXPECT_TRUE(a[i]["ok"].get<bool>()) << r.lines[i];
    }
    EXPECT_FALSE(a[7]["ok"].get<bool>()) << "no such button in the loading scene: a clear error";
    EXPECT_NE(a[7]["error"].get<std::string>().find("btn_platformSwitch"), std::string::npos);
    EXPECT_EQ(a[11]["value"], 42);
    EXPECT_EQ(a[11]["type"], "int");
    EXPECT_EQ(a[12]["value"], 0.5);
    EXPECT_EQ(a[13]["value"], "hello world \"quoted\"");
    EXPECT_EQ(a[14]["type"], "none");
    EXPECT_TRUE(a[15]["existed"].get<bool>());
    EXPECT_TRUE(a[16]["exists"].get<bool>()) << "names may hold spaces";
    EXPECT_EQ(a[16]["position"].size(), 3u);
    EXPECT_FALSE(a[18]["exists"].get<bool>());
    EXPECT_EQ(a[19]["scene"], "Loading");
    EXPECT_GT(a[19]["frame"].get<int>(), 40);
    for (int i : {20, 21, 22}) {
        EXPECT_FALSE(a[i]["ok"].get<bool>()) << r.lines[i];
        EXPECT_FALSE(a[i]["error"].get<std::string>().empty());
    }
}

TEST(AppScriptTest, StoredValuesPersistAcrossRunsInOneDataDirectory) {
    testsupport::TempDir data;
    RunResult first = RunVelmoor("--headless --data-dir " + data.Str(), "set SurlusNormalBall int 77\nset name string Ari\nquit\n", &data);
    ASSERT_EQ(first.status, 0);
    RunResult second = RunVelmoor("--headless --data-dir " + data.Str(), "get SurlusNormalBall\nget name\nquit\n", &data);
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
