/*
 * Covers the endpoints behind the server's own web pages, /dev/page/, and the admin endpoints
 * under /dev/ that change or show what the server holds. The page tests first log in and draw as
 * the game would, then use the account, device and draw number the way a page does. The admin test
 * changes things over HTTP and looks for the effect in the game's own requests. Results are
 * checked twice where possible, in the answer and in what mServer has stored.
 */
#include "tests/tools/devserver/DevServerFixture.h"

namespace devservertest {
namespace {

using nlohmann::json;

// Unlike the game's queries, this one carries no platform and no organic flag. Empty ids are
// allowed and ask for the activity alone.
std::string StatePath(const std::string& accountId, const std::string& deviceId) {
    return std::string("/dev/page/activity-state?appId=") + kAppId + "&accountId=" + accountId +
           "&deviceId=" + deviceId;
}

// Follows one prize through its life: drawn, shown as unclaimed, claimed, refused a second time,
// and shown as claimed.
TEST_F(DevServerTest, TheActivityPageSeesTheAccountsDrawsAndClaimsEachPrizeOnce) {
    const std::string account = Login("device-1");
    const std::string number = Draw(account, "device-1")["data"].value("number", "");
    ASSERT_FALSE(number.empty());

    const json state = GetJson(StatePath(account, "device-1"));
    ASSERT_EQ(state.value("code", 0), 200) << state.dump();
    EXPECT_EQ(state["data"]["activity"]["activityId"], "zodiac-lucky-draw");
    EXPECT_EQ(state["data"]["rulesUrl"], mServer->BaseUrl() + "/rules.html");
    ASSERT_EQ(state["data"]["draws"].size(), 1u);
    // Refers into state, which keeps the answer from before the claim, so it can still be compared
    // with the claim's result below.
    const json& draw = state["data"]["draws"][0];
    EXPECT_EQ(draw["number"], number);
    EXPECT_EQ(draw["claimed"], false);

    const json claim = {
        {"appId", kAppId}, {"accountId", account}, {"deviceId", "device-1"}, {"number", number}};
    const json claimed = PostJson("/dev/page/claim", claim);
    ASSERT_EQ(claimed.value("code", 0), 200) << claimed.dump();
    // The claim must pay out the same code and value that the page was shown, as an array holding
    // one object.
    EXPECT_EQ(claimed["data"]["values"], json::array({{{"code", draw["code"]}, {"value", draw["value"]}}}));
    EXPECT_EQ(PostJson("/dev/page/claim", claim).value("code", 0), 409) << "once only";
    EXPECT_EQ(GetJson(StatePath(account, "device-1"))["data"]["draws"][0]["claimed"], true);
    ASSERT_EQ(mServer->Draws(account).size(), 1u);
    // The refused second claim has changed nothing: there is still one draw, and it is claimed.
    EXPECT_TRUE(mServer->Draws(account)[0].claimed);

    // A page opened without the game's ids shows the activity and no draws.
    const json anonymous = GetJson(StatePath("", ""));
    EXPECT_EQ(anonymous.value("code", 0), 200);
    EXPECT_TRUE(anonymous["data"]["activity"].is_object());
    EXPECT_EQ(anonymous["data"]["draws"], json::array());
}

// The account and its device are checked as well as the number. A number drawn by another account
// gets the same 404 as a number that was never drawn.
TEST_F(DevServerTest, OnlyTheOwnerOfADrawClaimsIt) {
    const std::string owner = Login("device-1");
    const std::string other = Login("device-2");
    const std::string number = Draw(owner, "device-1")["data"].value("number", "");
    struct Case {
        const char* what;
        json body;
        int code;
    };
    // The second row has the right account and number and fails only for its device. The last row
    // is text that would match every row if it became part of an SQL condition; it must simply
    // match no draw.
    const std::vector<Case> cases = {
        {"another account",
         {{"appId", kAppId}, {"accountId", other}, {"deviceId", "device-2"}, {"number", number}},
         404},
        {"the owner's id on another device",
         {{"appId", kAppId}, {"accountId", owner}, {"deviceId", "device-2"}, {"number", number}},
         403},
        {"no account",
         {{"appId", kAppId}, {"accountId", ""}, {"deviceId", "device-1"}, {"number", number}},
         400},
        {"a number of no draw",
         {{"appId", kAppId}, {"accountId", owner}, {"deviceId", "device-1"}, {"number", "999999"}},
         404},
        {"a number that is no number",
         {{"appId", kAppId}, {"accountId", owner}, {"deviceId", "device-1"}, {"number", "1 OR 1=1"}},
         404},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PostJson("/dev/page/claim", c.body).value("code", 0), c.code) << c.what;
    }
    // After five refused claims the prize is still there for its owner.
    EXPECT_FALSE(mServer->Draws(owner)[0].claimed);
}

// A request is filed when value has reached total: 120000 of 100000 and 150 of 150 pass, 10 of
// 5000 does not.
TEST_F(DevServerTest, TheRedemptionPageFilesRequestsOnlyForBalancesAtTheirTarget) {
    struct Case {
        json body;
        int code;
    };
    // The last four rows have no shortfall to blame. They are refused for an unknown type, a total
    // of 0, a value sent as text and a missing dollar field.
    const std::vector<Case> cases = {
        {{{"type", 0}, {"value", 120000}, {"total", 100000}, {"dollar", 10}}, 200},
        {{{"type", 1}, {"value", 150.00}, {"total", 150.00}, {"dollar", 150}}, 200},
        {{{"type", 2}, {"value", 10}, {"total", 5000}, {"dollar", 50}}, 400},
        {{{"type", 3}, {"value", 10}, {"total", 5}, {"dollar", 50}}, 400},
        {{{"type", 0}, {"value", 10}, {"total", 0}, {"dollar", 50}}, 400},
        {{{"type", 0}, {"value", "10"}, {"total", 5}, {"dollar", 50}}, 400},
        {{{"type", 0}, {"value", 10}, {"total", 5}}, 400},
    };
    for (const Case& c : cases) {
        const json answer = PostJson("/dev/page/redeem", c.body);
        EXPECT_EQ(answer.value("code", 0), c.code) << c.body.dump() << " -> " << answer.dump();
        if (c.code == 200) {
            EXPECT_TRUE(answer["data"]["requestId"].is_number_integer());
        }
    }
    // Only the two accepted requests are stored, in the order they were sent.
    const std::vector<devserver::Redemption> filed = mServer->Redemptions();
    ASSERT_EQ(filed.size(), 2u);
    EXPECT_EQ(filed[0].type, 0);
    EXPECT_EQ(filed[0].value, 120000);
    EXPECT_EQ(filed[1].type, 1);
    EXPECT_EQ(filed[1].dollar, 150);
    EXPECT_EQ(GetJson("/dev/redemptions")["data"].size(), 2u);
}

TEST_F(DevServerTest, TheAdminEndpointsChangeWhatTheGameIsServed) {
    // No begin or end time is sent, yet the activity is served and drawn from below, so the server
    // has to fill in times that include now.
    const json replaced = PostJson("/dev/activity", {{"activityId", "spring"},
                                                     {"name", "Spring Draw"},
                                                     {"targetValue", 20},
                                                     {"targetRepeatTimes", 1},
                                                     {"tips", "New!"}});
    ASSERT_EQ(replaced.value("code", 0), 200) << replaced.dump();
    const std::string account = Login("device-1");
    const json activities = GetJson(std::string(kGame) + "userActivities" + Query(account, "device-1"));
    ASSERT_EQ(activities["data"].size(), 1u);
    EXPECT_EQ(activities["data"][0]["activityId"], "spring");
    EXPECT_EQ(activities["data"][0]["targetValue"], 20);
    EXPECT_EQ(activities["data"][0]["targetRepeatTimes"], 1);
    EXPECT_EQ(activities["data"][0]["tips"], "New!");
    EXPECT_EQ(
        PostJson("/dev/activity", {{"activityId", "x"}, {"name", "x"}, {"urlPath", "http://elsewhere/"}})
            .value("code", 0),
        400);
    // A number sent as text is refused, not converted.
    EXPECT_EQ(PostJson("/dev/activity", {{"activityId", "x"}, {"name", "x"}, {"targetValue", "many"}})
                  .value("code", 0),
              400);

    // Works only if the two refused replacements above have left the spring activity in place.
    EXPECT_EQ(Draw(account, "device-1", "spring").value("code", 0), 200);
    // The account can be looked up by app and device, as here, or by its id, as in the unknown one
    // below.
    const json details = GetJson("/dev/account?appId=" + std::string(kAppId) + "&deviceId=device-1");
    ASSERT_EQ(details.value("code", 0), 200);
    EXPECT_EQ(details["data"]["accountId"], account);
    EXPECT_EQ(details["data"]["draws"].size(), 1u);
    EXPECT_EQ(GetJson("/dev/account?accountId=nobody").value("code", 0), 404);

    EXPECT_EQ(PostJson("/dev/notices/clear", json::object()).value("code", 0), 200);
    EXPECT_EQ(PostJson("/dev/notices", {{"content", "Hello"}, {"avatar", 2}}).value("code", 0), 200);
    // Avatar numbers start above 0, so this notice is refused and the marquee below has only the
    // first.
    EXPECT_EQ(PostJson("/dev/notices", {{"content", "Hello"}, {"avatar", 0}}).value("code", 0), 400);
    const json marquees =
        GetJson(std::string(kGame) + "marquee" + Query(account, "device-1"))["data"]["marquees"];
    ASSERT_EQ(marquees.size(), 1u);
    EXPECT_EQ(marquees[0]["content"], "Hello");

    EXPECT_EQ(PostJson("/dev/activity/clear", json::object()).value("code", 0), 200);
    EXPECT_EQ(GetJson(std::string(kGame) + "userActivities" + Query(account, "device-1"))["data"],
              json::array());

    const json requests = GetJson("/dev/requests")["data"];
    // The count goes by path without the query: one request before the activity was cleared and
    // one after it make 2.
    EXPECT_EQ(requests.value(std::string(kGame) + "userActivities", 0), 2);
    // Login was called once, and the fixture gives each test a new server with an empty store, so
    // no other test adds to the count.
    EXPECT_EQ(mServer->RequestCount(std::string(kGame) + "init"), 1);
}

} // namespace
} // namespace devservertest
