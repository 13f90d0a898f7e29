/*
 * Answers the five game requests over HTTP and turns the store's results into envelope replies. A
 * handler first reads its input, through ReadActivityQuery for the GET routes and through JsonBody
 * for the POST routes, then has the account checked where the request names one, and only then
 * reads or changes the store. A helper that returns nothing or false for bad input has already
 * written the refusal, so the handler just returns. No state is kept here between requests: what
 * must last goes into the shared DevStore.
 */
#include "tools/devserver/GameApi.h"

#include "tools/devserver/DevStore.h"
#include "tools/devserver/Envelope.h"
#include "tools/devserver/JsonBody.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace devserver {
namespace {

using nlohmann::json;

// The ids of the activity query string the two GET requests carry. Nothing, after a refusal, when one is
// missing or "nonOrganic" is not "True" or "False".
struct ActivityQuery {
    // Only the ids are kept; "platform" and "nonOrganic" are checked while reading and then
    // dropped.
    std::string appId;
    std::string accountId;
    std::string deviceId;
};

std::optional<ActivityQuery> ReadActivityQuery(const httplib::Request& request, httplib::Response& response) {
    // Tests presence only, so "accountId=" with no value gets through here. The first missing key
    // in this order is the one named in the refusal.
    for (const char* key : {"appId", "accountId", "platform", "deviceId", "nonOrganic"}) {
        if (!request.has_param(key)) {
            Envelope::Refuse(response, 400, std::string("the query lacks \"") + key + "\"");
            return std::nullopt;
        }
    }
    ActivityQuery query{request.get_param_value("appId"), request.get_param_value("accountId"),
                        request.get_param_value("deviceId")};
    const std::string nonOrganic = request.get_param_value("nonOrganic");
    // An empty accountId is deliberately not refused here, because AccountAllowed accepts it as
    // anonymous. The comparison of "nonOrganic" below is case-sensitive: "true" is refused.
    if (query.appId.empty() || query.deviceId.empty()) {
        Envelope::Refuse(response, 400, "\"appId\" and \"deviceId\" must not be empty");
    } else if (nonOrganic != "True" && nonOrganic != "False") {
        Envelope::Refuse(response, 400, "\"nonOrganic\" must be True or False, not \"" + nonOrganic + "\"");
    } else {
        return query;
    }
    return std::nullopt;
}

// Refuses an account id that is not the app's and device's; an empty one passes (asked before login).
bool AccountAllowed(const DevStore& store, const ActivityQuery& query, httplib::Response& response) {
    switch (store.CheckAccount(query.appId, query.accountId, query.deviceId)) {
    case AccountCheck::Anonymous:
    case AccountCheck::Known:
        return true;
    case AccountCheck::Unknown:
        Envelope::Refuse(response, 404, "unknown account \"" + query.accountId + "\"");
        return false;
    case AccountCheck::Foreign:
        Envelope::Refuse(response, 403, "the account belongs to another app or device");
        return false;
    }
    // Each case above returns, so this is reached only by a value outside the enumerators listed;
    // it counts as not allowed.
    return false;
}

// Words a prize for the player's tip. Code "02" holds cents and is written as dollars, "04" is
// lottery points, and every other code is worded as GC, so a new prize code needs its own branch
// here.
std::string PrizeText(const Draw& draw) {
    if (draw.prizeCode == "02") {
        char text[32];
        // Whole dollars come from the division and cents from the remainder; %02d keeps the
        // leading zero, so 1205 gives 12 and 5 and prints "$12.05".
        std::snprintf(text, sizeof text, "$%d.%02d", draw.prizeValue / 100, draw.prizeValue % 100);
        return text;
    }
    return std::to_string(draw.prizeValue) + (draw.prizeCode == "04" ? " lottery points" : " GC");
}

} // namespace

GameApi::GameApi(DevStore& store, std::string baseUrl) : mStore(store), mBaseUrl(std::move(baseUrl)) {}

