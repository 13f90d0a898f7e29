#pragma once

#include "engine/sdk/Analytics.h"
#include "engine/sdk/SdkStandIn.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The desktop stand-in of the analytics service. The dependency check answers after
/// "sdk.analytics.checkDelay" seconds of real time (default 0.5) with "sdk.analytics.dependencies"
/// ("available", the default, or the name of an unavailable status such as "unavailableMissing"). Events
/// logged after an Available answer are appended as JSON lines ({"time", "event"}) to
/// "sdk/analytics_events.jsonl" of the data directory; events logged before it, and names the service
/// refuses (1 to 40 letters, digits and underscores, starting with a letter), are dropped with a warning.
class AnalyticsStandIn : public Analytics, public SdkStandIn {
public:
    /// Reads the knobs from the deployment settings; `engine` must outlive this.
    explicit AnalyticsStandIn(Engine& engine);

    void CheckAndFixDependencies(CheckCallback callback) override;
    void LogEvent(std::string_view name) override;

    /// What later checks answer, and after how many seconds of real time.
    void SetDependencyStatus(DependencyStatus status) { mStatus = status; }
    void SetCheckDelay(double seconds) { mCheckDelay = seconds; }
    /// The status named by a setting value ("available", "unavailableMissing", ...); nothing when unknown.
    static std::optional<DependencyStatus> ParseStatus(std::string_view name);
    /// Whether a check has answered Available.
    bool Ready() const { return mReady; }
    /// The events accepted while recording, in order.
    const std::vector<std::string>& LoggedEvents() const { return mLogged; }
    /// Whether the service takes an event of this name.
    static bool IsValidName(std::string_view name);

private:
    DependencyStatus mStatus = DependencyStatus::Available;
    double mCheckDelay = 0.5;
    bool mReady = false;
    std::vector<std::string> mLogged;
};

} // namespace engine
