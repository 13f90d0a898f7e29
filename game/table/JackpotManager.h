#pragma once

/// Jackpot time: for GameConstData::JackpotTime seconds drops cost no balls and are not counted, and the
/// ball display shows 9999 and blinks. A lazily created process-wide instance; main thread only.
class JackpotManager {
public:
    /// The process-wide instance, created on first use.
    static JackpotManager& Instance();

    /// Starts jackpot time, or extends a running one by JackpotTime seconds. Until the jackpot guide has
    /// been seen (stored "firstTiggerJackpot" is 0) it opens the guide instead, whose closing calls this
    /// again. Shows 9999 on the ball display in every case.
    void TiggerJackpotTimeLight();
    /// One jackpot tick (called every second while jackpot time runs): counts curTime down and, once it
    /// falls below 0, ends jackpot time and puts the real ball count back on the display. Writes the seconds
    /// left to the count-down text on every tick.
    void CheckJackpotEndState();

    /// Seconds of jackpot time left.
    int curTime = 0;

private:
    JackpotManager() = default;
};
