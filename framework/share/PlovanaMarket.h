#pragma once

#include "framework/share/MarketData.h"
#include "framework/share/MarketParam.h"

#include <functional>
#include <map>
#include <string>

namespace Corvane::Share {

/// The framework's link to the marketing web platform: tags the push user with the device id shortly
/// after start, and opens the platform's login page with the player's identity and balances packed into
/// the address. Main thread only.
class PlovanaMarket {
public:
    /// Sends push tags (name to value) for the device's push user.
    using TagSender = std::function<void(const std::map<std::string, std::string>&)>;

    /// Deployment setting with the platform's web address (scheme and host, no trailing path).
    static constexpr const char* kUrlSetting = "marketUrl";
    /// Path of the login page below the platform's address; the packed text follows it.
    static constexpr const char* kLoginPath = "/index.html#/login/";
    /// Frames after Init before the device id tag is sent.
    static constexpr int kTagDelayFrames = 200;

    /// Starts the frame timer that sends {"deviceId": the device id} to the push service once,
    /// kTagDelayFrames frames from now.
    static void Init();
    /// Fills the shared MarketData from pParam (its assets, or MarketData::empty when it has none) and
    /// opens the login page with the packed record in the system browser. Logs and opens nothing when the
    /// platform's address is not set.
    static void OpenMarket(const MarketParam& pParam);
    /// The packed, address-escaped text of a record: its JSON in Base64 with the 5 characters from index
    /// 5 and the 5 from index 15 swapped wherever either occurs.
    static std::string Pack(const MarketData& pData);
    /// Replaces the push service the tag goes to. Without one the tag is not sent (a warning says so).
    static void SetTagSender(TagSender pSender);

private:
    static void DelayCall();

    static inline TagSender sTagSender;
};

} // namespace Corvane::Share
