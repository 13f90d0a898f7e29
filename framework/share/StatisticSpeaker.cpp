/*
 * Sends a statistic event by refreshing a shared map of fields and passing it on together with the
 * event name. The map is built at the first report and kept, so a later report rewrites just the
 * fields that differ from event to event. Because the map is shared, reports must not overlap.
 */
#include "framework/share/StatisticSpeaker.h"

#include "framework/core/GameSetting.h"
#include "framework/core/TimeUtil.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"

#include <string>

namespace Corvane::Share {

void StatisticSpeaker::Report(std::string_view pMsg, std::string_view pTrigger, std::string_view pResult,
                              const std::vector<ExtraParameters>& /*pArgs*/) {
    if (!sAppsflyerEvents) {
        // The fields are made once, in this order; the application, device, sub-game and time-zone
        // fields keep their first values for the life of the process.
        CorvanePlugin& plugin = CorvanePlugin::current();
        sAppsflyerEvents = engine::EventValues{
            {"eventName", ""},
            {"trigger", ""},
            {"originalResult", ""},
            {"appId", GameSetting::gameId()},
            {"appsflyerId", ""},
            {"userId", plugin.GetUDID()},
            {"timestamp", ""},
            {"subGameId", GameSetting::subGameId()},
            {"subGameVersion", GameSetting::subGameVersion()},
            {"extraParameters", "[]"},
            {"statistics", "[]"},
            {"assets", ""},
            {"abGroup", "[]"},
            {"specificationVersion", "1.0.0"},
            {"deviceTimeZone", plugin.GetTimeZone()},
        };
    }
    engine::EventValues& fields = *sAppsflyerEvents;
    // The five fields set from here on are rewritten at each report; skipping one would send the
    // previous event's value again.
    fields.Set("eventName", std::string(pMsg));
    fields.Set("trigger", std::string(pTrigger));
    fields.Set("originalResult", std::string(pResult));
    // Read afresh each time, unlike userId, so an id that becomes available after the first report
    // is still picked up.
    fields.Set("appsflyerId", CorvaneSDK::GetAppsflyerId());
    fields.Set("timestamp", std::to_string(TimeUtil::GetUTCTimeMills()));
    CorvaneSDK::TrackEvent(pMsg, fields);
}

// The four arguments select the other overload, so this does not call itself.
void StatisticSpeaker::Report(std::string_view pMsg, const std::vector<ExtraParameters>& pArgs) {
    Report(pMsg, "", "", pArgs);
}

} // namespace Corvane::Share
