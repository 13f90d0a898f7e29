/*
 * Plays the game's side of the HTTP API against a real server: login, activity query, draws,
 * marquee and account bindings. Most tests log in first, because the account id that init returns
 * goes into the later requests together with the device it belongs to. Refusals arrive as HTTP 200
 * with the error code inside the JSON envelope, so the tests compare the envelope's code and not
 * the HTTP status. Tests that need certain times or limits replace the seeded activity through
 * mServer, then read the effect over HTTP or straight from the server object.
 */
#include "tests/tools/devserver/DevServerFixture.h"

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace devservertest {
namespace {

using nlohmann::json;

// Activity times are 64-bit milliseconds, and the tests place their begin and end in whole hours
// around now, so a slow run does not move an activity into or out of its time.
constexpr std::int64_t kHourMs = 60LL * 60 * 1000;

// An account belongs to the pair of app and device: repeating the pair gives the same id, while
// changing either half gives a new one.
TEST_F(DevServerTest, InitGivesEachAppAndDeviceOneAccountThatOutlivesARestart) {
    const std::string first = Login("device-1");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Login("device-1"), first);
    const std::string second = Login("device-2");
    EXPECT_NE(second, first);
    EXPECT_EQ(mServer->AccountId(kAppId, "device-1"), first);

    // Another app on the same device is another player.
    const json other = PostJson(std::string(kGame) + "init", {{"appId", "another-app"},
                                                              {"platform", "android"},
                                                              {"deviceId", "device-1"},
                                                              {"appsflyerId", ""},
                                                              {"nonOrganic", true}});
    // Same device id as the first login, so only the app id can make the difference.
    EXPECT_NE(other["data"].value("accountId", ""), first);

    // StartServer builds the new server before the assignment destroys the old one, so the old one
    // is stopped first. Both use the database file in mDir, which lives as long as the test, and
    // that is how the account is still known.
    mServer->Stop();
    StartServer();
    EXPECT_EQ(Login("device-1"), first);
}

TEST_F(DevServerTest, RequestsTheGameShouldNotSendAreRefusedInTheEnvelope) {
    // A valid init body. The broken ones below are copies with one field spoiled, so a refusal can
    // only come from that field, and the last check sends this one unchanged to show that it is
    // accepted.
    const json good = {{"appId", kAppId},
                       {"platform", "android"},
                       {"deviceId", "d"},
                       {"appsflyerId", "a"},
                       {"nonOrganic", false}};
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        std::string contentType;
        int code;
    };
    json withoutDevice = good;
    withoutDevice.erase("deviceId");
    // The flag has to be a JSON boolean in a body, although the GET queries carry it as the text
    // True or False.
    json flagAsText = good;
    flagAsText["nonOrganic"] = "False";
    json emptyApp = good;
    emptyApp["appId"] = "";
    const std::vector<Case> cases = {
        {"a form body", "init", "appId=x", "application/x-www-form-urlencoded", 415},
        {"not JSON", "init", "{\"appId\":", "application/json", 400},
        {"a JSON array", "init", "[1,2]", "application/json", 400},
        {"no device id", "init", withoutDevice.dump(), "application/json", 400},
        {"the organic flag as text", "init", flagAsText.dump(), "application/json", 400},
        {"an empty app id", "init", emptyApp.dump(), "application/json", 400},
        {"a lottery without fields", "userLottery", "{}", "application/json", 400},
        {"a bind without fields", "simpleBind", "{\"accountId\":\"x\"}", "application/json", 400},
    };
    for (const Case& c : cases) {
        const json answer =
            Envelope(Client().Post(std::string(kGame) + c.path, c.body, c.contentType.c_str()));
        EXPECT_EQ(answer.value("code", 0), c.code) << c.what << ": " << answer.dump();
        // The default is the opposite of what is expected, so an envelope without the field fails
        // the check instead of passing by accident.
        EXPECT_EQ(answer.value("isSuccessful", true), false) << c.what;
        EXPECT_FALSE(answer.value("message", "").empty()) << c.what;
    }
    // The charset parameter of the content type is fine.
    EXPECT_EQ(
        Envelope(Client().Post(std::string(kGame) + "init", good.dump(), "application/json; charset=utf-8"))
            .value("code", 0),
        200);
}

