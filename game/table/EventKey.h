#pragma once

/// The game event codes of Velmoor::eventManager.
class EventKey {
public:
    EventKey() = delete;

    /// Spray small balls; argument: one int, the number of balls.
    static constexpr int AutoSpraySmallBall = 1000;
    /// Spray big balls; argument: one int, the number of balls.
    static constexpr int AutoSprayBigBall = 1001;
    /// Grant one slot spin; no argument.
    static constexpr int SlotsTrigger = 1002;
    /// The third reel has stopped; no argument.
    static constexpr int SlotsAllStop = 2000;
};