void GameApi::Register(httplib::Server& server) {
    // Held as a std::string so that the + below joins text; two plain character pointers could not
    // be added.
    const std::string base = kBase;

    server.Post(base + "init", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        // All fields are read before any is tested. JsonBody keeps the first problem, so the order
        // of these reads decides which one is reported: a body lacking both "appId" and
        // "nonOrganic" is told about "appId".
        const auto appId = body->RequiredText("appId");
        const auto platform = body->Text("platform");
        const auto deviceId = body->RequiredText("deviceId");
        const auto appsflyerId = body->Text("appsflyerId");
        const auto nonOrganic = body->Boolean("nonOrganic");
        // These test whether a value was read, not the value itself: a "nonOrganic" of false
        // passes, and so does an empty "platform" or "appsflyerId", which were read with Text.
        if (!appId || !platform || !deviceId || !appsflyerId || !nonOrganic) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        const std::optional<std::string> account =
            mStore.Login(*appId, *deviceId, *platform, *appsflyerId, *nonOrganic);
        if (!account) {
            Envelope::Refuse(response, 500, "the store failed");
            return;
        }
        Envelope::Ok(response, {{"accountId", *account}});
    });

    server.Get(base + "userActivities", [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<ActivityQuery> query = ReadActivityQuery(request, response);
        if (!query || !AccountAllowed(mStore, *query, response)) {
            return;
        }
        // One clock reading serves both the choice of activity and "currentTime", so the time the
        // game receives is the one the activity was judged by.
        const std::int64_t now = DevStore::NowMs();
        // Made an array from the start so that the answer is an empty list, not null, when no
        // activity is running.
        json list = json::array();
        if (const std::optional<Activity> activity = mStore.RunningActivity(now)) {
            // Without an account there are no draws to look up, so the count is 0 and the store is
            // not asked.
            const int lotteries =
                query->accountId.empty()
                    ? 0
                    : static_cast<int>(mStore.Draws(query->accountId, activity->activityId).size());
            // "isCompleted" follows from the draw count: with a targetRepeatTimes of 3, two draws
            // give false and three give true.
            list.push_back({{"activityId", activity->activityId},
                            {"name", activity->name},
                            {"beginTime", activity->beginMs},
                            {"endTime", activity->endMs},
                            {"currentTime", now},
                            {"url", mBaseUrl + activity->urlPath},
                            {"urlTarget", 0},
                            {"targetValue", activity->targetValue},
                            {"targetRepeatTimes", activity->targetRepeatTimes},
                            {"lotteries", lotteries},
                            {"isCompleted", lotteries >= activity->targetRepeatTimes},
                            {"tips", activity->tips}});
        }
        Envelope::Ok(response, std::move(list));
    });

    server.Post(base + "userLottery", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        const auto appId = body->RequiredText("appId");
        const auto accountId = body->RequiredText("accountId");
        // Must be present as a string, but it is not passed to the store and may be empty.
        const auto platform = body->Text("platform");
        const auto deviceId = body->RequiredText("deviceId");
        const auto activityId = body->RequiredText("lotteryActivityId");
        const auto method = body->RequiredText("obtainingMethod");
        if (!appId || !accountId || !platform || !deviceId || !activityId || !method) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        // The account, activity and limit checks come back as the outcome's refusal, so
        // AccountAllowed is not called first. The account id cannot be empty at this point, which
        // is why the switch has no anonymous case.
        const DrawOutcome outcome = mStore.AddDraw(*appId, *accountId, *deviceId, *activityId, *method);
        switch (outcome.refusal) {
        // The only case that leaves the switch; the others answer and return, so the success reply
        // below is written only for an accepted draw.
        case DrawRefusal::None:
            break;
        case DrawRefusal::UnknownAccount:
            Envelope::Refuse(response, 404, "unknown account \"" + *accountId + "\"");
            return;
        case DrawRefusal::ForeignAccount:
            Envelope::Refuse(response, 403, "the account belongs to another app or device");
            return;
        case DrawRefusal::UnknownActivity:
            Envelope::Refuse(response, 404, "unknown activity \"" + *activityId + "\"");
            return;
        case DrawRefusal::NotRunning:
            Envelope::Refuse(response, 410, "activity \"" + *activityId + "\" is not running");
            return;
        // The outcome's drawLimit is read on this refusal as well as on success, so the store has
        // to fill it in for both.
        case DrawRefusal::LimitReached:
            Envelope::Refuse(response, 409,
                             "all " + std::to_string(outcome.drawLimit) + " draws of the activity are used");
            return;
        }
        // With drawCount 2, drawLimit 5 and a "02" prize of 150, the tip reads "Lucky draw 2 of 5:
        // claim $1.50 on the activity page!".
        Envelope::Ok(response, {{"number", outcome.draw.number},
                                {"tips", "Lucky draw " + std::to_string(outcome.drawCount) + " of " +
                                             std::to_string(outcome.drawLimit) + ": claim " +
                                             PrizeText(outcome.draw) + " on the activity page!"}});
    });

    server.Get(base + "marquee", [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<ActivityQuery> query = ReadActivityQuery(request, response);
        if (!query || !AccountAllowed(mStore, *query, response)) {
            return;
        }
        json marquees = json::array();
        for (const Notice& notice : mStore.Notices()) {
            const std::string avatar = std::to_string(notice.avatar);
            // The doubled braces make "placeholders" an array holding one object. For avatar 7
            // that object is named "avatar7" and points to "/avatar/7.png" under the base URL, a
            // path StaticContent serves.
            marquees.push_back({{"content", notice.content},
                                {"placeholders",
                                 {{{"name", "avatar" + avatar},
                                   {"type", 1},
                                   {"value", mBaseUrl + "/avatar/" + avatar + ".png"}}}}});
        }
        Envelope::Ok(response, {{"marquees", std::move(marquees)}});
    });

    server.Post(base + "simpleBind", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        // Only the account and the type must be non-empty. The other three must be present as
        // strings but may be empty, and are handed to the store as they came.
        const auto accountId = body->RequiredText("accountId");
        const auto type = body->RequiredText("type");
        const auto appId = body->Text("appId");
        const auto userId = body->Text("userId");
        const auto boundDevice = body->Text("boundDevice");
        if (!accountId || !type || !appId || !userId || !boundDevice) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        // The bind names no device, so only the account's existence can be checked.
        if (!mStore.HasAccount(*accountId)) {
            Envelope::Refuse(response, 404, "unknown account \"" + *accountId + "\"");
            return;
        }
        // Runs after the existence check so that an unknown account gets 404, while a false result
        // here is reported as a store failure with 500.
        if (!mStore.Bind(*accountId, {*type, *appId, *userId, *boundDevice})) {
            Envelope::Refuse(response, 500, "the store failed");
            return;
        }
        // A bind has nothing to hand back, so the data is JSON null.
        Envelope::Ok(response, nullptr);
    });
}

} // namespace devserver