TEST_F(DevServerTest, UserActivitiesDescribesTheRunningActivityForTheAccount) {
    const std::string account = Login("device-1");
    // Taken on both sides of the request: the server's currentTime must lie between the two
    // readings, ends included, which needs no guess about how long the request takes.
    const std::int64_t before = devserver::DevStore::NowMs();
    const json answer = GetJson(std::string(kGame) + "userActivities" + Query(account, "device-1"));
    const std::int64_t after = devserver::DevStore::NowMs();
    ASSERT_EQ(answer.value("code", 0), 200) << answer.dump();
    EXPECT_EQ(answer.value("isSuccessful", false), true);
    EXPECT_EQ(answer.value("message", ""), "ok");
    // These two stop the test if the list is not exactly one activity, since the checks below
    // index its first element.
    ASSERT_TRUE(answer["data"].is_array());
    ASSERT_EQ(answer["data"].size(), 1u);
    const json& activity = answer["data"][0];
    for (const char* key : {"activityId", "name", "url", "tips"}) {
        EXPECT_TRUE(activity[key].is_string()) << key;
    }
    for (const char* key : {"beginTime", "endTime", "currentTime", "urlTarget", "targetValue",
                            "targetRepeatTimes", "lotteries"}) {
        EXPECT_TRUE(activity[key].is_number_integer()) << key;
    }
    EXPECT_EQ(activity["activityId"], "zodiac-lucky-draw");
    EXPECT_GE(activity["currentTime"].get<std::int64_t>(), before);
    EXPECT_LE(activity["currentTime"].get<std::int64_t>(), after);
    // A running activity has begun at or before currentTime and ends strictly after it.
    EXPECT_LE(activity["beginTime"].get<std::int64_t>(), activity["currentTime"].get<std::int64_t>());
    EXPECT_GT(activity["endTime"].get<std::int64_t>(), activity["currentTime"].get<std::int64_t>());
    // This counts the draws already made, not those left, so it is 0 for an account that has not
    // drawn.
    EXPECT_EQ(activity["lotteries"], 0);
    EXPECT_EQ(activity["isCompleted"], false);
    EXPECT_GE(activity["targetValue"].get<int>(), 1);

    // The address is absolute and is the activity page of this server.
    const std::string url = activity["url"];
    // The address is the server's base URL followed by the activity's own path, so it carries the
    // port this server was given.
    ASSERT_EQ(url, mServer->BaseUrl() + "/activity.html");
    const auto page = Client().Get("/activity.html");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("activity.js"), std::string::npos);

    // Before login the game asks with an empty account: the activity, with no draws.
    const json anonymous = GetJson(std::string(kGame) + "userActivities" + Query("", "device-1", "True"));
    ASSERT_EQ(anonymous.value("code", 0), 200);
    EXPECT_EQ(anonymous["data"][0]["lotteries"], 0);
}

// Having no running activity is a normal answer, code 200 with an empty array, and not an error.
// The same request is repeated while the activity on the server changes: not yet begun, over,
// cleared and running.
TEST_F(DevServerTest, UserActivitiesIsEmptyWithoutARunningActivity) {
    const std::string account = Login("device-1");
    const std::string path = std::string(kGame) + "userActivities" + Query(account, "device-1");
    const std::int64_t now = devserver::DevStore::NowMs();

    // The fields are id, name, begin, end, target value, draw limit, tips and page path. This one
    // runs from one to two hours from now.
    ASSERT_TRUE(mServer->SetActivity(
        {"later", "Later", now + kHourMs, now + 2 * kHourMs, 10, 2, "", "/activity.html"}));
    EXPECT_EQ(GetJson(path)["data"], json::array()) << "not begun";
    ASSERT_TRUE(mServer->SetActivity(
        {"over", "Over", now - 2 * kHourMs, now - kHourMs, 10, 2, "", "/activity.html"}));
    EXPECT_EQ(GetJson(path)["data"], json::array()) << "ended";
    mServer->ClearActivity();
    const json none = GetJson(path);
    EXPECT_EQ(none.value("code", 0), 200);
    EXPECT_EQ(none["data"], json::array());

    ASSERT_TRUE(
        mServer->SetActivity({"now", "Now", now - kHourMs, now + kHourMs, 10, 2, "Hi", "/activity.html"}));
    // The same path that gave empty lists now gives the activity, so those lists came from the
    // times and not from a bad query.
    const json running = GetJson(path);
    ASSERT_EQ(running["data"].size(), 1u);
    EXPECT_EQ(running["data"][0]["activityId"], "now");
    EXPECT_EQ(running["data"][0]["targetValue"], 10);
    EXPECT_EQ(running["data"][0]["tips"], "Hi");
}

