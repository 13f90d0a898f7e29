/*
 * Answers a dependency check after a delay and appends accepted event names to a file as JSON
 * lines. A check fixes its status when it is called; its delayed answer raises the ready flag, and
 * LogEvent drops events until that flag is up. Callers must therefore wait for the answer, not
 * merely ask for the check. One table of status names serves both directions, from setting text to
 * status and from status to recorded text.
 */
#include "engine/sdk/AnalyticsStandIn.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kEventsFile = "analytics_events.jsonl";
constexpr std::size_t kMaxNameLength = 40;

// A new DependencyStatus value needs a row here and a larger array size; without the row no
// setting can choose it and StatusName gives "unknown" for it.
constexpr std::array<std::pair<std::string_view, DependencyStatus>, 8> kStatusNames{{
    {"available", DependencyStatus::Available},
    {"unavailableDisabled", DependencyStatus::UnavailableDisabled},
    {"unavailableInvalid", DependencyStatus::UnavailableInvalid},
    {"unavailableMissing", DependencyStatus::UnavailableMissing},
    {"unavailablePermission", DependencyStatus::UnavailablePermission},
    {"unavailableUpdateRequired", DependencyStatus::UnavailableUpdateRequired},
    {"unavailableUpdating", DependencyStatus::UnavailableUpdating},
    {"unavailableOther", DependencyStatus::UnavailableOther},
}};

std::string StatusName(DependencyStatus status) {
    for (const auto& [name, value] : kStatusNames) {
        if (value == status) {
            return std::string(name);
        }
    }
    return "unknown";
}

} // namespace

AnalyticsStandIn::AnalyticsStandIn(Engine& engine) : SdkStandIn(engine) {
    const std::string name = DeploymentSettings::Instance().Get("sdk.analytics.dependencies", "available");
    if (std::optional<DependencyStatus> status = ParseStatus(name)) {
        mStatus = *status;
    } else {
        Log::Warning("deployment setting \"sdk.analytics.dependencies\" = \"" + name +
                     "\" names no dependency status; answering available");
    }
    mCheckDelay = SettingSeconds("sdk.analytics.checkDelay", 0.5);
}

std::optional<DependencyStatus> AnalyticsStandIn::ParseStatus(std::string_view name) {
    for (const auto& [statusName, value] : kStatusNames) {
        if (statusName == name) {
            return value;
        }
    }
    return std::nullopt;
}

bool AnalyticsStandIn::IsValidName(std::string_view name) {
    // The empty test has to come before name[0] is read. The casts matter because std::isalpha and
    // std::isalnum are undefined for negative char values.
    if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

void AnalyticsStandIn::CheckAndFixDependencies(CheckCallback callback) {
    Record("CheckAndFixDependencies");
    // Copied at the call, so SetDependencyStatus during the delay changes later checks but not
    // this one.
    const DependencyStatus status = mStatus;
    Later(mCheckDelay, [this, status, callback = std::move(callback)] {
        // Readiness is never taken back: after one Available answer, a later unavailable one still
        // leaves LogEvent accepting events.
        mReady = mReady || status == DependencyStatus::Available;
        Record("DependencyAnswer", StatusName(status));
        if (status != DependencyStatus::Available) {
            Log::Warning("analytics: dependencies are not available (" + StatusName(status) + ")");
        }
        if (callback) {
            callback(status);
        }
    });
}

void AnalyticsStandIn::LogEvent(std::string_view name) {
    // Recorded ahead of the tests below, so dropped events show up among the recorded calls but
    // not in mLogged.
    Record("LogEvent", std::string(name));
    if (!mReady) {
        Log::Warning("analytics: event \"" + std::string(name) +
                     "\" logged before the dependencies were reported available; dropped");
        return;
    }
    if (!IsValidName(name)) {
        Log::Warning("analytics: \"" + std::string(name) +
                     "\" is not a valid event name (1 to 40 letters, digits or underscores, starting with a "
                     "letter); dropped");
        return;
    }
    if (Recording()) {
        mLogged.emplace_back(name);
    }
    nlohmann::ordered_json line;
    line["time"] = UtcText(NowMillis());
    line["event"] = std::string(name);
    AppendLine(kEventsFile, line.dump());
}

} // namespace engine
