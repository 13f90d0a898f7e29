#pragma once

#include "framework/share/PlayerAsset.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::Share {

/// The player's identity and balances as the marketing platform's login page reads them. One shared
/// record; serialised as JSON with the fields in declaration order. Main thread only.
class MarketData {
public:
    /// Where the device id comes from: the phone's Android id.
    using DeviceIdSource = std::function<std::string()>;

    /// The device's Android id, read on first use (and again while it reads "").
    std::string deviceId;
    std::string platform = "android";
    std::string appName;
    int redeemType = 0;
    std::vector<PlayerAsset> assets;

    /// The shared record.
    static MarketData sInstance;
    /// The balances sent when a game gives none: Token then Coin, all amounts zero.
    static const std::vector<PlayerAsset> empty;

    /// The shared record with deviceId filled in.
    static MarketData& GetData();
    /// Replaces the source of the Android id. Without one the engine device's installation id stands in
    /// (a desktop has no Android id).
    static void SetDeviceIdSource(DeviceIdSource pSource);

    /// The record as compact JSON: {"deviceId","platform","appName","redeemType","assets":[{"code",
    /// "value","reward","targetValue"}]}. Text that is not valid UTF-8 is replaced, never an error.
    std::string ToJson() const;

private:
    static std::string ReadDeviceId();

    static inline DeviceIdSource sDeviceIdSource;
};

} // namespace Corvane::Share