TEST_F(DevServerTest, TheActivityQueryIsChecked) {
    const std::string account = Login("device-1");
    // A real account of another device. It is used below to tell a known account on the wrong
    // device, 403, from an id that does not exist, 404.
    const std::string stranger = Login("device-2");
    struct Case {
        const char* what;
        std::string query;
        int code;
    };
    // The flag must be spelled exactly True or False. The row without a device also leaves the
    // account empty, which is allowed on its own, so the missing device is what gets it refused.
    const std::vector<Case> cases = {
        {"the game's query", Query(account, "device-1"), 200},
        {"an organic player", Query(account, "device-1", "True"), 200},
        {"no organic flag",
         std::string("?appId=") + kAppId + "&accountId=" + account + "&platform=android&deviceId=device-1",
         400},
        {"a lower-case flag", Query(account, "device-1", "false"), 400},
        {"no device",
         std::string("?appId=") + kAppId + "&accountId=&platform=android&deviceId=&nonOrganic=True", 400},
        {"an unknown account", Query("nobody", "device-1"), 404},
        {"another device's account", Query(stranger, "device-1"), 403},
    };
    // Both GET requests have to apply the same checks, so they run through the same table.
    for (const char* request : {"userActivities", "marquee"}) {
        for (const Case& c : cases) {
            const json answer = GetJson(std::string(kGame) + request + c.query);
            EXPECT_EQ(answer.value("code", 0), c.code) << request << ", " << c.what << ": " << answer.dump();
        }
    }
}

TEST_F(DevServerTest, DrawsAreRecordedUpToTheActivityLimitAndRefusedAfter) {
    const std::string account = Login("device-1");
    const std::int64_t now = devserver::DevStore::NowMs();
    // The limit is the sixth field, 3 draws for one account; the 50 before it is the target value
    // and does not limit the draws made here.
    ASSERT_TRUE(mServer->SetActivity(
        {"a1", "Three draws", now - kHourMs, now + kHourMs, 50, 3, "", "/activity.html"}));

    std::set<std::string> numbers;
    for (int i = 1; i <= 3; ++i) {
        const json answer = Draw(account, "device-1", "a1");
        ASSERT_EQ(answer.value("code", 0), 200) << answer.dump();
        EXPECT_TRUE(answer["data"]["number"].is_string());
        EXPECT_FALSE(answer["data"].value("tips", "").empty());
        numbers.insert(answer["data"].value("number", ""));
        // Asks again after each draw, since the count has to follow at once: 1, 2, 3, with
        // isCompleted turning true only at the third.
        const json activities = GetJson(std::string(kGame) + "userActivities" + Query(account, "device-1"));
        EXPECT_EQ(activities["data"][0]["lotteries"], i);
        EXPECT_EQ(activities["data"][0]["isCompleted"], i == 3);
    }
    EXPECT_EQ(numbers.size(), 3u) << "every draw has its own number";
    const json fourth = Draw(account, "device-1", "a1");
    EXPECT_EQ(fourth.value("code", 0), 409) << fourth.dump();
    // The default is null as well, so this accepts both a null data field and none at all; a
    // refused draw must not hand out a number.
    EXPECT_EQ(fourth.value("data", json()).is_null(), true);

    const std::vector<devserver::Draw> draws = mServer->Draws(account);
    ASSERT_EQ(draws.size(), 3u);
    // Compared as a set, so the order in which Draws returns them does not matter. Three draws
    // must give three different codes to fill it.
    std::set<std::string> codes;
    for (const devserver::Draw& draw : draws) {
        EXPECT_EQ(draw.activityId, "a1");
        EXPECT_TRUE(numbers.contains(draw.number));
        EXPECT_GT(draw.prizeValue, 0);
        EXPECT_FALSE(draw.claimed);
        codes.insert(draw.prizeCode);
    }
    EXPECT_EQ(codes, (std::set<std::string>{"02", "04", "05"}));

    // Another account has draws of its own.
    EXPECT_EQ(Draw(Login("device-2"), "device-2", "a1").value("code", 0), 200);
}

