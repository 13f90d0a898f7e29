// The velmoor executable played against the local development server on loopback, as `make run-dev` does.
#include "engine/store/SettingsStore.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A development server on a free port with its store in a folder of its own, and a settings file that
/// points the game at it.
class DevServerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        devserver::DevServerOptions options;
        options.port = 0;
        options.dbPath = mServerDir.File("devserver.db");
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->Start());
        const std::string base = mServer->BaseUrl();
        const nlohmann::json settings = {{"resourceUrl", base + "/config/"},
                                         {"marketActivityUrl", base + "/Prod/marketingActivity/"},
                                         {"exchangeUrl", base + "/cash.html?"},
                                         {"platformSwitchUrl", base + "/index.html?a="}};
        std::ofstream(mServerDir.File("settings.json")) << settings.dump(1);
    }

    /// Runs velmoor headless on the test's data directory with `args`, and `script` when given; the
    /// answers of the script, one a line.
    testsupport::CommandResult Run(const std::string& args, const std::string& script = "") {
        std::string command = std::string(VELMOOR_BINARY_DIR) + "/app/velmoor --headless --data-dir " +
                              mData.Str() + " --settings " + mServerDir.File("settings.json") + " " + args;
        if (!script.empty()) {
            std::ofstream(mServerDir.File("script.txt"), std::ios::binary) << script;
            command += " --script " + mServerDir.File("script.txt");
        }
        return testsupport::RunCommand(command + " 2>/dev/null");
    }

    std::string Stored(const std::string& key) {
        auto store = engine::SettingsStore::Open(mData.File("settings.db"));
        return store ? store->GetString(key) : "<no store>";
    }
    int StoredInt(const std::string& key) {
        auto store = engine::SettingsStore::Open(mData.File("settings.db"));
        return store ? store->GetInt(key) : -1;
    }

    /// The addresses the run's browser stand-in was asked to open.
    std::vector<std::string> OpenedPages() {
        std::vector<std::string> pages;
        std::ifstream in(mData.File("sdk/browser_opened.jsonl"));
        for (std::string line; std::getline(in, line);) {
            pages.push_back(nlohmann::json::parse(line).value("url", ""));
        }
        return pages;
    }

    testsupport::TempDir mData;
    testsupport::TempDir mServerDir;
    std::unique_ptr<devserver::DevServer> mServer;
};

nlohmann::json Answer(const std::string& line) {
    const nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(answer.is_discarded()) << line;
    return answer;
}

} // namespace

TEST_F(DevServerRunTest, AHeadlessRunLogsInAndKeepsTheActivityAndTheNextRunPlaysWithoutTheServer) {
    ASSERT_EQ(Run("--autoplay --seconds 60 --seed 3").status, 0);
    const std::string activityId = mServer->CurrentActivity()->activityId;
    EXPECT_EQ(Stored("activityId"), activityId) << "the running activity's id is kept";
    EXPECT_GE(mServer->RequestCount("/Prod/marketingActivity/init"), 1);
    EXPECT_GE(mServer->RequestCount("/config/config.txt"), 1);

    mServer->Stop();
    const testsupport::CommandResult offline = Run("--autoplay --seconds 60 --seed 4");
    EXPECT_EQ(offline.status, 0) << "plays on with the server gone";
    EXPECT_NE(offline.output.find("drops"), std::string::npos) << offline.output;
    EXPECT_EQ(Stored("activityId"), activityId) << "nothing kept is lost";
}

TEST_F(DevServerRunTest, AFirstStartGoesFromTheGuideThroughTheRedemptionPageToTheWelcomeGift) {
    // The opening ends about 3 s into the game scene, which follows the loading scene's 100 frames.
    const std::string script = "wait 6\n"
                               "find guide_redeem\n"
                               "click btn_guid_redeem\n"
                               "wait 1\n"
                               "click btn_redeem_dollar\n"
                               "wait 1.5\n"
                               "click GameCanvas/pop_redeem_bg/pop_redeem/noThanks\n"
                               "wait 1\n"
                               "find guide_give\n"
                               "click btn_guide_give\n"
                               "wait 1\n"
                               "get firstGive\n"
                               "dump\n"
                               "quit\n";
    const testsupport::CommandResult first = Run("", script);
    ASSERT_EQ(first.status, 0);
    const std::vector<std::string> lines = first.Lines();
    ASSERT_EQ(lines.size(), 14u) << first.output;
    EXPECT_EQ(Answer(lines[1]).value("active", false), true) << "the redemption guide greets a first start";
    for (size_t i : {2u, 4u, 6u, 9u}) {
        EXPECT_EQ(Answer(lines[i]).value("ok", false), true) << lines[i];
    }
    EXPECT_EQ(Answer(lines[8]).value("active", false), true) << "closing the popup offers the welcome gift";
    EXPECT_EQ(Answer(lines[11]).value("value", 0), 1) << "the gift's claim is stored";
    const nlohmann::json dump = Answer(lines[12]);
    EXPECT_GT(dump["game"].value("dollars", 0), 0) << "the starting dollars were paid: " << lines[12];

    // The dollar button opened the redemption page with the balance and its target.
    const std::vector<std::string> pages = OpenedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].rfind(mServer->BaseUrl() + "/cash.html?value=0.00&total=", 0), 0u) << pages[0];
    EXPECT_NE(pages[0].find("&type=1"), std::string::npos) << pages[0];

    // A second start shows the drop hint instead of the guide.
    const testsupport::CommandResult second =
        Run("", "wait 6\nfind guide_redeem\nfind skeleton_hand\nquit\n");
    ASSERT_EQ(second.status, 0);
    ASSERT_EQ(second.Lines().size(), 4u) << second.output;
    EXPECT_EQ(Answer(second.Lines()[1]).value("active", true), false);
    EXPECT_EQ(Answer(second.Lines()[2]).value("active", false), true);
}
