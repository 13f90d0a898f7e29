// The velmoor executable played against the local development server on loopback, as `make run-dev` does.
#include "tests/integration/DevServerGameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class DevServerRunTest : public DevServerGameFixture {
protected:
    /// The addresses the run's browser stand-in was asked to open.
    std::vector<std::string> OpenedPages() {
        std::vector<std::string> pages;
        std::ifstream in(mData.File("sdk/browser_opened.jsonl"));
        for (std::string line; std::getline(in, line);) {
            pages.push_back(nlohmann::json::parse(line).value("url", ""));
        }
        return pages;
    }
};

nlohmann::json Answer(const std::string& line) {
    const nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(answer.is_discarded()) << line;
    return answer;
}

} // namespace

TEST_F(DevServerRunTest, AHeadlessRunLogsInAndKeepsTheActivityAndTheNextRunPlaysWithoutTheServer) {
    // Three game seconds take a few milliseconds of the wall clock: the login and the activity it asks for
    // are answered after the run's last frame, and still kept.
    ASSERT_EQ(Run("--autoplay --seconds 3 --seed 3").status, 0);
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
