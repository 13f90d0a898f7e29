#pragma once

#include "engine/base/Handle.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/AttributionReceiver.h"
#include "engine/sdk/SdkStandIn.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The desktop stand-in of the attribution service. The install id is made at the first start and kept in
/// "sdk/attribution.json" of the data directory, with the install time; every event sent is appended as
/// one JSON line to "sdk/attribution_events.jsonl" ({"time", "installId", "customerUserId", "event",
/// "values"}, values in the order sent). After each start the conversion data of the install arrive
/// through the receiver, after "sdk.attribution.conversionDelay" seconds of real time (default 1), with
/// the content that "sdk.attribution.conversion" chooses: "organic" (default), "nonOrganic",
/// "userInvite" (non-organic from the media source "User_invite") or "failure" (the failure callback with
/// an error text). Without a data directory the install id lasts for this object and no events are written.
class AttributionStandIn : public Attribution, public SdkStandIn {
public:
    /// What the conversion-data answer holds.
    enum class Conversion { Organic, NonOrganic, UserInvite, Failure };
    /// One event as sent (recording mode).
    struct SentEvent {
        std::string name;
        EventValues values;
    };

    /// The error text of the "failure" answer.
    static constexpr std::string_view kFailureText = "Error connecting to the attribution server: timed out";

    /// Reads the knobs from the deployment settings; `engine` must outlive this.
    explicit AttributionStandIn(Engine& engine);

    void Init(std::string_view devKey, std::string_view appId, SceneObject* callbackObject) override;
    void Start() override;
    void SetCustomerUserId(std::string_view id) override;
    void SendEvent(std::string_view name, const EventValues& values) override;
    std::string GetInstallId() const override { return mInstallId; }

    /// Chooses the content of the answers after later starts.
    void SetConversion(Conversion conversion) { mConversion = conversion; }
    Conversion GetConversion() const { return mConversion; }
    /// Seconds of real time between a start and its answer.
    void SetConversionDelay(double seconds) { mConversionDelay = seconds; }
    /// The conversion kind named by a setting value; nothing for an unknown name.
    static std::optional<Conversion> ParseConversion(std::string_view name);

    bool Started() const { return mStarted; }
    const std::string& DevKey() const { return mDevKey; }
    const std::string& AppId() const { return mAppId; }
    const std::string& CustomerUserId() const { return mCustomerUserId; }
    /// Events sent while recording, in order.
    const std::vector<SentEvent>& SentEvents() const { return mSentEvents; }

private:
    /// Reads or makes the install id; true when it was made now (the first launch).
    bool LoadInstall();
    void DeliverConversion(bool firstLaunch);

    Conversion mConversion = Conversion::Organic;
    double mConversionDelay = 1.0;
    std::string mDevKey;
    std::string mAppId;
    Handle<SceneObject> mCallbackObject;
    bool mInitialised = false;
    bool mStarted = false;
    std::string mInstallId;
    std::string mInstallTime;
    std::string mCustomerUserId;
    std::vector<SentEvent> mSentEvents;
};

} // namespace engine
