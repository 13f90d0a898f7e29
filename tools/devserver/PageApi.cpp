/*
 * Serves the requests the activity and redemption pages make of the store. The activity page first
 * reads its state, which works without an account, and then claims a draw by number, which needs a
 * known one. A redemption carries no ids, so it is judged by its numbers alone. AccountAllowed and
 * JsonBody::Parse write their own refusals, and a handler returns at once when either fails.
 */
#include "tools/devserver/PageApi.h"

#include "tools/devserver/DevStore.h"
#include "tools/devserver/Envelope.h"
#include "tools/devserver/JsonBody.h"
#include "tools/devserver/StoreJson.h"

#include <httplib.h>

namespace devserver {
namespace {

using nlohmann::json;

// Largest amount or target the redemption page may file (the game caps dollars at 199.99 and counts the
// other balances in 32-bit integers).
constexpr double kMaxAmount = 2147483647.0;

// Refuses (in the envelope) ids that do not name an account of this app and device.
bool AccountAllowed(const DevStore& store, const std::string& appId, const std::string& accountId,
                    const std::string& deviceId, bool allowAnonymous, httplib::Response& response) {
    // The same store answer is treated differently per route: allowAnonymous is true for reading
    // the state and false for claiming, where an empty account id is refused with 400.
    switch (store.CheckAccount(appId, accountId, deviceId)) {
    case AccountCheck::Known:
        return true;
    case AccountCheck::Anonymous:
        if (allowAnonymous) {
            return true;
        }
        Envelope::Refuse(response, 400, "\"accountId\" must not be empty");
        return false;
    case AccountCheck::Unknown:
        Envelope::Refuse(response, 404, "unknown account \"" + accountId + "\"");
        return false;
    case AccountCheck::Foreign:
        Envelope::Refuse(response, 403, "the account belongs to another app or device");
        return false;
    }
    return false;
}

} // namespace

PageApi::PageApi(DevStore& store, std::string baseUrl) : mStore(store), mBaseUrl(std::move(baseUrl)) {}

void PageApi::Register(httplib::Server& server) {
    // The page shows the activity without draws to a person who opened it without the game's ids.
    server.Get("/dev/page/activity-state",
               [this](const httplib::Request& request, httplib::Response& response) {
                   // cpp-httplib gives an empty string for an absent parameter, so a page opened
                   // without ids takes the same path as one with empty ids.
                   const std::string appId = request.get_param_value("appId");
                   const std::string accountId = request.get_param_value("accountId");
                   const std::string deviceId = request.get_param_value("deviceId");
                   if (!AccountAllowed(mStore, appId, accountId, deviceId, true, response)) {
                       return;
                   }
                   const std::int64_t now = DevStore::NowMs();
                   // The defaults already form a complete answer: "activity" stays null and
                   // "draws" stays an empty array unless an activity is running.
                   json data = {{"currentTime", now},
                                {"rulesUrl", mBaseUrl + "/rules.html"},
                                {"activity", nullptr},
                                {"draws", json::array()}};
                   if (const std::optional<Activity> activity = mStore.RunningActivity(now)) {
                       data["activity"] = StoreJson::FromActivity(*activity);
                       // An anonymous visitor sees the activity itself but has no account whose
                       // draws could be listed.
                       if (!accountId.empty()) {
                           for (const Draw& draw : mStore.Draws(accountId, activity->activityId)) {
                               data["draws"].push_back(StoreJson::FromDraw(draw));
                           }
                       }
                   }
                   Envelope::Ok(response, std::move(data));
               });

    server.Post("/dev/page/claim", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        // Read with Text so that an empty account id reaches AccountAllowed, which refuses it.
        // Only "number" is required to be non-empty here.
        const auto appId = body->Text("appId");
        const auto accountId = body->Text("accountId");
        const auto deviceId = body->Text("deviceId");
        const auto number = body->RequiredText("number");
        if (!appId || !accountId || !deviceId || !number) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        // Must come before Claim, which is given no app or device id: this is where a draw is kept
        // from being claimed through another app's or device's account.
        if (!AccountAllowed(mStore, *appId, *accountId, *deviceId, false, response)) {
            return;
        }
        // Filled in by Claim. Its number is used for both a fresh claim and a repeated one; the
        // not-found answer uses the number from the request instead.
        Draw draw;
        switch (mStore.Claim(*accountId, *number, draw)) {
        case ClaimResult::Claimed:
            // The extra braces make "values" an array with one object, holding the prize's code
            // and value.
            Envelope::Ok(response, {{"number", draw.number},
                                    {"values", {{{"code", draw.prizeCode}, {"value", draw.prizeValue}}}}});
            return;
        case ClaimResult::NotFound:
            Envelope::Refuse(response, 404, "the account has no draw \"" + *number + "\"");
            return;
        case ClaimResult::AlreadyClaimed:
            Envelope::Refuse(response, 409, "the prize of draw " + draw.number + " was already claimed");
            return;
        }
    });

    // The page decides whether a balance may be redeemed; the server checks it again before it files one.
    server.Post("/dev/page/redeem", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<JsonBody> body = JsonBody::Parse(request, response);
        if (!body) {
            return;
        }
        // Integer and Number enforce these ranges, so the narrowing casts to int further down
        // cannot lose anything.
        const auto type = body->Integer("type", 0, 2);
        const auto value = body->Number("value", 0, kMaxAmount);
        const auto total = body->Number("total", 0, kMaxAmount);
        const auto dollar = body->Integer("dollar", 0, 1000000);
        // Tests that the fields were read, not that they are non-zero: type 0 and dollar 0 are
        // accepted.
        if (!type || !value || !total || !dollar) {
            Envelope::Refuse(response, 400, body->Problem());
            return;
        }
        // Number lets a total of 0 through, and any balance would reach such a target, so it is
        // refused here. With a total of 100, a value of 99.5 is refused and 100 is accepted.
        if (*total <= 0 || *value < *total) {
            Envelope::Refuse(response, 400, "the balance has not reached its target");
            return;
        }
        // Yields the new request's id, which the page gets back as "requestId"; nothing means that
        // it was not stored.
        const std::optional<std::int64_t> id =
            mStore.AddRedemption(static_cast<int>(*type), *value, *total, static_cast<int>(*dollar));
        if (!id) {
            Envelope::Refuse(response, 500, "the store failed");
            return;
        }
        Envelope::Ok(response, {{"requestId", *id}});
    });
}

} // namespace devserver
