/*
 * Turns requests under /dev/ into calls on the shared store, the fault injector and the request
 * log, and answers from what those hold. A POST handler parses its body first and returns at once
 * when that fails, as the parser is given the response to answer with. It then reads its fields as
 * optionals, so that a missing or out-of-range one ends in a 400 before anything is changed. The
 * GET handlers gather lists and counts into JSON. The handlers keep only `this`, and through it
 * references, so the state they work on is the same that the game's endpoints use.
 */
#include "tools/devserver/AdminApi.h"

#include "tools/devserver/DevStore.h"
#include "tools/devserver/Envelope.h"
#include "tools/devserver/FaultInjector.h"
#include "tools/devserver/JsonBody.h"
#include "tools/devserver/RequestLog.h"
#include "tools/devserver/StoreJson.h"

#include <httplib.h>

#include <limits>

namespace devserver {
namespace {

using nlohmann::json;

// 64 bits wide because of its multiples: 30 days are 2,592,000,000 ms, more than a 32-bit int can
// hold.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Half of the range, so that the sum of two accepted times still fits into 64 bits.
constexpr long long kMaxMs = std::numeric_limits<std::int64_t>::max() / 2;

// An activity from the body: "activityId" and "name" are needed, the rest defaults to a 30-day activity
// from now with the defaults of Activity.
std::optional<Activity> ReadActivity(JsonBody& body) {
    // Default-constructed first, because the optional fields below take their defaults from it.
    Activity activity;
    // The clock is read once, so the default begin and end are exactly 30 days apart.
    const std::int64_t now = DevStore::NowMs();
    const auto id = body.RequiredText("activityId");
    const auto name = body.Text("name");
    // These start out filled with their defaults and are replaced only when the body has the
    // field. An empty one further down therefore means a value that was given but refused, never
    // one that was left out.
    std::optional<long long> begin = now;
    std::optional<long long> end = now + 30 * kDayMs;
    std::optional<long long> target = activity.targetValue;
    std::optional<long long> limit = activity.targetRepeatTimes;
    std::optional<std::string> tips = activity.tips;
    std::optional<std::string> urlPath = activity.urlPath;
    if (body.Has("beginTime")) {
        begin = body.Integer("beginTime", 0, kMaxMs);
    }
    // Begin and end default separately: a body with only "beginTime" keeps the end at 30 days from
    // now, not 30 days from its begin.
    if (body.Has("endTime")) {
        end = body.Integer("endTime", 0, kMaxMs);
    }
    // At least 1 here, whereas targetRepeatTimes may also be 0.
    if (body.Has("targetValue")) {
        target = body.Integer("targetValue", 1, 1000000);
    }
    if (body.Has("targetRepeatTimes")) {
        limit = body.Integer("targetRepeatTimes", 0, 1000);
    }
    if (body.Has("tips")) {
        tips = body.Text("tips");
    }
    if (body.Has("urlPath")) {
        urlPath = body.Text("urlPath");
    }
    // Tested after all fields have been read. The caller answers an empty result with the body's
    // own problem text, so nothing is written to a response here.
    if (!id || !name || !begin || !end || !target || !limit || !tips || !urlPath) {
        return std::nullopt;
    }
    activity.activityId = *id;
    activity.name = *name;
    activity.beginMs = *begin;
    activity.endMs = *end;
    // The limits of 1000000 and 1000 above keep both casts to int exact.
    activity.targetValue = static_cast<int>(*target);
    activity.targetRepeatTimes = static_cast<int>(*limit);
    activity.tips = *tips;
    activity.urlPath = *urlPath;
    return activity;
}

// Shared by /dev/state and /dev/fault, so both show faults in the same shape. Starting from
// json::array() makes an empty list [] instead of null.
json FaultList(const FaultInjector& faults) {
    json list = json::array();
    for (const auto& [prefix, fault] : faults.List()) {
        list.push_back({{"path", prefix},
                        {"kind", FaultInjector::KindName(fault.kind)},
                        {"delaySeconds", fault.delaySeconds}});
    }
    return list;
}

} // namespace

// Only binds the references; no route exists until Register is called.
AdminApi::AdminApi(DevStore& store, FaultInjector& faults, const RequestLog& requests)
    : mStore(store), mFaults(faults), mRequests(requests) {}

void AdminApi::Register(httplib::Server& server) {
    server.Get("/dev/state", [this](const httplib::Request&, httplib::Response& response) {
        // An explicit array, so that a store without notices answers [] and not null.
        json notices = json::array();
        for (const Notice& notice : mStore.Notices()) {
            notices.push_back(StoreJson::FromNotice(notice));
        }
        // Fetched once and kept: requests are served on several threads, and a second call could
        // find the activity already cleared.
        const std::optional<Activity> activity = mStore.CurrentActivity();
        Envelope::Ok(response, {{"currentTime", DevStore::NowMs()},
                                {"activity", activity ? StoreJson::FromActivity(*activity) : json(nullptr)},
                                {"notices", std::move(notices)},
                                {"faults", FaultList(mFaults)},
                                {"requests", mRequests.Counts()}});
    });

    server.Post("/dev/fault", [this](const httplib::Request& request, httplib::Response& response) {
        // An empty result means the body could not be used and the response has been dealt with,
        // so the handler just leaves.
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        const auto path = body->Text("path");
        const auto kindName = body->Text("kind");
        // Filled with 0 from the start, so leaving out "delaySeconds" is fine and only a bad value
        // empties it.
        std::optional<double> delay = 0.0;
        if (body->Has("delaySeconds")) {
            delay = body->Number("delaySeconds", 0, FaultInjector::kMaxDelaySeconds);
        }
        FaultKind kind = FaultKind::None;
        if (!path || !kindName || !delay) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        // Writes the parsed kind into `kind` and returns false for an unknown name, which is
        // answered with the list of names.
        if (!FaultInjector::KindFromName(*kindName, kind)) {
            Envelope::Refuse(response, 400,
                             "\"kind\" must be None, ServerError, Garbage, Slow, Drop, Reset, Stall, "
                             "Truncated, Huge, Redirect or Trickle");
            return;
        }
        // DevServer lets paths under /dev/ through before it applies faults, so a fault set here
        // would have no effect. Refusing it tells the caller so.
        if (path->starts_with("/dev/")) {
            Envelope::Refuse(response, 400, "the admin endpoints take no faults");
            return;
        }
        mFaults.Set(*path, {kind, *delay});
        // Answers with all faults now set, not just the new one, so a script sees the whole state.
        Envelope::Ok(response, FaultList(mFaults));
    });

    server.Post("/dev/faults/clear", [this](const httplib::Request& request, httplib::Response& response) {
        // The body holds nothing this handler needs; it is parsed only so that a bad one is
        // refused like everywhere else.
        if (!JsonBody::Parse(request, response)) {
            return;
        }
        mFaults.Clear();
        Envelope::Ok(response, json::array());
    });

    server.Post("/dev/notices", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        const auto content = body->RequiredText("content");
        // Avatar 1 is used when the body names none; a number outside 1 to kAvatarCount is
        // refused, not wrapped as the painter would do.
        std::optional<long long> avatar = 1;
        if (body->Has("avatar")) {
            avatar = body->Integer("avatar", 1, DevStore::kAvatarCount);
        }
        if (!content || !avatar) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        const std::optional<std::int64_t> id = mStore.AddNotice(*content, static_cast<int>(*avatar));
        // The input has passed its checks by now, so a missing id is the store's failure: 500
        // instead of 400.
        if (!id) {
            Envelope::Refuse(response, 500, "the store failed");
            return;
        }
        Envelope::Ok(response, {{"id", *id}});
    });