// A draw is refused with 404 for an unknown account or activity, 403 for an account used from
// another device, and 410 for an activity that is known but not running.
TEST_F(DevServerTest, DrawsOfUnknownAccountsAndActivitiesAreRefused) {
    const std::string account = Login("device-1");
    const std::int64_t now = devserver::DevStore::NowMs();
    EXPECT_EQ(Draw("nobody", "device-1").value("code", 0), 404);
    // The account is real, but it was made for device-1.
    EXPECT_EQ(Draw(account, "device-9").value("code", 0), 403);
    EXPECT_EQ(Draw(account, "device-1", "no-such-activity").value("code", 0), 404);
    ASSERT_TRUE(mServer->SetActivity(
        {"over", "Over", now - 2 * kHourMs, now - kHourMs, 10, 2, "", "/activity.html"}));
    EXPECT_EQ(Draw(account, "device-1", "over").value("code", 0), 410);
    // The activity replaced is not running any more.
    EXPECT_EQ(Draw(account, "device-1", "zodiac-lucky-draw").value("code", 0), 410);
    // None of the refused attempts may leave a draw behind.
    EXPECT_TRUE(mServer->Draws(account).empty());
}

// Four threads try five draws each, 20 attempts against a limit of 5. If the server counted the
// draws and stored the new one in separate steps, two requests could both see 4 and both be
// accepted.
TEST_F(DevServerTest, ConcurrentDrawsNeverPassTheLimit) {
    const std::string account = Login("device-1");
    const std::int64_t now = devserver::DevStore::NowMs();
    ASSERT_TRUE(
        mServer->SetActivity({"race", "Race", now - kHourMs, now + kHourMs, 1, 5, "", "/activity.html"}));
    // Raised by four threads at once, so it has to be atomic.
    std::atomic<int> accepted = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                const auto result = Client().Post(std::string(kGame) + "userLottery",
                                                  json{{"appId", kAppId},
                                                       {"accountId", account},
                                                       {"platform", "android"},
                                                       {"deviceId", "device-1"},
                                                       {"lotteryActivityId", "race"},
                                                       {"obtainingMethod", "dropBall"}}
                                                      .dump(),
                                                  "application/json");
                // A request that got no answer is not counted as accepted.
                if (result && json::parse(result->body, nullptr, false).value("code", 0) == 200) {
                    ++accepted;
                }
            }
        });
    }
    // The threads use local variables by reference, and the totals are final only once they have
    // all ended.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Exactly 5: more would mean that the limit was passed, fewer that places were left although
    // 20 attempts were made. The stored draws must agree with the accepted answers.
    EXPECT_EQ(accepted, 5);
    EXPECT_EQ(mServer->Draws(account).size(), 5u);
}

TEST_F(DevServerTest, InvalidActivitiesAreRefused) {
    const std::int64_t now = devserver::DevStore::NowMs();
    // Each row breaks one rule and is otherwise valid. The page path must start with a single
    // slash: "//example.org/x" starts with one too, but a browser would read it as another host.
    const std::vector<devserver::Activity> invalid = {
        {"", "No id", now, now + kHourMs, 10, 3, "", "/activity.html"},
        {"a", "Backwards", now + kHourMs, now, 10, 3, "", "/activity.html"},
        {"a", "No target", now, now + kHourMs, 0, 3, "", "/activity.html"},
        {"a", "Negative limit", now, now + kHourMs, 10, -1, "", "/activity.html"},
        {"a", "Another host", now, now + kHourMs, 10, 3, "", "//example.org/x"},
        {"a", "Relative page", now, now + kHourMs, 10, 3, "", "activity.html"},
        {"a", "Spaces", now, now + kHourMs, 10, 3, "", "/a b.html"},
    };
    for (const devserver::Activity& activity : invalid) {
        EXPECT_FALSE(mServer->SetActivity(activity)) << activity.name;
    }
    // A refused activity must not disturb the current one, so the seeded activity is still in
    // place after seven attempts.
    ASSERT_TRUE(mServer->CurrentActivity());
    EXPECT_EQ(mServer->CurrentActivity()->activityId, "zodiac-lucky-draw");
}

