#include "engine/sdk/TrackingSdks.h"

#include "engine/base/Log.h"
#include "engine/sdk/AnalyticsStandIn.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/CrashReportsStandIn.h"
#include "engine/sdk/PushStandIn.h"

namespace engine {
namespace {

// A null leaves the slot as it was: a filled one never empties again, and an empty one is still
// filled by the next getter.
template <class T> void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service, const char* what) {
    if (!service) {
        Log::Error(std::string("a null ") + what + " service was refused; keeping the one in use");
        return;
    }
    // The new service already exists when the old one is destroyed, so the two overlap briefly.
    slot = std::move(service);
}

} // namespace

Attribution& TrackingSdks::GetAttribution() {
    if (!mAttribution) {
        mAttribution = std::make_unique<AttributionStandIn>(mEngine);
    }
    return *mAttribution;
}

Push& TrackingSdks::GetPush() {
    if (!mPush) {
        mPush = std::make_unique<PushStandIn>(mEngine);
    }
    return *mPush;
}

Analytics& TrackingSdks::GetAnalytics() {
    if (!mAnalytics) {
        mAnalytics = std::make_unique<AnalyticsStandIn>(mEngine);
    }
    return *mAnalytics;
}

CrashReports& TrackingSdks::GetCrashReports() {
    if (!mCrashReports) {
        mCrashReports = std::make_unique<CrashReportsStandIn>(mEngine);
    }
    return *mCrashReports;
}

void TrackingSdks::SetAttribution(std::unique_ptr<Attribution> attribution) {
    Replace(mAttribution, std::move(attribution), "attribution");
}

void TrackingSdks::SetPush(std::unique_ptr<Push> push) {
    Replace(mPush, std::move(push), "push");
}

void TrackingSdks::SetAnalytics(std::unique_ptr<Analytics> analytics) {
    Replace(mAnalytics, std::move(analytics), "analytics");
}

void TrackingSdks::SetCrashReports(std::unique_ptr<CrashReports> crashReports) {
    // The text only completes the log line, here "a null crash-report service was refused; keeping
    // the one in use".
    Replace(mCrashReports, std::move(crashReports), "crash-report");
}

} // namespace engine