    server.Post("/dev/notices/clear", [this](const httplib::Request& request, httplib::Response& response) {
        if (!JsonBody::Parse(request, response)) {
            return;
        }
        mStore.ClearNotices();
        Envelope::Ok(response, nullptr);
    });

    server.Post("/dev/activity", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        // Refused in two stages: ReadActivity checks that each field is present and in range,
        // SetActivity then judges the activity as a whole. Only the first has a problem text for
        // the caller; the second points to the log.
        const std::optional<Activity> activity = ReadActivity(*body);
        if (!activity) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        if (!mStore.SetActivity(*activity)) {
            Envelope::Refuse(response, 400, "the activity is not valid (see the server's log)");
            return;
        }
        Envelope::Ok(response, StoreJson::FromActivity(*activity));
    });

    server.Post("/dev/activity/clear", [this](const httplib::Request& request, httplib::Response& response) {
        if (!JsonBody::Parse(request, response)) {
            return;
        }
        mStore.ClearActivity();
        Envelope::Ok(response, nullptr);
    });

    server.Get("/dev/account", [this](const httplib::Request& request, httplib::Response& response) {
        // httplib gives an empty string for a parameter that is absent, so absent and empty are
        // treated alike. An accountId wins over appId and deviceId, which are then not looked at.
        std::string accountId = request.get_param_value("accountId");
        if (accountId.empty()) {
            accountId =
                mStore.FindAccount(request.get_param_value("appId"), request.get_param_value("deviceId"))
                    .value_or("");
        }
        // The first test catches a search that found nothing, the second an accountId that came
        // straight from the caller and has not been looked up yet.
        if (accountId.empty() || !mStore.HasAccount(accountId)) {
            Envelope::Refuse(response, 404, "no such account (ask with accountId, or appId and deviceId)");
            return;
        }
        json bindings = json::array();
        for (const Binding& binding : mStore.Bindings(accountId)) {
            bindings.push_back(StoreJson::FromBinding(binding));
        }
        json draws = json::array();
        for (const Draw& draw : mStore.Draws(accountId)) {
            draws.push_back(StoreJson::FromDraw(draw));
        }
        Envelope::Ok(
            response,
            {{"accountId", accountId}, {"bindings", std::move(bindings)}, {"draws", std::move(draws)}});
    });

    server.Get("/dev/redemptions", [this](const httplib::Request&, httplib::Response& response) {
        // Stays [] when there are no redemption requests.
        json list = json::array();
        for (const Redemption& redemption : mStore.Redemptions()) {
            list.push_back(StoreJson::FromRedemption(redemption));
        }
        Envelope::Ok(response, std::move(list));
    });

    server.Get("/dev/requests", [this](const httplib::Request&, httplib::Response& response) {
        Envelope::Ok(response, mRequests.Counts());
    });
}

} // namespace devserver
