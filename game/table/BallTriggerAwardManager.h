#pragma once

#include "engine/base/Handle.h"
#include "game/table/EventMgr.h"

/// Turns the ball-spray and slot-trigger events into work owed to the table: counts of sprayed balls the
/// controller still has to release (one per raised flag) and slot spins not yet started. One instance per
/// game scene, Velmoor::ballTriggerAwardManager; the counts start at 0 and are not stored. Main thread only.
class BallTriggerAwardManager : public engine::Tracked {
public:
    /// Registers 1000 -> AutoSpraySmallBall, 1001 -> AutoSprayBigBall, 1002 -> SlotsTrigger on
    /// Velmoor::eventManager.
    void Init();

    /// Event 1000: lights a party-time lamp and owes the sprayed small balls of param[0], doubled when
    /// party time was already running before that lamp; raises the flag when none is due.
    void AutoSpraySmallBall(const EventMgr::Param& param);
    /// Event 1001: puts out a party-time lamp and owes the big balls of param[0] (the raiser has doubled
    /// them during party time); raises the flag when none is due.
    void AutoSprayBigBall(const EventMgr::Param& param);
    /// Event 1002 (param ignored): puts out a party-time lamp, then SlotsTriggers().
    void SlotsTrigger(const EventMgr::Param& param);
    /// Owes one more spin and starts it at once when the symbol board is idle.
    void SlotsTriggers();
    /// Takes one owed small ball and raises its flag, when any is owed.
    void CheckAutoSpraySmallBallState();
    /// Takes one owed big ball and raises its flag, when any is owed.
    void CheckAutoSprayBigBallState();

    /// Sprayed small balls still owed, not counting one whose flag is raised.
    int autoSpraySmallBall = 0;
    /// Sprayed big balls still owed.
    int autoSprayBigBall = 0;
    /// Slot spins owed that have not started.
    int slotsTime = 0;
    /// A sprayed small ball is due: the controller's next frame creates it and clears the flag.
    bool triggerSmallBallAward = false;
    /// A sprayed big ball is due, likewise.
    bool triggerBigBallAward = false;
};
