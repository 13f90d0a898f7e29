#pragma once

#include <string>

/// Chooses the redemption page (GameData::applicationJumpUrl) and opens the platform-switch page with the
/// whole balance sheet packed into its address. Process-wide; main thread only.
class ApplicationJump {
public:
    /// The single instance, made on first use.
    static ApplicationJump& Instance();

    /// applicationJumpUrl: the redemption page GameConstData::ExchangelUrl, or GameData::PlatformSwitchUrl
    /// for the installs the configuration's platform rule names.
    void SetApplicationJumpUrl();
    /// Opens applicationJumpUrl followed by Data() in the device's browser (the "btn_platformSwitch" tap).
    void JumpGameSwitch();
    /// The packed payload: the device, platform, game name and the three balances with their targets and
    /// cash values as JSON, in Base64 with the two 5-character pieces at index 5 and 15 swapped everywhere.
    std::string Data() const;
    /// The piece swap of Data() on any text (texts shorter than 20 characters are returned unchanged). The
    /// page undoes it with the same swap, as long as the pieces' occurrences do not overlap.
    static std::string SwapPieces(std::string text);

private:
    ApplicationJump() = default;
};
