#pragma once

/// Party time: small-ball sprays light the table's nine party-time lamps and big-ball sprays and slot
/// triggers put them out; the ninth lamp starts 30 s of party time. Its state lives in GameData and the
/// number display; the instance holds none. A lazily created process-wide instance; main thread only.
class PartyTimeManager {
public:
    /// The process-wide instance, created on first use.
    static PartyTimeManager& Instance();

    /// Lights one more lamp (nothing while party time runs); the ninth starts party time, or the first
    /// time (stored "firstTiggerPartyTime" is 0) opens the party-time guide, whose closing starts it.
    void TiggerPartyTimeLight();
    /// Puts out one lamp, never below 0 (nothing while party time runs).
    void PartyTimeReduceLight();
    /// Starts party time: all nine lamps lit, 30 s on the party-time display, the party effects on and the
    /// start flag raised for the table controller's timer and music. While party time runs it starts the
    /// 30 s afresh without asking for a second timer.
    void TiggerPartyTime();
    /// One party-time tick (called every second while party time runs): counts the seconds down and, at 0,
    /// ends party time, offers it again unless it was itself granted again, and puts the lamps out.
    void CheckPartyTimeEndState();

private:
    PartyTimeManager() = default;
};
