#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <any>
#include <vector>

class CellBase;

/// The table's slot machine: three reels above the shelf. A spin's hand (one symbol code per reel) is
/// decided before the reels move, by the scripted first hands of the configuration or by the reward
/// control; the reels only show it. When the third reel stops, event 2000 ends the spin: the hand is paid
/// through the reward manager and an owed spin starts at once. On the game scene's root object
/// (Velmoor::symbolBoard).
class SymbolBoard : public engine::ComponentOf<SymbolBoard> {
public:
    /// Makes the reels from "SlotsCell" and listens for event 2000.
    void Start() override;

    /// Starts one spin: draws the hand, spins the reels and takes one owed spin off the trigger manager.
    void StartSlots();
    /// Handler of event 2000 (`param` ignored): counts the spin, pays the hand and starts an owed spin.
    void StopSlots(const std::vector<std::any>& param);

    /// A spin is running.
    bool slotsStart = false;
    /// Number of reels.
    int columnCount = 3;
    /// The reels in column order.
    std::vector<engine::Handle<CellBase>> cellList;
    /// The hand of the current (or last) spin, one code per reel.
    std::vector<int> handList;
};
