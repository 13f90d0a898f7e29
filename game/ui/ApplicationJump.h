#pragma once

/// Opens the redemption and platform-switch pages outside the game. Not built yet: each operation logs
/// that it was asked for. Process-wide; main thread only.
class ApplicationJump {
public:
    /// The single instance, made on first use.
    static ApplicationJump& Instance();

    /// Chooses the redemption address (GameData::applicationJumpUrl).
    void SetApplicationJumpUrl();
    /// Opens the platform-switch page (the "btn_platformSwitch" tap).
    void JumpGameSwitch();

private:
    ApplicationJump() = default;
};