TEST_F(DevServerTest, MarqueeServesTheNoticesWithAvatarAddresses) {
    const std::string path = std::string(kGame) + "marquee" + Query("", "device-1");
    const json seeded = GetJson(path);
    ASSERT_EQ(seeded.value("code", 0), 200);
    const json& marquees = seeded["data"]["marquees"];
    ASSERT_GE(marquees.size(), 3u) << "a new store has a few notices";
    for (const json& marquee : marquees) {
        EXPECT_FALSE(marquee.value("content", "").empty());
        ASSERT_EQ(marquee["placeholders"].size(), 1u);
        const json& placeholder = marquee["placeholders"][0];
        const std::string name = placeholder.value("name", "");
        // Neither slashes nor dots may occur, so the name has no folder part and no extension.
        EXPECT_EQ(name.find_first_of("/\\."), std::string::npos) << "a plain file name: " << name;
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(placeholder.value("type", 0), 1);
        EXPECT_TRUE(placeholder.value("value", "").starts_with(mServer->BaseUrl() + "/avatar/"));
    }

    mServer->ClearNotices();
    // With every notice gone the answer is still an array, only empty.
    EXPECT_EQ(GetJson(path)["data"]["marquees"], json::array());
    ASSERT_TRUE(mServer->AddNotice("<color=#FFD84A>Zoe</color> won $5.00", 5));
    // Avatars go by number and 99 is not among them, so the notice is refused and only the one
    // before it is served below.
    EXPECT_FALSE(mServer->AddNotice("no such avatar", 99));
    // Copied by value, because the parsed answer it is taken from is a temporary that ends with
    // this statement.
    const json one = GetJson(path)["data"]["marquees"];
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["content"], "<color=#FFD84A>Zoe</color> won $5.00");
    // Both fields are built from the avatar number: 5 gives the name avatar5 and the address
    // ending in /avatar/5.png.
    EXPECT_EQ(one[0]["placeholders"][0]["name"], "avatar5");
    EXPECT_EQ(one[0]["placeholders"][0]["value"], mServer->BaseUrl() + "/avatar/5.png");

    // Cleared notices stay cleared after a restart.
    mServer->Stop();
    StartServer();
    // The one notice added above has survived, and the new server did not fill the store with its
    // first notices again.
    EXPECT_EQ(mServer->Notices().size(), 1u);
}

// A second binding of a type replaces the first, so three calls leave two bindings, and OneSignal
// keeps push-2.
TEST_F(DevServerTest, SimpleBindKeepsTheLatestBindingOfEachType) {
    const std::string account = Login("device-1");
    // The appId here belongs to the bound service and differs from kAppId, which the account was
    // made with.
    auto bind = [&](const std::string& type, const std::string& appId, const std::string& userId) {
        return PostJson(std::string(kGame) + "simpleBind", {{"accountId", account},
                                                            {"type", type},
                                                            {"appId", appId},
                                                            {"userId", userId},
                                                            {"boundDevice", "android"}});
    };
    EXPECT_EQ(bind("OneSignal", "push-app", "push-1").value("code", 0), 200);
    EXPECT_EQ(bind("Appsflyer", "dev.velmoor.game", "af-1").value("code", 0), 200);
    EXPECT_EQ(bind("OneSignal", "push-app", "push-2").value("code", 0), 200);

    const std::vector<devserver::Binding> bindings = mServer->Bindings(account);
    ASSERT_EQ(bindings.size(), 2u);
    // The list comes back ordered by type and not by time: Appsflyer is first although OneSignal
    // was bound before it.
    EXPECT_EQ(bindings[0].type, "Appsflyer");
    EXPECT_EQ(bindings[0].appId, "dev.velmoor.game");
    EXPECT_EQ(bindings[0].userId, "af-1");
    EXPECT_EQ(bindings[1].type, "OneSignal");
    EXPECT_EQ(bindings[1].userId, "push-2");
    EXPECT_EQ(bindings[1].boundDevice, "android");

    const json stranger = PostJson(std::string(kGame) + "simpleBind", {{"accountId", "nobody"},
                                                                       {"type", "OneSignal"},
                                                                       {"appId", "x"},
                                                                       {"userId", "y"},
                                                                       {"boundDevice", "android"}});
    EXPECT_EQ(stranger.value("code", 0), 404);
}

// Pasted into an SQL statement, this id would end the string early and add a command of its own.
// It has to work as a plain key instead, found again by a lookup and by a second login.
TEST_F(DevServerTest, IdsWithQuotesAndSqlAreStoredAsText) {
    // It travels in the JSON body of init, so its quotes and spaces need no URL encoding; the
    // fixture's client sends paths as given.
    const std::string device = "d'); DROP TABLE accounts; --";
    const std::string account = Login(device);
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(mServer->AccountId(kAppId, device), account);
    EXPECT_EQ(Login(device), account);
    // A further login still works and gets its own account, so the accounts table is intact.
    EXPECT_NE(Login("device-1"), account);
}

} // namespace
} // namespace devservertest
